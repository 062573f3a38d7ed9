#include "text/rich_text.hpp"
#include "tools/input_test_support.hpp"

namespace penvas::testing {
namespace {

// A free arrow from (0, 0) to (400, 0) with a short label at its middle.
class ArrowLabelDragTest : public InputTest {
 protected:
  void SetUp() override {
    ShapePartial p;
    p.id = "shape:arrow";
    p.type = "arrow";
    p.props = Json::parse(R"({"start": {"x": 0, "y": 0}, "end": {"x": 400, "y": 0}})");
    p.props["richText"] = plain_text_to_rich_text("hello there");
    editor.create_shape(p);
    editor.set_current_tool("select");
  }
  [[nodiscard]] double position() const {
    return std::get<ArrowProps>(editor.get_shape("shape:arrow")->props).labelPosition;
  }
  // Presses land on the label beside the middle handle (at 200, 0), 15
  // units along: the label then sits 0.0375 ahead of the grabbed point.
  static constexpr double kPressX = 215;
  static constexpr double kPressY = 4;
  void drag(double to_x, double to_y) {
    down(kPressX, kPressY);
    const double from_x = kPressX;
    move((from_x + to_x) / 2, to_y);
    move(to_x, to_y);
    up(to_x, to_y);
    host.advance_clock(1000);  // not a double click
  }
};

TEST_F(ArrowLabelDragTest, DraggingTheLabelSlidesItAlongTheBody) {
  struct Case {
    const char* what;
    double to_x;
    double to_y;
    double expected;
  };
  // The head at the end keeps the label's centre at least its half width
  // plus the m end zone (23) from the end: 400 - 23 - half of the box.
  const Case cases[] = {
      {"follows the nearest body point", 315, 30, 0.75},
      {"snaps back near the middle", 221, 0, 0.5},
      {"stays clear of the head", 420, 0, -1},
  };
  for (const Case& c : cases) {
    editor.update_shape([] {
      ShapePartial p;
      p.id = "shape:arrow";
      p.type = "arrow";
      p.props = {{"labelPosition", 0.5}};
      return p;
    }());
    drag(c.to_x, c.to_y);
    if (c.expected >= 0) {
      EXPECT_NEAR(position(), c.expected, 1e-6) << c.what;
    } else {
      EXPECT_GT(position(), 0.75) << c.what;
      EXPECT_LT(position(), 1 - 23.0 / 400) << c.what;
    }
    EXPECT_EQ(editor.get_selected_shape_ids(), std::vector<std::string>{"shape:arrow"}) << c.what;
    EXPECT_FALSE(editor.get_editing_shape_id()) << c.what;
  }
}

TEST_F(ArrowLabelDragTest, AClickSelectsFirstAndEditsOnTheSecondAndEscapeUndoesADrag) {
  down(kPressX, kPressY);
  up(kPressX, kPressY);
  EXPECT_EQ(editor.get_selected_shape_ids(), std::vector<std::string>{"shape:arrow"});
  EXPECT_FALSE(editor.get_editing_shape_id());
  host.advance_clock(1000);
  down(kPressX, kPressY);
  up(kPressX, kPressY);
  EXPECT_EQ(editor.get_editing_shape_id(), std::optional<std::string>("shape:arrow"));
  EXPECT_EQ(position(), 0.5);
  editor.set_editing_shape(std::nullopt);
  host.advance_clock(1000);

  down(kPressX, kPressY);
  move(265, 0);
  move(315, 0);
  EXPECT_NEAR(position(), 0.75, 1e-6);
  misc(MiscEventName::cancel);
  EXPECT_EQ(position(), 0.5);
  EXPECT_EQ(editor.get_path(), "select.idle");
  up(315, 0);
}

// Writing a label into an arrow whose empty label was left off-centre
// starts it in the middle again.
TEST_F(ArrowLabelDragTest, EditingAnEmptyLabelStartsItInTheMiddle) {
  ShapePartial p;
  p.id = "shape:arrow";
  p.type = "arrow";
  p.props = {{"labelPosition", 0.8}};
  p.props["richText"] = plain_text_to_rich_text("");
  editor.update_shape(p);
  editor.set_editing_shape("shape:arrow");
  EXPECT_EQ(position(), 0.5);
}

}  // namespace
}  // namespace penvas::testing
