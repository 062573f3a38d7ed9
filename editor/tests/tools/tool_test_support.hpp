/*
 * FakeDispatchPort answers the dispatcher's queries from plain public fields and records each
 * camera, wheel, pinch and menu request. RecordingState logs every enter, exit and handler call
 * into a shared vector of strings. build_tool_tree hangs a fixed tree of such states under a given
 * root, all writing to one log, so its order is the order of calls. Tests build events with the
 * helpers below, feed them to the dispatcher, then compare the log, often filtered with
 * lines_containing.
 */
#pragma once

// A fake owner for the dispatcher and a state that writes down everything it
// is told, so tests can compare the order of enters, exits and handlers.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "input/dispatch_port.hpp"
#include "input/dispatcher.hpp"
#include "input/state_node.hpp"

namespace penvas::testing {

// Screen = (page + camera offset) × zoom, as the editor's camera does it.
class FakeDispatchPort : public DispatchPort {
 public:
  // Returned by now_ms; nothing here advances it, so tests set it by hand.
  double now = 0;
  double zoom_level = 1;
  double camera_x = 0;
  double camera_y = 0;
  bool coarse = false;
  bool pen_mode = false;
  bool crashed = false;
  bool tool_locked = false;
  std::string cursor_type = "default";
  std::vector<ScreenVector> pans;
  std::vector<std::pair<ScreenVector, double>> slides;
  std::vector<std::pair<int, int>> viewport_steps;
  int wheels = 0;
  std::vector<PinchEventName> pinches;
  int menus_closed = 0;

  double now_ms() override { return now; }
  PagePoint screen_to_page(ScreenPoint p) override {
    // The inverse of the mapping above: at zoom 2 with camera_x 10, screen x 100 gives 100 / 2 -
    // 10 = 40. The third coordinate passes through unchanged.
    return {p.x / zoom_level - camera_x, p.y / zoom_level - camera_y, p.z};
  }
  double zoom() override { return zoom_level; }
  bool is_coarse_pointer() override { return coarse; }
  bool is_pen_mode() override { return pen_mode; }
  void set_pen_mode(bool on) override { pen_mode = on; }
  bool is_crashed() override { return crashed; }
  bool is_tool_locked() override { return tool_locked; }
  std::string cursor() override { return cursor_type; }
  // cursor returns whatever set_cursor stored last, "default" at first.
  void set_cursor(std::string_view type) override { cursor_type = std::string(type); }
  // pans, slides and viewport_steps keep their arguments in call order, while wheels and
  // menus_closed only count calls; step_viewport drops its third argument.
  void pan_by_screen(ScreenVector delta) override { pans.push_back(delta); }
  // stop_camera_animation and after_tick do nothing.
  void stop_camera_animation() override {}
  void slide_camera(ScreenVector direction, double speed) override { slides.emplace_back(direction, speed); }
  void step_viewport(int columns, int rows, double) override { viewport_steps.emplace_back(columns, rows); }
  void handle_wheel(const WheelEvent&) override { ++wheels; }
  void handle_pinch(const PinchEvent& e) override { pinches.push_back(e.name); }
  void close_menus() override { ++menus_closed; }
  void after_tick(double) override {}
};

// Logs "<id>:<what>" lines: "idle:enter<-select", "idle:exit->draw",
// "idle:pointer_down", "idle:double_click.up". `on_event` may act after the
// line is written (transition, dispatch more events).
class RecordingState : public StateNode {
 public:
  // The id, type and initial child id go to StateNode; the log is held by reference and must
  // outlive the state.
  RecordingState(std::vector<std::string>& log, std::string id, StateNodeType type, std::string initial = {})
      : StateNode(std::move(id), type, std::move(initial)), log_(log) {}

  // Optional hooks: on_event runs after a handler's log line is written, on_entered after the
  // enter line.
  std::function<void(const Event&)> on_event;
  std::function<void()> on_entered;

  using StateNode::set_lockable;
  using StateNode::set_use_coalesced_events;

 protected:
  // Writes "<id>:enter<-<from>" before any on_entered hook runs.
  void on_enter(const TransitionInfo&, std::string_view from) override {
    log_.push_back(id() + ":enter<-" + std::string(from));
    if (on_entered) on_entered();
  }
  void on_exit(const TransitionInfo&, std::string_view to) override {
    log_.push_back(id() + ":exit->" + std::string(to));
  }
  void on_pointer_down(const PointerEvent& e) override { record(e); }
  void on_pointer_move(const PointerEvent& e) override { record(e); }
  void on_pointer_up(const PointerEvent& e) override { record(e); }
  void on_long_press(const PointerEvent& e) override { record(e); }
  void on_right_click(const PointerEvent& e) override { record(e); }
  void on_middle_click(const PointerEvent& e) override { record(e); }
  void on_double_click(const ClickEvent& e) override { record(e); }
  void on_triple_click(const ClickEvent& e) override { record(e); }
  void on_quadruple_click(const ClickEvent& e) override { record(e); }
  void on_key_down(const KeyEvent& e) override { record(e); }
  void on_key_up(const KeyEvent& e) override { record(e); }
  void on_key_repeat(const KeyEvent& e) override { record(e); }
  void on_wheel(const WheelEvent& e) override { record(e); }
  void on_tick(const TickEvent& e) override { record(e); }
  // Cancel, complete and interrupt receive no event, so a MiscEvent with the matching name is
  // built to go through the same record path.
  void on_cancel() override { record(MiscEvent{MiscEventName::cancel}); }
  void on_complete() override { record(MiscEvent{MiscEventName::complete}); }
  void on_interrupt() override { record(MiscEvent{MiscEventName::interrupt}); }

 private:
  void record(const Event& e) {
    // Clicks gain "." and their phase, keys gain a space and their code.
    std::string line = id() + ":" + std::string(event_name(e));
    if (const auto* click = std::get_if<ClickEvent>(&e)) line += "." + std::string(to_string(click->phase));
    if (const auto* key = std::get_if<KeyEvent>(&e)) line += " " + key->code;
    log_.push_back(std::move(line));
    // The hook runs after the line is pushed, so any lines it causes follow it in the log.
    if (on_event) on_event(e);
  }
  std::vector<std::string>& log_;
};

// The tools the tests switch between: select (idle, pointing, resizing),
// draw (idle, drawing; wants coalesced samples; not lockable), eraser (idle,
// pointing) and geo (idle; lockable).
struct ToolTree {
  // Non-owning pointers into nodes owned by the root given to build_tool_tree; they are valid only
  // while that root lives. The leaves of eraser and geo are not kept.
  RecordingState* select = nullptr;
  RecordingState* select_idle = nullptr;
  RecordingState* select_pointing = nullptr;
  RecordingState* select_resizing = nullptr;
  RecordingState* draw = nullptr;
  RecordingState* draw_idle = nullptr;
  RecordingState* draw_drawing = nullptr;
  RecordingState* eraser = nullptr;
  RecordingState* geo = nullptr;
};

inline ToolTree build_tool_tree(StateNode& root, std::vector<std::string>& log) {
  ToolTree t;
  // add_child hands back the node just added; since it was made as a RecordingState, the
  // static_cast is to its real type.
  auto add_branch = [&](StateNode& parent, const char* id, const char* initial) {
    return &static_cast<RecordingState&>(
        parent.add_child(std::make_unique<RecordingState>(log, id, StateNodeType::branch, initial)));
  };
  auto add_leaf = [&](StateNode& parent, const char* id) {
    return &static_cast<RecordingState&>(
        parent.add_child(std::make_unique<RecordingState>(log, id, StateNodeType::leaf)));
  };
  // Only select and draw are set not lockable; eraser and geo keep StateNode's default.
  t.select = add_branch(root, "select", "idle");
  t.select->set_lockable(false);
  t.select_idle = add_leaf(*t.select, "idle");
  t.select_pointing = add_leaf(*t.select, "pointing");
  t.select_resizing = add_leaf(*t.select, "resizing");
  t.draw = add_branch(root, "draw", "idle");
  t.draw->set_lockable(false);
  t.draw->set_use_coalesced_events(true);
  t.draw_idle = add_leaf(*t.draw, "idle");
  t.draw_drawing = add_leaf(*t.draw, "drawing");
  t.eraser = add_branch(root, "eraser", "idle");
  add_leaf(*t.eraser, "idle");
  add_leaf(*t.eraser, "pointing");
  t.geo = add_branch(root, "geo", "idle");
  add_leaf(*t.geo, "idle");
  return t;
}

// Event builders.
inline PointerEvent pointer(PointerEventName name, double x, double y, PointerType type = PointerType::mouse,
                            int button = kLeftButton) {
  PointerEvent e;
  e.name = name;
  // Every built pointer event has 0.5 as its third point coordinate.
  e.point = {x, y, 0.5};
  e.pointer_type = type;
  e.button = button;
  return e;
}
inline PointerEvent down(double x, double y, PointerType type = PointerType::mouse, int button = kLeftButton) {
  return pointer(PointerEventName::pointer_down, x, y, type, button);
}
inline PointerEvent move(double x, double y, PointerType type = PointerType::mouse, int button = kLeftButton) {
  return pointer(PointerEventName::pointer_move, x, y, type, button);
}
inline PointerEvent up(double x, double y, PointerType type = PointerType::mouse, int button = kLeftButton) {
  return pointer(PointerEventName::pointer_up, x, y, type, button);
}
inline KeyEvent key(KeyEventName name, std::string key_value, std::string code, Modifiers modifiers = {}) {
  return {name, std::move(key_value), std::move(code), modifiers};
}

// The lines of `log` that contain `needle`, to keep an assertion to the part
// of the log a test is about.
inline std::vector<std::string> lines_containing(const std::vector<std::string>& log, std::string_view needle) {
  // Keeps matching lines in log order; an empty needle matches every line.
  std::vector<std::string> out;
  for (const auto& line : log) {
    if (line.find(needle) != std::string::npos) out.push_back(line);
  }
  return out;
}

}  // namespace penvas::testing
