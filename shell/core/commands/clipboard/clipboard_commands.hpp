#pragma once

#include "bridge/command_outcome.hpp"
#include "commands/clipboard/clipboard_port.hpp"

#include <cstdint>
#include <span>

namespace markleaf::commands {

// `read_clipboard_png`: the clipboard's PNG bytes unchanged, or "no_image".
[[nodiscard]] bridge::CommandOutcome read_clipboard_png(ClipboardPort& clipboard);

// `write_clipboard_png`: puts `bytes` on the clipboard as the only item.
// "empty" and bytes that do not open like a PNG ("pasteboard rejected data")
// leave the clipboard alone; the same message when the clipboard refuses.
// Answers null.
[[nodiscard]] bridge::CommandOutcome write_clipboard_png(ClipboardPort& clipboard,
                                                         std::span<const std::uint8_t> bytes);

}  // namespace markleaf::commands
