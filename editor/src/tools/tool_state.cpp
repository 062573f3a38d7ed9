/*
 * Carries out one Ending from a state's table: nothing, the parent's idle transition, the select
 * tool, or the state's own finish or roll_back.
 */
#include "tools/tool_state.hpp"

#include "editor/editor.hpp"

namespace penvas {

void ToolState::end(Ending ending) {
  switch (ending) {
    case Ending::ignore: break;
    case Ending::to_idle: parent()->transition("idle"); break;
    case Ending::to_select_tool: editor_.set_current_tool("select"); break;
    case Ending::finish: finish(); break;
    case Ending::roll_back: roll_back(); break;
  }
}

}  // namespace penvas
