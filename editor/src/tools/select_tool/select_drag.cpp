#include "tools/select_tool/select_drag.hpp"

#include "camera/camera_controller.hpp"
#include "editor/editor.hpp"
#include "input/input_state.hpp"

namespace penvas {

void SelectDrag::on_exit(const TransitionInfo&, std::string_view) {
  editor_.camera().reset_edge_scroll();
  clean_up();
}

// The camera change moves the pointer over the page, which updates the drag.
void SelectDrag::on_tick(const TickEvent& event) {
  EdgeScrollInput input;
  input.pointer = editor_.camera().page_to_viewport(editor_.inputs().current_page_point);
  input.coarse_pointer = editor_.get_instance_state().isCoarsePointer;
  editor_.camera().edge_scroll(input, event.elapsed_ms);
}

}  // namespace penvas
