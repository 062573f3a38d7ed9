#pragma once

#include "bridge/command.hpp"
#include "dialog/dialog_port.hpp"

namespace markleaf::dialog {

// `plugin:dialog|open` (argument `options`): answers null on cancel, the chosen
// path as text, or a list of paths when `multiple` is true. `port` must outlive
// the command.
[[nodiscard]] bridge::Command open_dialog_command(DialogPort& port);

}  // namespace markleaf::dialog
