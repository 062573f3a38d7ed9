// What the canvas is told to draw over the target of a dragged arrow end,
// read from the frame as the page reads it.
#include "penvas/editor_api.hpp"
#include "store/json.hpp"
#include "support/fake_host.hpp"

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace penvas {
namespace {

class ArrowHintFrameTest : public ::testing::Test {
 protected:
  testing::FakeHost host;
  EditorApi api{host, "{}", {}, {}};

  Json call(std::string_view method, const Json& args) {
    const Json answer = Json::parse(api.call(method, args.dump()));
    EXPECT_FALSE(answer.contains("error")) << method << ": " << answer.dump();
    return answer["ok"];
  }
  void pointer(const char* name, double x, double y) {
    call("dispatch", {{"event",
                       {{"type", "pointer"}, {"name", name}, {"point", {{"x", x}, {"y", y}, {"z", 0.5}}},
                        {"pointerType", "mouse"}, {"pointerId", 1}, {"button", 0}, {"shiftKey", false},
                        {"target", "canvas"}}}});
  }
  Json frame() {
    host.advance_clock(16);
    return call("getCanvasFrame", {{"elapsedMs", 16}});
  }
  // Box b is 100 × 100 at (400, 0); the arrow's end starts at (200, 50),
  // left of it, and the arrow is selected so its end handle can be grabbed.
  void make(const char* kind) {
    call("createShapes", {{"shapes", Json::parse(std::string(R"([
      {"id":"shape:b","type":"geo","x":400,"y":0,"props":{"w":100,"h":100}},
      {"id":"shape:arrow","type":"arrow","x":100,"y":50,"props":{"kind":")") + kind + R"(",
       "start":{"x":0,"y":0},"end":{"x":100,"y":0}}}
    ])")}});
    call("setCurrentTool", {{"id", "select"}});
    call("select", {{"ids", {"shape:arrow"}}});
    frame();
    pointer("pointer_down", 200, 50);
    frame();
  }
  // Moves the grabbed end to (x, y) and holds it there until it binds
  // precisely where it points.
  Json drag_to(double x, double y) {
    pointer("pointer_move", 250, 50);
    frame();
    pointer("pointer_move", x, y);
    frame();
    for (int i = 0; i < 25; ++i) frame();
    pointer("pointer_move", x, y);
    return frame();
  }
};

std::set<std::pair<double, double>> points(const Json& list) {
  std::set<std::pair<double, double>> out;
  for (const auto& p : list) out.emplace(p["x"].get<double>(), p["y"].get<double>());
  return out;
}

TEST_F(ArrowHintFrameTest, AnElbowEndOverABoxShowsItsSidePointsAndTheSnappedPoint) {
  make("elbow");
  const std::set<std::pair<double, double>> sides{{450, 0}, {500, 50}, {450, 100}, {400, 50}};
  struct Case {
    double x, y;
    std::pair<double, double> snapped;
    const char* snap;
  };
  // Near the right side point; on the top edge away from the side points.
  for (const Case& c : {Case{497, 53, {500, 50}, "edge-point"}, Case{420, 3, {420, 0}, "edge"}}) {
    const Json f = drag_to(c.x, c.y);
    EXPECT_EQ(f["hintingIds"], Json::array({"shape:b"})) << c.snap;
    ASSERT_TRUE(f["arrowHint"].is_object()) << f.dump();
    EXPECT_EQ(f["arrowHint"]["targetId"], "shape:b");
    EXPECT_EQ(points(f["arrowHint"]["sidePoints"]), sides);
    ASSERT_TRUE(f["arrowHint"]["snapped"].is_object()) << f.dump();
    EXPECT_NEAR(f["arrowHint"]["snapped"]["x"].get<double>(), c.snapped.first, 1e-6) << c.snap;
    EXPECT_NEAR(f["arrowHint"]["snapped"]["y"].get<double>(), c.snapped.second, 1e-6) << c.snap;
    EXPECT_EQ(f["arrowHint"]["snap"], c.snap);
  }
  // Off the box: nothing to hint.
  Json f = drag_to(300, 200);
  EXPECT_TRUE(f["hintingIds"].empty());
  EXPECT_TRUE(f["arrowHint"].is_null()) << f.dump();
  // Back over it and let go: the hint goes with the drag.
  f = drag_to(497, 53);
  EXPECT_TRUE(f["arrowHint"].is_object());
  pointer("pointer_up", 497, 53);
  f = frame();
  EXPECT_TRUE(f["hintingIds"].empty());
  EXPECT_TRUE(f["arrowHint"].is_null()) << f.dump();
}

// Hovering a box with the arrow tool shows its side points when the next
// arrow is an elbow arrow; nothing snaps before an end is on it.
TEST_F(ArrowHintFrameTest, TheArrowToolHoveringABoxShowsItsSidePointsForAnElbowArrow) {
  call("createShapes", {{"shapes", Json::parse(R"([{"id":"shape:b","type":"geo","x":400,"y":0,"props":{"w":100,"h":100}}])")}});
  call("setCurrentTool", {{"id", "arrow"}});
  for (const auto& [kind, sides] : {std::pair{"elbow", std::size_t{4}}, {"arc", std::size_t{0}}}) {
    call("setStyleForNextShapes", {{"style", "penvas:arrowKind"}, {"value", kind}});
    pointer("pointer_move", 300, 300);
    frame();
    pointer("pointer_move", 430, 40);
    const Json f = frame();
    EXPECT_EQ(f["hintingIds"], Json::array({"shape:b"})) << kind;
    EXPECT_EQ(f["arrowHint"].is_null() ? 0 : f["arrowHint"]["sidePoints"].size(), sides) << kind;
    if (f["arrowHint"].is_object()) {
      EXPECT_TRUE(f["arrowHint"]["snapped"].is_null());
    }
  }
}

// A straight or curved arrow's target is outlined, with no side points.
TEST_F(ArrowHintFrameTest, AnArcEndOverABoxOutlinesItOnly) {
  make("arc");
  const Json f = drag_to(497, 53);
  EXPECT_EQ(f["hintingIds"], Json::array({"shape:b"}));
  EXPECT_TRUE(f["arrowHint"].is_null()) << f.dump();
}

}  // namespace
}  // namespace penvas
