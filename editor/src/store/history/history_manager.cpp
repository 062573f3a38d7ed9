/*
 * Collects local edits that arrive through the store's change hook into a pending diff, and turns
 * that diff and the marks into immutable undo and redo stacks. mark moves pending onto the undo
 * stack and pushes a stop. undo, bail and redo walk a stack up to the next mark, merge the diffs
 * they cross into one change, and apply it to the store in one atomic block. During that walk
 * PauseGuard keeps those writes out of history. The pending diff is shared copy-on-write with any
 * Saved snapshot, and notify tells the listener only when can_undo or can_redo flips.
 */
#include "store/history/history_manager.hpp"

namespace penvas {

namespace {

// Holds the history paused for the duration of an undo, bail or redo.
class PauseGuard {
 public:
  // Saves the current mode and switches to ignore, so the manager's own writes do not return
  // through on_change. The destructor restores the saved mode on every exit path.
  PauseGuard(HistoryManager& history) : history_(history), saved_(history.mode()) {
    history_.set_mode(HistoryMode::ignore);
  }
  ~PauseGuard() { history_.set_mode(saved_); }
  PauseGuard(const PauseGuard&) = delete;
  PauseGuard& operator=(const PauseGuard&) = delete;

 private:
  HistoryManager& history_;
  HistoryMode saved_;
};

}  // namespace

HistoryManager::HistoryManager(Store& store, IdSource ids, Warn warn)
    : store_(store), ids_(std::move(ids)), warn_(std::move(warn)) {
  // The hook captures this, so the manager must stay alive and in place for as long as the store
  // can call it.
  store_.set_change_hook([this](const RecordsDiff& change, ChangeSource source) { on_change(change, source); });
}

RecordsDiff& HistoryManager::pending_for_write() {
  // A Saved snapshot or undo_towards may also hold pending_. When it is shared, it is copied
  // before writing, so the other holders keep their unchanged view.
  if (pending_.use_count() > 1) pending_ = std::make_shared<RecordsDiff>(*pending_);
  return *pending_;
}

void HistoryManager::on_change(const RecordsDiff& change, ChangeSource source) {
  // Remote changes, and changes made in ignore mode, never become undo steps.
  if (source == ChangeSource::remote || mode_ == HistoryMode::ignore) return;
  pending_for_write().merge(change);
  // A new local edit in record mode throws away the redo stack; record_preserve_redo_stack keeps
  // it.
  if (mode_ == HistoryMode::record) redos_ = HistoryStack();
  notify();
}

void HistoryManager::flush_pending_to_undos() {
  if (pending_->empty()) return;
  // pending_for_write detaches a shared diff before the move, so a Saved copy is never emptied by
  // it.
  undos_ = undos_.push(HistoryEntry{std::make_shared<const RecordsDiff>(std::move(pending_for_write())), {}});
  pending_ = std::make_shared<RecordsDiff>();
}

std::string HistoryManager::mark(std::optional<std::string_view> name) {
  // For example, name "drag" with ids_() returning "x1" gives "[drag]_x1"; with no name the label
  // is "stop".
  std::string id = "[" + std::string(name.value_or("stop")) + "]_" + ids_();
  flush_pending_to_undos();
  undos_ = undos_.push(HistoryEntry{nullptr, id});
  notify();
  return id;
}

void HistoryManager::undo_towards(bool push_to_redo, std::optional<std::string_view> target) {
  PauseGuard pause(*this);
  // The local pointer keeps the current pending diff alive while the copies are worked on. Nothing
  // is committed until the walk succeeds.
  const std::shared_ptr<RecordsDiff> pending = pending_;
  // Pending edits are undone first, so the change starts as their reverse.
  RecordsDiff change = pending->reversed();
  HistoryStack undos = undos_;
  // A bail leaves for a state that the waiting redos were not made on:
  // replaying them there would bring back what the bail took away.
  HistoryStack redos = push_to_redo ? redos_ : HistoryStack();
  // Undone pending edits become a redo entry, so that redo can apply them again.
  if (!pending->empty() && push_to_redo) {
    redos = redos.push(HistoryEntry{std::make_shared<const RecordsDiff>(*pending), {}});
  }
  bool found = false;
  bool done = false;
  // With no pending edits, marks sitting on top are crossed first, so undo reaches the previous
  // step. If one of them is the target, the walk ends there.
  if (pending->empty()) {
    while (!undos.empty() && undos.top().is_mark()) {
      const HistoryEntry top = undos.top();
      undos = undos.pop();
      if (push_to_redo) redos = redos.push(top);
      if (target && top.mark_id == *target) {
        found = true;
        done = true;
        break;
      }
    }
  }
  // Diffs are reversed and merged in the order they are undone. The walk stops at the first mark,
  // or at the target mark; that mark is popped too, and undo also pushes it onto redos.
  while (!done && !undos.empty()) {
    const HistoryEntry top = undos.top();
    undos = undos.pop();
    if (push_to_redo) redos = redos.push(top);
    if (!top.is_mark()) {
      change.merge(top.diff->reversed());
    } else if (!target || top.mark_id == *target) {
      found = true;
      break;
    }
  }
  if (target && !found) return;  // unknown mark: nothing changes, pending stays
  // Pending is emptied because its reverse is already part of change.
  pending_ = std::make_shared<RecordsDiff>();
  undos_ = undos;
  redos_ = redos;
  apply(change);
  notify();
}

void HistoryManager::apply(const RecordsDiff& change) {
  store_.atomic([&] {
    // ensure_store_is_usable runs even when the change is empty, inside the same atomic block.
    if (!change.empty()) store_.apply_diff(change, true);
    store_.ensure_store_is_usable();
  });
}

void HistoryManager::undo() { undo_towards(true, std::nullopt); }
void HistoryManager::bail() { undo_towards(false, std::nullopt); }
void HistoryManager::bail_to_mark(std::string_view mark_id) { undo_towards(false, mark_id); }

void HistoryManager::redo() {
  PauseGuard pause(*this);
  // Pending edits first become an undo entry, so the redo is applied on top of them.
  flush_pending_to_undos();
  if (redos_.empty()) {
    notify();
    return;
  }
  RecordsDiff change;
  HistoryStack undos = undos_;
  HistoryStack redos = redos_;
  // Leading marks move straight to undos. Diffs are then merged until the next mark, which also
  // moves to undos and ends the step.
  while (!redos.empty() && redos.top().is_mark()) {
    undos = undos.push(redos.top());
    redos = redos.pop();
  }
  while (!redos.empty()) {
    const HistoryEntry top = redos.top();
    redos = redos.pop();
    undos = undos.push(top);
    if (top.is_mark()) break;
    change.merge(*top.diff);
  }
  undos_ = undos;
  redos_ = redos;
  apply(change);
  notify();
}

void HistoryManager::squash_to_mark(std::string_view mark_id) {
  HistoryStack top = undos_;
  std::vector<std::shared_ptr<const RecordsDiff>> popped;
  // Collects the diffs that lie above the named mark, newest first; marks in between are dropped.
  while (!top.empty() && !(top.top().is_mark() && top.top().mark_id == mark_id)) {
    if (!top.top().is_mark()) popped.push_back(top.top().diff);
    top = top.pop();
  }
  if (top.empty()) {
    if (warn_) warn_("Could not find mark to squash to: " + std::string(mark_id));
    return;
  }
  if (popped.empty()) return;
  auto merged = std::make_shared<RecordsDiff>();
  // Merging runs from oldest to newest, so each id keeps its earliest before and its latest after.
  for (auto it = popped.rbegin(); it != popped.rend(); ++it) merged->merge(**it);
  // The named mark stays in place, and everything above it becomes one entry.
  undos_ = top.push(HistoryEntry{std::move(merged), {}});
  notify();
}

void HistoryManager::clear() {
  undos_ = HistoryStack();
  redos_ = HistoryStack();
  pending_ = std::make_shared<RecordsDiff>();
  notify();
}

std::optional<std::string> HistoryManager::mark_id_matching(std::string_view text) const {
  // Searches from newest to oldest, so the most recent mark whose id contains text wins.
  for (HistoryStack s = undos_; !s.empty(); s = s.pop()) {
    if (s.top().is_mark() && s.top().mark_id.find(text) != std::string::npos) return s.top().mark_id;
  }
  return std::nullopt;
}

// A non-empty pending diff counts as one extra undo step.
std::size_t HistoryManager::num_undos() const { return undos_.length() + (pending_->empty() ? 0 : 1); }

void HistoryManager::restore(Saved saved) {
  undos_ = std::move(saved.undos);
  redos_ = std::move(saved.redos);
  pending_ = std::move(saved.pending);
  notify();
}

void HistoryManager::notify() {
  const bool u = can_undo();
  const bool r = can_redo();
  // The listener runs only when one of the two flags changes.
  if (u == last_can_undo_ && r == last_can_redo_) return;
  last_can_undo_ = u;
  last_can_redo_ = r;
  if (availability_listener_) availability_listener_(u, r);
}

}  // namespace penvas
