#pragma once

#include <optional>

#include "camera/camera.hpp"
#include "camera/page_box.hpp"
#include "camera/viewport.hpp"

namespace penvas {

struct FitOptions {
  // Screen pixels taken off each viewport axis (half on each side); default
  // the smaller of 128 and 0.28 of the viewport width.
  std::optional<double> inset;
  // Never zoom in beyond this.
  std::optional<double> target_zoom;
};

// The camera that shows `box` as large as fits, within [min_zoom, max_zoom]
// (and at most the target zoom), centred in the viewport.
[[nodiscard]] Camera camera_fitting(const PageBox& box, const ScreenBounds& viewport,
                                    const FitOptions& options, double min_zoom, double max_zoom);

// The box to frame so that `selection` comes into view at about the present
// scale: the selection grown by `padding_px` screen pixels, extended to take in
// the viewport box, and the viewport box moved by twice the offset between
// their centres. nullopt when the selection is already inside the viewport.
[[nodiscard]] std::optional<PageBox> box_revealing(const PageBox& selection,
                                                   const PageBox& viewport_box,
                                                   double padding_px, double zoom);

}  // namespace penvas
