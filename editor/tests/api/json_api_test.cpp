/*
 * Checks the JSON call surface of EditorApi: every call answers either {"ok": value} or {"error":
 * {"code", "message"}}, and change diffs reach the flush callback only after setSubscribed.
 * Argument errors carry the path of the bad field, and a refused call leaves the document as it
 * was. The tests also pin which part of an edited shape is being edited, the palette as the page
 * sees it, and how snapshots are taken as text both at construction and through loadSnapshot.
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
  // The creation happened before any subscription, so it produced no flush.
  EXPECT_TRUE(flushes.empty());
  call("setSubscribed", {{"on", true}});
  // run executes its calls as one batch and answers with an array of their results in order, so
  // ["ok"][1] is getShape's answer after the update.
  const Json results = call("run", Json::parse(R"({"options":{"history":"ignore"},"calls":[
      {"method":"updateShapes","args":{"shapes":[{"id":"shape:a","type":"geo","x":5}]}},
      {"method":"getShape","args":{"id":"shape:a"}}]})"));
  EXPECT_EQ(results["ok"][1]["x"], 5);
  // Two calls in one run make exactly one flush, tagged as a user change.
  ASSERT_EQ(flushes.size(), 1U);
  EXPECT_EQ(flushes[0]["source"], "user");
  EXPECT_TRUE(flushes[0]["changes"]["updated"].contains("shape:a"));
  EXPECT_EQ(call("canUndo", Json::object())["ok"], true) << "the ignored update left the creation undoable";
  // Decoding errors name the method and the field path, here createShapes.shapes.
  EXPECT_EQ(call("createShapes", {{"shapes", "nope"}})["error"],
            (Json{{"code", "invalid-arguments"}, {"message", "At createShapes.shapes: Expected an array, got a string"}}));
  EXPECT_EQ(call("teleport", Json::object())["error"]["code"], "unknown-method");
}

TEST(EditorApi, ResizeShapeScalesAboutTheGivenOriginAndRefusesMalformedOptions) {
  testing::FakeHost host;
  EditorApi api(host, "{}", [](const std::string&) {}, {});
  auto call = [&](std::string_view method, const Json& args) { return Json::parse(api.call(method, args.dump())); };
  // Before the resize the box spans x 10 to 110 and y 10 to 60.
  call("createShapes", {{"shapes", Json::parse(R"([{"id":"shape:a","type":"geo","x":10,"y":10,"props":{"w":100,"h":50}}])")}});

  // About the origin (10, 10), x scales by 2 to span 10 to 210, and y by -1 maps 10..60 onto
  // -40..10, so y becomes -40 while the height stays 50.
  EXPECT_EQ(call("resizeShape", Json::parse(R"({"id":"shape:a","scale":{"x":2,"y":-1},
      "options":{"scaleOrigin":{"x":10,"y":10},"dragHandle":"bottom_right","mode":"resize_bounds"}})")),
            (Json{{"ok", nullptr}}));
  const Json shape = call("getShape", {{"id", "shape:a"}})["ok"];
  EXPECT_EQ(shape["x"], 10);
  EXPECT_EQ(shape["y"], -40) << "a negative factor flips the box over the origin";
  EXPECT_EQ(shape["props"]["w"], 200);
  EXPECT_EQ(shape["props"]["h"], 50);

  // A missing key is reported as undefined, at its full path resizeShape.scale.y.
  EXPECT_EQ(call("resizeShape", Json::parse(R"({"id":"shape:a","scale":{"x":2}})"))["error"]["message"],
            "At resizeShape.scale.y: Expected number, got undefined");
  EXPECT_EQ(call("resizeShape", Json::parse(R"({"id":"shape:a","scale":{"x":2,"y":2},"options":{"mode":"stretch"}})"))["error"]["message"],
            "At resizeShape.options.mode: Expected one of \"resize_bounds\", \"scale_shape\", got \"stretch\"");
  // A handle name that decodes as a string but is not a resize handle is refused by a later check
  // with its own message, without the At-path form.
  EXPECT_EQ(call("resizeShape", Json::parse(R"({"id":"shape:a","scale":{"x":2,"y":2},"options":{"dragHandle":"middle"}})"))["error"]["message"],
            "resizeShape: dragHandle must name a resize handle");
  // shape still holds the state from before the three refused calls, so any change they made would
  // show here.
  EXPECT_EQ(call("getShape", {{"id", "shape:a"}})["ok"], shape) << "a refused call changes nothing";
}

// What of the edited shape is edited tells the page what to hide: a text
// gives way to the field whole, a box or an arrow stays drawn around its
// label, a frame is renamed in its heading.
TEST(EditorApi, TellsWhatOfTheEditedShapeIsEdited) {
  testing::FakeHost host;
  EditorApi api(host, "{}", {}, {});
  auto call = [&](std::string_view method, const Json& args) { return Json::parse(api.call(method, args.dump())); };
  call("createShapes", {{"shapes", Json::parse(R"([{"id":"shape:t","type":"text"},{"id":"shape:b","type":"geo"},
      {"id":"shape:a","type":"arrow"},{"id":"shape:f","type":"frame"}])")}});
  // With no shape being edited the target is null.
  EXPECT_EQ(call("getEditingTarget", Json::object())["ok"], nullptr);
  // Each shape type maps to what is edited: text to richText, geo and arrow to label, frame to
  // name.
  const std::pair<const char*, const char*> cases[] = {{"shape:t", "richText"}, {"shape:b", "label"}, {"shape:a", "label"}, {"shape:f", "name"}};
  for (const auto& [id, kind] : cases) {
    call("setEditingShape", {{"id", id}});
    EXPECT_EQ(call("getEditingTarget", Json::object())["ok"], (Json{{"id", id}, {"kind", kind}})) << id;
  }
}

// The swatches' colours come from the palette the shapes are drawn with, in
// its order, for both modes.
TEST(EditorApi, GivesThePaletteColoursInBothModes) {
  testing::FakeHost host;
  EditorApi api(host, "{}", {}, {});
  const Json colors = Json::parse(api.call("getPaletteColors", "{}"))["ok"];
  // Thirteen colours, each with a name and a light and dark value, in drawing order from black
  // first to white last.
  ASSERT_EQ(colors.size(), 13U);
  EXPECT_EQ(colors[0], (Json{{"name", "black"}, {"light", "#1d1d1d"}, {"dark", "#f2f2f2"}}));
  EXPECT_EQ(colors[4], (Json{{"name", "blue"}, {"light", "#4465e9"}, {"dark", "#4f72fc"}}));
  EXPECT_EQ(colors[12]["name"], "white");
}

TEST(EditorApi, TakesSnapshotsAsTextWhenCreatingAndLoading) {
  testing::FakeHost host;
  EditorApi source(host, "{}", {}, {});
  (void)source.call("createShapes", R"({"shapes":[{"id":"shape:a","type":"geo","x":7}]})");
  // The snapshot is taken back out as JSON text, since the constructor and loadSnapshot take it
  // inside their argument text.
  const std::string snapshot = Json::parse(source.call("getSnapshot", "{}"))["ok"].dump();

  EditorApi copy(host, "{\"snapshot\": " + snapshot + ", \"customDisplayValues\": {}}", {}, {});
  EXPECT_EQ(Json::parse(copy.call("getShape", R"({"id":"shape:a"})"))["ok"]["x"], 7);
  // A document built from a snapshot starts with no undo history.
  EXPECT_EQ(Json::parse(copy.call("canUndo", "{}"))["ok"], false);

  EditorApi empty(host, "{}", {}, {});
  // The whole answer is compared as text, so the success form is exactly {"ok":null}.
  EXPECT_EQ(empty.call("loadSnapshot", "{\"snapshot\":" + snapshot + ",\"forceOverwriteSessionState\":true}"),
            R"({"ok":null})");
  EXPECT_EQ(Json::parse(empty.call("getShape", R"({"id":"shape:a"})"))["ok"]["x"], 7);

  std::string broken = snapshot;
  // The dumped snapshot writes the number as 7.0; swapping in the string "7" makes the record fail
  // validation with the invalid-record code and the record's path.
  broken.replace(broken.find("\"x\":7.0"), 7, "\"x\":\"7\"");
  EXPECT_EQ(Json::parse(empty.call("loadSnapshot", "{\"snapshot\":" + broken + "}"))["error"],
            (Json{{"code", "invalid-record"}, {"message", "At shape(type = geo).x: Expected number, got a string"}}));
  const std::string odd_flag = "{\"snapshot\":" + snapshot + ",\"forceOverwriteSessionState\":1}";
  EXPECT_TRUE(Json::parse(empty.call("loadSnapshot", odd_flag)).contains("error"))
      << "a flag that is not a boolean is refused as before";
  // Unlike call(), which always answers with JSON, an unparseable config text makes the
  // constructor throw Json::parse_error.
  EXPECT_THROW(EditorApi(host, "{\"snapshot\": " + snapshot, {}, {}), Json::parse_error);
}

}  // namespace
}  // namespace penvas
