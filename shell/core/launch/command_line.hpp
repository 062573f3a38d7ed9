// What the markleaf command line asks for, decided without any platform code
// so that the same rules apply to a start and to a command line handed on to
// a running instance.
#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace markleaf::launch {

// A start-up capture the launcher began before the application: its
// answer comes through the pipe `fd` from the child process `pid`.
struct PendingCaptureHandle {
  int fd = -1;
  long pid = 0;
  bool operator==(const PendingCaptureHandle&) const = default;
};

// A start that goes on to the application.
struct StartRequest {
  // Absolute paths (relative ones resolved against the caller's folder), in
  // the order given.
  std::vector<std::filesystem::path> files;
  bool capture = false;
  // Started by a WebDriver session: not for users, not in --help.
  bool automation = false;
  // Set by the launcher only: not for users, not in --help.
  std::optional<PendingCaptureHandle> pending_capture;
};

// A command line that is answered at once: --help, --version or a mistake.
struct ImmediateExit {
  int status = 0;
  std::string out;  // for standard output
  std::string err;  // for standard error
};

using CommandLine = std::variant<StartRequest, ImmediateExit>;

inline constexpr int kUsageErrorStatus = 2;
inline constexpr std::string_view kPendingCaptureOption = "--pending-capture=";

// `args` are the arguments after the program name; `cwd` is the folder that
// relative file names are taken from (empty: left relative).
[[nodiscard]] CommandLine parse_command_line(std::span<const std::string_view> args, const std::filesystem::path& cwd);

[[nodiscard]] std::string help_text();
[[nodiscard]] std::string version_text();

}  // namespace markleaf::launch
