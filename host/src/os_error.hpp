#pragma once
#include <string>

namespace hoshido::host {

// The operating system's description of an error number, in the form the
// page shows after a colon: "Permission denied (os error 13)".
std::string osErrorText(int error);

}  // namespace hoshido::host
