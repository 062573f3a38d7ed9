#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace markleaf::window_state {

// One window's remembered geometry and modes, in physical pixels: content
// size, outer position, and the position before the most recent move.
struct WindowRecord {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t prev_x = 0;
  std::int32_t prev_y = 0;
  bool maximized = false;
  bool visible = true;
  bool decorated = true;
  bool fullscreen = false;

  bool operator==(const WindowRecord&) const = default;
  // The record a window has before anything was learnt about it.
  [[nodiscard]] bool is_empty() const { return *this == WindowRecord{}; }
};

// Records by window label ("main").
using WindowRecords = std::map<std::string, WindowRecord>;

// The state kinds kept, as bits; all of them are in use.
enum StateFlag : unsigned {
  kSize = 1,
  kPosition = 2,
  kMaximized = 4,
  kVisible = 8,
  kDecorations = 16,
  kFullscreen = 32,
};
inline constexpr unsigned kAllStateFlags = 63;

}  // namespace markleaf::window_state
