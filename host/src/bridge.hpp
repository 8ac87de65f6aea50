#pragma once
// The command bridge: a table of named commands the page may call. Each call
// is checked for its origin, the command's existence, the calling window's
// grant list and the declared arguments before any command code runs; the
// answer is one Result (value or one message), delivered through a Reply.
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "result.hpp"

namespace hoshido::host {

// Delivers the answer of one call. Called exactly once, on the GUI thread.
using Reply = std::function<void(Result)>;

using SyncHandler = std::function<Result(const nlohmann::json& args)>;
using AsyncHandler = std::function<void(const nlohmann::json& args, Reply reply)>;

enum class ArgKind { String, Integer, Number, Boolean, Array, Object };

// One declared argument. The bridge refuses a call whose arguments do not
// match, so handlers may read declared arguments without checking them.
struct Param {
  std::string name;
  ArgKind kind;
  bool optional = false;  // may be absent or null
};

// Deeper messages are refused unread: copying or destroying a deeply nested
// JSON value recurses once per level.
inline constexpr int kMaxMessageDepth = 64;

class CommandBridge {
 public:
  // Refuses a second command of the same name (returns false).
  bool add(std::string name, std::vector<Param> params, SyncHandler handler);
  bool addAsync(std::string name, std::vector<Param> params, AsyncHandler handler);
  void grant(std::string_view window, std::string name);

  bool has(std::string_view name) const { return commands_.contains(name); }
  bool isGranted(std::string_view window, std::string_view name) const;
  std::vector<std::string> installed() const;
  std::vector<std::string> granted(std::string_view window) const;

  // Runs one call. `origin` is the caller's page origin (scheme://host).
  void dispatch(std::string_view window, std::string_view origin, std::string_view name,
                const nlohmann::json& args, const Reply& reply) const;

  // The same, for the raw message the page's bridge script posts: a JSON text
  // {"name": string, "args": object}.
  void dispatchMessage(std::string_view window, std::string_view origin, std::string_view messageJson,
                       const Reply& reply) const;

 private:
  struct Command {
    std::vector<Param> params;
    AsyncHandler run;
  };
  std::map<std::string, Command, std::less<>> commands_;
  std::map<std::string, std::set<std::string, std::less<>>, std::less<>> grants_;
};

// The JSON text with every unpaired UTF-16 surrogate (an escape \uD800 or
// its UTF-8 bytes) replaced by U+FFFD; paired ones stay as they are.
std::string withLoneSurrogatesReplaced(std::string_view json);

// The bridge's own message for arguments that do not fit a command.
std::string invalidArgsMessage(std::string_view command, std::string_view detail);

}  // namespace hoshido::host
