/*
 * Implements the redaction tool as idle and pointing states. A drag in pointing creates a 1×1
 * redaction box at the press point and hands the drag to the select tool's resizing state. A
 * release or complete instead creates a 160 × 40 box centred on the press. Each creation marks a
 * history stopping point first and falls back to idle if the page rejects the box.
 */
#include "tools/redact_tool/redact_tool.hpp"

#include "editor/editor.hpp"
#include "input/dispatcher.hpp"
#include "tools/select_tool/handles.hpp"

#include <string>

namespace penvas {

namespace {

constexpr double kClickWidth = 160;
constexpr double kClickHeight = 40;

// Creates the box and selects it; answers whether the page took it.
bool create_redaction(Editor& editor, const std::string& id, PagePoint at, double w, double h) {
  ShapePartial partial;
  partial.id = id;
  partial.type = "redact";
  partial.x = at.x;
  partial.y = at.y;
  partial.props = Json{{"w", w}, {"h", h}};
  editor.create_shape(partial);
  // Creation can fail to add the box, so success is checked by looking the id up.
  if (editor.get_shape(id) == nullptr) return false;
  editor.select({id});
  return true;
}

}  // namespace

RedactTool::RedactTool(Editor& editor) : StateNode("redact", StateNodeType::branch, "idle") {
  set_shape_type("redact");
  emplace_child<RedactIdle>(editor);
  emplace_child<RedactPointing>(editor);
}

void RedactIdle::on_enter(const TransitionInfo&, std::string_view) { editor_.set_cursor("cross"); }

void RedactIdle::on_pointer_down(const PointerEvent& event) {
  parent()->transition("pointing", TransitionInfo{event, {}, {}});
}

void RedactIdle::on_cancel() { editor_.set_current_tool("select"); }

void RedactPointing::on_pointer_move(const PointerEvent& event) {
  // Nothing is created until the inputs report a drag, so a short press still counts as a click.
  if (!editor_.inputs().is_dragging) return;
  const std::string id = editor_.create_id("shape");
  editor_.mark_history_stopping_point("creating_redact:" + id);
  // The box starts at the raw press point: this tool applies no grid snapping and no size scale.
  if (!create_redaction(editor_, id, editor_.inputs().origin_page_point, 1, 1)) {
    parent()->transition("idle");
    return;
  }
  // The select tool's resize sizes it from here, and comes back to this
  // tool afterwards when the tool is locked.
  editor_.set_current_tool("select.resizing",
                           TransitionInfo{event, std::string("redact"), SelectionHandle::bottom_right});
}

void RedactPointing::on_pointer_up(const PointerEvent&) { create_at_click(); }

void RedactPointing::on_complete() { create_at_click(); }

void RedactPointing::create_at_click() {
  const std::string id = editor_.create_id("shape");
  editor_.mark_history_stopping_point("creating_redact:" + id);
  const PagePoint click = editor_.inputs().origin_page_point;
  // Centring subtracts half the default size; for example, a click at (300,200) gives top-left
  // (220,180), sized 160×40.
  if (!create_redaction(editor_, id, {click.x - kClickWidth / 2, click.y - kClickHeight / 2}, kClickWidth,
                        kClickHeight)) {
    parent()->transition("idle");
    return;
  }
  // With tool lock the tool stays ready for another box; otherwise the select tool takes over with
  // the new box selected.
  if (editor_.dispatcher().is_tool_lock_in_effect()) {
    parent()->transition("idle");
  } else {
    editor_.set_current_tool("select");
  }
}

// Pointing has created nothing before a drag or release, so cancel and interrupt just return to
// idle.
void RedactPointing::on_cancel() { parent()->transition("idle"); }

void RedactPointing::on_interrupt() { parent()->transition("idle"); }

}  // namespace penvas
