// A capture begun before the application was: the start-up capture, which
// the page's own first capture call takes over instead of starting a tool.
// Whatever runs it (a tool the launcher started, or another route) settles
// it once with the answer the capture command would have given.
#pragma once

#include "bridge/command_outcome.hpp"

#include <condition_variable>
#include <mutex>
#include <optional>

namespace markleaf::launch {

// Thread-safe: settled from the thread that watches the capture, claimed
// from the worker running the page's capture command.
class PendingCapture {
 public:
  // Nothing pending: every claim answers nothing.
  PendingCapture() = default;
  // A capture is under way and will be settled.
  [[nodiscard]] static PendingCapture under_way() {
    PendingCapture pending;
    pending.claimable_ = true;
    return pending;
  }
  PendingCapture(PendingCapture&& other) noexcept
      : claimable_(other.claimable_), claimed_(other.claimed_), outcome_(std::move(other.outcome_)) {}
  PendingCapture& operator=(PendingCapture&&) = delete;

  // Records the capture's answer and wakes a claim waiting for it; only the
  // first call counts.
  void settle(bridge::CommandOutcome outcome);

  // The page's capture: the first claim gets the answer, waiting for the
  // capture to end when it still runs; every later claim (another capture,
  // a reloaded page) gets nothing and captures anew.
  [[nodiscard]] std::optional<bridge::CommandOutcome> claim();

  [[nodiscard]] bool settled() const;
  // A claim has taken the capture (and may be waiting for it).
  [[nodiscard]] bool claimed() const;

 private:
  mutable std::mutex mutex_;
  std::condition_variable settled_signal_;
  bool claimable_ = false;
  bool claimed_ = false;
  std::optional<bridge::CommandOutcome> outcome_;
};

}  // namespace markleaf::launch
