/*
 * Keeps one-shot timers in an unordered vector and fires them from run_due, each pass scanning the
 * whole list for the earliest due timer. Ids count up from 1, so 0 can mean "no timer" and a
 * larger id always means a later schedule. That ordering breaks ties between equal due times and
 * fences off timers added while a run is in progress.
 */
#include "input/timer_queue.hpp"

#include <algorithm>

namespace penvas {

TimerQueue::Id TimerQueue::schedule(double due_ms, std::function<void()> callback) {
  const Id id = next_id_++;
  timers_.push_back({id, due_ms, std::move(callback)});
  return id;
}

void TimerQueue::cancel(Id& id) {
  if (id != 0) {
    std::erase_if(timers_, [id](const Timer& t) { return t.id == id; });
  }
  id = 0;
}

bool TimerQueue::is_pending(Id id) const {
  return id != 0 && std::any_of(timers_.begin(), timers_.end(), [id](const Timer& t) { return t.id == id; });
}

void TimerQueue::run_due(double now_ms) {
  const Id newest_at_start = next_id_ - 1;
  while (true) {
    auto due = timers_.end();
    for (auto it = timers_.begin(); it != timers_.end(); ++it) {
      if (it->id > newest_at_start || it->due_ms > now_ms) continue;
      // Equal due times fire the lower id first. For example, ids 3 and 5 both due at 100 ms: 3
      // runs, then 5 on the next pass of the loop.
      if (due == timers_.end() || it->due_ms < due->due_ms || (it->due_ms == due->due_ms && it->id < due->id)) {
        due = it;
      }
    }
    if (due == timers_.end()) return;
    // Taken out before it runs: the callback may schedule or cancel others.
    std::function<void()> callback = std::move(due->callback);
    timers_.erase(due);
    callback();
  }
}

std::optional<double> TimerQueue::next_due() const {
  std::optional<double> next;
  for (const Timer& t : timers_) {
    if (!next || t.due_ms < *next) next = t.due_ms;
  }
  return next;
}

}  // namespace penvas
