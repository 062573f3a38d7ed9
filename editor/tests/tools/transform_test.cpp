/*
 * Checks resizing and rotating the selection through its handles, feeding each gesture as pointer
 * and key events through InputTest. Results are read back from the shape's x, y, w, h and
 * rotation. Every case starts with the fixture's single shape selected, so its bottom-right corner
 * is at (200, 200) and its edge midpoints at 150. The cases cover modifier rules, flipping,
 * cursors, cancel, and one undo step per drag. They also cover whole-degree and 15-degree
 * rotation, handles at zoom, handle counts for tiny and locked shapes, a locked screenshot, frame
 * children with the accelerator, a direct resize_shape call and edge scrolling.
 */
#include <cmath>
#include <numbers>

#include "support/screenshot_import.hpp"
#include "tools/input_test_support.hpp"
#include "tools/select_tool/handles.hpp"

namespace penvas::testing {
namespace {

using Handles = std::vector<SelectionHandle>;

// Multiply degrees by this to get radians, the unit rotation holds.
constexpr double kDegree = std::numbers::pi / 180;

// Resizing and rotating the selection by its handles, driven like the page
// drives the editor. The box shape sits at (100, 100) with size 100 × 100, so
// its corners are on round screen points at zoom 1. Its top-right rotate
// handle is grabbed at (210, 90), outside the corner's own square.
class TransformTest : public InputTest {
 protected:
  void SetUp() override {
    ShapePartial p = geo("shape:a", 100, 100);
    p.props = {{"w", 100}, {"h", 100}, {"fill", "solid"}};
    editor.create_shape(p);
    // A click on the middle selects the shape; each test begins from that selection.
    down(150, 150);
    up(150, 150);
    ASSERT_EQ(editor.get_selected_shape_ids(), std::vector<std::string>{"shape:a"});
  }
  // Press at `from`, move halfway and then to `to`; released unless asked not to.
  void drag(PagePoint from, PagePoint to, const Press& press = {}, bool release = true) {
    down(from.x, from.y, press);
    move((from.x + to.x) / 2, (from.y + to.y) / 2, press);
    move(to.x, to.y, press);
    if (release) up(to.x, to.y, press);
  }
  // The tools see a modifier go only once an event without it has come and
  // the release delay has passed.
  void release_modifiers() {
    move(0, 0);
    host.advance_clock(200);
    frame();
  }
  [[nodiscard]] Box box_of(const std::string& id) const {
    const ShapeRecord* s = editor.get_shape(id);
    // Only for geo shapes: std::get throws std::bad_variant_access for any other props.
    const auto& props = std::get<GeoProps>(s->props);
    return {s->x, s->y, props.w, props.h};
  }
  [[nodiscard]] Handles handles() {
    const auto controls = selection_controls(editor);
    // With no selection controls the list is empty.
    return controls ? controls->handles : Handles{};
  }
  [[nodiscard]] std::string cursor() const { return editor.get_instance_state().cursor.type; }
};

TEST_F(TransformTest, CornerAndEdgeDragsFollowTheModifiers) {
  struct Case {
    const char* what;
    PagePoint from;
    PagePoint to;
    Modifiers modifiers;
    Box expected;
  };
  // Traced from the 100..200 square: the plain corner to (250, 300) gives 150 by 200. With Shift,
  // (300, 220) means growth of 100 and 20, so 100 rules both axes, giving 200 by 200. The Shift
  // edge grows the height to 200 about the middle, so y becomes 150 - 100 = 50. Alt moves each
  // side out by 50. Dragging to (50, 50) crosses the opposite corner at 100, leaving 50..100. The
  // grab at (203, 197) keeps its {3, -3} offset, so the result matches the plain case.
  const Case cases[] = {
      {"plain corner", {200, 200}, {250, 300}, {}, {100, 100, 150, 200}},
      {"shift corner keeps proportions", {200, 200}, {300, 220}, {.shift = true}, {100, 100, 200, 200}},
      {"shift edge grows the other axis about its middle", {200, 150}, {300, 150}, {.shift = true}, {100, 50, 200, 200}},
      {"plain edge changes one axis", {150, 100}, {150, 40}, {}, {100, 40, 100, 160}},
      {"alt scales about the centre", {200, 200}, {250, 250}, {.alt = true}, {50, 50, 200, 200}},
      {"past the opposite corner flips", {200, 200}, {50, 50}, {}, {50, 50, 50, 50}},
      {"grabbed off the corner, the offset stays", {203, 197}, {253, 297}, {}, {100, 100, 150, 200}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    drag(c.from, c.to, with_modifiers(c.modifiers));
    const Box got = box_of("shape:a");
    EXPECT_NEAR(got.x, c.expected.x, 1e-9);
    EXPECT_NEAR(got.y, c.expected.y, 1e-9);
    EXPECT_NEAR(got.w, c.expected.w, 1e-9);
    EXPECT_NEAR(got.h, c.expected.h, 1e-9);
    // Each drag must end back in select.idle.
    EXPECT_EQ(editor.get_path(), "select.idle");
    // One undo takes back the whole drag.
    editor.undo();
    EXPECT_EQ(box_of("shape:a"), (Box{100, 100, 100, 100}));
    EXPECT_EQ(editor.get_selected_shape_ids(), std::vector<std::string>{"shape:a"});
    // So no modifier from this case is still seen as held in the next.
    release_modifiers();
  }
}

TEST_F(TransformTest, CursorsFollowTheHandleAndSwapWhenOneAxisFlips) {
  // (201, 201) is just past the bottom-right corner, (150, 101) on the top edge's middle, and
  // (150, 150) inside the shape.
  move(201, 201);
  EXPECT_EQ(cursor(), "nwse-resize");
  move(150, 101);
  EXPECT_EQ(cursor(), "ns-resize");
  move(150, 150);
  EXPECT_EQ(cursor(), "default");

  // Dragging the bottom-right corner to (60, 260) crosses the left side at 100 but not the bottom,
  // so only x flips and the diagonal cursor swaps.
  drag({200, 200}, {60, 260}, {}, false);
  EXPECT_EQ(editor.get_path(), "select.resizing");
  EXPECT_EQ(cursor(), "nesw-resize");
  up(60, 260);
  EXPECT_EQ(cursor(), "default");
}

TEST_F(TransformTest, EscapeMidResizeRestoresTheShapeAndTheUndoStack) {
  const ShapeRecord before = *editor.get_shape("shape:a");
  const std::size_t undos = editor.history().num_undos();
  // Dragging bottom-right to (400, 380) makes the width 300 before the cancel.
  drag({200, 200}, {400, 380}, {}, false);
  ASSERT_EQ(box_of("shape:a").w, 300);
  misc(MiscEventName::cancel);
  up(400, 380);
  EXPECT_EQ(*editor.get_shape("shape:a"), before);
  EXPECT_EQ(editor.history().num_undos(), undos);
  EXPECT_FALSE(editor.can_redo());
  EXPECT_EQ(editor.get_path(), "select.idle");
}

TEST_F(TransformTest, RotateHandleTurnsAboutTheCentreInWholeDegreesOrFifteenWithShift) {
  // The top-right rotate handle sits just outside that corner, diagonally.
  const PagePoint handle{210, 90};
  const PagePoint centre{150, 150};
  // The handle lies at atan2(-60, 60), up and right of the centre; at_angle gives the point 80
  // units from the centre at that angle plus the given turn.
  const double start = std::atan2(handle.y - centre.y, handle.x - centre.x);
  const auto at_angle = [&](double degrees) {
    const double a = start + degrees * kDegree;
    return PagePoint{centre.x + 80 * std::cos(a), centre.y + 80 * std::sin(a)};
  };
  const auto centre_of_a = [&] {
    const auto b = editor.get_shape_page_bounds("shape:a");
    return PagePoint{b->x + b->w / 2, b->y + b->h / 2};
  };

  drag(handle, at_angle(37.4), {}, false);
  EXPECT_EQ(editor.get_path(), "select.rotating");
  EXPECT_EQ(cursor(), "nesw-rotate");
  up(at_angle(37.4).x, at_angle(37.4).y);
  // 37.4 degrees is released as 37, a whole degree.
  EXPECT_NEAR(editor.get_shape("shape:a")->rotation, 37 * kDegree, 1e-9) << "released on a whole degree";
  EXPECT_NEAR(centre_of_a().x, 150, 1e-9);
  EXPECT_NEAR(centre_of_a().y, 150, 1e-9);

  // The handles turn with the shape: dragging its bottom-right corner along
  // the shape's own axes resizes it in place.
  const auto box = selection_rotated_page_bounds(editor);
  ASSERT_TRUE(box);
  EXPECT_NEAR(box->rotation, 37 * kDegree, 1e-9);
  const PagePoint top_left = box->at(0, 0);
  const PagePoint corner = box->at(1, 1);
  const PagePoint target = box->at(1.5, 2);
  drag(corner, target);
  const Box got = box_of("shape:a");
  EXPECT_NEAR(got.w, 150, 1e-6);
  EXPECT_NEAR(got.h, 200, 1e-6);
  EXPECT_NEAR(editor.get_shape("shape:a")->rotation, 37 * kDegree, 1e-9);
  const PagePoint origin = editor.get_shape_page_transform("shape:a").apply({0, 0});
  // The top-left stays where it was on the page while the size changes.
  EXPECT_NEAR(origin.x, top_left.x, 1e-6);
  EXPECT_NEAR(origin.y, top_left.y, 1e-6);
  editor.undo();
  EXPECT_NEAR(editor.get_shape("shape:a")->rotation, 37 * kDegree, 1e-9);
  EXPECT_NEAR(box_of("shape:a").w, 100, 1e-9);

  // The second undo takes back the rotation. The Shift drag to the same 37.4 then ends at 30, the
  // nearest 15-degree step.
  editor.undo();
  EXPECT_EQ(editor.get_shape("shape:a")->rotation, 0);
  drag(handle, at_angle(37.4), with_modifiers({.shift = true}));
  release_modifiers();
  EXPECT_NEAR(editor.get_shape("shape:a")->rotation, 30 * kDegree, 1e-9) << "snapped to 15 degree steps";
}

TEST_F(TransformTest, HandlesKeepTheirScreenSizeAtEveryZoom) {
  // Camera at (0, 0) with zoom 2, so screen coordinates are twice page ones.
  editor.camera().set_camera({0, 0, 2});
  // 10 page units are 20 screen pixels at zoom 2: every handle shows and
  // the corner is grabbed 3 screen pixels off.
  drag({403, 403}, {503, 603});
  // The screen points (403, 403) to (503, 603) are page (201.5, 201.5) to (251.5, 301.5); the 1.5
  // grab offset is kept, so the corner lands at (250, 300).
  EXPECT_EQ(box_of("shape:a"), (Box{100, 100, 150, 200}));
}

TEST_F(TransformTest, TinySelectionsShowOnlyTwoCornersAndLockedShapesNone) {
  // A 100 by 100 selection shows 12 handles.
  EXPECT_EQ(handles().size(), 12U);
  ShapePartial tiny = geo("shape:tiny", 400, 400);
  tiny.props = {{"w", 10}, {"h", 100}, {"fill", "solid"}};
  editor.create_shape(tiny);
  editor.select({"shape:tiny"});
  EXPECT_EQ(handles(), (Handles{SelectionHandle::top_left, SelectionHandle::bottom_right}));

  ShapePartial lock;
  lock.id = "shape:tiny";
  lock.type = "geo";
  lock.isLocked = true;
  editor.update_shape(lock);
  EXPECT_TRUE(handles().empty());
}

TEST_F(TransformTest, TheLockedScreenshotNeverShowsHandlesNorResizes) {
  import_screenshot(editor, 1600, 900);
  // The image record before the drag; afterwards it must be unchanged.
  const ShapeRecord image = *editor.get_shape("shape:screenshot-image");
  editor.select({"shape:screenshot-image"});
  EXPECT_TRUE(handles().empty());
  const auto box = selection_rotated_page_bounds(editor);
  ASSERT_TRUE(box);
  const PagePoint corner = box->at(1, 1);
  drag(corner, {corner.x + 200, corner.y + 100});
  EXPECT_EQ(*editor.get_shape("shape:screenshot-image"), image);
  EXPECT_NE(editor.get_path(), "select.resizing");
}

TEST_F(TransformTest, HoldingTheAcceleratorKeepsAResizedFramesChildrenInPlace) {
  import_screenshot(editor, 1600, 900);
  ShapePartial child = geo("shape:inside", 300, 300);
  child.parentId = "shape:screenshot-frame";
  child.props = {{"w", 50}, {"h", 50}, {"fill", "solid"}};
  editor.create_shape(child);
  const auto page_of_child = [&] { return editor.get_shape_page_transform("shape:inside").apply({0, 0}); };
  const PagePoint before = page_of_child();
  editor.select({"shape:screenshot-frame"});

  // The frame's top-left corner is dragged from (0, 0) to (100, 50) and held; the child's page x
  // moves by 100 along with it.
  drag({0, 0}, {100, 50}, {}, false);
  ASSERT_EQ(editor.get_path(), "select.resizing");
  EXPECT_NEAR(page_of_child().x, before.x + 100, 1e-9) << "carried along with the frame's corner";
  // Adding the accelerator mid-drag at the same point puts the child back at its starting page
  // position.
  move(100, 50, with_modifiers({.ctrl = true}));
  EXPECT_NEAR(page_of_child().x, before.x, 1e-9);
  EXPECT_NEAR(page_of_child().y, before.y, 1e-9);
  up(100, 50, with_modifiers({.ctrl = true}));
  EXPECT_NEAR(editor.get_shape("shape:screenshot-frame")->x, 100, 1e-9);
  EXPECT_NEAR(page_of_child().x, before.x, 1e-9);
}

// resize_shape on a shape turned against the scale axis scales it uniformly
// (no skew) and places its centre where the scaled centre lands.
TEST_F(TransformTest, AShapeTurnedAgainstTheAxisScalesUniformly) {
  ShapePartial turn;
  turn.id = "shape:a";
  turn.type = "geo";
  turn.rotation = 45 * kDegree;
  editor.update_shape(turn);
  const auto before = editor.get_shape_page_bounds("shape:a");
  const PagePoint centre{before->x + before->w / 2, before->y + before->h / 2};
  ResizeShapeOptions options;
  options.scale_origin = PagePoint{0, 0};
  options.scale_axis_rotation = 0;
  // Scales {2, 3} about the page origin along unrotated axes. With the 45-degree turn both sides
  // become 200, while the centre goes to twice its x and three times its y.
  editor.resize_shape("shape:a", {2, 3}, options);
  const Box got = box_of("shape:a");
  EXPECT_NEAR(got.w, 200, 1e-9);
  EXPECT_NEAR(got.h, 200, 1e-9);
  const auto after = editor.get_shape_page_bounds("shape:a");
  EXPECT_NEAR(after->x + after->w / 2, centre.x * 2, 1e-9);
  EXPECT_NEAR(after->y + after->h / 2, centre.y * 3, 1e-9);
}

}  // namespace
}  // namespace penvas::testing

namespace penvas::testing {
namespace {

// A second anonymous namespace in the same file is the same namespace, so TransformTest is visible
// here.
TEST_F(TransformTest, HoldingADragAtTheCanvasEdgeScrollsAndTheShapeFollows) {
  const PageBox view = editor.camera().viewport_page_bounds();
  // Two units inside the viewport's right edge.
  const double edge = view.x + view.w - 2;
  drag({150, 150}, {edge, 150}, {}, /*release=*/false);
  const double camera_x = editor.camera().camera().x;
  const double shape_x = editor.get_shape("shape:a")->x;
  // Forty moves at the same point let the edge scroll run; a falling camera x means the view moved
  // right over the page.
  for (int i = 0; i < 40; ++i) move(edge, 150);
  EXPECT_LT(editor.camera().camera().x, camera_x) << "the camera moved right over the page";
  EXPECT_GT(editor.get_shape("shape:a")->x, shape_x + 10) << "the held shape went along";
  up(edge, 150);
  const double after = editor.camera().camera().x;
  // Twenty frames after the release, the camera must not have moved.
  for (int i = 0; i < 20; ++i) frame();
  EXPECT_EQ(editor.camera().camera().x, after) << "released, nothing scrolls";
}

}  // namespace
}  // namespace penvas::testing
