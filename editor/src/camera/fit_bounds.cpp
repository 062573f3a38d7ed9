/*
 * Works out cameras that frame page boxes. camera_fitting scales a box into the viewport and
 * centres it. box_revealing picks the viewport-sized box to frame so that an offscreen selection
 * comes into view.
 */
#include "camera/fit_bounds.hpp"

#include <algorithm>
#include <limits>

namespace penvas {

namespace {

constexpr double kMaxDefaultInset = 128;
constexpr double kDefaultInsetShare = 0.28;

// A box without extent along an axis fits there at any zoom.
double axis_zoom(double available, double size) {
  return size > 0 ? available / size : std::numeric_limits<double>::infinity();
}

}  // namespace

Camera camera_fitting(const PageBox& box, const ScreenBounds& viewport, const FitOptions& options,
                      double min_zoom, double max_zoom) {
  const double inset = options.inset.value_or(std::min(kMaxDefaultInset, kDefaultInsetShare * viewport.w));
  // The tighter axis decides. For example, a 1000×500 viewport with inset 128 and a 436×93 box
  // gives min(872/436, 372/93) = 2.
  double z = std::min(axis_zoom(viewport.w - inset, box.w), axis_zoom(viewport.h - inset, box.h));
  z = std::clamp(z, min_zoom, max_zoom);
  // It is applied after the clamp, so it can only lower the zoom.
  if (options.target_zoom) z = std::min(*options.target_zoom, z);
  // Half the unused screen space, divided by z into page units, is added to the box's left and top
  // so the box sits in the centre.
  return {-box.x + (viewport.w - box.w * z) / 2 / z, -box.y + (viewport.h - box.h * z) / 2 / z, z};
}

std::optional<PageBox> box_revealing(const PageBox& selection, const PageBox& viewport_box,
                                     double padding_px, double zoom) {
  if (contains(viewport_box, selection)) return std::nullopt;
  const PageBox grown = united(expanded_by(selection, padding_px / zoom), viewport_box);
  const PagePoint a = grown.center();
  const PagePoint b = viewport_box.center();
  return translated(viewport_box, (a.x - b.x) * 2, (a.y - b.y) * 2);
}

}  // namespace penvas
