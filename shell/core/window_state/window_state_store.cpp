/*
 * Keeps all window records behind one mutex and updates them from window events: moves shift the
 * old position into prev_x/prev_y, resizes store the size, and refresh copies the modes and, in
 * the normal state only, the geometry.
 */
#include "window_state/window_state_store.hpp"

namespace markleaf::window_state {

WindowStateStore::WindowStateStore(WindowRecords records) : records_(std::move(records)) {}

std::optional<WindowRecord> WindowStateStore::get(std::string_view label) const {
  std::lock_guard lock(mutex_);
  const auto it = records_.find(std::string(label));
  if (it == records_.end()) return std::nullopt;
  return it->second;
}

WindowRecords WindowStateStore::all() const {
  std::lock_guard lock(mutex_);
  return records_;
}

// Creates an empty record for an unknown label; callers must already hold mutex_.
WindowRecord& WindowStateStore::record_for(std::string_view label) { return records_[std::string(label)]; }

void WindowStateStore::on_moved(std::string_view label, std::int32_t x, std::int32_t y, bool minimized) {
  if (minimized) return;
  std::lock_guard lock(mutex_);
  WindowRecord& r = record_for(label);
  if (r.x == x && r.y == y) return;
  r.prev_x = r.x;
  r.prev_y = r.y;
  r.x = x;
  r.y = y;
}

void WindowStateStore::on_resized(std::string_view label, const WindowSnapshot& now) {
  // Only a window that is maximized, decorated and resizable is skipped, so its normal size
  // survives; an undecorated maximized window still records its size.
  if (now.minimized || (now.maximized && now.decorated && now.resizable)) return;
  std::lock_guard lock(mutex_);
  WindowRecord& r = record_for(label);
  r.width = now.width;
  r.height = now.height;
}

void WindowStateStore::refresh(std::string_view label, const WindowSnapshot& now) {
  std::lock_guard lock(mutex_);
  WindowRecord& r = record_for(label);
  r.maximized = now.maximized;
  r.visible = now.visible;
  r.decorated = now.decorated;
  r.fullscreen = now.fullscreen;
  if (now.minimized || now.maximized || now.fullscreen) return;
  r.width = now.width;
  r.height = now.height;
  // As in on_moved, only a real change pushes the old position into prev_x/prev_y.
  if (r.x != now.x || r.y != now.y) {
    r.prev_x = r.x;
    r.prev_y = r.y;
    r.x = now.x;
    r.y = now.y;
  }
}

}  // namespace markleaf::window_state
