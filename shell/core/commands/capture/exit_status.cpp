/*
 * Turns an ExitStatus into text for the capture command's error messages. A normal exit gives its
 * code; otherwise the text holds the signal number, its conventional name when signal_name knows
 * it, and a core-dump note.
 */
#include "commands/capture/exit_status.hpp"

#include <csignal>
#include <string_view>

namespace markleaf::commands {
namespace {

// The conventional names, which strsignal() does not give (it gives prose).
[[nodiscard]] std::string_view signal_name(int number) noexcept {
  // Numbers not listed here, such as real-time signals, answer empty, so describe prints only the
  // number.
  switch (number) {
    case SIGHUP: return "SIGHUP";
    case SIGINT: return "SIGINT";
    case SIGQUIT: return "SIGQUIT";
    case SIGILL: return "SIGILL";
    case SIGTRAP: return "SIGTRAP";
    case SIGABRT: return "SIGABRT";
    case SIGBUS: return "SIGBUS";
    case SIGFPE: return "SIGFPE";
    case SIGKILL: return "SIGKILL";
    case SIGUSR1: return "SIGUSR1";
    case SIGSEGV: return "SIGSEGV";
    case SIGUSR2: return "SIGUSR2";
    case SIGPIPE: return "SIGPIPE";
    case SIGALRM: return "SIGALRM";
    case SIGTERM: return "SIGTERM";
    case SIGSTKFLT: return "SIGSTKFLT";
    case SIGCHLD: return "SIGCHLD";
    case SIGCONT: return "SIGCONT";
    case SIGSTOP: return "SIGSTOP";
    case SIGTSTP: return "SIGTSTP";
    case SIGTTIN: return "SIGTTIN";
    case SIGTTOU: return "SIGTTOU";
    case SIGURG: return "SIGURG";
    case SIGXCPU: return "SIGXCPU";
    case SIGXFSZ: return "SIGXFSZ";
    case SIGVTALRM: return "SIGVTALRM";
    case SIGPROF: return "SIGPROF";
    case SIGWINCH: return "SIGWINCH";
    case SIGIO: return "SIGIO";
    case SIGPWR: return "SIGPWR";
    case SIGSYS: return "SIGSYS";
    default: return {};
  }
}

}  // namespace

// Once a signal is set, the code is ignored. core_dumped is read only on the signal path; a normal
// exit never mentions it.
std::string describe(const ExitStatus& status) {
  if (status.signal == 0) return "exit status: " + std::to_string(status.code);
  std::string text = "signal: " + std::to_string(status.signal);
  if (const auto name = signal_name(status.signal); !name.empty()) {
    text += " (";
    text += name;
    text += ')';
  }
  if (status.core_dumped) text += " (core dumped)";
  return text;
}

}  // namespace markleaf::commands
