#pragma once

namespace penvas {

// The canvas area inside the window, in screen pixels. Both sizes are at least
// 1; until the canvas is first measured it is 1080 x 720 at the origin.
struct ScreenBounds {
  double x = 0;
  double y = 0;
  double w = 1080;
  double h = 720;

  friend constexpr bool operator==(const ScreenBounds&, const ScreenBounds&) = default;
};

// Whether each canvas edge sits away from the window's edge. Edge scrolling
// uses them: at an inset edge the pointer must leave the canvas to scroll.
struct ViewportInsets {
  bool top = false;
  bool right = false;
  bool bottom = false;
  bool left = false;

  friend constexpr bool operator==(const ViewportInsets&, const ViewportInsets&) = default;
};

// What the instance record stores about the canvas.
struct Viewport {
  ScreenBounds bounds;
  ViewportInsets insets;

  friend constexpr bool operator==(const Viewport&, const Viewport&) = default;
};

}  // namespace penvas
