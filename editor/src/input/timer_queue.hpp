#pragma once

// One-shot timers on the editor's clock. The core has no event loop of its
// own: its owner calls run_due() on every frame tick and before every event,
// and may ask next_due() to wake up in time when no frames are running.

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace penvas {

class TimerQueue {
 public:
  using Id = std::uint64_t;  // 0 is never a live timer

  // Calls `callback` from the first run_due() at or after `due_ms`.
  [[nodiscard]] Id schedule(double due_ms, std::function<void()> callback);
  // Forgets the timer (harmless for a fired, cancelled or 0 id) and resets
  // the caller's handle to 0.
  void cancel(Id& id);
  [[nodiscard]] bool is_pending(Id id) const;

  // Fires every timer due by `now_ms` in due order (ties in scheduling order).
  // Timers scheduled by the callbacks wait for the next call, so a callback
  // that re-arms itself cannot loop.
  void run_due(double now_ms);
  [[nodiscard]] std::optional<double> next_due() const;

 private:
  struct Timer {
    Id id;
    double due_ms;
    std::function<void()> callback;
  };
  std::vector<Timer> timers_;
  Id next_id_ = 1;
};

}  // namespace penvas
