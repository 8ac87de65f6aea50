#include "commands.hpp"

#include <array>
#include <string_view>

#include "config.hpp"

namespace hoshido::host {

namespace {

// What the main window may call; anything else is refused before it runs.
constexpr std::array<std::string_view, 3> kMainWindowGrants = {
    "app.version",
    "app.name",
    "app.identifier",
};

}  // namespace

void installCommands(CommandBridge& bridge) {
  bridge.add("app.version", [](const nlohmann::json&) { return Result::ok(std::string(kAppConfig.version)); });
  bridge.add("app.name", [](const nlohmann::json&) { return Result::ok(std::string(kAppConfig.productName)); });
  bridge.add("app.identifier", [](const nlohmann::json&) { return Result::ok(std::string(kAppConfig.identifier)); });
  for (std::string_view name : kMainWindowGrants) bridge.grant(kAppConfig.windowLabel, std::string(name));
}

}  // namespace hoshido::host
