#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <utility>
#include <variant>

namespace markleaf::bridge {

// A command's answer: a JSON result, or one plain error string that reaches
// the page as the promise's rejection value.
struct CommandError {
  std::string message;
};

using CommandOutcome = std::variant<nlohmann::json, CommandError>;

[[nodiscard]] inline CommandOutcome fail(std::string message) { return CommandError{std::move(message)}; }

[[nodiscard]] inline bool succeeded(const CommandOutcome& outcome) noexcept {
  return std::holds_alternative<nlohmann::json>(outcome);
}

}  // namespace markleaf::bridge
