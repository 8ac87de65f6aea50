#pragma once
// Writing the answers of the core's calls: every answer is a record written
// through its write() (engine/json_writer.hpp) straight to JSON text, and
// every failure leaves as {"error": message}, never as an exception.
#include <exception>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/json_text_writer.hpp"
#include "engine/json_writer.hpp"

namespace hoshido::api {

// Room reserved for an answer: a chart with its texts fits.
inline constexpr std::size_t kAnswerCapacity = 16 * 1024;

// A record as JSON text.
template <class T>
std::string textOf(const T& record) {
  engine::JsonTextWriter w(kAnswerCapacity);
  engine::put(w, record);
  return w.take();
}

// {key: record} as JSON text.
template <class T>
std::string answerText(std::string_view key, const T& record) {
  engine::JsonTextWriter w(kAnswerCapacity);
  w.beginObject();
  engine::member(w, key, record);
  w.endObject();
  return w.take();
}

std::string errorText(std::string_view message);

// The message of a failure as the user reads it.
std::string messageOf(const std::exception& e);

// The request object of a text; throws EngineError "要求の形式が不正です"
// for anything but a JSON object.
nlohmann::ordered_json requestOf(std::string_view requestJson);

// Parses the request object and runs `body` on it; a malformed request or any
// error raised inside becomes {"error": message}.
template <class F>
std::string guarded(std::string_view requestJson, F body) {
  try {
    return body(requestOf(requestJson));
  } catch (const std::exception& e) {
    return errorText(messageOf(e));
  }
}

}  // namespace hoshido::api
