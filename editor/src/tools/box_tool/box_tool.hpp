#pragma once

// A tool that makes boxes of one shape type: a drag makes a 1 × 1 shape at
// the press and hands the drag to the select tool's resize from the
// bottom-right corner (Escape takes the shape back); a click makes the type's
// default size centred on the click. A tool built on it may act on the shape
// a drag made once the drag ends.

#include "input/state_node.hpp"

#include <functional>
#include <string>

namespace penvas {

class Editor;

// Called with the id of the shape a drag made, after the drag ended (the
// select tool is idle then); it decides which tool stays current.
using BoxCreated = std::function<void(Editor& editor, const std::string& shape_id)>;

class BoxTool : public StateNode {
 public:
  BoxTool(Editor& editor, std::string id, std::string shape_type, BoxCreated on_create = {});
  [[nodiscard]] const std::string& box_shape_type() const { return shape_type_; }
  [[nodiscard]] const BoxCreated& on_create() const { return on_create_; }

 private:
  std::string shape_type_;
  BoxCreated on_create_;
};

class BoxIdle : public StateNode {
 public:
  explicit BoxIdle(Editor& editor) : StateNode("idle", StateNodeType::leaf), editor_(editor) {}

 protected:
  void on_enter(const TransitionInfo& info, std::string_view from) override;
  void on_pointer_down(const PointerEvent& event) override;
  void on_cancel() override;

 private:
  Editor& editor_;
};

class BoxPointing : public StateNode {
 public:
  explicit BoxPointing(Editor& editor) : StateNode("pointing", StateNodeType::leaf), editor_(editor) {}

 protected:
  void on_pointer_move(const PointerEvent& event) override;
  void on_pointer_up(const PointerEvent& event) override;
  void on_complete() override;
  void on_cancel() override;
  void on_interrupt() override;

 private:
  [[nodiscard]] BoxTool& tool();
  void start_sizing(const PointerEvent& event);
  void create_at_click();
  Editor& editor_;
};

}  // namespace penvas
