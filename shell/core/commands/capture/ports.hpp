#pragma once

// The capture command's view of the outside world. The platform supplies real
// adapters; tests supply fakes, so the command's order of steps is checkable
// without a display or a capture tool.

#include "commands/capture/exit_status.hpp"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace markleaf::commands {

// The main window. Called from a worker thread: every request is run on the
// main thread, and each call returns once the main thread has handled it.
class WindowPort {
 public:
  virtual ~WindowPort() = default;
  // Visible on screen; minimised or a failed query count as not visible.
  [[nodiscard]] virtual bool is_visible() = 0;
  virtual void hide() = 0;
  virtual void unminimize() = 0;
  virtual void show() = 0;
  virtual void focus() = 0;
  // How the desktop's portals name this window: "x11:XID" or "wayland:HANDLE";
  // empty when it is not on screen or the display cannot name it.
  [[nodiscard]] virtual std::string portal_parent() = 0;
};

struct ProcessRequest {
  std::vector<std::string> argv;  // argv[0] is a path or a name searched on PATH; no shell
  bool capture_output = false;    // collect stdout/stderr instead of inheriting them
};

struct ProcessFinished {
  ExitStatus status;
  std::string standard_output;  // only when captured
  std::string standard_error;   // only when captured
};

// The child could not be started; `message` is the text shown after
// "Failed to launch screencapture: " (a system error text as a rule).
struct LaunchFailure {
  std::string message;
};

using ProcessResult = std::variant<ProcessFinished, LaunchFailure>;

// Starts a child process and blocks the calling thread until it exits.
class ProcessRunner {
 public:
  virtual ~ProcessRunner() = default;
  [[nodiscard]] virtual ProcessResult run(const ProcessRequest& request) = 0;
};

class Clock {
 public:
  virtual ~Clock() = default;
  // Milliseconds since 1970-01-01 UTC; 0 for a clock set before then.
  [[nodiscard]] virtual std::uint64_t now_unix_ms() = 0;
  virtual void sleep_for(std::chrono::milliseconds duration) = 0;
};

// What the capture command reads from its process: environment variables (the
// capture tool is chosen per call, so installing one needs no restart), the
// user's temp dir and the process id.
struct ProcessContext {
  std::function<std::optional<std::string>(const std::string& name)> variable;
  std::function<std::filesystem::path()> temp_dir;
  std::function<long()> pid;
};

}  // namespace markleaf::commands
