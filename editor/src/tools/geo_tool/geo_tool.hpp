#pragma once

// The geometric shape tool: a click makes a shape of the next-shape geo kind
// at its default size centred on the click; a drag makes one from the press
// point and hands the drag to the select tool's resize (Shift keeps it
// square, Alt grows it from the press point as its centre).

#include "input/state_node.hpp"

#include <string_view>

namespace penvas {

class Editor;

// The size a click makes for a kind: 200 × 200 unless the kind has its own.
struct GeoDefaultSize {
  double w = 200;
  double h = 200;
};
[[nodiscard]] GeoDefaultSize geo_default_size(std::string_view kind);

class GeoTool : public StateNode {
 public:
  explicit GeoTool(Editor& editor);
};

class GeoIdle : public StateNode {
 public:
  explicit GeoIdle(Editor& editor) : StateNode("idle", StateNodeType::leaf), editor_(editor) {}

 protected:
  void on_enter(const TransitionInfo& info, std::string_view from) override;
  void on_pointer_down(const PointerEvent& event) override;
  void on_key_down(const KeyEvent& event) override;
  void on_cancel() override;

 private:
  Editor& editor_;
};

class GeoPointing : public StateNode {
 public:
  explicit GeoPointing(Editor& editor) : StateNode("pointing", StateNodeType::leaf), editor_(editor) {}

 protected:
  void on_pointer_move(const PointerEvent& event) override;
  void on_pointer_up(const PointerEvent& event) override;
  void on_cancel() override;
  void on_complete() override;
  void on_interrupt() override;

 private:
  void start_sizing(const PointerEvent& event);
  void create_at_click();
  Editor& editor_;
};

}  // namespace penvas
