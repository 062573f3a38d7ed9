#pragma once

// Pressed on an arrow's label: a drag slides the label along the body (a
// drag with the accelerator key held at the press draws a selection box
// instead), a click on an arrow that was already selected edits the label.

#include "input/state_node.hpp"

#include <string>

namespace penvas {

class Editor;
struct ShapeRecord;

// Whether a press at the page point on `shape` lands on an arrow's label.
[[nodiscard]] bool pressed_arrow_label(Editor& editor, const ShapeRecord& shape, PagePoint point);

class SelectPointingArrowLabel : public StateNode {
 public:
  explicit SelectPointingArrowLabel(Editor& editor)
      : StateNode("pointing_arrow_label", StateNodeType::leaf), editor_(editor) {}

 protected:
  void on_enter(const TransitionInfo& info, std::string_view from) override;
  void on_pointer_move(const PointerEvent& event) override;
  void on_pointer_up(const PointerEvent& event) override;
  void on_cancel() override;
  void on_complete() override;
  void on_interrupt() override;

 private:
  void drag();
  Editor& editor_;
  std::string arrow_id_;
  std::string mark_;
  bool was_selected_ = false;
  bool brush_on_drag_ = false;
  bool dragged_ = false;
  // The label's fraction along the body less that of the press.
  double grab_offset_ = 0;
};

}  // namespace penvas
