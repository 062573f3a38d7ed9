#pragma once

#include "camera/easing.hpp"
#include "camera/page_box.hpp"

namespace penvas {

// How an animated camera change runs; durations are milliseconds of tick time.
// A null easing means the default, ease_in_out_cubic.
struct CameraAnimation {
  double duration_ms = 0;
  Easing easing = ease_in_out_cubic;

  friend constexpr bool operator==(const CameraAnimation&, const CameraAnimation&) = default;
};

// A running move of the viewport box from `start` to `end` (page units).
// The left, top and right edges are interpolated, so the zoom follows from
// the width and the box never distorts.
class ViewportAnimation {
 public:
  ViewportAnimation(const PageBox& start, const PageBox& end, double duration_ms, Easing easing);

  struct Frame {
    PageBox box;
    // The elapsed time has passed the duration; `box` is the end box.
    bool finished = false;
  };

  // Adds `elapsed_ms` of tick time and answers where the viewport is now.
  [[nodiscard]] Frame advance(double elapsed_ms);

  [[nodiscard]] const PageBox& end() const { return end_; }

 private:
  PageBox start_;
  PageBox end_;
  double duration_ms_;
  Easing easing_;
  double elapsed_ms_ = 0;
};

}  // namespace penvas
