/*
 * Passes one capture answer from the thread that settles it to at most one claiming thread.
 */
#include "launch/pending_capture.hpp"

namespace markleaf::launch {

void PendingCapture::settle(bridge::CommandOutcome outcome) {
  {
    const std::lock_guard lock(mutex_);
    if (outcome_) return;
    outcome_ = std::move(outcome);
  }
  // Notified after the lock is released, so the woken claim does not block on a mutex still held
  // here.
  settled_signal_.notify_all();
}

std::optional<bridge::CommandOutcome> PendingCapture::claim() {
  std::unique_lock lock(mutex_);
  // Cleared before waiting, so a second claim arriving during the wait answers nothing instead of
  // waiting too.
  if (!claimable_) return std::nullopt;
  claimable_ = false;
  claimed_ = true;
  // The optional stays engaged after the answer is moved out, so settled() stays true and later
  // settles are still ignored.
  settled_signal_.wait(lock, [this] { return outcome_.has_value(); });
  // Handed over, not copied: a screenshot is megabytes.
  return std::move(*outcome_);
}

bool PendingCapture::settled() const {
  const std::lock_guard lock(mutex_);
  return outcome_.has_value();
}

bool PendingCapture::claimed() const {
  const std::lock_guard lock(mutex_);
  return claimed_;
}

}  // namespace markleaf::launch
