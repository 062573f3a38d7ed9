/*
 * Checks editor-wide input handling through the InputTest fixture: tool-change announcements, a
 * drag threshold that ignores zoom, wheel zoom around the cursor, camera changes during a stroke,
 * and animated camera moves. The last two tests skip the fixture and use EditorApi's string
 * interface with their own FakeHost. Each request's arguments are dumped to JSON text, and each
 * reply is parsed back. A reply is either {"ok": ...} or an invalid-arguments error carrying an
 * exact message.
 */
#include "penvas/editor_api.hpp"
#include "tools/input_test_support.hpp"

namespace penvas::testing {
namespace {

using EditorInputTest = InputTest;

// Listeners on the "tool" event see every path change. The first payload is the switch to draw,
// the second is the drawing state, and the last is the return to idle.
TEST_F(EditorInputTest, StartsInTheSelectToolAndAnnouncesToolChanges) {
  EXPECT_EQ(editor.get_path(), "select.idle");
  std::vector<Json> announced;
  editor.events().on("tool", [&](const Json& payload) { announced.push_back(payload); });
  editor.set_current_tool("draw");
  down(10, 10);
  up(10, 10);
  ASSERT_GE(announced.size(), 2U);
  EXPECT_EQ(announced.front(), (Json{{"id", "draw"}, {"path", "draw.idle"}}));
  EXPECT_EQ(announced[1]["path"], "draw.drawing");
  EXPECT_EQ(announced.back()["path"], "draw.idle");
}

// Moves are in screen units. At zoom 0.25 and at zoom 4, a 3-unit move stays below the drag
// threshold and a 5-unit move crosses it, so the threshold lies between 3 and 5 screen units at
// any zoom.
TEST_F(EditorInputTest, DragThresholdIsTheSameOnScreenAtEveryZoom) {
  editor.set_current_tool("draw");
  for (const double zoom : {0.25, 4.0}) {
    SCOPED_TRACE(zoom);
    // The camera is set before the press, so each iteration's gesture starts at the new zoom.
    editor.camera().set_camera({0, 0, zoom});
    down(100, 100);
    move(103, 100);
    EXPECT_FALSE(editor.inputs().is_dragging);
    move(105, 100);
    EXPECT_TRUE(editor.inputs().is_dragging);
    up(105, 100);
  }
}

TEST_F(EditorInputTest, WheelZoomKeepsThePagePointUnderTheCursor) {
  editor.camera().set_camera({-40, 25, 1.5});
  const ScreenPoint cursor{300, 200};
  const PagePoint before = editor.camera().screen_to_page(cursor);
  // Ctrl with a negative y delta zooms in. The zoom keeps screen_to_page(cursor) fixed, so the
  // page point under (300, 200) matches before and after within 1e-9.
  editor.dispatch(WheelEvent{cursor, {0, -30, 0}, {.ctrl = true}});
  EXPECT_DOUBLE_EQ(editor.camera().zoom_level(), 1.5) << "wheel events wait for the frame";
  frame();
  EXPECT_GT(editor.camera().zoom_level(), 1.5);
  const PagePoint after = editor.camera().screen_to_page(cursor);
  EXPECT_NEAR(after.x, before.x, 1e-9);
  EXPECT_NEAR(after.y, before.y, 1e-9);
  // The camera reports moving right after the zoom and returns to idle once 100 ms have passed and
  // a frame has run.
  EXPECT_EQ(editor.get_instance_state().cameraState, "moving");
  host.advance_clock(100);
  frame();
  EXPECT_EQ(editor.get_instance_state().cameraState, "idle");
}

TEST_F(EditorInputTest, ACameraMoveDuringAStrokeRecordsThePointNowUnderThePointer) {
  editor.set_current_tool("draw");
  down(100, 100);
  move(150, 100);
  editor.camera().set_camera({-50, 0, 1});  // the page slides left under a still pointer
  frame();
  up(150, 100);
  // With camera x = -50 at zoom 1, screen 150 maps to page 150 / 1 - (-50) = 200. The stroke began
  // at page 100, so its last point sits 100 from the shape's origin.
  const auto points = segment_points(shapes_of("draw")[0], 0);
  ASSERT_FALSE(points.empty());
  EXPECT_NEAR(points.back().x, 100, 0.01) << "page x 200 is 100 from the stroke's start";
}

TEST_F(EditorInputTest, CameraAnimationRunsOnTicks) {
  // An animated set_camera leaves the camera unchanged until frames run. Eight frames are enough
  // to finish the 100 ms animation at x = 100.
  editor.camera().set_camera({100, 0, 1}, {.animation = CameraAnimation{100}});
  EXPECT_EQ(editor.camera().camera(), (Camera{0, 0, 1}));
  for (int i = 0; i < 8; ++i) frame();
  EXPECT_DOUBLE_EQ(editor.camera().camera().x, 100);
}

TEST(EditorInputApi, DispatchAcceptsTheAgreedEventsAndRejectsMalformedOnes) {
  FakeHost host;
  EditorApi api(host, "{}", {}, {});
  // Arguments are dumped to JSON text and the reply text is parsed back, so every check exercises
  // the full string interface.
  auto call = [&](std::string_view method, const Json& args) { return Json::parse(api.call(method, args.dump())); };
  ASSERT_EQ(call("setCurrentTool", {{"id", "draw"}}), (Json{{"ok", nullptr}}));

  struct Case {
    const char* event;
    const char* error;  // nullptr: accepted
  };
  // Each malformed case breaks exactly one rule. The message starts with the method and field
  // ("dispatch: pointer..."), or with a path ("At dispatch.event:") when the overall shape is
  // wrong.
  const Case cases[] = {
      {R"({"type":"pointer","name":"pointer_down","point":{"x":10,"y":10,"z":0.5},"pointerType":"mouse",
           "pointerId":1,"button":0,"shiftKey":false,"target":"canvas"})", nullptr},
      {R"({"type":"pointer","name":"pointer_move","point":{"x":30,"y":10},
           "coalesced":[{"x":20,"y":10,"z":0.5}]})", nullptr},
      {R"({"type":"pointer","name":"pointer_up","point":{"x":30,"y":10}})", nullptr},
      {R"({"type":"keyboard","name":"key_down","key":"Shift","code":"ShiftLeft","shiftKey":true})", nullptr},
      {R"({"type":"wheel","point":{"x":5,"y":5},"delta":{"x":0,"y":10,"z":0}})", nullptr},
      {R"({"type":"pinch","name":"pinch_start","point":{"x":5,"y":5,"z":1},"delta":{"x":0,"y":0}})", nullptr},
      {R"({"type":"misc","name":"cancel"})", nullptr},
      {R"([1,2])", "At dispatch.event: Expected object, got an array"},
      {R"({"name":"cancel"})", "dispatch: event.type is required"},
      {R"({"type":"gesture"})", "dispatch: event.type has unknown value \"gesture\""},
      {R"({"type":"pointer","name":"pointer_hover","point":{"x":1,"y":1}})",
       "dispatch: pointer.name has unknown value \"pointer_hover\""},
      {R"({"type":"pointer","name":"pointer_move"})", "dispatch: pointer.point is required"},
      {R"({"type":"pointer","name":"pointer_move","point":{"x":"1","y":1}})", "dispatch: pointer.point.x must be a number"},
      {R"({"type":"pointer","name":"pointer_move","point":{"x":1}})", "dispatch: pointer.point needs x and y"},
      {R"({"type":"pointer","name":"pointer_move","point":{"x":1,"y":1},"shiftKey":1})",
       "dispatch: pointer.shiftKey must be a boolean"},
      {R"({"type":"pointer","name":"pointer_down","point":{"x":1,"y":1},"button":0.5})",
       "dispatch: pointer.button must be an integer"},
      {R"({"type":"pointer","name":"pointer_down","point":{"x":1,"y":1},"pointerType":"finger"})",
       "dispatch: pointer.pointerType has unknown value \"finger\""},
      {R"({"type":"pointer","name":"pointer_down","point":{"x":1,"y":1},"target":"shape"})",
       "dispatch: pointer.shapeId is required for a shape target"},
      {R"({"type":"pointer","name":"pointer_move","point":{"x":1,"y":1},"coalesced":[{"x":1}]})",
       "dispatch: pointer.coalesced[0] needs x and y"},
      {R"({"type":"keyboard","name":"key_down","code":"KeyA"})", "dispatch: keyboard.key is required"},
      {R"({"type":"wheel","point":{"x":1,"y":1}})", "dispatch: wheel.delta is required"},
      {R"({"type":"misc","name":"stop"})", "dispatch: misc.name has unknown value \"stop\""},
  };
  // Accepted events return {"ok": null}. Rejected ones return the invalid-arguments code with the
  // exact message.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.event);
    const Json answer = call("dispatch", {{"event", Json::parse(c.event)}});
    if (c.error == nullptr) {
      EXPECT_EQ(answer, (Json{{"ok", nullptr}}));
    } else {
      EXPECT_EQ(answer, (Json{{"error", {{"code", "invalid-arguments"}, {"message", c.error}}}}));
    }
  }
  // When the args object has no event key, the message reports undefined rather than a type.
  EXPECT_EQ(call("dispatch", Json::object())["error"]["message"], "At dispatch.event: Expected object, got undefined");
  EXPECT_EQ(call("tick", {{"elapsedMs", 16}}), (Json{{"ok", nullptr}}));
  // tick accepts 16 ms but rejects a negative elapsedMs.
  EXPECT_EQ(call("tick", {{"elapsedMs", -1}})["error"]["message"], "tick: elapsedMs must not be negative");
  EXPECT_EQ(call("setCurrentTool", {{"id", "lasso"}})["error"]["message"], "setCurrentTool: no tool or state at \"lasso\"");
}

TEST(EditorInputApi, CameraViewportAndConversionsRoundTrip) {
  FakeHost host;
  EditorApi api(host, "{}", {}, {});
  auto call = [&](std::string_view method, const Json& args) { return Json::parse(api.call(method, args.dump())); };
  call("updateViewportScreenBounds", {{"x", 0}, {"y", 0}, {"w", 1200}, {"h", 800}});
  EXPECT_EQ(call("getViewportScreenBounds", Json::object())["ok"], (Json{{"x", 0}, {"y", 0}, {"w", 1200}, {"h", 800}}));
  call("setCamera", {{"camera", {{"x", 10}, {"y", 20}, {"z", 2}}}});
  EXPECT_EQ(call("getCamera", Json::object())["ok"], (Json{{"x", 10}, {"y", 20}, {"z", 2}}));
  // page = screen / z - camera: 100 / 2 - 10 = 40 and 100 / 2 - 20 = 30. pageToScreen reverses
  // this: (40 + 10) * 2 = 100.
  const Json page = call("screenToPage", {{"x", 100}, {"y", 100}})["ok"];
  EXPECT_EQ(page, (Json{{"x", 40}, {"y", 30}, {"z", 0.5}}));
  EXPECT_EQ(call("pageToScreen", {{"x", 40}, {"y", 30}})["ok"]["x"], 100);
  // The 1200-wide viewport minus the 96 inset leaves 1104, exactly the bounds width, so the zoom
  // is 1. The 100-high bounds would allow far more zoom, so width decides.
  call("zoomToBounds", {{"bounds", {{"x", 0}, {"y", 0}, {"w", 1104}, {"h", 100}}}, {"inset", 96}});
  EXPECT_DOUBLE_EQ(call("getZoomLevel", Json::object())["ok"].get<double>(), 1);
  // A non-number camera field is rejected with a path-style message.
  EXPECT_EQ(call("setCamera", {{"camera", {{"x", "a"}}}})["error"]["message"], "At setCamera.camera.x: Expected number, got a string");
}

}  // namespace
}  // namespace penvas::testing
