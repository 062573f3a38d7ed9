#pragma once

// Which interactive region tool fills the capture role on this desktop, and
// how to run it so that every tool answers the way the command expects: exit
// code 0 and a PNG at the path when the user picked a region, exit code 0 and
// no file when the user cancelled.

#include "commands/capture/ports.hpp"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace markleaf::commands {

// Names a user's own capture command: a program and its arguments, split like
// shell words but never run through a shell. "{file}" marks where the PNG path
// goes; without it the path is appended.
inline constexpr std::string_view capture_command_variable = "MARKLEAF_CAPTURE_COMMAND";

struct CapturePlan {
  std::string name;
  // When not empty, run first: a region picker whose trimmed output replaces
  // "{region}" in the capture command (two processes, no shell pipe).
  std::vector<std::string> region_argv;
  // "{file}" and "{region}" inside an argument are replaced.
  std::vector<std::string> capture_argv;
  // Some tools report the user's Escape as a failed exit: such an exit whose
  // error output mentions this word is a cancel. Empty: exit codes are taken as is.
  std::string cancel_word;
  // A known tool that leaves a zero-byte file has captured nothing: that is a
  // cancel too. A user's command keeps the plain contract (an empty file is
  // answered as an empty image).
  bool empty_file_is_cancel = false;
};

using EnvironmentLookup = std::function<std::optional<std::string>(const std::string& name)>;

// Shell-like word splitting without expansion: blanks separate words, '…' and
// "…" quote, a backslash escapes the next character (not inside '…').
// Nothing for an unclosed quote or a trailing backslash.
[[nodiscard]] std::optional<std::vector<std::string>> split_command_line(std::string_view text);

// An executable regular file called `name` in one of the folders of
// `search_path` (a PATH value). Empty entries, which would mean the working
// directory, are skipped so a stray file there is never run.
[[nodiscard]] std::optional<std::filesystem::path> find_program(std::string_view name,
                                                                std::string_view search_path);

// The plan of MARKLEAF_CAPTURE_COMMAND; nothing when it is unset or blank.
[[nodiscard]] std::optional<std::variant<CapturePlan, LaunchFailure>> user_capture_plan(
    const EnvironmentLookup& variable);

// The first installed tool of the list that works in this session (the
// desktop's own tool first); nothing when none is installed.
[[nodiscard]] std::optional<CapturePlan> installed_tool_plan(const EnvironmentLookup& variable);

// A Wayland session: WAYLAND_DISPLAY set, or XDG_SESSION_TYPE says so.
[[nodiscard]] bool is_wayland_session(const EnvironmentLookup& variable);

// The user's command when MARKLEAF_CAPTURE_COMMAND is set, else the first
// installed tool of the list (desktop's own tool first). No tool: ENOENT.
[[nodiscard]] std::variant<CapturePlan, LaunchFailure> choose_capture_plan(
    const EnvironmentLookup& variable);

// Runs `plan` writing into `file`; a cancel comes back as exit code 0 with no
// file left at `file`.
[[nodiscard]] ProcessResult run_capture_plan(ProcessRunner& runner, const CapturePlan& plan,
                                             const std::filesystem::path& file);

}  // namespace markleaf::commands
