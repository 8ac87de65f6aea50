#pragma once
// The command bridge: a table of named commands the page may call. Each call
// is checked for its origin and against the calling window's grant list
// before any command runs; the answer is a Result (value or one message).
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "result.hpp"

namespace hoshido::host {

using CommandHandler = std::function<Result(const nlohmann::json& args)>;

class CommandBridge {
 public:
  // Refuses a second command of the same name (returns false).
  bool add(std::string name, CommandHandler handler);
  void grant(std::string_view window, std::string name);

  // Runs one call. `origin` is the caller's page origin (scheme://host).
  Result dispatch(std::string_view window, std::string_view origin, std::string_view name,
                  const nlohmann::json& args) const;

  // The same, for the raw message the page's bridge script posts: a JSON text
  // {"name": string, "args": object}.
  Result dispatchMessage(std::string_view window, std::string_view origin, std::string_view messageJson) const;

 private:
  std::map<std::string, CommandHandler, std::less<>> commands_;
  std::map<std::string, std::set<std::string, std::less<>>, std::less<>> grants_;
};

}  // namespace hoshido::host
