#pragma once
// The main window and its web view on WebKitGTK.
#include <string>

#include "bridge.hpp"

namespace hoshido::host {

struct LaunchOptions {
  bool automation = false;  // driven by WebKitWebDriver (tests)
};

// Runs the application until its window closes; returns the exit status.
int runApplication(int argc, char** argv, const CommandBridge& bridge, const LaunchOptions& options);

// scheme://host of a URI ("" when it has none).
std::string originOf(const std::string& uri);

}  // namespace hoshido::host
