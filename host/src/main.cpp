// hoshido: the desktop process. One window whose web view shows the page
// compiled into this executable.
#include <cstring>

#include "bridge.hpp"
#include "commands.hpp"
#include "window.hpp"

int main(int argc, char** argv) {
  hoshido::host::LaunchOptions options;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--automation") == 0) options.automation = true;
  }
  hoshido::host::CommandBridge bridge;
  hoshido::host::installCommands(bridge);
  return hoshido::host::runApplication(argc, argv, bridge, options);
}
