/*
 * Checks selection snapping in two layers. The first layer calls the bounds-snapping geometry
 * directly: snap_translation and snap_resize run over a SnapScene built from boxes and their snap
 * points, always with a threshold of 8. The second layer drives whole drags through the editor
 * with InputTest's pointer, key and frame helpers, covering the accelerator, the resting-pointer
 * rule, axis locks and indicators. It then covers Alt-drag cloning and duplicate_shapes, including
 * undo, cancel, a full page, child copies and locked shapes. It ends with frame membership after a
 * resize or move inside an imported screenshot frame.
 */
#include <cmath>
#include <numbers>

#include "penvas/editor_api.hpp"
#include "support/screenshot_import.hpp"
#include "tools/input_test_support.hpp"
#include "tools/select_tool/snapping/bounds_snapping.hpp"

namespace penvas::testing {
namespace {

using Ids = std::vector<std::string>;

// ---- the geometry on its own ----------------------------------------------

SnapScene scene_of(std::initializer_list<Box> boxes) {
  // Each target pairs a box with the points box_snap_points derives from it, so the scene offers
  // the same kind of points the selection snaps with.
  std::vector<SnapTarget> targets;
  for (const Box& b : boxes) targets.push_back({b, box_snap_points(b)});
  return SnapScene(targets);
}

// Snaps a moving box against the scene with a threshold of 8 units; locks default to none, so both
// axes can be nudged.
SnapResult snap_box(const SnapScene& scene, const Box& sel, AxisLocks locks = {}) {
  const auto points = box_snap_points(sel);
  return snap_translation(scene, sel, points, 8, locks);
}

TEST(BoundsSnapping, TheClosestPointOrGapWinsPerAxisWithinTheThreshold) {
  // Two boxes in a row, 100 apart, and one far below them.
  const SnapScene scene = scene_of({{0, 0, 100, 100}, {200, 0, 100, 100}, {1000, 1000, 10, 10}});
  // Boxes are {x, y, w, h}. For {103, 5}, the left edge is 3 past the first box's right edge at
  // 100 and the top is 5 below 0, giving {-3, -5}. In the gap case a 50-wide box centred in the
  // 100..200 gap starts at 125, a nudge of -2. At 406 the left edge is 6 past 300 + 100. At -155
  // the right edge (-105) is 5 short of -100, one gap before the first box.
  const struct {
    const char* what;
    Box selection;
    AxisLocks locks;
    Vec2 nudge;
  } cases[] = {
      {"edges a few units off line up", {103, 5, 50, 50}, {}, {-3, -5}},
      {"the nearer of two candidates wins", {197, 97, 48, 50}, {}, {3, 3}},
      {"beyond the threshold nothing moves", {120, 520, 50, 50}, {}, {0, 0}},
      {"a locked axis is left alone", {103, 5, 50, 50}, {.y = true}, {-3, 0}},
      {"centred in a gap wider than the selection", {127, 25, 50, 50}, {}, {-2, 0}},
      {"one gap beyond the last box: equal spacing", {406, 25, 50, 50}, {}, {-6, 0}},
      {"one gap before the first box", {-155, 25, 50, 50}, {}, {5, 0}},
  };
  // SCOPED_TRACE labels any failure with its case name; the nudges are compared with a small
  // tolerance rather than exactly.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const SnapResult r = snap_box(scene, c.selection, c.locks);
    EXPECT_NEAR(r.nudge.x, c.nudge.x, 1e-9);
    EXPECT_NEAR(r.nudge.y, c.nudge.y, 1e-9);
  }
  // A box standing between two others splits their gap: with three in a
  // row, 300 beyond the third (the first-to-third spacing) is no target,
  // 100 beyond it (the neighbours' spacing) is.
  const SnapScene row = scene_of({{0, 0, 100, 100}, {200, 0, 100, 100}, {400, 0, 100, 100}});
  // The third box's right edge is 500; 797 is 3 short of 500 + 300, yet no nudge is expected. 603
  // is 3 past 500 + 100, so it moves by -3.
  EXPECT_EQ(snap_box(row, {797, 25, 50, 50}).nudge, (Vec2{0, 0}));
  EXPECT_EQ(snap_box(row, {603, 25, 50, 50}).nudge, (Vec2{-3, 0}));
}

TEST(BoundsSnapping, IndicatorsShowWhatTheNudgedSelectionLinesUpWith) {
  // The selection {403, 2} has its left 3 past 400 (the second box's right edge 300 plus the 100
  // gap) and its top 2 below 0, hence {-3, -2}.
  const SnapScene scene = scene_of({{0, 0, 100, 100}, {200, 0, 100, 100}});
  // Lands exactly one gap right of the second box, tops level with both.
  const SnapResult r = snap_box(scene, {403, 2, 100, 100});
  ASSERT_EQ(r.nudge, (Vec2{-3, -2}));
  // The single horizontal run holds both equal gaps: 100 to 200 between the boxes, and 300 to 400
  // between the second box and the nudged selection.
  ASSERT_EQ(r.indicators.gaps.size(), 1U);
  const SnapGapsIndicator& run = r.indicators.gaps[0];
  EXPECT_EQ(run.direction, GapDirection::horizontal);
  ASSERT_EQ(run.gaps.size(), 2U);
  EXPECT_EQ(run.gaps[0].start_edge[0].x, 100);
  EXPECT_EQ(run.gaps[0].end_edge[0].x, 200);
  EXPECT_EQ(run.gaps[1].start_edge[0].x, 300);
  EXPECT_EQ(run.gaps[1].end_edge[0].x, 400);
  // Horizontal lines at y 0, 50 and 100 run from the other boxes to the
  // selection; nothing lines up vertically.
  std::vector<double> rows;
  // Every point line must be level. It starts left of 100, over the first box, and ends at 450 or
  // beyond, reaching at least the middle of the selection, which sits at 400..500 after the nudge.
  for (const auto& line : r.indicators.points) {
    ASSERT_EQ(line.points.front().y, line.points.back().y);
    rows.push_back(line.points.front().y);
    EXPECT_LT(line.points.front().x, 100);
    EXPECT_GE(line.points.back().x, 450);
  }
  EXPECT_EQ(rows, (std::vector<double>{0, 50, 100}));
}

TEST(BoundsSnapping, ResizingSnapsTheMovedSidesAndKeepsProportionsOnALockedCorner) {
  const SnapScene scene = scene_of({{200, 0, 10, 10}});
  // The target box spans 200..210 by 0..10. Dragging the bottom-right corner by {97, -38} leaves
  // the right side at 197 (3 from 200) and the bottom at 12 (2 from 10). An edge handle at 203
  // goes 2 to the box's middle 205 rather than 3 to 200. With the aspect locked, the right side
  // snaps to 200, the doubled width forces height 100, and the bottom moves from 53 by 47. With
  // the top edge dragged instead, the top goes from 30 to 50 - 100 = -50, a nudge of -80.
  const Box initial{0, 0, 100, 50};
  const struct {
    const char* what;
    SnapEdge x_edge;
    SnapEdge y_edge;
    Vec2 drag;
    bool locked;
    Vec2 nudge;
  } cases[] = {
      {"a corner snaps each side on its own", SnapEdge::max, SnapEdge::max, {97, -38}, false, {3, -2}},
      {"an edge handle snaps only along its axis", SnapEdge::max, SnapEdge::none, {103, -46}, false, {2, 0}},
      {"locked: the closer side wins, the other follows", SnapEdge::max, SnapEdge::max, {97, 3}, true, {3, 47}},
      {"locked, top-right: the follower goes the other way", SnapEdge::max, SnapEdge::min, {97, 30}, true, {3, -80}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each request starts from a default ResizeSnapRequest and sets only the start box, the
    // dragged sides, the drag offset and the aspect lock.
    ResizeSnapRequest request;
    request.initial = initial;
    request.x_edge = c.x_edge;
    request.y_edge = c.y_edge;
    request.drag = c.drag;
    request.aspect_locked = c.locked;
    // The same threshold of 8 as for translation.
    const SnapResult r = snap_resize(scene, request, 8);
    EXPECT_NEAR(r.nudge.x, c.nudge.x, 1e-9);
    EXPECT_NEAR(r.nudge.y, c.nudge.y, 1e-9);
  }
}

// ---- drags through the editor -------------------------------------------------

class SnappingFlowTest : public InputTest {
 protected:
  // Creates a solid geo shape with its top-left at (x, y), 100 by 100 unless a size is given.
  void box(const std::string& id, double x, double y, double w = 100, double h = 100) {
    ShapePartial p = geo(id, x, y);
    p.props = {{"w", w}, {"h", h}, {"fill", "solid"}};
    editor.create_shape(p);
  }
  // Lets the pointer come to rest, then reports the resting position again
  // so the drag updates with a slow pointer.
  void rest_at(double x, double y, const Press& press = {}) {
    for (int i = 0; i < 6; ++i) frame();
    move(x, y, press);
  }
  // Releases Alt, then lets 200 ms of clock and a frame pass so the tools register the key as
  // gone.
  void alt_up() {
    key(KeyEventName::key_up, "Alt", "AltLeft");
    host.advance_clock(200);
    frame();
  }
  // Page origin of a shape; the shape must exist, since the record pointer is read without a
  // check.
  [[nodiscard]] PagePoint position(const std::string& id) const {
    const ShapeRecord* s = editor.get_shape(id);
    return {s->x, s->y};
  }
  [[nodiscard]] const Ids& selected() const { return editor.get_selected_shape_ids(); }
  // Held during drags as the snapping accelerator.
  static constexpr Modifiers kCtrl{.ctrl = true};
};

TEST_F(SnappingFlowTest, TranslatingSnapsWithTheAcceleratorOnlyWhileThePointerRests) {
  // Shape a spans 0..100 and b starts at 300. The drag moves a by {195, 3}, putting its right edge
  // at 295; snapping pulls that edge to b's left at 300 and the top to 0, giving {200, 0}. The
  // snap-mode preference inverts what the accelerator does.
  const struct {
    const char* what;
    Modifiers modifiers;
    bool snap_mode;
    PagePoint expected;
  } cases[] = {
      {"accelerator held", kCtrl, false, {200, 0}},
      {"no accelerator", {}, false, {195, 3}},
      {"snap mode turns it on without the key", {}, true, {200, 0}},
      {"and off with it", kCtrl, true, {195, 3}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The preference is set anew at the start of every case, before the shapes are made.
    editor.user_preferences().update({{"isSnapMode", c.snap_mode}});
    box("shape:a", 0, 0);
    box("shape:b", 300, 0);
    // The accelerator as the drag starts would draw a selection box instead.
    const Press press = with_modifiers(c.modifiers);
    // The first move carries no modifiers; only the later moves and the release hold the
    // accelerator.
    down(50, 50);
    move(150, 51);
    move(245, 53, press);
    // Still travelling fast: no snapping yet.
    EXPECT_EQ(position("shape:a").x, 195);
    EXPECT_TRUE(editor.get_snap_indicators().empty());
    rest_at(245, 53, press);
    EXPECT_EQ(position("shape:a").x, c.expected.x);
    EXPECT_EQ(position("shape:a").y, c.expected.y);
    // Indicators show exactly when the shape was pulled off 195.
    EXPECT_EQ(editor.get_snap_indicators().empty(), c.expected.x == 195);
    up(245, 53, press);
    EXPECT_EQ(position("shape:a").x, c.expected.x);
    EXPECT_TRUE(editor.get_snap_indicators().empty()) << "cleared when the drag ends";
    // Resets between cases: both shapes go, then a modifier-free move, 200 ms of clock and a frame
    // pass, so no key state carries into the next case.
    editor.delete_shapes({"shape:a", "shape:b"});
    move(0, 0);
    host.advance_clock(200);
    frame();
  }
}

// With Shift and the accelerator, the drag {195, 4} keeps y locked at 0, while x snaps from 195 to
// 200.
TEST_F(SnappingFlowTest, ShiftLockedAxisGetsNoNudge) {
  box("shape:a", 0, 0);
  box("shape:b", 300, 4);
  const Press press = with_modifiers({.shift = true, .ctrl = true});
  down(50, 50);
  move(150, 52);
  move(245, 54, press);
  rest_at(245, 54, press);
  up(245, 54, press);
  // x snapped to b's left edge; y stayed locked at 0 although b's top is 4 away.
  EXPECT_EQ(position("shape:a").x, 200);
  EXPECT_EQ(position("shape:a").y, 0);
}

TEST_F(SnappingFlowTest, ResizingWithTheAcceleratorSnapsTheDraggedCorner) {
  box("shape:a", 0, 0);
  box("shape:b", 300, 200);
  // A click at a's middle selects it. The press at (100, 100) then grabs its bottom-right corner,
  // and the drag to (296, 205) makes it 296 by 205, which snaps to b's top-left at (300, 200).
  down(50, 50);
  up(50, 50);
  ASSERT_EQ(selected(), Ids{"shape:a"});
  const Press press = with_modifiers(kCtrl);
  down(100, 100);
  move(200, 150, press);
  move(296, 205, press);
  ASSERT_EQ(editor.get_path(), "select.resizing");
  // Unlike translating, indicators are expected right after the move, with no rest.
  EXPECT_FALSE(editor.get_snap_indicators().empty());
  up(296, 205, press);
  const auto& props = std::get<GeoProps>(editor.get_shape("shape:a")->props);
  EXPECT_NEAR(props.w, 300, 1e-9);
  EXPECT_NEAR(props.h, 200, 1e-9);
  EXPECT_TRUE(editor.get_snap_indicators().empty());
}

TEST_F(SnappingFlowTest, TheApiAnswersSnapIndicatorsAndDuplicates) {
  EditorApi api(host, "{}", [](const std::string&) {}, {});
  // Sends the arguments as JSON text and returns the "ok" member of the parsed reply.
  auto call = [&](std::string_view method, const Json& args) { return Json::parse(api.call(method, args.dump()))["ok"]; };
  // With no drag going on, both indicator lists are empty.
  EXPECT_EQ(call("getSnapIndicators", Json::object()), Json::parse(R"({"points":[],"gaps":[]})"));
  call("createShapes", Json::parse(R"({"shapes":[{"id":"shape:a","type":"geo","x":10,"y":20},
                                                 {"id":"shape:b","type":"geo","x":300,"y":20}]})"));
  // An offset of {5, 0} from a's x of 10 gives the copy x 15; the reply is the list of new ids.
  const Json copies = call("duplicateShapes", Json::parse(R"({"ids":["shape:a"],"offset":{"x":5,"y":0}})"));
  ASSERT_EQ(copies.size(), 1U);
  EXPECT_EQ(call("getShape", {{"id", copies[0]}})["x"], 15);
}

// ---- Alt-drag cloning -------------------------------------------------------

TEST_F(SnappingFlowTest, AltDragMovesACopyAndReleasingAltBringsBackTheMove) {
  box("shape:a", 0, 0);
  const Press alt = with_modifiers({.alt = true});
  down(50, 50);
  move(80, 50);
  // The first move has no Alt. At this one, with Alt, a copy takes the drag and sits at 110 - 50 =
  // 60, while a stays at 0.
  move(110, 50, alt);
  // The original stays; a copy (selected) moves.
  EXPECT_EQ(position("shape:a").x, 0);
  ASSERT_EQ(selected().size(), 1U);
  const std::string copy = selected().front();
  EXPECT_NE(copy, "shape:a");
  EXPECT_EQ(position(copy).x, 60);
  EXPECT_GT(editor.get_shape(copy)->index, editor.get_shape("shape:a")->index);

  alt_up();
  // After Alt is released, this move removes the copy and moves the original instead, to 120 - 50
  // = 70.
  move(120, 50);
  EXPECT_FALSE(editor.get_shape(copy)) << "letting go of Alt takes the copy away";
  EXPECT_EQ(selected(), Ids{"shape:a"});
  EXPECT_EQ(position("shape:a").x, 70);

  // With Alt again, a goes back to 0 and a fresh clone takes the whole {80, 10} drag; its id and
  // offset are then kept in duplicateProps.
  move(130, 60, alt);
  up(130, 60, alt);
  ASSERT_EQ(selected().size(), 1U);
  const std::string clone = selected().front();
  EXPECT_EQ(position("shape:a").x, 0);
  EXPECT_EQ(position(clone).x, 80);
  EXPECT_EQ(position(clone).y, 10);
  const auto& remembered = editor.get_instance_state().duplicateProps;
  ASSERT_TRUE(remembered.has_value());
  EXPECT_EQ(remembered->shapeIds, Ids{clone});
  EXPECT_EQ(remembered->offset.x, 80);
  EXPECT_EQ(remembered->offset.y, 10);

  // The whole drag is one undo step.
  editor.undo();
  EXPECT_FALSE(editor.get_shape(clone));
  EXPECT_EQ(position("shape:a").x, 0);
}

TEST_F(SnappingFlowTest, EscapeDuringAnAltDragLeavesTheDocumentAndUndoStackAsTheyWere) {
  box("shape:a", 0, 0);
  // a is clicked first, and the snapshot of page ids, a's record and the undo count is taken after
  // that click.
  down(50, 50);
  up(50, 50);
  const auto shapes_before = editor.get_current_page_shape_ids();
  const ShapeRecord before = *editor.get_shape("shape:a");
  const std::size_t undos = editor.history().num_undos();
  const Press alt = with_modifiers({.alt = true});
  down(50, 50, alt);
  move(90, 50, alt);
  move(150, 80, alt);
  // Mid-drag, the clone is on the page next to a.
  ASSERT_EQ(editor.get_current_page_shape_ids().size(), 2U);
  // The cancel comes before the release, and the release afterwards must commit nothing.
  misc(MiscEventName::cancel);
  up(150, 80, alt);
  EXPECT_EQ(editor.get_current_page_shape_ids(), shapes_before);
  EXPECT_EQ(*editor.get_shape("shape:a"), before);
  EXPECT_EQ(editor.history().num_undos(), undos);
  EXPECT_FALSE(editor.can_redo());
  EXPECT_EQ(editor.get_path(), "select.idle");
}

TEST_F(SnappingFlowTest, AFullPageTurnsAnAltDragIntoAPlainMove) {
  box("shape:a", 0, 0);
  std::vector<ShapePartial> filler;
  // a plus kMaxShapesPerPage - 1 fillers at x 5000 fill the page exactly, leaving no room for a
  // copy.
  for (std::size_t i = 1; i < Editor::kMaxShapesPerPage; ++i) filler.push_back(geo("shape:f" + std::to_string(i), 5000, 0));
  editor.create_shapes(filler);
  ASSERT_EQ(editor.get_current_page_shape_ids().size(), Editor::kMaxShapesPerPage);
  const Press alt = with_modifiers({.alt = true});
  down(50, 50);
  move(80, 50, alt);
  move(110, 50, alt);
  up(110, 50, alt);
  EXPECT_EQ(editor.get_current_page_shape_ids().size(), Editor::kMaxShapesPerPage);
  // With no copy possible, a itself takes the 110 - 50 = 60 drag, and nothing is remembered for a
  // later duplicate.
  EXPECT_EQ(position("shape:a").x, 60);
  EXPECT_EQ(editor.get_instance_state().duplicateProps, std::nullopt);
}

TEST_F(SnappingFlowTest, DuplicatingCopiesDescendantsAboveTheOriginalsAndSkipsLockedShapes) {
  box("shape:a", 0, 0);
  box("shape:top", 500, 0);
  ShapePartial frame;
  frame.id = "shape:f";
  frame.type = "frame";
  frame.x = 0;
  frame.y = 300;
  frame.props = {{"w", 200}, {"h", 200}};
  editor.create_shape(frame);
  ShapePartial inner = geo("shape:inner", 10, 10);
  inner.parentId = "shape:f";
  editor.create_shape(inner);
  ShapePartial locked = geo("shape:locked", 900, 0);
  locked.isLocked = true;
  editor.create_shape(locked);
  // Put a between nothing and top: its copy must fall between them.
  ShapePartial order;
  order.id = "shape:a";
  order.type = "geo";
  order.index = "a0";
  editor.update_shape(order);

  // Only two ids come back, for a and for f in that order; the locked shape is skipped.
  const Ids copies = editor.duplicate_shapes({"shape:a", "shape:f", "shape:locked"}, Vec2{0, 1000});
  ASSERT_EQ(copies.size(), 2U);
  EXPECT_EQ(selected(), copies);
  const ShapeRecord* a_copy = editor.get_shape(copies[0]);
  // Indexes are strings compared by character, so the copy must land strictly between "a0" and
  // top's index.
  EXPECT_GT(a_copy->index, std::string("a0"));
  EXPECT_LT(a_copy->index, editor.get_shape("shape:top")->index);
  EXPECT_EQ(position(copies[0]).y, 1000);
  const Ids inner_copies = editor.get_sorted_child_ids_for_parent(copies[1]);
  ASSERT_EQ(inner_copies.size(), 1U);
  EXPECT_NE(inner_copies[0], "shape:inner");
  EXPECT_EQ(position(inner_copies[0]).x, 10) << "children keep their place in the copied frame";
  // Eight shapes: the five made here plus copies of a, f and inner.
  EXPECT_EQ(editor.get_current_page_shape_ids().size(), 8U);
}

// ---- frame membership after a drag -----------------------------------------------

class MembershipTest : public SnappingFlowTest {
 protected:
  // Each membership case starts from an imported 1600 by 900 screenshot, whose frame is kFrame.
  void SetUp() override { import_screenshot(editor, 1600, 900); }
  static constexpr const char* kFrame = "shape:screenshot-frame";
};

TEST_F(MembershipTest, AShapeLeftOutsideByAShrinkingFrameGoesToThePageAboveTheFrame) {
  ShapePartial child = geo("shape:inside", 1400, 100);
  child.parentId = kFrame;
  child.props = {{"w", 50}, {"h", 50}};
  editor.create_shape(child);
  editor.select({kFrame});
  // Drag the frame's right edge from 1600 to 1000.
  down(1600, 450);
  move(1300, 450);
  move(1000, 450);
  up(1000, 450);
  ASSERT_NEAR(std::get<FrameProps>(editor.get_shape(kFrame)->props).w, 1000, 1e-9);
  const ShapeRecord* moved = editor.get_shape("shape:inside");
  EXPECT_EQ(moved->parentId, editor.get_current_page_id());
  EXPECT_EQ(position("shape:inside").x, 1400) << "its page position stays";
  // The child's index is above the frame's, so on the page it is drawn above the frame.
  EXPECT_GT(moved->index, editor.get_shape(kFrame)->index);
  EXPECT_EQ(editor.get_shape("shape:screenshot-image")->parentId, kFrame) << "the locked image stays";
}

TEST_F(MembershipTest, AShapeDroppedOverlappingTheFrameJoinsItEvenWithThePointerOutside) {
  // a spans 1700..1800. The drag of -120 brings it to 1580, overlapping the frame's right edge at
  // 1600, while the pointer ends at 1630, outside the frame.
  box("shape:a", 1700, 500);
  down(1750, 550);
  move(1700, 550);
  move(1630, 550);
  up(1630, 550);
  EXPECT_EQ(editor.get_shape("shape:a")->parentId, kFrame);
  // a's page x stays 1580 after it becomes a child of the frame.
  EXPECT_NEAR(editor.get_shape_page_transform("shape:a").apply({0, 0}).x, 1580, 1e-9);
}

}  // namespace
}  // namespace penvas::testing
