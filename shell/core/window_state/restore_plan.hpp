#pragma once

#include "window_state/window_record.hpp"

#include <cstdint>
#include <optional>
#include <span>

namespace markleaf::window_state {

// A rectangle in physical pixels (a monitor's area, or a window's).
struct PixelRect {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
};

// A connected monitor: its whole area, and the part left to windows after
// panels and docks (the work area).
struct Monitor {
  PixelRect geometry;
  PixelRect work_area;
};

struct PixelPoint {
  std::int32_t x = 0;
  std::int32_t y = 0;
  bool operator==(const PixelPoint&) const = default;
};

struct PixelSize {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  bool operator==(const PixelSize&) const = default;
};

// What to do to a freshly created (hidden) window, applied in member order.
struct RestorePlan {
  // No usable record: keep the system's placement and size, and record the
  // window's current state as its record.
  bool adopt_current = false;
  std::optional<bool> decorated;
  std::optional<PixelPoint> position;
  std::optional<PixelSize> size;
  bool maximize = false;
  bool fullscreen = false;
  bool show_and_focus = true;
};

[[nodiscard]] bool intersects(const PixelRect& a, const PixelRect& b) noexcept;

// Decides the restore. A position is applied only when the recorded rectangle
// meets one of `monitors`; a maximized window goes to its pre-maximize place.
// The size is held to the work area of the monitor the window goes to (the
// first monitor when the position is not applied), whatever the file says.
// The main window is the program's only window and nothing else can bring it
// back, so it is always shown, even when it was hidden at the last exit.
[[nodiscard]] RestorePlan plan_restore(const std::optional<WindowRecord>& record,
                                       std::span<const Monitor> monitors);

}  // namespace markleaf::window_state
