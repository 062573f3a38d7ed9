#pragma once

// The base of a tool's leaf states. A state is a class in its tool's source
// file whose body is its behaviour: it overrides the handlers of the events
// it answers, with their code in place, and nothing else. What is the same
// for many states is said once here: the editor they work on, and what a
// cancelled, completed or interrupted interaction does (the endings table):
// nothing, back to idle, over to the select tool, or the state's own finish
// or roll back. A state with an ending of its own kind overrides that
// handler as any other.

#include <string>

#include "input/state_node.hpp"

namespace penvas {

class Editor;

enum class Ending {
  ignore,          // the event changes nothing
  to_idle,         // back to the tool's idle state
  to_select_tool,  // the tool is left for the select tool
  finish,          // the state's finish(): what was done stays
  roll_back,       // the state's roll_back(): things go back to how they were
};

struct Endings {
  Ending cancel = Ending::ignore;
  Ending complete = Ending::ignore;
  Ending interrupt = Ending::ignore;
};

// A press or a drag that leaves nothing behind: every ending goes back to idle.
inline constexpr Endings kBackToIdle{Ending::to_idle, Ending::to_idle, Ending::to_idle};

class ToolState : public StateNode {
 protected:
  ToolState(std::string id, Editor& editor, Endings endings = {})
      : StateNode(std::move(id), StateNodeType::leaf), editor_(editor), endings_(endings) {}

  void on_cancel() override { end(endings_.cancel); }
  void on_complete() override { end(endings_.complete); }
  void on_interrupt() override { end(endings_.interrupt); }

  // What finishing and rolling back mean, for a state whose table names them.
  virtual void finish() {}
  virtual void roll_back() {}

  Editor& editor_;

 private:
  void end(Ending ending);

  Endings endings_;
};

}  // namespace penvas
