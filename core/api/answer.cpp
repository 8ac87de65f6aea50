#include "api/answer.hpp"

namespace hoshido::api {

std::string errorText(std::string_view message) {
  engine::JsonTextWriter w;
  w.beginObject();
  engine::member(w, "error", message);
  w.endObject();
  return w.take();
}

std::string messageOf(const std::exception& e) {
  const std::string_view message = e.what();
  return message.empty() ? "計算中に不明なエラーが発生しました" : std::string(message);
}

}  // namespace hoshido::api
