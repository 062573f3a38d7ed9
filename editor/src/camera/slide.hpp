#pragma once

#include <optional>

#include "camera/camera.hpp"
#include "camera/spaces.hpp"

namespace penvas {

struct SlideOptions {
  // Screen pixels per millisecond.
  double speed = 0;
  // Which way the content moves; made unit length by the slide.
  ScreenVector direction;
  // Share of the speed lost per frame.
  double friction = 0.09;
  // The slide ends once the speed falls below this.
  double speed_threshold = 0.01;
};

// The glide that follows a drag pan: the camera keeps moving the way the
// pointer went and slows down every frame.
class CameraSlide {
 public:
  explicit CameraSlide(const SlideOptions& options);

  // The camera after a frame of `elapsed_ms`, or nullopt once the slide has
  // ended (it then stays ended).
  [[nodiscard]] std::optional<Camera> advance(const Camera& camera, double elapsed_ms);

  [[nodiscard]] bool finished() const { return finished_; }

 private:
  double speed_;
  ScreenVector direction_;
  double friction_;
  double threshold_;
  bool finished_;
};

// The slide that follows releasing a drag pan: along the pointer's velocity,
// at its speed but at most 1 screen pixel per millisecond.
[[nodiscard]] SlideOptions slide_after_pan(ScreenVector pointer_velocity);

// The pointer velocity (screen pixels per millisecond) after a frame of
// `elapsed_ms` in which the pointer moved `movement`: an exponential average
// with a 16 ms half-life; components under 0.01 count as still.
[[nodiscard]] ScreenVector smoothed_pointer_velocity(ScreenVector velocity, ScreenVector movement,
                                                    double elapsed_ms);

}  // namespace penvas
