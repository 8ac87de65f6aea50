#pragma once
#include <string_view>

namespace hoshido::host {

// The text-data key of this build: 64 hexadecimal digits. Set by the build
// (HOSHIDO_TEXT_KEY, or a key generated for the build tree); never committed.
extern const std::string_view kTextKey;

}  // namespace hoshido::host
