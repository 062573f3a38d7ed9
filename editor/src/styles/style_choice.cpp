/*
 * Chooses where a style pick goes, from the active tool, the selection and the accelerator key.
 */
#include "styles/style_choice.hpp"

namespace penvas {

StyleChoiceTargets style_choice_targets(bool select_tool_active, bool has_selection,
                                        bool accelerator_held) noexcept {
  return {.selection = select_tool_active && has_selection,
          .next_shapes = !(has_selection && accelerator_held)};
}

}  // namespace penvas
