/*
 * Turns the command-line arguments into launch options in one pass, where a later value of a flag
 * replaces an earlier one, and then refuses the test seams unless automation is also on.
 */
#include "launch_options.hpp"

#include <string_view>

#include "config.hpp"

namespace hoshido::host {

namespace {

std::optional<std::string> valueOf(std::string_view arg, std::string_view flag) {
  // A match needs '=' right after the flag, so "--print-to" alone or "--print-tofu=x" gives
  // nothing, while "--print-to=" gives an empty value.
  if (!arg.starts_with(flag) || arg.size() <= flag.size() || arg[flag.size()] != '=') return std::nullopt;
  return std::string(arg.substr(flag.size() + 1));
}

}  // namespace

ParsedOptions parseLaunchOptions(const std::vector<std::string>& args) {
  ParsedOptions parsed;
  LaunchOptions& options = parsed.options;
  for (const std::string& arg : args) {
    if (arg == "--report-first-paint") options.reportFirstPaint = true;
    if (arg == "--version") parsed.versionOnly = true;
    if (!kDeveloperSwitches) continue;  // the packaged program has no test seams
    if (arg == "--automation") options.automation = true;
    else if (auto file = valueOf(arg, "--print-to")) options.printToFile = std::move(file);
    else if (auto answer = valueOf(arg, "--save-dialog-answer")) options.saveDialogAnswer = std::move(answer);
  }
  // Checked after the loop, so the order of the arguments does not matter.
  if (!options.automation && (options.printToFile || options.saveDialogAnswer)) {
    parsed.error = "--print-to and --save-dialog-answer need --automation";
  }
  return parsed;
}

}  // namespace hoshido::host
