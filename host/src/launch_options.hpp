#pragma once
// Command-line options of the desktop program.
#include <optional>
#include <string>
#include <vector>

namespace hoshido::host {

struct LaunchOptions {
  // Driven by WebKitWebDriver (tests). Only in this mode may the test seams
  // below be set.
  bool automation = false;
  // Print straight to this PDF file instead of opening the print dialog.
  std::optional<std::string> printToFile;
  // Answer every save dialog with this path instead of showing it: "" means
  // cancelled, a path ending in "/" gets the suggested name appended.
  std::optional<std::string> saveDialogAnswer;
  // Report the first paint on standard output (benchmarks).
  bool reportFirstPaint = false;
};

struct ParsedOptions {
  LaunchOptions options;
  bool versionOnly = false;  // --version: print the version and end
  std::string error;  // non-empty: the command line is refused
};

// Unknown arguments are ignored (desktop launchers may pass file names).
ParsedOptions parseLaunchOptions(const std::vector<std::string>& args);

}  // namespace hoshido::host
