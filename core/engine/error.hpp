#pragma once
// The one error type of the core: its message is the Japanese text the user
// sees. Boundaries (wasm bindings, CLI) turn it into {"error": message}.
#include <stdexcept>
#include <string>

namespace hoshido {

class EngineError : public std::runtime_error {
 public:
  explicit EngineError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace hoshido
