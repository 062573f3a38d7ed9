/*
 * Keeps laser trails in a ScribbleTrails the tool owns, grouped into one session that the tool
 * opens on demand and reuses while it stays active. Sessions never self-consume. After 1200 ms
 * without input they stop, then fade out together over 500 ms with ease-in. Lasering starts a
 * scribble in the session on entry and adds points as the pointer moves. Ticks keep the session
 * alive while the pointer is held still.
 */
#include "tools/laser_tool/laser_tool.hpp"

#include "editor/editor.hpp"
#include "input/input_state.hpp"
#include "tools/tool_state.hpp"

namespace penvas {

const std::string& LaserTool::session() {
  // A stopped or cleared session is inactive, so the next call starts a new one and stores its id
  // in session_.
  if (!trails_.is_session_active(session_)) {
    ScribbleSessionOptions options;
    options.self_consume = false;
    options.idle_timeout_ms = kIdleTimeoutMs;
    options.fade = ScribbleSessionOptions::Fade::grouped;
    options.fade_ease_in = true;
    options.fade_duration_ms = kFadeMs;
    session_ = trails_.start_session(options);
  }
  return session_;
}

bool LaserTool::has_session() const { return trails_.is_session_active(session_); }

void LaserTool::clear_session() {
  // Removes the session's trails at once, without a fade. Emptying session_ makes has_session
  // report false.
  trails_.clear_session(session_);
  session_.clear();
}

void LaserTool::on_exit(const TransitionInfo&, std::string_view) {
  // Leaving the tool drops every trail and session and publishes the empty list.
  trails_.reset();
  session_.clear();
}

// The branch advances the trails by each tick's elapsed time, which drives idle timeouts, fades
// and trimming.
void LaserTool::on_tick(const TickEvent& event) { trails_.tick(event.elapsed_ms); }

namespace {

// ---- idle --------------------------------------------------------------------

class LaserIdle : public ToolState {
 public:
  explicit LaserIdle(Editor& editor) : ToolState("idle", editor) {}

 protected:
  void on_enter(const TransitionInfo&, std::string_view) override { editor_.set_cursor("cross"); }
  void on_pointer_down(const PointerEvent& event) override {
    parent()->transition("lasering", TransitionInfo{event, {}, {}});
  }
  void on_cancel() override {
    auto& tool = static_cast<LaserTool&>(*parent());
    // A first cancel clears any visible session; a cancel with nothing showing leaves for the
    // select tool.
    if (tool.has_session()) {
      tool.clear_session();
    } else {
      editor_.set_current_tool("select");
    }
  }
};

// ---- lasering ----------------------------------------------------------------

class Lasering : public ToolState {
 public:
  explicit Lasering(Editor& editor) : ToolState("lasering", editor, kBackToIdle) {}

 protected:
  void on_enter(const TransitionInfo&, std::string_view) override { start_trail(); }
  void on_pointer_move(const PointerEvent&) override {
    // A session that ran out under a long-held pointer starts afresh.
    if (!tool().has_session()) {
      start_trail();
      return;
    }
    // The has_session check above ensures scribble_id_ belongs to the current session, which
    // add_point_to_session requires.
    tool().trails().add_point_to_session(tool().session(), scribble_id_, editor_.inputs().current_page_point);
  }
  // Holding the pointer still is still pointing at something.
  void on_tick(const TickEvent&) override { tool().trails().extend_session(tool().session()); }
  // Release ends only the stroke; it stays in the session until the idle timeout stops and fades
  // the group.
  void on_pointer_up(const PointerEvent&) override { parent()->transition("idle"); }

 private:
  [[nodiscard]] LaserTool& tool() { return static_cast<LaserTool&>(*parent()); }
  void start_trail() {
    ScribbleStyle style;
    style.color = "laser";
    style.opacity = 0.7;
    style.size = 4;
    style.taper = false;
    // The session is fetched once, so the new scribble and its first point go into the same
    // session.
    const std::string& session = tool().session();
    scribble_id_ = tool().trails().add_scribble_to_session(session, style);
    tool().trails().add_point_to_session(session, scribble_id_, editor_.inputs().current_page_point);
  }
  std::string scribble_id_;
};

}  // namespace

LaserTool::LaserTool(Editor& editor) : StateNode("laser", StateNodeType::branch, "idle"), trails_(editor) {
  set_lockable(false);
  emplace_child<LaserIdle>(editor);
  emplace_child<Lasering>(editor);
}

}  // namespace penvas
