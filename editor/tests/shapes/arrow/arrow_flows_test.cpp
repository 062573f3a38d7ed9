#include <algorithm>
#include <cmath>

#include "editor/bindings/arrow_bindings.hpp"
#include "tools/input_test_support.hpp"

namespace penvas::testing {
namespace {

// Two boxes side by side: "a" at (0, 0) and "b" at (300, 0), 100 × 100.
class ArrowFlowsTest : public InputTest {
 protected:
  void SetUp() override {
    box("shape:a", 0, 0);
    box("shape:b", 300, 0);
    editor.set_current_tool("arrow");
  }
  void box(const std::string& id, double x, double y) {
    ShapePartial p = geo(id, x, y);
    p.props = {{"w", 100}, {"h", 100}, {"fill", "solid"}};
    editor.create_shape(p);
  }
  void drag(double from_x, double from_y, double to_x, double to_y) {
    down(from_x, from_y);
    move((from_x + to_x) / 2, (from_y + to_y) / 2);
    move(to_x, to_y);
    up(to_x, to_y);
  }
  [[nodiscard]] const ShapeRecord* only_arrow() const {
    const auto arrows = shapes_of("arrow");
    return arrows.size() == 1 ? arrows.front() : nullptr;
  }
  [[nodiscard]] std::optional<BindingRecord> binding(const char* terminal) {
    const ShapeRecord* arrow = only_arrow();
    if (arrow == nullptr) return std::nullopt;
    return arrow_bindings(editor).binding(arrow->id, terminal);
  }
  // Where the body's end is drawn, on the page.
  [[nodiscard]] PagePoint page_end(const char* terminal) const {
    const ShapeRecord* arrow = only_arrow();
    const ArrowProps& props = std::get<ArrowProps>(arrow->props);
    const RecordPoint& p = std::string_view(terminal) == "start" ? props.start : props.end;
    return editor.get_shape_page_transform(arrow->id).apply({p.x, p.y});
  }
  [[nodiscard]] const ArrowProps& props() const { return std::get<ArrowProps>(only_arrow()->props); }
};

#define EXPECT_NEAR_POINT(actual, ex, ey)  \
  do {                                     \
    const PagePoint got_ = (actual);       \
    EXPECT_NEAR(got_.x, (ex), 0.01);       \
    EXPECT_NEAR(got_.y, (ey), 0.01);       \
  } while (false)

// A quick drag binds both ends to the boxes' centres; the body runs from
// a's outline to b's, stopping short of b for the head (10 + half of both
// m stroke widths, 3.5 each).
TEST_F(ArrowFlowsTest, DragFromBoxToBoxBindsBothEndsAndStopsAtTheOutlines) {
  drag(50, 50, 350, 50);
  ASSERT_NE(only_arrow(), nullptr);
  const auto start = binding("start");
  const auto end = binding("end");
  ASSERT_TRUE(start && end);
  EXPECT_EQ(start->toId, "shape:a");
  EXPECT_EQ(end->toId, "shape:b");
  EXPECT_FALSE(start->props.isPrecise);
  EXPECT_FALSE(end->props.isPrecise);
  EXPECT_NEAR_POINT(page_end("start"), 100, 50);
  EXPECT_NEAR_POINT(page_end("end"), 300 - 13.5, 50);
  EXPECT_EQ(editor.get_path(), "select.idle");
  EXPECT_EQ(editor.get_selected_shape_ids(), std::vector<std::string>{only_arrow()->id});
}

// Both ends land in one frame (a screenshot's): the arrow runs from the
// press to the release, not between points near the frame's centre.
TEST_F(ArrowFlowsTest, AQuickDragInsideAFrameRunsFromPressToRelease) {
  ShapePartial frame;
  frame.id = "shape:f";
  frame.type = "frame";
  frame.x = 0;
  frame.y = 300;
  frame.props = {{"w", 400}, {"h", 300}};
  editor.create_shape(frame);
  drag(100, 450, 300, 450);
  ASSERT_NE(only_arrow(), nullptr);
  ASSERT_TRUE(binding("start") && binding("end"));
  EXPECT_EQ(binding("start")->toId, "shape:f");
  EXPECT_EQ(binding("end")->toId, "shape:f");
  EXPECT_NEAR_POINT(page_end("start"), 100, 450);
  EXPECT_NEAR_POINT(page_end("end"), 300, 450);
  // It lives in the frame it points into, so it goes (and exports) with it.
  EXPECT_EQ(only_arrow()->parentId, "shape:f");
}

TEST_F(ArrowFlowsTest, AClickLeavesNoArrowOnCanvasOrOnAShape) {
  for (const auto& [x, y] : {std::pair{600.0, 400.0}, {50.0, 50.0}}) {
    down(x, y);
    up(x, y);
    EXPECT_TRUE(shapes_of("arrow").empty()) << x;
    EXPECT_EQ(editor.get_path(), "arrow.idle");
  }
}

TEST_F(ArrowFlowsTest, BoundEndFollowsItsShapeAndStaysPutWhenTheShapeGoes) {
  drag(50, 50, 350, 50);
  ASSERT_NE(only_arrow(), nullptr);
  editor.update_shape(moved("shape:a", -100));
  EXPECT_NEAR_POINT(page_end("start"), 0, 50);

  editor.mark_history_stopping_point("delete");
  editor.delete_shape("shape:a");
  ASSERT_NE(only_arrow(), nullptr);
  EXPECT_FALSE(binding("start"));
  EXPECT_TRUE(binding("end"));
  EXPECT_NEAR_POINT(page_end("start"), 0, 50);
  EXPECT_NEAR_POINT(page_end("end"), 300 - 13.5, 50);

  // Undo brings the shape and the binding back together; redo takes both.
  editor.undo();
  ASSERT_TRUE(has("shape:a"));
  ASSERT_TRUE(binding("start"));
  EXPECT_EQ(binding("start")->toId, "shape:a");
  editor.redo();
  EXPECT_FALSE(has("shape:a"));
  EXPECT_FALSE(binding("start"));
  EXPECT_NEAR_POINT(page_end("start"), 0, 50);
}

TEST_F(ArrowFlowsTest, MiddleHandleBendsAndEscapeRestoresAHandleDrag) {
  drag(500, 300, 700, 300);
  ASSERT_NE(only_arrow(), nullptr);
  EXPECT_FALSE(binding("start") || binding("end"));
  host.advance_clock(1000);  // not a double click

  // Pull the middle up by 50: a bend of 50 (its sign says which side).
  drag(600, 300, 600, 250);
  EXPECT_NEAR(std::abs(props().bend), 50, 0.01);
  const ShapeRecord bent = *only_arrow();
  host.advance_clock(1000);

  // Drag the end onto box b, then Escape: the arrow is as it was, unbound.
  down(700, 300);
  move(520, 200);
  move(350, 50);
  EXPECT_TRUE(binding("end"));
  misc(MiscEventName::cancel);
  EXPECT_EQ(*only_arrow(), bent);
  EXPECT_FALSE(binding("end"));
  EXPECT_EQ(editor.get_path(), "select.idle");
  up(350, 50);
}

TEST_F(ArrowFlowsTest, DoubleClickOnAnEndTogglesItsArrowhead) {
  drag(500, 300, 700, 300);
  host.advance_clock(1000);
  ASSERT_EQ(props().arrowheadStart, "none");
  PointerEvent event = pointer(PointerEventName::pointer_down, 500, 300);
  event.target.kind = TargetKind::handle;
  event.target.shape_id = only_arrow()->id;
  event.target.handle = "start";
  for (int i = 0; i < 2; ++i) {
    editor.dispatch(event);
    PointerEvent release = event;
    release.name = PointerEventName::pointer_up;
    editor.dispatch(release);
  }
  frame();
  EXPECT_EQ(props().arrowheadStart, "arrow");
}

}  // namespace
}  // namespace penvas::testing

namespace penvas::testing {
namespace {

// Copies of an arrow and both its shapes are joined like the originals; a
// copy of the arrow alone is left unbound where it was drawn.
TEST_F(ArrowFlowsTest, DuplicatesKeepBindingsOnlyWhenTheTargetIsCopiedToo) {
  drag(50, 50, 350, 50);
  const std::string arrow = only_arrow()->id;
  const auto copies = editor.duplicate_shapes({arrow, "shape:a", "shape:b"}, Vec2{0, 200});
  ASSERT_EQ(copies.size(), 3U);
  auto bound_to = [&](const std::string& id, const char* terminal) {
    const auto b = arrow_bindings(editor).binding(id, terminal);
    return b ? b->toId : std::string("-");
  };
  std::string arrow_copy;
  for (const auto& id : copies) {
    if (editor.get_shape(id)->type() == "arrow") arrow_copy = id;
  }
  const std::string start_target = bound_to(arrow_copy, "start");
  const std::string end_target = bound_to(arrow_copy, "end");
  EXPECT_NE(start_target, "shape:a");
  EXPECT_NE(end_target, "shape:b");
  EXPECT_TRUE(std::find(copies.begin(), copies.end(), start_target) != copies.end());
  EXPECT_TRUE(std::find(copies.begin(), copies.end(), end_target) != copies.end());

  const auto lone = editor.duplicate_shapes({arrow}, Vec2{0, 400});
  ASSERT_EQ(lone.size(), 1U);
  EXPECT_EQ(bound_to(lone[0], "start"), "-");
  EXPECT_EQ(bound_to(lone[0], "end"), "-");
}

}  // namespace
}  // namespace penvas::testing
