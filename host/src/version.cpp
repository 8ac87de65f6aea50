// The program's version, compiled in this one object only: a program that
// differs from the build in nothing but its version is one small compile and
// a link away (the self-update test restarts into such a program).
#include "config.hpp"

namespace hoshido::host {

std::string_view appVersion() { return HOSHIDO_VERSION; }

}  // namespace hoshido::host
