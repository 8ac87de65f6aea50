// hoshido: the desktop process. One window whose web view shows the page
// compiled into this executable.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bridge.hpp"
#include "config.hpp"
#include "commands.hpp"
#include "gtk_shell.hpp"
#include "gui_thread.hpp"
#include "locations.hpp"
#include "task_runner.hpp"
#include "text_key.hpp"
#include "window.hpp"

using namespace hoshido::host;

namespace {

// The build's update endpoint and key; development and test builds may point
// them elsewhere (a local server with its own certificate authority).
UpdaterConfig updaterConfig(const Result& executable) {
  const auto setting = [](const char* variable, const char* built) {
    const char* value = kDeveloperSwitches ? std::getenv(variable) : nullptr;
    return std::string(value && *value ? value : built);
  };
  UpdaterConfig config;
  config.endpoint = setting("HOSHIDO_UPDATE_ENDPOINT", HOSHIDO_UPDATE_ENDPOINT);
  config.publicKey = setting("HOSHIDO_UPDATE_PUBLIC_KEY", HOSHIDO_UPDATE_PUBLIC_KEY);
  config.caFile = setting("HOSHIDO_UPDATE_CA_FILE", "");
  config.currentVersion = std::string(appVersion());
  // Tests shorten the deadlines to see a trickling server give up.
  if (const std::string seconds = setting("HOSHIDO_UPDATE_DEADLINE_SECONDS", ""); !seconds.empty()) {
    config.checkDeadline = config.lowSpeedTime = std::chrono::seconds(std::stoi(seconds));
  }
  if (executable.isOk()) {
    config.installation = std::filesystem::path(executable.value().get<std::string>()).parent_path().parent_path();
  }
  return config;
}

// Runs the program once; true when it ended because a restart was asked for.
bool runOnce(char* programName, const LaunchOptions& options, const Result& executable, int& status) {
  const DataLocations locations = dataLocations(processEnvironment());
  // The client register, key-value storage and caches: the user's alone.
  for (const auto& dir : {locations.configDir, locations.webViewDataDir, locations.webViewCacheDir}) {
    if (const int error = makePrivateDir(dir); error != 0) {
      std::fprintf(stderr, "hoshido: cannot create %s: %s\n", dir.c_str(), std::strerror(error));
    }
  }
  GtkShell shell(options);
  SerialTaskRunner sqlRunner(postToGui);
  HostServices services;
  services.shell = &shell;
  services.sqlRunner = &sqlRunner;
  services.configDir = locations.configDir;
  services.resourceDir = [&executable] {
    if (!executable.isOk()) return executable;
    return Result::ok(resourceDirFor(executable.value().get<std::string>()).string());
  };
  services.textKey = std::string(kTextKey);
  Updater updater(updaterConfig(executable));
  ThreadPerCallRunner updateRunner(postToGui);  // a check by hand never waits for the automatic one
  services.updater = &updater;
  services.updateRunner = &updateRunner;
  CommandBridge bridge;
  installCommands(bridge, services);
  status = runApplication(programName, bridge, shell, options, locations);
  return shell.restartRequested();
}  // the bridge, then the SQL worker (closing its databases), end here

}  // namespace

int main(int argc, char** argv) {
  const ParsedOptions parsed = parseLaunchOptions(std::vector<std::string>(argv + 1, argv + argc));
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "hoshido: %s\n", parsed.error.c_str());
    return 2;
  }
  if (parsed.versionOnly) {
    const std::string_view version = appVersion();
    std::printf("hoshido %.*s\n", static_cast<int>(version.size()), version.data());
    return 0;
  }
  // Located before anything can replace the installed file.
  const Result executable = executablePath();
  int status = 0;
  if (!runOnce(argv[0], parsed.options, executable, status) || !executable.isOk()) return status;

  const std::string program = executable.value().get<std::string>();
  ::execv(program.c_str(), argv);
  std::fprintf(stderr, "hoshido: restart failed: %s\n", std::strerror(errno));
  return 1;
}
