/*
 * Decides from the arguments after the program name whether to exit at once (help, version or a
 * usage error) or to start with a StartRequest. That request holds absolute file paths and the
 * capture, automation and pending-capture settings. Options are recognised until `--`; every other
 * argument is a file name.
 */
#include "launch/command_line.hpp"

namespace markleaf::launch {
namespace {

// Usage errors exit with status 2 and write only to standard error, pointing to --help.
ImmediateExit usage_error(const std::string& message) {
  return {kUsageErrorStatus, {}, "markleaf: " + message + "\nTry 'markleaf --help' for more information.\n"};
}

std::filesystem::path absolute_from(const std::filesystem::path& cwd, std::string_view name) {
  std::filesystem::path path(name);
  // With an empty `cwd` a relative name stays relative but normalised; otherwise it is joined and
  // normalised, so cwd "/home/u" and "../a.png" give "/home/a.png".
  if (path.is_absolute() || cwd.empty()) return path.lexically_normal();
  return (cwd / path).lexically_normal();
}

// "FD,PID": a descriptor past the standard streams and a process id.
std::optional<PendingCaptureHandle> pending_capture_from(std::string_view value) {
  const auto comma = value.find(',');
  if (comma == std::string_view::npos) return std::nullopt;
  const auto number = [](std::string_view digits) -> std::optional<long> {
    // At most nine digits, so the value fits a long and the later cast to int. "5,1234" gives fd 5
    // and pid 1234; "2,100" (a standard stream), "5,0", "5" and "5,12,3" are all refused.
    if (digits.empty() || digits.size() > 9) return std::nullopt;
    long n = 0;
    for (const char c : digits) {
      if (c < '0' || c > '9') return std::nullopt;
      n = n * 10 + (c - '0');
    }
    return n;
  };
  const auto fd = number(value.substr(0, comma));
  const auto pid = number(value.substr(comma + 1));
  if (!fd || !pid || *fd < 3 || *pid <= 0) return std::nullopt;
  return PendingCaptureHandle{static_cast<int>(*fd), *pid};
}

}  // namespace

std::string help_text() {
  return "Usage: markleaf [OPTION] [FILE]\n"
         "Annotate a screenshot and save the framed picture.\n"
         "\n"
         "Without FILE, Markleaf starts with an interactive screen capture.\n"
         "With FILE (a PNG, JPEG, WebP, GIF or BMP image), it opens that image\n"
         "instead. When Markleaf is already running, the file goes to that window.\n"
         "\n"
         "Options:\n"
         "      --capture  make the running Markleaf capture a new screenshot\n"
         "                 (with none running, start as usual, which captures)\n"
         "  -h, --help     show this help and exit\n"
         "  -V, --version  show the version and exit\n"
         "\n"
         "Exit status: 0 on success, 2 for a mistake on the command line.\n";
}

std::string version_text() { return std::string("markleaf ") + MARKLEAF_VERSION + "\n"; }

CommandLine parse_command_line(std::span<const std::string_view> args, const std::filesystem::path& cwd) {
  StartRequest start;
  bool options_ended = false;
  for (const std::string_view arg : args) {
    // A lone "-" is too short to be an option and counts as a file name; after `--` even names
    // beginning with '-' are files.
    if (!options_ended && arg.size() > 1 && arg.front() == '-') {
      if (arg == "--") {
        options_ended = true;
      } else if (arg == "--help" || arg == "-h") {
        // Help and version answer as soon as they are reached, so an unknown option placed earlier
        // still gives a usage error first.
        return ImmediateExit{0, help_text(), {}};
      } else if (arg == "--version" || arg == "-V") {
        return ImmediateExit{0, version_text(), {}};
      } else if (arg == "--capture") {
        start.capture = true;
      } else if (arg == "--automation") {
        start.automation = true;
      } else if (arg.starts_with(kPendingCaptureOption)) {
        start.pending_capture = pending_capture_from(arg.substr(kPendingCaptureOption.size()));
        if (!start.pending_capture) return usage_error("a malformed " + std::string(arg));
      } else {
        return usage_error("unknown option '" + std::string(arg) + "'");
      }
      continue;
    }
    if (arg.empty()) return usage_error("an empty file name");
    start.files.push_back(absolute_from(cwd, arg));
  }
  // Checked after the loop, so `--capture` conflicts with a file given in either order.
  if (start.capture && !start.files.empty()) {
    return usage_error("--capture takes no file: it captures a new screenshot instead of opening one");
  }
  return start;
}

}  // namespace markleaf::launch
