/*
 * The counter tool has a single idle state. Each press creates a counter centred on the press,
 * with a diameter taken from the next shapes' size style, and the tool stays idle for the next
 * one. Shift pressed over a numbered shape instead switches to the arrow tool's pointing state
 * with an imprecise start, so the arrow binds to that shape.
 */
#include "tools/counter_tool/counter_tool.hpp"

#include "editor/editor.hpp"
#include "editor/hit_test.hpp"
#include "editor/hit_testing.hpp"
#include "input/input_state.hpp"
#include "shapes/counter/counter_util.hpp"

#include <string>

namespace penvas {

CounterTool::CounterTool(Editor& editor) : StateNode("counter", StateNodeType::branch, "idle") {
  set_shape_type("counter");
  emplace_child<CounterIdle>(editor);
}

void CounterIdle::on_enter(const TransitionInfo&, std::string_view) { editor_.set_cursor("cross"); }

void CounterIdle::on_pointer_down(const PointerEvent& event) {
  const PagePoint at = editor_.inputs().current_page_point;
  if (editor_.inputs().shift_key) {
    HitTestOptions options;
    // hit_inside lets a press anywhere inside a shape count, not just on its outline. The filter
    // keeps only shapes whose util says they are numbered on the page.
    options.hit_inside = true;
    options.filter = [this](const ShapeRecord& shape) {
      return editor_.shape_utils().of(shape.type()).is_numbered_on_page();
    };
    if (editor_.hit_testing().get_shape_at_point(at, options) != nullptr) {
      // The arrow tool binds the arrow's start to the marker under the press.
      editor_.set_current_tool("arrow.pointing", TransitionInfo{event, {}, false});
      return;
    }
  }
  const std::string id = editor_.create_id("shape");
  editor_.mark_history_stopping_point("creating_counter:" + id);
  const double d = counter_diameter(editor_.get_style_for_next_shape("penvas:size"));
  ShapePartial partial;
  partial.id = id;
  partial.type = "counter";
  // The shape's origin is its top-left corner: d = 40 at (100, 100) gives (80, 80).
  partial.x = at.x - d / 2;
  partial.y = at.y - d / 2;
  // The new counter is not selected, and the tool stays in idle.
  editor_.create_shape(partial);
}

void CounterIdle::on_cancel() { editor_.set_current_tool("select"); }

}  // namespace penvas
