#pragma once

// What the select tool's drags that follow the pointer and the modifier keys
// (moving, box selecting, resizing, rotating) do alike: they scroll the
// canvas while the pointer lingers at its edge, follow every move and every
// key change, end on release, completion or interruption, and put everything
// back on cancel. A drag says only what following, finishing and rolling
// back (ToolState's) mean for it.

#include <string>

#include "tools/tool_state.hpp"

namespace penvas {

class SelectDrag : public ToolState {
 protected:
  SelectDrag(std::string id, Editor& editor)
      : ToolState(std::move(id), editor,
                  {.cancel = Ending::roll_back, .complete = Ending::finish, .interrupt = Ending::finish}) {}

  // The pointer or a key moved: the drag catches up with them.
  virtual void follow() = 0;
  // Leaving the drag, however it ended.
  virtual void clean_up() {}

  void on_exit(const TransitionInfo& info, std::string_view to) final;
  void on_tick(const TickEvent& event) final;
  void on_pointer_move(const PointerEvent&) final { follow(); }
  void on_key_down(const KeyEvent&) final { follow(); }
  void on_key_up(const KeyEvent&) final { follow(); }
  void on_pointer_up(const PointerEvent&) final { finish(); }
};

}  // namespace penvas
