#pragma once
// The one result type of the host: a value or exactly one message string,
// which is what the page's promise resolves or rejects with.
#include <string>
#include <utility>
#include <variant>

#include <nlohmann/json.hpp>

namespace hoshido::host {

class Result {
 public:
  static Result ok(nlohmann::json value = nullptr) { return Result(std::move(value)); }
  static Result error(std::string message) { return Result(Message{std::move(message)}); }

  bool isOk() const { return std::holds_alternative<nlohmann::json>(state_); }
  const nlohmann::json& value() const { return std::get<nlohmann::json>(state_); }
  const std::string& message() const { return std::get<Message>(state_).text; }

 private:
  struct Message {
    std::string text;
  };
  explicit Result(nlohmann::json value) : state_(std::move(value)) {}
  explicit Result(Message message) : state_(std::move(message)) {}
  std::variant<nlohmann::json, Message> state_;
};

}  // namespace hoshido::host
