/*
 * Produces the momentum glide after a drag pan. smoothed_pointer_velocity is fed each frame of the
 * drag, slide_after_pan turns the velocity at release into options, and CameraSlide then moves the
 * camera each frame at a speed cut by friction until it drops below the threshold.
 */
#include "camera/slide.hpp"

#include <algorithm>
#include <cmath>

namespace penvas {

namespace {

ScreenVector unit(ScreenVector d) {
  const double len = std::hypot(d.x, d.y);
  // A zero vector stays zero instead of dividing by a zero length.
  return len == 0 ? ScreenVector{} : ScreenVector{d.x / len, d.y / len};
}

double settled(double v) { return std::abs(v) < 0.01 ? 0 : v; }

// A flick faster than this would throw the content out of sight.
constexpr double kMaxPanSlideSpeed = 1;

}  // namespace

CameraSlide::CameraSlide(const SlideOptions& options)
    : speed_(options.speed),
      direction_(unit(options.direction)),
      friction_(options.friction),
      threshold_(options.speed_threshold),
      finished_(!(options.speed >= options.speed_threshold) || direction_ == ScreenVector{}) {}

std::optional<Camera> CameraSlide::advance(const Camera& camera, double elapsed_ms) {
  if (finished_) return std::nullopt;
  // The step uses the speed from before this frame's friction, in page units. Speed 1 over 16 ms
  // at z 2 moves 8 page units.
  const double step = speed_ * elapsed_ms / camera.z;
  speed_ *= 1 - friction_;
  // The frame in which the speed falls below the threshold still moves; only the next advance
  // returns nullopt.
  if (speed_ < threshold_) finished_ = true;
  return Camera{camera.x + direction_.x * step, camera.y + direction_.y * step, camera.z};
}

SlideOptions slide_after_pan(ScreenVector pointer_velocity) {
  SlideOptions options;
  options.speed = std::min(kMaxPanSlideSpeed, std::hypot(pointer_velocity.x, pointer_velocity.y));
  options.direction = pointer_velocity;
  return options;
}

ScreenVector smoothed_pointer_velocity(ScreenVector velocity, ScreenVector movement,
                                      double elapsed_ms) {
  // A zero, negative or NaN frame time leaves the velocity unchanged and avoids dividing by it.
  if (!(elapsed_ms > 0)) return velocity;
  // At 16 ms k is 0.5, and at 32 ms it is 0.75, so the average reaches halfway to the new velocity
  // every 16 ms whatever the frame rate.
  const double k = 1 - std::pow(0.5, elapsed_ms / 16);
  return {settled(velocity.x + (movement.x / elapsed_ms - velocity.x) * k),
          settled(velocity.y + (movement.y / elapsed_ms - velocity.y) * k)};
}

}  // namespace penvas
