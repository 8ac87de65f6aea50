#pragma once
// The main window and its web view on WebKitGTK.
#include <string>

#include "bridge.hpp"
#include "gtk_shell.hpp"
#include "launch_options.hpp"
#include "locations.hpp"

namespace hoshido::host {

// Runs the application until its window closes; returns the exit status.
int runApplication(char* programName, const CommandBridge& bridge, GtkShell& shell, const LaunchOptions& options,
                   const DataLocations& locations);

// scheme://host of a URI ("" when it has none).
std::string originOf(const std::string& uri);

}  // namespace hoshido::host
