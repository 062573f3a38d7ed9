/*
 * Tests two tools that leave no shapes on the page. The laser tool keeps its strokes as scribbles
 * in the instance state, and the tests time their fade with whole frames. The hand tool turns runs
 * of clicks at one spot into zoom changes. wait() steps the host clock and the editor together, 16
 * ms per frame, as InputTest's frame() does.
 */
#include "tools/input_test_support.hpp"

namespace penvas::testing {
namespace {

class LaserToolTest : public InputTest {
 protected:
  void SetUp() override { editor.set_current_tool("laser"); }
  // Sums the points across every scribble; at() throws if a scribble's value has no "points"
  // entry.
  [[nodiscard]] std::size_t trail_points() const {
    std::size_t n = 0;
    for (const auto& scribble : editor.get_instance_state().scribbles) n += scribble.value.at("points").size();
    return n;
  }
  // Runs whole frames until at least ms have passed: wait(300) runs frames at t = 0, 16, …, 288,
  // 19 frames or 304 ms.
  void wait(double ms) {
    for (double t = 0; t < ms; t += kFrameMs) frame();
  }
};

TEST_F(LaserToolTest, StrokesStayUpTogetherThenFadeAsOneAndNothingIsRecorded) {
  // Taken before drawing, so the final check shows the laser left no undo step.
  const std::size_t undos = editor.history().num_undos();
  std::vector<PagePoint> a, b;
  for (int i = 0; i < 20; ++i) a.push_back({10.0 + 5 * i, 10});
  for (int i = 0; i < 20; ++i) b.push_back({10.0 + 5 * i, 60});
  stroke(a);
  wait(300);
  stroke(b);
  EXPECT_EQ(editor.get_instance_state().scribbles.size(), 2U) << "the first trail waits for the second";
  // 20 points per stroke, two strokes.
  const std::size_t full = trail_points();
  EXPECT_EQ(full, 40U) << "laser trails keep every point while the session is open";

  wait(1200);  // the idle timeout: the fade starts
  wait(250);   // half the fade, eased in: about a quarter gone
  const std::size_t half = trail_points();
  // An eased-in fade removes less than half the points in its first half, so the count stays above
  // full / 2.
  EXPECT_GT(half, full / 2);
  EXPECT_LT(half, full);
  // Another 304 ms runs past the rest of the fade.
  wait(300);
  EXPECT_TRUE(editor.get_instance_state().scribbles.empty());

  EXPECT_TRUE(editor.get_current_page_shape_ids().empty());
  EXPECT_EQ(editor.history().num_undos(), undos);
}

TEST_F(LaserToolTest, EscapeClearsTheTrailsThenLeavesTheTool) {
  stroke({{10, 10}, {40, 10}, {80, 10}});
  frame();
  ASSERT_FALSE(editor.get_instance_state().scribbles.empty());
  // The first cancel only clears the trails; the second leaves the laser tool for select.
  misc(MiscEventName::cancel);
  EXPECT_TRUE(editor.get_instance_state().scribbles.empty());
  EXPECT_EQ(editor.get_path(), "laser.idle");
  misc(MiscEventName::cancel);
  EXPECT_EQ(editor.get_path(), "select.idle");
}

class HandToolTest : public InputTest {
 protected:
  void SetUp() override {
    // A 2000 × 1000 box gives the page content for the quadruple-click fit to frame.
    ShapePartial box = geo("shape:box", 0, 0);
    box.props = {{"w", 2000}, {"h", 1000}};
    editor.create_shape(box);
    editor.set_current_tool("hand");
  }
  void clicks(int n) {
    // Clicks 50 ms apart at one spot make one multi-click sequence; after them 30 frames add 480
    // ms.
    for (int i = 0; i < n; ++i) {
      down(400, 300);
      up(400, 300);
      host.advance_clock(50);
    }
    // The sequence settles, then the camera animation runs out.
    host.advance_clock(1000);
    for (int i = 0; i < 30; ++i) frame();
  }
  [[nodiscard]] double zoom() const { return editor.camera().zoom_level(); }
};

TEST_F(HandToolTest, MultiClicksZoomInOutAndFit) {
  clicks(2);
  EXPECT_GT(zoom(), 1) << "a double click zooms in";
  const double in = zoom();
  clicks(3);
  EXPECT_LT(zoom(), in) << "a triple click zooms out (and never in on the way)";
  clicks(3);
  ASSERT_LT(zoom(), 1);
  clicks(4);
  EXPECT_DOUBLE_EQ(zoom(), 1) << "a quadruple click away from 100 % resets the zoom";
  clicks(4);
  EXPECT_NE(zoom(), 1) << "at 100 % it fits the page's content";
}

}  // namespace
}  // namespace penvas::testing
