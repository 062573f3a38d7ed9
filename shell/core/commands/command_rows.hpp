#pragma once

// The five working commands as rows of the dispatcher's table.

#include "bridge/command.hpp"
#include "commands/clipboard/clipboard_port.hpp"

#include <functional>

namespace markleaf::commands {

// Runs one capture from start to end on the calling (worker) thread.
using CaptureRunner = std::function<bridge::CommandOutcome()>;

[[nodiscard]] bridge::Command capture_screenshot_command(CaptureRunner capture);
[[nodiscard]] bridge::Command read_clipboard_png_command(ClipboardPort& clipboard);
[[nodiscard]] bridge::Command write_clipboard_png_command(ClipboardPort& clipboard);
[[nodiscard]] bridge::Command save_image_to_folder_command();
[[nodiscard]] bridge::Command read_text_file_command();

}  // namespace markleaf::commands
