// The start-up capture's own process: forked from the launcher before the
// session bus is asked anything (so it never inherits the bus's threads), it
// waits for the word to go, runs the capture tool and writes the answer to a
// pipe that the application reads.
#pragma once

#include "launch/command_line.hpp"

#include <sys/types.h>

#include <optional>

namespace markleaf::launcher {

class CaptureChild {
 public:
  // Forks the child; nothing when the system refuses (the application then
  // captures the usual way).
  [[nodiscard]] static std::optional<CaptureChild> fork_waiting();

  CaptureChild(CaptureChild&& other) noexcept;
  CaptureChild& operator=(CaptureChild&&) = delete;
  CaptureChild(const CaptureChild&) = delete;
  ~CaptureChild();

  // Lets the child start the tool, and gives the reading end of its pipe to
  // the program this one is about to become.
  [[nodiscard]] launch::PendingCaptureHandle go();
  // The capture is not wanted (an instance runs): the child ends unseen.
  void call_off();

 private:
  CaptureChild(pid_t pid, int decision, int answer) : pid_(pid), decision_(decision), answer_(answer) {}
  pid_t pid_;
  int decision_;  // write end: one byte to go, closed to call off
  int answer_;    // read end of the answer pipe
};

}  // namespace markleaf::launcher
