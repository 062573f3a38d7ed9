#pragma once

#include <string>

namespace markleaf::commands {

// How a child process ended: a normal exit with a code, or a signal.
struct ExitStatus {
  int code = 0;          // meaningful when signal == 0
  int signal = 0;        // non-zero: ended by this signal
  bool core_dumped = false;

  [[nodiscard]] static ExitStatus exited(int exit_code) noexcept { return {exit_code, 0, false}; }
  [[nodiscard]] static ExitStatus killed(int signal_number, bool dumped = false) noexcept {
    return {0, signal_number, dumped};
  }
  [[nodiscard]] bool success() const noexcept { return signal == 0 && code == 0; }
  friend bool operator==(const ExitStatus&, const ExitStatus&) = default;
};

// "exit status: 1", "signal: 9 (SIGKILL)", "signal: 11 (SIGSEGV) (core dumped)".
[[nodiscard]] std::string describe(const ExitStatus& status);

}  // namespace markleaf::commands
