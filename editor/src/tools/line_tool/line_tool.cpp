/*
 * Implements the line tool as idle and pointing states; the branch remembers the last line it
 * made. On entering pointing, a Shift press on a still-existing last line extends it; otherwise a
 * new line is created at the snapped press point. Each path marks a history stopping point and
 * keeps its id, so cancel or interrupt can roll back. A drag hands the line's last handle to the
 * select tool's handle dragging, while release or complete returns to idle.
 */
#include "tools/line_tool/line_tool.hpp"

#include "camera/camera_controller.hpp"
#include "editor/editor.hpp"
#include "input/input_state.hpp"
#include "store/index_key.hpp"
#include "tools/select_tool/dragging_handle.hpp"

#include <cmath>
#include <stdexcept>

namespace penvas {

namespace {

constexpr double kGridSize = 10;
// A Shift+press this close to the last point moves it instead of adding one.
constexpr double kSamePointDistance = 2;
// New points sit this far from the press, so that a click never makes a
// line of one repeated point.
constexpr double kCreationOffset = 0.1;

// Rounds to the nearest multiple of 10, only in grid mode; for example, 23 becomes 20.
double snapped(const Editor& editor, double value) {
  return editor.get_instance_state().isGridMode ? std::round(value / kGridSize) * kGridSize : value;
}

// New shapes keep one size on screen in dynamic size mode.
double creation_scale(Editor& editor) {
  return editor.user_preferences().effective().is_dynamic_size_mode ? 1 / editor.camera().zoom_level() : 1.0;
}

}  // namespace

LineTool::LineTool(Editor& editor) : StateNode("line", StateNodeType::branch, "idle") {
  set_shape_type("line");
  emplace_child<LineIdle>(editor);
  emplace_child<LinePointing>(editor);
}

// ---- idle --------------------------------------------------------------------

void LineIdle::on_enter(const TransitionInfo&, std::string_view) { editor_.set_cursor("cross"); }

void LineIdle::on_pointer_down(const PointerEvent& event) {
  parent()->transition("pointing", TransitionInfo{event, {}, {}});
}

void LineIdle::on_cancel() { editor_.set_current_tool("select"); }

// ---- pointing ----------------------------------------------------------------

LineTool& LinePointing::tool() { return static_cast<LineTool&>(*parent()); }

void LinePointing::on_enter(const TransitionInfo&, std::string_view) {
  const std::string& last = tool().last_line_id;
  const ShapeRecord* line = last.empty() ? nullptr : editor_.get_shape(last);
  // Requiring LineProps lets extend call std::get on the props without a type check.
  if (line != nullptr && std::holds_alternative<LineProps>(line->props) && editor_.inputs().shift_key) {
    extend(last);
  } else {
    create();
  }
}

void LinePointing::extend(const std::string& line_id) {
  mark_ = editor_.mark_history_stopping_point("creating_line:" + line_id);
  // on_enter has already confirmed this shape exists.
  const ShapeRecord& line = *editor_.get_shape(line_id);
  const auto handles = editor_.shape_utils().of("line").get_handles(editor_, line);
  std::vector<const ShapeHandle*> vertices;
  for (const ShapeHandle& handle : handles) {
    if (handle.kind == ShapeHandle::Kind::vertex) vertices.push_back(&handle);
  }
  // With no vertex handles nothing changes, but the stopping point is already marked.
  if (vertices.empty()) return;
  const ShapeHandle& last = *vertices.back();
  const PagePoint pointer = editor_.inputs().current_page_point;
  // The pointer is mapped into the line's local space, because its points are stored relative to
  // the shape; the 0.1 offset is added before snapping.
  const PagePoint local = editor_.get_shape_page_transform(line_id).inverted().apply(pointer);
  const Vec2 q{snapped(editor_, local.x + kCreationOffset), snapped(editor_, local.y + kCreationOffset)};
  ShapeRecord next = line;
  auto& points = std::get<LineProps>(next.props).points;
  // Example: last vertex at (50,50) and q at (51,50.5), about 1.12 apart, is under 2, so the last
  // point moves to q. The same happens when the last two vertices are already within 2 of each
  // other.
  const bool last_two_together =
      vertices.size() >= 2 && distance(vertices[vertices.size() - 2]->point, last.point) < kSamePointDistance;
  if (last_two_together || distance(q, last.point) < kSamePointDistance) {
    points.at(last.id).x = q.x;
    points.at(last.id).y = q.y;
  } else {
    // A key after the last vertex's index places the new point at the end; the one key serves as
    // both its id and its index.
    const std::string key = plain_key_between(last.index, std::nullopt);
    points.emplace(key, LinePoint{key, key, q.x, q.y});
  }
  // The whole edited record goes back as the update, carrying the changed points map.
  editor_.update_shapes({ShapePartial::from_record(next)});
}

void LinePointing::create() {
  const std::string id = editor_.create_id("shape");
  mark_ = editor_.mark_history_stopping_point("creating_line:" + id);
  const PagePoint at = editor_.inputs().origin_page_point;
  ShapePartial partial;
  partial.id = id;
  partial.type = "line";
  partial.x = snapped(editor_, at.x);
  partial.y = snapped(editor_, at.y);
  partial.props = Json{{"scale", creation_scale(editor_)}};
  editor_.create_shape(partial);
  // The page may refuse the shape; then nothing is selected and pointing ends.
  if (editor_.get_shape(id) == nullptr) {
    parent()->transition("idle");
    return;
  }
  // last_line_id changes only once the line exists, so a later Shift press extends this one.
  tool().last_line_id = id;
  editor_.select({id});
}

void LinePointing::on_pointer_move(const PointerEvent& event) {
  // Only a real drag hands over; a plain press and release keeps the line as created.
  if (!editor_.inputs().is_dragging) return;
  const std::string id = tool().last_line_id;
  const ShapeRecord* line = editor_.get_shape(id);
  if (line == nullptr) return;
  const auto handles = editor_.shape_utils().of("line").get_handles(editor_, *line);
  // A line with no handles cannot be dragged, so the gesture is rolled back to its mark before
  // throwing.
  if (handles.empty()) {
    editor_.bail_to_mark(mark_);
    throw std::logic_error("No handles found");
  }
  // The grab names the line, its last handle and this gesture's mark.
  ShapeHandleGrab grab{id, handles.back().id, true, mark_, false};
  editor_.set_current_tool("select.dragging_handle", TransitionInfo{event, std::string("line"), grab});
}

void LinePointing::done(bool roll_back) {
  // Rollback needs a stored mark. Snap indicators are cleared on every ending.
  if (roll_back && !mark_.empty()) editor_.bail_to_mark(mark_);
  editor_.clear_snap_indicators();
  parent()->transition("idle");
}

void LinePointing::on_pointer_up(const PointerEvent&) { done(false); }
void LinePointing::on_complete() { done(false); }
// Cancel and interrupt undo the line created or extended in this press; pointer up and complete
// keep it.
void LinePointing::on_cancel() { done(true); }
void LinePointing::on_interrupt() { done(true); }

}  // namespace penvas
