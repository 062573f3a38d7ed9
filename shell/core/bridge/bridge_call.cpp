#include "bridge/bridge_call.hpp"

#include <utility>
#include <vector>

namespace markleaf::bridge {
namespace {

// Walks with its own stack: the value may be nested far deeper than the
// thread's stack would allow recursion.
bool nested_deeper_than(const nlohmann::json& value, std::size_t limit) {
  std::vector<std::pair<const nlohmann::json*, std::size_t>> pending{{&value, 1}};
  while (!pending.empty()) {
    const auto [node, depth] = pending.back();
    pending.pop_back();
    if (!node->is_structured()) continue;
    if (depth > limit) return true;
    for (const auto& child : *node)
      if (child.is_structured()) pending.emplace_back(&child, depth + 1);
  }
  return false;
}

}  // namespace

std::variant<BridgeCall, FailedCall, RefusedCall> read_bridge_call(std::string_view text, std::string_view token) {
  // The parser keeps its own stack, so any depth parses safely.
  nlohmann::json call = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (!call.is_object()) return RefusedCall{"malformed call"};
  const auto given = call.find("token");
  if (given == call.end() || !given->is_string() || given->get_ref<const std::string&>() != token)
    return RefusedCall{"unknown caller"};
  const auto id = call.find("id");
  const auto cmd = call.find("cmd");
  if (id == call.end() || !id->is_number_unsigned() || cmd == call.end() || !cmd->is_string())
    return RefusedCall{"malformed call"};

  BridgeCall read{id->get<std::uint64_t>(), cmd->get<std::string>(), nlohmann::json::object()};
  if (const auto args = call.find("args"); args != call.end()) {
    if (nested_deeper_than(*args, kMaxArgsDepth)) {
      return FailedCall{read.id, "invalid args for command `" + read.cmd + "`: nested deeper than " +
                                     std::to_string(kMaxArgsDepth) + " levels"};
    }
    read.args = std::move(*args);
  }
  return read;
}

}  // namespace markleaf::bridge
