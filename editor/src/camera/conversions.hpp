#pragma once

// Conversions between screen, viewport and page space, and the camera
// arithmetic every camera operation is built from. All pure.

#include "camera/camera.hpp"
#include "camera/page_box.hpp"
#include "camera/spaces.hpp"
#include "camera/viewport.hpp"

namespace penvas {

[[nodiscard]] constexpr ViewportPoint screen_to_viewport(ScreenPoint p, const ScreenBounds& b) {
  return {p.x - b.x, p.y - b.y};
}
[[nodiscard]] constexpr ScreenPoint viewport_to_screen(ViewportPoint p, const ScreenBounds& b) {
  return {p.x + b.x, p.y + b.y};
}
[[nodiscard]] constexpr PagePoint viewport_to_page(ViewportPoint p, const Camera& c) {
  return {p.x / c.z - c.x, p.y / c.z - c.y};
}
[[nodiscard]] constexpr ViewportPoint page_to_viewport(PagePoint p, const Camera& c) {
  return {(p.x + c.x) * c.z, (p.y + c.y) * c.z};
}
[[nodiscard]] constexpr PagePoint screen_to_page(ScreenPoint p, const Camera& c,
                                                 const ScreenBounds& b) {
  return viewport_to_page(screen_to_viewport(p, b), c);
}
[[nodiscard]] constexpr ScreenPoint page_to_screen(PagePoint p, const Camera& c,
                                                   const ScreenBounds& b) {
  return viewport_to_screen(page_to_viewport(p, c), b);
}

// (w / 2, h / 2): the centre of the canvas in viewport coordinates.
[[nodiscard]] constexpr ViewportPoint viewport_center(const ScreenBounds& b) {
  return {b.w / 2, b.h / 2};
}

// The part of the page the canvas shows.
[[nodiscard]] constexpr PageBox viewport_page_bounds(const Camera& c, const ScreenBounds& b) {
  return {-c.x, -c.y, b.w / c.z, b.h / c.z};
}

// The camera whose viewport box has this left, top and width on a canvas
// `viewport_width` pixels wide; the inverse of viewport_page_bounds.
[[nodiscard]] constexpr Camera camera_showing(const PageBox& box, double viewport_width) {
  return {-box.x, -box.y, viewport_width / box.w};
}

// The camera at zoom `new_zoom` that keeps the page point under `fixed`
// where it is.
[[nodiscard]] constexpr Camera zoomed_about(const Camera& c, double new_zoom, ViewportPoint fixed) {
  return {c.x + fixed.x / new_zoom - fixed.x / c.z, c.y + fixed.y / new_zoom - fixed.y / c.z,
          new_zoom};
}

// The camera at the same zoom with page point `q` at the viewport centre.
[[nodiscard]] constexpr Camera centred_on(PagePoint q, const Camera& c, const ScreenBounds& b) {
  return {-(q.x - b.w / c.z / 2), -(q.y - b.h / c.z / 2), c.z};
}

}  // namespace penvas
