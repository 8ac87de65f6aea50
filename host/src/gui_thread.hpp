#pragma once
#include <functional>

namespace hoshido::host {

// Runs `task` on the GUI thread's main loop; callable from any thread.
void postToGui(std::function<void()> task);

}  // namespace hoshido::host
