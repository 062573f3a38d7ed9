#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace markleaf::bridge {

// Arguments deeper than this are refused: later steps walk them recursively,
// and no command takes more than a few levels.
inline constexpr std::size_t kMaxArgsDepth = 128;

// A call to hand to the dispatcher.
struct BridgeCall {
  std::uint64_t id = 0;
  std::string cmd;
  nlohmann::json args;
};

// A call that is answered with an error without running.
struct FailedCall {
  std::uint64_t id = 0;
  std::string message;
};

// Not a call of this run's page at all: logged, never answered.
struct RefusedCall {
  const char* why = "";
};

// Reads one message text: {"token", "id", "cmd", "args"?}. `token` is the
// run's secret, which only the app's page knows.
[[nodiscard]] std::variant<BridgeCall, FailedCall, RefusedCall> read_bridge_call(std::string_view text,
                                                                                 std::string_view token);

}  // namespace markleaf::bridge
