// Reading one call message from the page before it reaches the dispatcher.
#include "bridge/bridge_call.hpp"

#include <gtest/gtest.h>

#include <string>

using namespace markleaf::bridge;

namespace {

constexpr std::string_view kToken = "0123456789abcdef0123456789abcdef";

std::string nested(std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

std::string call_with_args(const std::string& args) {
  return R"({"token":")" + std::string(kToken) + R"(","id":7,"cmd":"quit","args":{"a":)" + args + "}}";
}

}  // namespace

TEST(BridgeCall, ReadsAWellFormedCall) {
  const auto read = read_bridge_call(call_with_args(R"({"b":[1,2]})"), kToken);
  const auto* call = std::get_if<BridgeCall>(&read);
  ASSERT_NE(call, nullptr);
  EXPECT_EQ(call->id, 7u);
  EXPECT_EQ(call->cmd, "quit");
  EXPECT_EQ(call->args, nlohmann::json::parse(R"({"a":{"b":[1,2]}})"));

  const auto no_args = read_bridge_call(R"({"token":")" + std::string(kToken) + R"(","id":1,"cmd":"quit"})", kToken);
  ASSERT_TRUE(std::holds_alternative<BridgeCall>(no_args));
  EXPECT_EQ(std::get<BridgeCall>(no_args).args, nlohmann::json::object());
}

TEST(BridgeCall, RefusesWhatIsNotACallFromThisRun) {
  const std::string cases[] = {
      "not json",
      "[1]",
      R"({"token":"ffff","id":1,"cmd":"quit"})",
      R"({"id":1,"cmd":"quit"})",
      R"({"token":")" + std::string(kToken) + R"(","id":-1,"cmd":"quit"})",
      R"({"token":")" + std::string(kToken) + R"(","id":1,"cmd":3})",
  };
  for (const auto& text : cases) EXPECT_TRUE(std::holds_alternative<RefusedCall>(read_bridge_call(text, kToken))) << text;
}

// Deep arguments once took the shell down through recursion further along;
// now the call is answered with an error instead.
TEST(BridgeCall, ArgumentsNestedTooDeeplyAreAnsweredWithAnError) {
  const auto deep = read_bridge_call(call_with_args(nested(100000)), kToken);
  const auto* failed = std::get_if<FailedCall>(&deep);
  ASSERT_NE(failed, nullptr);
  EXPECT_EQ(failed->id, 7u);
  EXPECT_EQ(failed->message, "invalid args for command `quit`: nested deeper than 128 levels");

  // The args object is level 1 and its member's value starts level 2.
  EXPECT_TRUE(std::holds_alternative<BridgeCall>(read_bridge_call(call_with_args(nested(127)), kToken)));
  EXPECT_TRUE(std::holds_alternative<FailedCall>(read_bridge_call(call_with_args(nested(128)), kToken)));
}
