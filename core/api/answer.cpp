/*
 * Builds the {"error": message} text, turns request text into an object and picks the message a
 * caught exception shows; guarded() chains these three.
 */
#include "api/answer.hpp"

#include "engine/error.hpp"

namespace hoshido::api {

std::string errorText(std::string_view message) {
  engine::JsonTextWriter w;
  w.beginObject();
  engine::member(w, "error", message);
  w.endObject();
  return w.take();
}

nlohmann::ordered_json requestOf(std::string_view requestJson) {
  // Without exceptions, malformed text parses to a discarded value, which is not an object, so it
  // fails the check below just as arrays and scalars do.
  nlohmann::ordered_json request = nlohmann::ordered_json::parse(requestJson, nullptr, /*allow_exceptions=*/false);
  if (!request.is_object()) throw EngineError("要求の形式が不正です");
  return request;
}

std::string messageOf(const std::exception& e) {
  const std::string_view message = e.what();
  return message.empty() ? "計算中に不明なエラーが発生しました" : std::string(message);
}

}  // namespace hoshido::api
