/*
 * Drives EditorApi as a JSON bridge. Each call names a method and passes serialised arguments, and
 * the reply holds either "ok" with the result or "error" with a message. Changes reach the flush
 * callback only after setSubscribed turns it on. "run" executes a list of calls as one batch and
 * returns their results in order.
 */
#include "penvas/editor_api.hpp"
#include "store/json.hpp"
#include "support/fake_host.hpp"

#include <gtest/gtest.h>

namespace penvas {
namespace {

TEST(EditorApi, AnswersWithValuesOrErrorsAndDeliversDiffsOnlyToSubscribers) {
  testing::FakeHost host;
  std::vector<Json> flushes;
  EditorApi api(host, "{}", [&](const std::string& json) { flushes.push_back(Json::parse(json)); }, {});
  auto call = [&](std::string_view method, const Json& args) { return Json::parse(api.call(method, args.dump())); };

  EXPECT_EQ(call("createShapes", {{"shapes", Json::parse(R"([{"id":"shape:a","type":"geo"}])")}}),
            (Json{{"ok", nullptr}}));
  // The creation came before subscribing, so nothing was flushed.
  EXPECT_TRUE(flushes.empty());
  call("setSubscribed", {{"on", true}});
  const Json results = call("run", Json::parse(R"({"options":{"history":"ignore"},"calls":[
      {"method":"updateShapes","args":{"shapes":[{"id":"shape:a","type":"geo","x":5}]}},
      {"method":"getShape","args":{"id":"shape:a"}}]})"));
  EXPECT_EQ(results["ok"][1]["x"], 5);
  // The two calls inside run produce a single flush, tagged with source "user".
  ASSERT_EQ(flushes.size(), 1U);
  EXPECT_EQ(flushes[0]["source"], "user");
  EXPECT_TRUE(flushes[0]["changes"]["updated"].contains("shape:a"));
  EXPECT_EQ(call("canUndo", Json::object())["ok"], true) << "the ignored update left the creation undoable";
  EXPECT_EQ(call("createShapes", {{"shapes", "nope"}})["error"],
            "Editor.createShapes: must provide an array of shapes or shape partials");
  EXPECT_EQ(call("teleport", Json::object())["error"], "Unknown editor method teleport");
}

}  // namespace
}  // namespace penvas
