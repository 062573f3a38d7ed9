#pragma once

// The freehand tool: `idle` waits for a press, `drawing` records the pointer
// into `draw` shapes (free runs, Shift-straight segments, the split of long
// runs into further shapes under one undo mark).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "geometry/ink_point.hpp"
#include "store/shape_props.hpp"
#include "input/state_node.hpp"

namespace penvas {

class Editor;

// What differs between the tools that record freehand strokes.
struct StrokeToolKind {
  std::string_view tool_id = "draw";
  std::string_view shape_type = "draw";
  // Whether a stroke whose ends meet becomes a closed, fillable shape.
  bool closes_strokes = true;
};

class DrawTool : public StateNode {
 public:
  explicit DrawTool(Editor& editor, StrokeToolKind kind = {});
  [[nodiscard]] const StrokeToolKind& kind() const { return kind_; }
  // The last stroke, kept while the tool stays current so that a Shift press
  // can continue it with a straight segment.
  std::optional<std::string> previous_shape;

 protected:
  void on_exit(const TransitionInfo& info, std::string_view to) override;

 private:
  StrokeToolKind kind_;
};

class DrawIdle : public StateNode {
 public:
  explicit DrawIdle(Editor& editor) : StateNode("idle", StateNodeType::leaf), editor_(editor) {}
  // The accelerator key borrows the eraser for one press (when it exists).
  static bool borrow_eraser(Editor& editor, const PointerEvent& event, std::string_view from_tool);

 protected:
  void on_enter(const TransitionInfo& info, std::string_view from) override;
  void on_pointer_down(const PointerEvent& event) override;
  void on_cancel() override;

 private:
  Editor& editor_;
};

class Drawing : public StateNode {
 public:
  explicit Drawing(Editor& editor) : StateNode("drawing", StateNodeType::leaf), editor_(editor) {}

 protected:
  void on_enter(const TransitionInfo& info, std::string_view from) override;
  void on_pointer_move(const PointerEvent& event) override;
  void on_pointer_up(const PointerEvent& event) override;
  void on_key_down(const KeyEvent& event) override;
  void on_key_up(const KeyEvent& event) override;
  void on_complete() override;
  void on_cancel() override;
  void on_interrupt() override;

 private:
  enum class SegmentMode { free, starting_straight, straight, starting_free };

  [[nodiscard]] DrawTool& tool() { return static_cast<DrawTool&>(*parent()); }
  void start_shape(bool is_pen, double pressure);
  void extend_previous_shape(const std::string& id, double start_z);
  void create_shape(double start_z);
  // Records the pointer's current position into the shape.
  void update_shape();
  void update_free(DrawProps props, const InkPoint& point);
  void update_straight(DrawProps props, const InkPoint& point);
  void begin_straight(DrawProps props, const InkPoint& point);
  void begin_free(DrawProps props, const InkPoint& point);
  void split(const InkPoint& point);
  void write(const DrawProps& props, bool complete = false);
  void finish();
  void go_idle();

  [[nodiscard]] double point_z(double pressure) const;
  [[nodiscard]] InkPoint to_local(const PagePoint& page) const;
  [[nodiscard]] std::optional<DrawProps> props_of_current() const;
  [[nodiscard]] const StrokeToolKind& kind() { return tool().kind(); }

  Editor& editor_;
  std::string shape_id_;
  bool is_pen_ = false;
  bool is_pen_or_stylus_ = false;
  SegmentMode mode_ = SegmentMode::free;
  std::optional<PagePoint> next_segment_change_at_;
  bool extended_previous_ = false;
  PagePoint last_recorded_;
  bool merge_next_point_ = false;
  double line_length_ = 0;
  double zoom_on_enter_ = 1;
  bool dynamic_size_mode_ = false;
  bool snap_mode_ = false;
  std::vector<InkPoint> segment_points_;
  std::string mark_id_;
};

}  // namespace penvas
