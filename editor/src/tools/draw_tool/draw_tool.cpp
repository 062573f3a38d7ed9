/*
 * Draw tools are branches of idle and drawing, set up by a StrokeToolKind that gives the tool id,
 * the shape type and whether strokes can close. Drawing builds one shape's list of segments: free
 * segments collect points, and straight ones hold two endpoints. Each change re-encodes the
 * current segment and writes the whole list. Shift switches modes through the starting states,
 * which wait until the pointer moves away from where the key changed. The tool's previous_shape
 * lets a shift-press extend the last stroke with a straight segment. A free segment that grows too
 * long splits into a new shape.
 */
#include "tools/draw_tool/draw_tool.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "camera/camera_controller.hpp"
#include "editor/editor.hpp"
#include "shapes/draw/encoding.hpp"
#include "shapes/highlight/stroke_view.hpp"
#include "input/dispatcher.hpp"
#include "tools/draw_tool/stroke_rules.hpp"

namespace penvas {

using draw_rules::round2;

namespace {

// key "Shift", or a code such as "ShiftLeft" or "ShiftRight".
bool is_shift(const KeyEvent& event) { return event.key == "Shift" || event.code.starts_with("Shift"); }

double page_distance(const PagePoint& a, const PagePoint& b) { return std::hypot(a.x - b.x, a.y - b.y); }

double ink_distance(const InkPoint& a, const InkPoint& b) { return std::hypot(a.x - b.x, a.y - b.y); }

DrawSegment make_segment(bool straight, std::span<const InkPoint> points) {
  DrawSegment segment;
  segment.type = straight ? "straight" : "free";
  encode_points(points, segment.path);
  return segment;
}

// An empty path throws logic_error, and so does an empty segment list in last_segment.
InkPoint first_point(const DrawSegment& segment) {
  const auto point = decode_first_point(segment.path);
  if (!point) throw std::logic_error("draw tool: expected a segment with a first point");
  return *point;
}

InkPoint last_point(const DrawSegment& segment) {
  const auto point = decode_last_point(segment.path);
  if (!point) throw std::logic_error("draw tool: expected a segment with a last point");
  return *point;
}

const DrawSegment& last_segment(const DrawProps& props) {
  if (props.segments.empty()) throw std::logic_error("draw tool: expected a shape with segments");
  return props.segments.back();
}

// The JSON array of {type, path} objects that write sends as the segments prop.
Json segments_json(const std::vector<DrawSegment>& segments) {
  Json out = Json::array();
  for (const auto& segment : segments) out.push_back(Json{{"type", segment.type}, {"path", segment.path}});
  return out;
}

}  // namespace

// ---- tool --------------------------------------------------------------------

DrawTool::DrawTool(Editor& editor, StrokeToolKind kind)
    : StateNode(std::string(kind.tool_id), StateNodeType::branch, "idle"), kind_(kind) {
  set_lockable(false);
  set_use_coalesced_events(true);
  set_shape_type(std::string(kind.shape_type));
  emplace_child<DrawIdle>(editor);
  emplace_child<Drawing>(editor);
}

// Leaving the tool forgets the previous shape, so a shift-press after coming back starts a new
// stroke.
void DrawTool::on_exit(const TransitionInfo&, std::string_view) { previous_shape.reset(); }

// ---- idle --------------------------------------------------------------------

void DrawIdle::on_enter(const TransitionInfo&, std::string_view) { editor_.set_cursor("cross"); }

// Accel without shift lends the press to the eraser, naming this tool as where to return. It
// returns true even when no eraser exists, so the press is still used up.
bool DrawIdle::borrow_eraser(Editor& editor, const PointerEvent& event, std::string_view from_tool) {
  const InputState& inputs = editor.inputs();
  if (!inputs.accel_key() || inputs.shift_key) return false;
  // Without an eraser the press does nothing rather than drawing a stroke
  // the user did not ask for.
  if (editor.dispatcher().root().child("eraser") != nullptr) {
    editor.set_current_tool("eraser.pointing", TransitionInfo{event, std::string(from_tool), {}});
  }
  return true;
}

void DrawIdle::on_pointer_down(const PointerEvent& event) {
  if (borrow_eraser(editor_, event, parent()->id())) return;
  parent()->transition("drawing", TransitionInfo{event, {}, {}});
}

void DrawIdle::on_cancel() { editor_.set_current_tool("select"); }

// ---- drawing -----------------------------------------------------------------

void Drawing::on_enter(const TransitionInfo&, std::string_view) {
  const InputState& inputs = editor_.inputs();
  last_recorded_ = inputs.current_page_point;
  // The zoom is captured once, so pixel thresholds and the scale follow the zoom at the start of
  // the stroke.
  zoom_on_enter_ = editor_.camera().zoom_level();
  const EffectivePreferences prefs = editor_.user_preferences().effective();
  dynamic_size_mode_ = prefs.is_dynamic_size_mode;
  snap_mode_ = prefs.is_snap_mode;
  start_shape(inputs.is_pen, inputs.origin_page_point.z);
}

// Real pressure is scaled by 1.25 and rounded to 2 decimals (0.6 → 0.75); any other input gets a
// flat 0.5.
double Drawing::point_z(double pressure) const { return is_pen_or_stylus_ ? round2(pressure * 1.25) : 0.5; }

InkPoint Drawing::to_local(const PagePoint& page) const {
  // The page point becomes shape-local through the inverse page transform, rounded to 2 decimals.
  const PagePoint local = editor_.get_shape_page_transform(shape_id_).inverted().apply(page);
  return {round2(local.x), round2(local.y), point_z(page.z)};
}

std::optional<DrawProps> Drawing::props_of_current() const {
  const ShapeRecord* shape = editor_.get_shape(shape_id_);
  return shape == nullptr ? std::nullopt : stroke_props(*shape);
}

void Drawing::start_shape(bool is_pen, double pressure) {
  mark_id_ = editor_.mark_history_stopping_point("draw start");
  const InputState& inputs = editor_.inputs();
  is_pen_ = is_pen;
  // Mice report exactly 0.5 while pressed; anything else is real pressure.
  is_pen_or_stylus_ = (is_pen && pressure != 0) || (pressure > 0 && pressure < 0.5) || (pressure > 0.5 && pressure < 1);
  mode_ = inputs.shift_key ? SegmentMode::straight : SegmentMode::free;
  extended_previous_ = false;
  next_segment_change_at_.reset();
  merge_next_point_ = false;
  last_recorded_ = inputs.origin_page_point;
  const double start_z = point_z(pressure);

  const auto& previous = tool().previous_shape;
  const ShapeRecord* previous_record = previous ? editor_.get_shape(*previous) : nullptr;
  // Only a shift-press, with a previous shape of this tool's type still present, extends instead
  // of creating.
  if (mode_ == SegmentMode::straight && previous_record != nullptr &&
      previous_record->type() == kind().shape_type) {
    extend_previous_shape(*previous, start_z);
    return;
  }
  create_shape(start_z);
}

void Drawing::extend_previous_shape(const std::string& id, double start_z) {
  shape_id_ = id;
  DrawProps props = *props_of_current();
  const InkPoint from = last_point(last_segment(props));
  const InkPoint to = to_local(editor_.inputs().origin_page_point);
  // A straight segment from the previous stroke's end to the press, both points at the starting
  // pressure.
  const std::vector<InkPoint> ends{{from.x, from.y, start_z}, {to.x, to.y, start_z}};
  props.segments.push_back(make_segment(true, ends));
  extended_previous_ = true;
  segment_points_.clear();
  // While the stroke is shorter than 4 stroke widths, its length is measured afresh from all
  // segments. Past that, it only grows step by step.
  if (line_length_ < 4 * draw_rules::base_stroke_width(props.size)) {
    line_length_ = draw_rules::line_length_measure(props.segments);
  }
  write(props);
}

void Drawing::create_shape(double start_z) {
  const InputState& inputs = editor_.inputs();
  const std::string id = editor_.create_id("shape");
  // The shape sits at the press, so its first point is the local origin.
  const std::vector<InkPoint> first{{0, 0, start_z}};
  ShapePartial partial;
  partial.id = id;
  partial.type = std::string(kind().shape_type);
  partial.x = inputs.origin_page_point.x;
  partial.y = inputs.origin_page_point.y;
  partial.props = Json{{"isPen", is_pen_or_stylus_},
                       {"scale", dynamic_size_mode_ ? 1 / zoom_on_enter_ : 1.0},
                       {"segments", segments_json({make_segment(mode_ == SegmentMode::straight, first)})}};
  editor_.create_shape(partial);
  if (editor_.get_shape(id) == nullptr) {
    go_idle();
    return;
  }
  shape_id_ = id;
  tool().previous_shape = id;
  line_length_ = 0;
  segment_points_ = first;
}

void Drawing::on_pointer_move(const PointerEvent&) {
  const InputState& inputs = editor_.inputs();
  // A non-pen move after a pen stroke undoes the pen shape and starts again with mouse pressure.
  // start_shape may leave this state if creation fails.
  if (is_pen_ && !inputs.is_pen) {
    // A palm or finger after the pen: the stroke starts over as theirs.
    editor_.bail_to_mark(mark_id_);
    start_shape(false, 0.5);
    if (!is_active()) return;
  }
  if (is_pen_or_stylus_) {
    // Pen samples closer than a screen pixel (at the starting zoom) merge.
    if (page_distance(inputs.current_page_point, last_recorded_) >= 1 / zoom_on_enter_) {
      last_recorded_ = inputs.current_page_point;
      merge_next_point_ = false;
    } else {
      merge_next_point_ = true;
    }
  }
  update_shape();
}

void Drawing::update_shape() {
  const std::optional<DrawProps> current = props_of_current();
  if (!current) {
    go_idle();
    return;
  }
  const PagePoint page = editor_.inputs().current_page_point;
  const InkPoint point = to_local(page);
  switch (mode_) {
    // The starting modes wait until the pointer is more than kSegmentChangeDistance from where
    // shift changed, then switch segment type.
    case SegmentMode::starting_straight:
      if (next_segment_change_at_ && page_distance(page, *next_segment_change_at_) > draw_rules::kSegmentChangeDistance) {
        begin_straight(*current, point);
      }
      return;
    case SegmentMode::starting_free:
      if (next_segment_change_at_ && page_distance(page, *next_segment_change_at_) > draw_rules::kSegmentChangeDistance) {
        begin_free(*current, point);
      }
      return;
    case SegmentMode::free: update_free(*current, point); return;
    case SegmentMode::straight: update_straight(*current, point); return;
  }
}

void Drawing::update_free(DrawProps props, const InkPoint& point) {
  if (segment_points_.empty()) throw std::logic_error("draw tool: expected a free segment with points");
  const InkPoint previous = segment_points_.back();
  if (merge_next_point_) {
    // A merged sample keeps the higher pressure of the two points, reading a missing pressure as
    // 0.5.
    segment_points_.back() = {point.x, point.y, std::max(point.z.value_or(0.5), previous.z.value_or(0.5))};
  } else {
    segment_points_.push_back(point);
  }
  // Merged samples still add their distance to the length.
  line_length_ += ink_distance(previous, point);
  if (props.segments.empty()) throw std::logic_error("draw tool: expected a shape with segments");
  encode_points(segment_points_, props.segments.back().path);
  if (line_length_ < 4 * draw_rules::base_stroke_width(props.size)) {
    line_length_ = draw_rules::line_length_measure(props.segments);
  }
  write(props);
  // Past kMaxPointsPerShape points, the stroke continues in a new shape.
  if (segment_points_.size() > draw_rules::kMaxPointsPerShape) split(point);
}

void Drawing::update_straight(DrawProps props, const InkPoint& pointer) {
  const InkPoint start = first_point(last_segment(props));
  const InputState& inputs = editor_.inputs();
  std::optional<InkPoint> end;
  // Snap mode inverts the accel key: with snap mode on, accel turns segment snapping off; with it
  // off, accel turns it on.
  const bool wants_segment_snap = snap_mode_ ? !inputs.accel_key() : inputs.accel_key();
  if (wants_segment_snap && props.segments.size() > 2) {
    // Only straight segments before the last two are candidates, and the last one is the segment
    // being drawn.
    for (std::size_t i = 0; i + 2 < props.segments.size(); ++i) {
      const DrawSegment& segment = props.segments[i];
      if (segment.type != "straight") continue;
      const InkPoint nearest = draw_rules::nearest_on_segment(first_point(segment), last_point(segment), pointer);
      // The snap reach is 8 screen pixels at the starting zoom, so 4 units at zoom 2.
      if (ink_distance(nearest, pointer) < 8 / zoom_on_enter_) {
        end = InkPoint{round2(nearest.x), round2(nearest.y), pointer.z};
        break;
      }
    }
  }
  if (!end) {
    // Right after a shift-click extension the line follows the pointer
    // freely until a drag starts.
    const bool angle_snap = !inputs.accel_key() && !(extended_previous_ && !inputs.is_dragging);
    end = pointer;
    if (angle_snap) {
      // Angle snapping pivots on the segment's first point.
      const InkPoint snapped = draw_rules::snap_angle(start, pointer);
      end = InkPoint{round2(snapped.x), round2(snapped.y), pointer.z};
    }
  }
  const std::vector<InkPoint> ends{start, *end};
  props.segments.back() = make_segment(true, ends);
  line_length_ += ink_distance(start, *end);
  write(props);
}

// After a straight segment, the new one joins its end to the point where shift was pressed. After
// a free one, it runs from that point to the pointer. update_straight then sets the final end
// either way.
void Drawing::begin_straight(DrawProps props, const InkPoint& point) {
  mode_ = SegmentMode::straight;
  const InkPoint shift_point = to_local(*next_segment_change_at_);
  next_segment_change_at_.reset();
  const DrawSegment& previous = last_segment(props);
  if (previous.type == "straight") {
    const InkPoint from = last_point(previous);
    line_length_ += ink_distance(from, shift_point);
    const std::vector<InkPoint> ends{from, shift_point};
    props.segments.push_back(make_segment(true, ends));
  } else {
    const std::vector<InkPoint> ends{shift_point, point};
    props.segments.push_back(make_segment(true, ends));
  }
  update_straight(std::move(props), point);
}

void Drawing::begin_free(DrawProps props, const InkPoint& point) {
  mode_ = SegmentMode::free;
  next_segment_change_at_.reset();
  // The free points restart from the last segment's end, so the stroke stays joined.
  segment_points_ = draw_rules::resume_free_points(last_point(last_segment(props)), point);
  props.segments.push_back(make_segment(false, segment_points_));
  write(props);
}

// The current shape is marked complete. Once the page holds kMaxShapesPerPage shapes, drawing
// stops. Otherwise a free shape starts at the pointer, with the old shape's isPen and scale, and
// becomes the previous shape.
void Drawing::split(const InkPoint& point) {
  write(*props_of_current(), true);
  if (editor_.get_current_page_shape_ids().size() >= Editor::kMaxShapesPerPage) {
    go_idle();
    return;
  }
  const PagePoint page = editor_.inputs().current_page_point;
  const DrawProps old = *props_of_current();
  const std::string id = editor_.create_id("shape");
  const std::vector<InkPoint> first{{0, 0, point.z}};
  ShapePartial partial;
  partial.id = id;
  partial.type = std::string(kind().shape_type);
  partial.x = round2(page.x);
  partial.y = round2(page.y);
  partial.props = Json{{"isPen", old.isPen}, {"scale", old.scale}, {"segments", segments_json({make_segment(false, first)})}};
  editor_.create_shape(partial);
  if (editor_.get_shape(id) == nullptr) {
    go_idle();
    return;
  }
  shape_id_ = id;
  tool().previous_shape = id;
  segment_points_ = first;
  merge_next_point_ = false;
  last_recorded_ = page;
  line_length_ = 0;
}

// Each write replaces the whole segments list. isClosed is computed only for kinds that close
// strokes, from the length, the starting zoom and dynamic size mode.
void Drawing::write(const DrawProps& props, bool complete) {
  ShapePartial partial;
  partial.id = shape_id_;
  partial.type = std::string(kind().shape_type);
  partial.props = Json{{"segments", segments_json(props.segments)}};
  if (kind().closes_strokes) {
    partial.props["isClosed"] = draw_rules::is_closed(props, {line_length_, zoom_on_enter_, dynamic_size_mode_});
  }
  if (complete) partial.props["isComplete"] = true;
  editor_.update_shape(partial);
}

void Drawing::on_key_down(const KeyEvent& event) {
  if (!is_shift(event)) return;
  // Shift down during free drawing waits to go straight; the modes already going straight are left
  // as they are.
  if (mode_ == SegmentMode::free || mode_ == SegmentMode::starting_free) {
    mode_ = SegmentMode::starting_straight;
    next_segment_change_at_ = editor_.inputs().current_page_point;
  }
  update_shape();
}

void Drawing::on_key_up(const KeyEvent& event) {
  if (!is_shift(event)) return;
  // Releasing shift after a straight segment waits to go free. Releasing before the pointer moved
  // far enough returns to free without adding a segment.
  if (mode_ == SegmentMode::straight) {
    mode_ = SegmentMode::starting_free;
    next_segment_change_at_ = editor_.inputs().current_page_point;
  } else if (mode_ == SegmentMode::starting_straight) {
    mode_ = SegmentMode::free;
    next_segment_change_at_.reset();
  }
  update_shape();
}

void Drawing::finish() {
  if (const auto props = props_of_current()) {
    ShapePartial partial;
    partial.id = shape_id_;
    partial.type = std::string(kind().shape_type);
    partial.props = Json{{"isComplete", true}};
    // isComplete is written only if it is not already set, as a split may already have set it.
    if (!props->isComplete) editor_.update_shape(partial);
  }
  go_idle();
}

void Drawing::on_pointer_up(const PointerEvent&) { finish(); }

void Drawing::on_complete() { finish(); }

// The stroke stays as drawn.
void Drawing::on_cancel() { go_idle(); }

void Drawing::on_interrupt() {
  // An interrupt during a drag is ignored. Otherwise it undoes the stroke back to its mark.
  if (editor_.inputs().is_dragging) return;
  editor_.bail_to_mark(mark_id_);
  go_idle();
}

void Drawing::go_idle() {
  // Calls made after drawing is no longer the current state do nothing.
  if (is_active()) parent()->transition("idle");
}

}  // namespace penvas
