// Reading one call message from the page before it reaches the dispatcher.
#include "bridge/bridge_call.hpp"

#include <gtest/gtest.h>

#include <string>

using namespace markleaf::bridge;

namespace {

// The token `read_bridge_call` is told belongs to this run. Messages whose `token` differs, or is
// missing, come back as `RefusedCall` rather than as a call.
constexpr std::string_view kToken = "0123456789abcdef0123456789abcdef";

// An array nested `depth` levels deep: `nested(2)` is "[[]]" and `nested(0)` is "".
std::string nested(std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// Puts `args` under member "a" of the call's args object, so the given text starts one level below
// that object. Every call built here has id 7 and command `quit`.
std::string call_with_args(const std::string& args) {
  return R"({"token":")" + std::string(kToken) + R"(","id":7,"cmd":"quit","args":{"a":)" + args + "}}";
}

}  // namespace

TEST(BridgeCall, ReadsAWellFormedCall) {
  // The read args are the whole object around the given text, so `{"b":[1,2]}` comes back as
  // `{"a":{"b":[1,2]}}`.
  const auto read = read_bridge_call(call_with_args(R"({"b":[1,2]})"), kToken);
  const auto* call = std::get_if<BridgeCall>(&read);
  ASSERT_NE(call, nullptr);
  EXPECT_EQ(call->id, 7u);
  EXPECT_EQ(call->cmd, "quit");
  EXPECT_EQ(call->args, nlohmann::json::parse(R"({"a":{"b":[1,2]}})"));

  // A call with no "args" member still reads, with args as an empty object rather than null.
  const auto no_args = read_bridge_call(R"({"token":")" + std::string(kToken) + R"(","id":1,"cmd":"quit"})", kToken);
  ASSERT_TRUE(std::holds_alternative<BridgeCall>(no_args));
  EXPECT_EQ(std::get<BridgeCall>(no_args).args, nlohmann::json::object());
}

TEST(BridgeCall, RefusesWhatIsNotACallFromThisRun) {
  // Text that is not JSON, a non-object, a wrong or missing token, a negative id and a non-string
  // command. Each must be refused outright, not answered as a failed call.
  const std::string cases[] = {
      "not json",
      "[1]",
      R"({"token":"ffff","id":1,"cmd":"quit"})",
      R"({"id":1,"cmd":"quit"})",
      R"({"token":")" + std::string(kToken) + R"(","id":-1,"cmd":"quit"})",
      R"({"token":")" + std::string(kToken) + R"(","id":1,"cmd":3})",
  };
  // Streaming `text` into the failure names the case that went wrong.
  for (const auto& text : cases) EXPECT_TRUE(std::holds_alternative<RefusedCall>(read_bridge_call(text, kToken))) << text;
}

// Deep arguments once took the shell down through recursion further along;
// now the call is answered with an error instead.
TEST(BridgeCall, ArgumentsNestedTooDeeplyAreAnsweredWithAnError) {
  // 100000 levels must come back as a `FailedCall` that keeps id 7, so the page can be answered
  // instead of the read overflowing.
  const auto deep = read_bridge_call(call_with_args(nested(100000)), kToken);
  const auto* failed = std::get_if<FailedCall>(&deep);
  ASSERT_NE(failed, nullptr);
  EXPECT_EQ(failed->id, 7u);
  EXPECT_EQ(failed->message, "invalid args for command `quit`: nested deeper than 128 levels");

  // The args object is level 1 and its member's value starts level 2.
  EXPECT_TRUE(std::holds_alternative<BridgeCall>(read_bridge_call(call_with_args(nested(127)), kToken)));
  // Counting the args object as level 1, `nested(127)` opens at level 2 and reaches level 128,
  // which is accepted. `nested(128)` reaches level 129 and is answered with the error.
  EXPECT_TRUE(std::holds_alternative<FailedCall>(read_bridge_call(call_with_args(nested(128)), kToken)));
}

// The page's JSON writes a lone surrogate as an escape the parser refuses; such
// a call was once dropped unanswered and the page waited for ever.
TEST(BridgeCall, LoneSurrogatesInAnyStringAreAnsweredNamingWhereTheyAre) {
  const std::string token = std::string(kToken);
  // Builds a full call for `cmd` with raw `args` text and an extra top-level "options" member set
  // to null.
  const auto message = [&](const std::string& cmd, const std::string& args) {
    return R"({"token":")" + token + R"(","id":7,"cmd":")" + cmd + R"(","args":)" + args + R"(,"options":null})";
  };
  // The common tail of every expected message below.
  const std::string why = "holds a lone UTF-16 surrogate, which is not valid Unicode";
  // The message for a bad string under top-level argument `key`. The dialog cases show that `key`
  // stays the top-level name even when the surrogate sits deeper inside "options".
  const auto invalid = [&](const char* key, const char* cmd) {
    return "invalid args `" + std::string(key) + "` for command `" + cmd + "`: the text " + why;
  };
  struct Case {
    std::string text;
    std::string error;
  };
  const Case cases[] = {
      {message("save_image_to_folder", R"({"folder":"/tmp/\ud800","filename":"a.png","bytes":[1]})"),
       invalid("folder", "save_image_to_folder")},
      {message("save_image_to_folder", R"({"folder":"/tmp","filename":"\udc00.png","bytes":[1]})"),
       invalid("filename", "save_image_to_folder")},
      {message("save_image_to_folder", R"({"folder":"/tmp","filename":"a\ud83d\ud83d\ude00","bytes":[1]})"),
       invalid("filename", "save_image_to_folder")},
      {message("read_text_file", R"({"path":"~/\udbff"})"), invalid("path", "read_text_file")},
      {message("read_image_file", R"({"path":"\ud800\\u0041"})"), invalid("path", "read_image_file")},
      {message("plugin:dialog|open", R"({"options":{"title":"x","defaultPath":"\ud800"}})"),
       invalid("options", "plugin:dialog|open")},
      {message("plugin:dialog|open", R"({"options":{"filters":[{"name":"\ud800","extensions":[]}]}})"),
       invalid("options", "plugin:dialog|open")},
      {message("read_text_file", R"({"\ud800":"x"})"),
       "invalid args for command `read_text_file`: an argument name " + why},
      {message(R"(quit\ud800)", "{}"), "malformed call: the command name " + why},
      {R"({"token":")" + token + R"(","id":7,"cmd":"quit","args":{},"options":"\udfff"})",
       "malformed call to `quit`: a text " + why},
  };
  for (const Case& c : cases) {
    const auto read = read_bridge_call(c.text, kToken);
    const auto* failed = std::get_if<FailedCall>(&read);
    // Every case must be a `FailedCall`, never a refusal, so the page's pending call with id 7
    // gets its answer.
    ASSERT_NE(failed, nullptr) << c.text;
    EXPECT_EQ(failed->id, 7u);
    EXPECT_EQ(failed->message, c.error) << c.text;
  }

  // Pairs, escaped backslashes before a "u" and U+FFFD itself are ordinary text.
  const auto fine = read_bridge_call(message("read_text_file", R"({"path":"\ud83d\ude00\\ud800\ufffd"})"), kToken);
  ASSERT_TRUE(std::holds_alternative<BridgeCall>(fine));
  EXPECT_EQ(std::get<BridgeCall>(fine).args["path"], "\xF0\x9F\x98\x80\\ud800\xEF\xBF\xBD");
  // Without this run's token it is still no call of the page's.
  const std::string foreign = R"({"token":"ffff","id":7,"cmd":"quit","args":{"a":"\ud800"}})";
  // The token is checked before any surrogate: a foreign message holding one is refused, not
  // answered.
  EXPECT_TRUE(std::holds_alternative<RefusedCall>(read_bridge_call(foreign, kToken)));
}
