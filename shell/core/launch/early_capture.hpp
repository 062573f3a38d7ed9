// The start-up capture as the launcher runs it, before any window exists, and
// how its answer travels to the application: one message on a pipe, written
// once the capture has ended.
#pragma once

#include "bridge/command_outcome.hpp"
#include "commands/capture/exit_status.hpp"
#include "commands/capture/ports.hpp"
#include "commands/capture/screenshot_portal.hpp"

#include <string>
#include <string_view>

namespace markleaf::launch {

// The capture command's body with no window to hide or bring back: the
// same route (the desktop's portal, given no parent window, or a tool),
// temporary file and answers ("cancelled", the launch and exit-status
// failures, the bytes with the file removed). `portal` may be null.
[[nodiscard]] bridge::CommandOutcome capture_without_window(commands::ProcessRunner& processes,
                                                            commands::Clock& clock,
                                                            commands::ProcessContext context,
                                                            commands::ScreenshotPortal* portal);

// The message: a kind byte ('B' bytes, 'E' error text, 'J' other JSON) and
// the payload up to the end of the pipe.
[[nodiscard]] std::string encode_outcome(const bridge::CommandOutcome& outcome);

// Reads what came through the pipe once the process that wrote it has ended
// with `writer`. A writer that did not exit 0 (killed while the user picked,
// say) stood in for the tool: it fails as a tool that ended so.
[[nodiscard]] bridge::CommandOutcome decode_outcome(std::string_view message, const commands::ExitStatus& writer);

}  // namespace markleaf::launch
