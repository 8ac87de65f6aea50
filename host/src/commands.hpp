#pragma once
#include "bridge.hpp"

namespace hoshido::host {

// Installs every host command and shell facility the page may call, and the
// main window's grant list.
void installCommands(CommandBridge& bridge);

}  // namespace hoshido::host
