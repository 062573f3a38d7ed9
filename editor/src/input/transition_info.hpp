#pragma once

// What a state hands to the state it moves to. Tools pass the event that made
// them move and, for drags borrowed from another tool, where to go when the
// interaction ends; anything tool-specific travels in `details`.

#include <any>
#include <functional>
#include <optional>
#include <string>
#include <variant>

#include "input/events.hpp"

namespace penvas {

// A tool id to return to, or a callback to run, when a borrowed interaction
// ends; monostate when the interaction belongs to the tool it runs in.
using InteractionEnd = std::variant<std::monostate, std::string, std::function<void()>>;

struct TransitionInfo {
  std::optional<Event> event;
  InteractionEnd on_interaction_end;
  std::any details;
};

// The tool id an interaction returns to, when it names one.
[[nodiscard]] inline const std::string* interaction_end_tool(const InteractionEnd& end) {
  return std::get_if<std::string>(&end);
}

}  // namespace penvas
