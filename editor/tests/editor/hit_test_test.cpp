/*
 * Exercises the editor's point hit test through a fixture that builds geo boxes and freehand
 * strokes and asks get_shape_at_point what lies under a page point. Filled shapes hit anywhere
 * inside them. Hollow ones hit near their edge or when they are the smallest shape around the
 * point. Strokes hit within a band of their line, and locked or clipped shapes only as the options
 * and their parent frame allow. Later tests check that the geometry the hit test keeps follows
 * moves, deletes and undo.
 */
#include "shapes/draw/encoding.hpp"
#include "support/editor_fixture.hpp"
#include "support/screenshot_import.hpp"

namespace penvas::testing {
namespace {

class HitTest : public EditorTest {
 protected:
  void box(const std::string& id, double x, double y, double w, double h, const std::string& fill,
           const std::string& parent = {}) {
    ShapePartial p = geo(id, x, y);
    p.props = {{"w", w}, {"h", h}, {"fill", fill}};
    // The parent id is set only when one is given; otherwise parentId stays unset for create_shape
    // to choose.
    if (!parent.empty()) p.parentId = parent;
    editor.create_shape(p);
  }
  void stroke(const std::string& id, std::vector<InkPoint> points, Json props = Json::object()) {
    ShapePartial p;
    p.id = id;
    p.type = "draw";
    // The whole point list becomes one free segment, encoded with encode_points as a draw shape
    // stores it.
    props["segments"] = Json::array({{{"type", "free"}, {"path", encode_points(points)}}});
    p.props = std::move(props);
    editor.create_shape(p);
  }
  // The default margin is 8 page units; returning the id or "none" keeps failure messages
  // readable.
  [[nodiscard]] std::string at(double x, double y, HitTestOptions options = HitTestOptions::with_margin(8)) {
    const ShapeRecord* shape = editor.hit_testing().get_shape_at_point({x, y}, options);
    return shape != nullptr ? shape->id : "none";
  }
};

TEST_F(HitTest, FilledShapesAnywhereHollowOnesByTheEdgeOrTheSmallestAround) {
  // The outer box spans 20 to 420 on both axes. So 426 is 6 past its right edge, inside the 8
  // margin, while 440 is 20 past it and misses.
  box("shape:outer", 20, 20, 400, 400, "none");
  // The inner box starts at 100, so x 104 lies 4 inside its edge, in the band where a hollow shape
  // is hit.
  box("shape:inner", 100, 100, 100, 100, "none");
  box("shape:solid", 500, 0, 100, 100, "solid");
  struct Case {
    double x, y;
    const char* expected;
  } cases[] = {
      {550, 50, "shape:solid"},   // inside a filled shape
      {150, 150, "shape:inner"},  // inside two hollow ones: the smaller
      {300, 300, "shape:outer"},  // inside the outer only
      {104, 150, "shape:inner"},  // on the inner's edge band
      {426, 200, "shape:outer"},  // just outside the outer's edge, within the margin
      {440, 200, "none"},
      {700, 700, "none"},
  };
  for (const auto& c : cases) EXPECT_EQ(at(c.x, c.y), c.expected) << c.x << "," << c.y;
}

TEST_F(HitTest, StrokesWithinTheMarginOfTheirLineWhateverMarginIsAsked) {
  stroke("shape:line", {{0, 0, 0.5}, {200, 0, 0.5}});
  stroke("shape:loop", {{300, 0, 0.5}, {400, 0, 0.5}, {400, 100, 0.5}, {300, 100, 0.5}},
         {{"isClosed", true}, {"fill", "solid"}});
  // HitTestOptions{} asks for no margin, yet points 6 and 7 units off the line still hit: the
  // stroke's own band decides.
  EXPECT_EQ(at(100, 6, HitTestOptions{}), "shape:line");
  EXPECT_EQ(at(100, -7, HitTestOptions{}), "shape:line");
  // Twelve units off misses even with the 8 margin.
  EXPECT_EQ(at(100, 12), "none");
  EXPECT_EQ(at(350, 50), "shape:loop") << "a closed filled stroke is hit inside";
}

TEST_F(HitTest, TheLockedScreenshotIsEmptyCanvasAndTheFrameIsHitOnItsOutline) {
  // import_screenshot adds a locked image inside a frame, and the mark is made a child of that
  // frame.
  import_screenshot(editor, 1600, 900);
  box("shape:mark", 100, 100, 50, 50, "solid", "shape:screenshot-frame");
  EXPECT_EQ(at(800, 450), "none") << "the locked image is never picked and the frame's inside does not count";
  EXPECT_EQ(at(120, 120), "shape:mark");
  // x -4 lies just outside the frame, within the margin of its outline.
  EXPECT_EQ(at(-4, 450), "shape:screenshot-frame");
  HitTestOptions locked = HitTestOptions::with_margin(8);
  // hit_locked lets the locked image be picked at the same point that missed above.
  locked.hit_locked = true;
  EXPECT_EQ(at(800, 450, locked), "shape:screenshot-image");

  // A child is hit only where its frame shows it.
  box("shape:overhang", 1550, 100, 200, 50, "solid", "shape:screenshot-frame");
  // The overhang spans 1550 to 1750 while the frame is 1600 wide, so 1580 is inside the frame and
  // 1700 is past it.
  EXPECT_EQ(at(1580, 120), "shape:overhang");
  EXPECT_EQ(at(1700, 120), "none");
  // is_point_in_shape applies the same clipping by the frame as the picking does.
  EXPECT_FALSE(editor.hit_testing().is_point_in_shape(*editor.get_shape("shape:overhang"), {1700, 120}));
}

TEST_F(HitTest, FollowsShapesThatMoveWithTheirParent) {
  import_screenshot(editor, 1600, 900);
  box("shape:mark", 100, 100, 50, 50, "solid", "shape:screenshot-frame");
  EXPECT_EQ(at(120, 120), "shape:mark");
  ShapePartial frame;
  frame.id = "shape:screenshot-frame";
  frame.type = "frame";
  frame.x = 1000;
  // Only the frame's x changes. Its child keeps its relative position, so the child's page
  // position moves 1000 to the right.
  editor.update_shape(frame);
  EXPECT_EQ(at(1120, 120), "shape:mark");
  EXPECT_EQ(at(120, 120), "none");
  // After the delete, nothing is left to hit at the new place either.
  editor.delete_shape("shape:mark");
  EXPECT_EQ(at(1120, 120), "none");
}

// The geometry is kept per shape: it must be the record's of the moment,
// after an edit and after the edit is undone.
TEST_F(HitTest, AStrokesKeptGeometryFollowsItsRecordThroughUndo) {
  stroke("shape:s", {{0, 0, 0.5}, {200, 0, 0.5}});
  EXPECT_EQ(at(100, 5), "shape:s");
  editor.mark_history_stopping_point("turn");
  ShapePartial turned;
  turned.id = "shape:s";
  turned.type = "draw";
  const std::string down = encode_points(std::vector<InkPoint>{{0, 0, 0.5}, {0, 200, 0.5}});
  turned.props = {{"segments", Json::array({{{"type", "free"}, {"path", down}}})}};
  // The update replaces the segment list, turning the line from along the x axis to down the y
  // axis.
  editor.update_shape(turned);
  EXPECT_EQ(at(100, 5), "none");
  EXPECT_EQ(at(5, 100), "shape:s");
  // Undo must bring back the horizontal line's geometry, not keep the vertical one.
  editor.undo();
  EXPECT_EQ(at(100, 5), "shape:s");
  EXPECT_EQ(at(5, 100), "none");
}

}  // namespace
}  // namespace penvas::testing
