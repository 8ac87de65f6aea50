#include "bridge.hpp"

#include "config.hpp"

namespace hoshido::host {

bool CommandBridge::add(std::string name, CommandHandler handler) {
  return commands_.emplace(std::move(name), std::move(handler)).second;
}

void CommandBridge::grant(std::string_view window, std::string name) {
  grants_[std::string(window)].insert(std::move(name));
}

Result CommandBridge::dispatch(std::string_view window, std::string_view origin, std::string_view name,
                               const nlohmann::json& args) const {
  if (origin != kOrigin) return Result::error("command " + std::string(name) + " refused: foreign origin");
  const auto granted = grants_.find(window);
  if (granted == grants_.end() || !granted->second.contains(name)) {
    return Result::error("command " + std::string(name) + " not allowed for window " + std::string(window));
  }
  const auto command = commands_.find(name);
  if (command == commands_.end()) return Result::error("command " + std::string(name) + " not found");
  if (!args.is_object()) return Result::error("invalid args for command " + std::string(name) + ": expected an object");
  try {
    return command->second(args);
  } catch (const nlohmann::json::exception& e) {
    // Missing or mistyped arguments surface here from the handlers' typed reads.
    return Result::error("invalid args for command " + std::string(name) + ": " + e.what());
  }
}

Result CommandBridge::dispatchMessage(std::string_view window, std::string_view origin,
                                      std::string_view messageJson) const {
  const nlohmann::json message = nlohmann::json::parse(messageJson, nullptr, false);
  if (!message.is_object() || !message.contains("name") || !message["name"].is_string()) {
    return Result::error("malformed bridge message");
  }
  const nlohmann::json args = message.value("args", nlohmann::json::object());
  return dispatch(window, origin, message["name"].get<std::string>(), args);
}

}  // namespace hoshido::host
