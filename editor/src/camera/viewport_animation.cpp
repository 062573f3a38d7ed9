/*
 * Moves a page box from start to end across calls to advance, adding each call's tick time to a
 * running total and mapping the eased fraction onto the box edges.
 */
#include "camera/viewport_animation.hpp"

namespace penvas {

namespace {

constexpr double lerp(double a, double b, double t) { return a + (b - a) * t; }

}  // namespace

ViewportAnimation::ViewportAnimation(const PageBox& start, const PageBox& end, double duration_ms,
                                     Easing easing)
    : start_(start),
      end_(end),
      duration_ms_(duration_ms),
      easing_(easing != nullptr ? easing : ease_in_out_cubic) {}

ViewportAnimation::Frame ViewportAnimation::advance(double elapsed_ms) {
  elapsed_ms_ += elapsed_ms;
  // The comparison is strict, so at exactly the duration the box is interpolated at t = easing(1)
  // and finished stays false until the next call.
  if (elapsed_ms_ > duration_ms_) return {end_, true};
  const double t = easing_(elapsed_ms_ / duration_ms_);
  const double left = lerp(start_.x, end_.x, t);
  const double top = lerp(start_.y, end_.y, t);
  const double right = lerp(start_.max_x(), end_.max_x(), t);
  const double bottom = lerp(start_.max_y(), end_.max_y(), t);
  return {{left, top, right - left, bottom - top}, false};
}

}  // namespace penvas
