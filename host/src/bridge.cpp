/*
 * Routes the page's messages to registered host commands. dispatchMessage bounds the nesting,
 * repairs lone surrogates, parses the text and pulls out name and args. dispatch then checks the
 * origin, that the command exists, the per-window grant and the declared argument kinds, in that
 * order, and runs the handler with a reply that fires only once. Synchronous handlers are stored
 * as asynchronous ones that reply at once, so every command runs the same way. Commands and grants
 * are filled by add, addAsync and grant, and dispatch only reads them.
 */
#include "bridge.hpp"

#include <algorithm>
#include <memory>

#include "config.hpp"

namespace hoshido::host {

namespace {

// Phrases used in messages such as "argument count must be an integer".
const char* kindName(ArgKind kind) {
  switch (kind) {
    case ArgKind::String: return "a string";
    case ArgKind::Integer: return "an integer";
    case ArgKind::Number: return "a number";
    case ArgKind::Boolean: return "a boolean";
    case ArgKind::Array: return "an array";
    case ArgKind::Object: return "an object";
  }
  return "?";
}

bool hasKind(const nlohmann::json& value, ArgKind kind) {
  switch (kind) {
    case ArgKind::String: return value.is_string();
    // A 3 passes Integer, but 3.0 parses as a float and does not; Number accepts both.
    case ArgKind::Integer: return value.is_number_integer();
    case ArgKind::Number: return value.is_number();
    case ArgKind::Boolean: return value.is_boolean();
    case ArgKind::Array: return value.is_array();
    case ArgKind::Object: return value.is_object();
  }
  return false;
}

// "" when the arguments fit the declaration, otherwise what is wrong.
std::string checkArgs(const std::vector<Param>& params, const nlohmann::json& args) {
  // An absent key and a null value are treated alike. Arguments with no declaration are not
  // checked, and the first failing parameter in declaration order is the one reported.
  if (!args.is_object()) return "expected an object of arguments";
  for (const Param& param : params) {
    const auto it = args.find(param.name);
    if (it == args.end() || it->is_null()) {
      if (param.optional) continue;
      return "missing argument " + param.name;
    }
    if (!hasKind(*it, param.kind)) return "argument " + param.name + " must be " + kindName(param.kind);
  }
  return "";
}

// How deep `text` nests arrays and objects, counted without parsing it, so a
// hostile message is refused before any recursive code sees it. Stops
// counting once past `limit`.
int nestingDepth(std::string_view text, int limit) {
  // Brackets inside strings do not count, and an escape skips the next character so \" does not
  // end the string. Example: [{"a":"[["}] gives 2. Surplus closers lower depth but never deepest.
  int depth = 0;
  int deepest = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size() && deepest <= limit; ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') ++i;
      else if (c == '"') inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      deepest = std::max(deepest, ++depth);
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return deepest;
}

int hexValue(std::string_view text, std::size_t at) {
  // Reads exactly four hex digits at `at`. A short or non-hex run gives -1, which neither
  // surrogate test accepts.
  if (at + 4 > text.size()) return -1;
  int value = 0;
  for (std::size_t i = at; i < at + 4; ++i) {
    const char c = text[i];
    const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    if (digit < 0) return -1;
    value = value * 16 + digit;
  }
  return value;
}

bool isHighSurrogate(int unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLowSurrogate(int unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

}  // namespace

std::string withLoneSurrogatesReplaced(std::string_view json) {
  std::string out;
  out.reserve(json.size());
  for (std::size_t i = 0; i < json.size(); ++i) {
    const auto byte = static_cast<unsigned char>(json[i]);
    // A surrogate written as UTF-8 bytes (ED A0..BF xx) is no valid UTF-8.
    if (byte == 0xED && i + 2 < json.size() && (static_cast<unsigned char>(json[i + 1]) & 0xE0) == 0xA0) {
      out += "\xEF\xBF\xBD";
      i += 2;
      continue;
    }
    if (json[i] != '\\' || i + 1 >= json.size()) {
      out += json[i];
      continue;
    }
    if (json[i + 1] != 'u') {  // any other escape: copied whole, so "\\u" stays text
      out.append(json.substr(i, 2));
      ++i;
      continue;
    }
    const int unit = hexValue(json, i + 2);
    const bool paired = isHighSurrogate(unit) && i + 8 <= json.size() && json.substr(i + 6, 2) == "\\u" && isLowSurrogate(hexValue(json, i + 8));
    if (paired) {
      out.append(json.substr(i, 12));
      i += 11;
    } else if (isHighSurrogate(unit) || isLowSurrogate(unit)) {
      out += "\\ufffd";
      i += 5;
    } else {
      out += json[i];
    }
  }
  return out;
}

std::string invalidArgsMessage(std::string_view command, std::string_view detail) {
  return "invalid args for command " + std::string(command) + ": " + std::string(detail);
}

bool CommandBridge::add(std::string name, std::vector<Param> params, SyncHandler handler) {
  // The handler's return value goes straight to reply.
  return addAsync(std::move(name), std::move(params),
                  [handler = std::move(handler)](const nlohmann::json& args, Reply reply) { reply(handler(args)); });
}

bool CommandBridge::addAsync(std::string name, std::vector<Param> params, AsyncHandler handler) {
  // A duplicate name returns false and keeps the first command.
  return commands_.emplace(std::move(name), Command{std::move(params), std::move(handler)}).second;
}

void CommandBridge::grant(std::string_view window, std::string name) {
  // A grant can precede the command; dispatch checks existence and grant separately.
  grants_[std::string(window)].insert(std::move(name));
}

bool CommandBridge::isGranted(std::string_view window, std::string_view name) const {
  const auto granted = grants_.find(window);
  return granted != grants_.end() && granted->second.contains(name);
}

std::vector<std::string> CommandBridge::installed() const {
  std::vector<std::string> names;
  for (const auto& [name, command] : commands_) names.push_back(name);
  return names;
}

std::vector<std::string> CommandBridge::granted(std::string_view window) const {
  const auto found = grants_.find(window);
  if (found == grants_.end()) return {};
  return {found->second.begin(), found->second.end()};
}

void CommandBridge::dispatch(std::string_view window, std::string_view origin, std::string_view name,
                             const nlohmann::json& args, const Reply& reply) const {
  const std::string command(name);
  // The origin is checked first, so a foreign origin gets the same refusal whether or not the
  // command exists.
  if (origin != kOrigin) return reply(Result::error("command " + command + " refused: foreign origin"));
  const auto found = commands_.find(name);
  if (found == commands_.end()) return reply(Result::error("command " + command + " not found"));
  if (!isGranted(window, name)) {
    return reply(Result::error("command " + command + " not allowed for window " + std::string(window)));
  }
  if (const std::string wrong = checkArgs(found->second.params, args); !wrong.empty()) {
    return reply(Result::error(invalidArgsMessage(command, wrong)));
  }
  // A handler that throws before answering still answers exactly once; the
  // page's promise must never stay pending.
  auto answered = std::make_shared<bool>(false);
  const Reply once = [reply, answered](Result result) {
    if (*answered) return;
    *answered = true;
    reply(std::move(result));
  };
  try {
    found->second.run(args, once);
  } catch (const nlohmann::json::exception& e) {
    // Nested arguments are read by the handlers themselves.
    once(Result::error(invalidArgsMessage(command, e.what())));
  } catch (const std::exception& e) {
    once(Result::error("command " + command + " failed: " + e.what()));
  }
}

void CommandBridge::dispatchMessage(std::string_view window, std::string_view origin, std::string_view messageJson,
                                    const Reply& reply) const {
  // Runs on the raw text before parsing, so the parser never meets a message nested deeper than
  // kMaxMessageDepth.
  if (nestingDepth(messageJson, kMaxMessageDepth) > kMaxMessageDepth) {
    return reply(Result::error("malformed bridge message: nested too deeply"));
  }
  // A page string may hold a lone surrogate, which no UTF-8 text can carry:
  // it becomes U+FFFD rather than costing the whole message.
  const bool mayHoldSurrogates = messageJson.find("\\u") != std::string_view::npos ||
                                 messageJson.find('\xED') != std::string_view::npos;
  // Parsing without exceptions yields a discarded value on bad text. That value is not an object,
  // so it takes the "malformed bridge message" answer.
  const nlohmann::json message = mayHoldSurrogates
                                     ? nlohmann::json::parse(withLoneSurrogatesReplaced(messageJson), nullptr, false)
                                     : nlohmann::json::parse(messageJson, nullptr, false);
  if (!message.is_object() || !message.contains("name") || !message["name"].is_string()) {
    return reply(Result::error("malformed bridge message"));
  }
  // A message without "args" gets an empty object, so a command with only optional parameters
  // still runs. An "args" of null fails checkArgs.
  static const nlohmann::json noArgs = nlohmann::json::object();
  const auto args = message.find("args");
  dispatch(window, origin, message["name"].get_ref<const std::string&>(), args == message.end() ? noArgs : *args,
           reply);
}

}  // namespace hoshido::host
