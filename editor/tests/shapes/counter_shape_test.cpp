/*
 * Tests the counter tool, which places numbered markers. Markers are numbered in the order they
 * are clicked, deleting one renumbers the rest, and undo and redo restore each numbering; the SVG
 * shows the number. Markers copied and pasted into a second editor continue that document's
 * numbering. A shift-drag from a marker draws an arrow bound to it instead of placing another
 * marker. Helpers find markers by the x of their centre.
 */
#include "editor/bindings/arrow_bindings.hpp"
#include "editor/content/get_content.hpp"
#include "editor/content/paste_content.hpp"
#include "shapes/counter/counter_util.hpp"
#include "tools/input_test_support.hpp"

#include <algorithm>
#include <map>

namespace penvas::testing {
namespace {

class CounterTest : public InputTest {
 protected:
  void SetUp() override { editor.set_current_tool("counter"); }

  // Presses and releases at one point, then advances a frame.
  void click(double x, double y, const Press& press = {}) {
    down(x, y, press);
    up(x, y, press);
    frame();
  }
  // Each marker's number, by where its centre is (x only: the tests place
  // them on one row).
  static std::map<double, double> numbers_by_x(Editor& e) {
    std::map<double, double> out;
    for (const ShapeRecord* shape : e.get_current_page_shapes_sorted()) {
      if (shape->type() != "counter") continue;
      const auto& props = std::get<CounterProps>(shape->props);
      // The centre is x plus half the diameter for the marker's size; the tests rely on that half
      // being 18, as in marker_at.
      out[shape->x + counter_diameter(props.size) / 2] = props.number;
    }
    return out;
  }
  [[nodiscard]] std::string marker_at(double x) const {
    for (const ShapeRecord* shape : shapes_of("counter")) {
      // The comparison is exact, so x must be one of the click points used to place a marker; an
      // empty id means no marker was found.
      if (shape->x + 18 == x) return shape->id;
    }
    return {};
  }
};

TEST_F(CounterTest, ClicksNumberInOrderAndTheNumbersCloseUpOnDeleteAndComeBackOnUndo) {
  click(300, 100);
  click(100, 100);
  click(200, 100);
  // Numbers follow the click order, not the position: the marker at 300 was placed first.
  EXPECT_EQ(numbers_by_x(editor), (std::map<double, double>{{300, 1}, {100, 2}, {200, 3}}));
  EXPECT_EQ(editor.get_current_tool_id(), "counter") << "the tool stays for the next marker";

  editor.mark_history_stopping_point("delete");
  editor.delete_shapes({marker_at(100)});
  // Deleting number 2 moves 3 down to 2.
  EXPECT_EQ(numbers_by_x(editor), (std::map<double, double>{{300, 1}, {200, 2}}));
  editor.undo();
  EXPECT_EQ(numbers_by_x(editor), (std::map<double, double>{{300, 1}, {100, 2}, {200, 3}}));
  editor.redo();
  EXPECT_EQ(numbers_by_x(editor), (std::map<double, double>{{300, 1}, {200, 2}}));

  // Rendered with a default-constructed render context.
  const auto svg = editor.shape_utils().of("counter").to_svg(editor, *editor.get_shape(marker_at(200)), {});
  ASSERT_TRUE(svg);
  EXPECT_NE(svg->markup.find(">2</text>"), std::string::npos) << svg->markup;
}

TEST_F(CounterTest, MarkersPastedIntoAnotherDocumentContinueItsNumbering) {
  click(100, 100);
  click(200, 100);
  click(300, 100);
  // Only the first and third markers (numbers 1 and 3) are copied.
  const auto content = get_content_from_current_page(editor, {marker_at(100), marker_at(300)});
  ASSERT_TRUE(content);

  Editor other{host, builtin_parts()};
  other.set_current_tool("counter");
  // The other document already has two markers, each centred at (x, 100), so pasted markers should
  // start at 3.
  for (const double x : {500.0, 600.0}) {
    ShapePartial p;
    p.id = "shape:there-" + std::to_string(static_cast<int>(x));
    p.type = "counter";
    p.x = x - 18;
    p.y = 100 - 18;
    other.create_shape(p);
  }
  // The content goes through JSON and back before it is pasted into the other editor.
  const auto pasted = paste_content(other, content_from_json(content_to_json(*content)), PagePoint{1000, 500});
  ASSERT_EQ(pasted.size(), 2U);
  std::vector<std::pair<double, double>> by_x;  // pasted markers: x → number
  for (const auto& id : pasted) {
    const ShapeRecord* shape = other.get_shape(id);
    by_x.emplace_back(shape->x, std::get<CounterProps>(shape->props).number);
  }
  std::sort(by_x.begin(), by_x.end());
  EXPECT_EQ(by_x[0].second, 3) << "the first copied marker follows the two already there";
  EXPECT_EQ(by_x[1].second, 4);
}

TEST_F(CounterTest, ShiftDragFromAMarkerDrawsAnArrowBoundToIt) {
  click(100, 100);
  const std::string marker = marker_at(100);
  // Shift is held on every event of the drag, not only on the press.
  const Press shift = with_modifiers({.shift = true});
  down(100, 100, shift);
  move(200, 150, shift);
  move(300, 200, shift);
  up(300, 200, shift);
  const auto arrows = shapes_of("arrow");
  ASSERT_EQ(arrows.size(), 1U);
  const auto binding = arrow_bindings(editor).binding(arrows[0]->id, "start");
  ASSERT_TRUE(binding);
  EXPECT_EQ(binding->toId, marker);
  EXPECT_EQ(shapes_of("counter").size(), 1U) << "no second marker";
}

}  // namespace
}  // namespace penvas::testing
