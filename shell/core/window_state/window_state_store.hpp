#pragma once

#include "window_state/window_record.hpp"

#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace markleaf::window_state {

// A window's state as the platform reports it now.
struct WindowSnapshot {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::int32_t x = 0;
  std::int32_t y = 0;
  bool maximized = false;
  bool minimized = false;
  bool visible = true;
  bool decorated = true;
  bool resizable = true;
  bool fullscreen = false;
};

// The in-memory records from start to exit, shared behind one lock, with the
// rules by which window events change them.
class WindowStateStore {
 public:
  explicit WindowStateStore(WindowRecords records = {});

  [[nodiscard]] std::optional<WindowRecord> get(std::string_view label) const;
  [[nodiscard]] WindowRecords all() const;

  // Moved: unless minimized, the old position becomes prev_x/prev_y. A report
  // of the unchanged position is not a move.
  void on_moved(std::string_view label, std::int32_t x, std::int32_t y, bool minimized);
  // Resized: unless minimized or (decorated, resizable and) maximized.
  void on_resized(std::string_view label, const WindowSnapshot& now);
  // Close requested, exit, or the first sight of a window without a record:
  // modes always; size and position only in the normal state, so a maximized or
  // minimized window keeps the geometry it returns to.
  void refresh(std::string_view label, const WindowSnapshot& now);

 private:
  WindowRecord& record_for(std::string_view label);

  mutable std::mutex mutex_;
  WindowRecords records_;
};

}  // namespace markleaf::window_state
