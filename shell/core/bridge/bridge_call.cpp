#include "bridge/bridge_call.hpp"

#include "bridge/bridge_messages.hpp"
#include "bridge/unpaired_surrogates.hpp"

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

struct Envelope {
  std::uint64_t id = 0;
  std::string cmd;
};

// The call's token, id and command, or why it is no call of this run's page.
std::variant<Envelope, RefusedCall> read_envelope(const nlohmann::json& call, std::string_view token) {
  if (!call.is_object()) return RefusedCall{"malformed call"};
  const auto given = call.find("token");
  if (given == call.end() || !given->is_string() || given->get_ref<const std::string&>() != token)
    return RefusedCall{"unknown caller"};
  const auto id = call.find("id");
  const auto cmd = call.find("cmd");
  if (id == call.end() || !id->is_number_unsigned() || cmd == call.end() || !cmd->is_string())
    return RefusedCall{"malformed call"};
  return Envelope{id->get<std::uint64_t>(), cmd->get<std::string>()};
}

// The page's JSON escapes a string's lone UTF-16 surrogates, which no UTF-8
// text can hold (a config file can carry one into the output folder). Such a
// call is still the page's and is answered, naming the argument.
std::variant<BridgeCall, FailedCall, RefusedCall> answer_unpaired_surrogates(std::string_view text,
                                                                              std::string_view token) {
  const auto mended = replace_unpaired_surrogates(text);
  if (!mended) return RefusedCall{"malformed call"};
  const auto envelope = read_envelope(nlohmann::json::parse(*mended, nullptr, false), token);
  if (const auto* refused = std::get_if<RefusedCall>(&envelope)) return *refused;
  const auto& [id, cmd] = std::get<Envelope>(envelope);
  const std::string why = "holds a lone UTF-16 surrogate, which is not valid Unicode";
  const SurrogatePlace place = locate_unpaired_surrogate(text);
  if (place.in_command) return FailedCall{id, "malformed call: the command name " + why};
  if (!place.argument) return FailedCall{id, "malformed call to `" + cmd + "`: a text " + why};
  if (place.argument->empty())
    return FailedCall{id, "invalid args for command `" + cmd + "`: an argument name " + why};
  return FailedCall{id, invalid_args(*place.argument, cmd, "the text " + why)};
}

}  // namespace

std::variant<BridgeCall, FailedCall, RefusedCall> read_bridge_call(std::string_view text, std::string_view token) {
  // The parser keeps its own stack, so any depth parses safely.
  nlohmann::json call = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (call.is_discarded()) return answer_unpaired_surrogates(text, token);
  const auto envelope = read_envelope(call, token);
  if (const auto* refused = std::get_if<RefusedCall>(&envelope)) return *refused;
  const auto& [id, cmd] = std::get<Envelope>(envelope);

  BridgeCall read{id, cmd, nlohmann::json::object()};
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
