#pragma once
// The command table of the main window: the two host commands, the shell
// facilities the page calls, and the window's grant list.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "bridge.hpp"
#include "shell.hpp"
#include "task_runner.hpp"
#include "updater.hpp"

namespace hoshido::host {

struct HostServices {
  Shell* shell = nullptr;
  TaskRunner* sqlRunner = nullptr;     // SQL work runs here, in call order
  std::filesystem::path configDir;     // where sqlite:<name> files live
  std::function<Result()> resourceDir; // the resource folder, or why it is unknown
  std::string textKey;                 // 64 hexadecimal digits
  Updater* updater = nullptr;          // none: every update call fails
  TaskRunner* updateRunner = nullptr;  // checks and downloads run here
};

// Installs every command and grants each to the main window, which may call
// nothing else. Throws std::logic_error when a name is installed twice. The
// services must outlive the bridge.
void installCommands(CommandBridge& bridge, const HostServices& services);

}  // namespace hoshido::host
