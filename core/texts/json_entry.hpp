#pragma once
// Shared plumbing of the JSON entry points: every failure leaves as
// {"error": message}, never as an exception.
#include <exception>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace hoshido::texts {

inline std::string errorJson(std::string_view message) {
  return nlohmann::ordered_json{{"error", message}}.dump();
}

// Parses the request object and runs `body` on it; a malformed request or any
// error raised inside becomes {"error": message}.
template <class F>
std::string guarded(std::string_view requestJson, F body) {
  try {
    const nlohmann::ordered_json request = nlohmann::ordered_json::parse(requestJson);
    if (!request.is_object()) return errorJson("要求の形式が不正です");
    return body(request);
  } catch (const std::exception& e) {
    const std::string_view message = e.what();
    return errorJson(message.empty() ? "計算中に不明なエラーが発生しました" : message);
  }
}

}  // namespace hoshido::texts
