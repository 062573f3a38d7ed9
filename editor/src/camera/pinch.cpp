/*
 * Turns a stream of two-finger reports into cameras. The constructor converts the camera's zoom
 * and limits into the gesture's own scale, and update is then called once per report, in order.
 * Between calls the gesture remembers the last centre, for panning, and the mode, which a touch
 * gesture settles from finger spread and travel. Each update pans by the centre's movement since
 * the previous report and sets the zoom from the start of the gesture, keeping the page point
 * under the fingers' centre fixed.
 */
#include "camera/pinch.hpp"

#include <algorithm>
#include <cmath>

#include "camera/conversions.hpp"

namespace penvas {

namespace {

// Screen pixels.
constexpr double kZoomDistance = 24;
// How far, in screen pixels, an undecided touch centre must travel from its start before the
// gesture pans.
constexpr double kPanDistance = 16;
// A panning touch gesture still becomes a zoom once the spread passes this larger distance.
constexpr double kPanToZoomDistance = 64;

}  // namespace

// A trackpad reports a scale, so it zooms from the first report, while touch waits to decide. With
// zoom_speed 2 and camera.z 4, start_zoom_ is 4^(1/2) = 2.
PinchGesture::PinchGesture(PinchKind kind, const Camera& camera, const PinchInput& start,
                           const CameraOptions& options)
    : kind_(kind),
      mode_(kind == PinchKind::trackpad ? PinchMode::zooming : PinchMode::not_sure),
      start_zoom_(std::pow(camera.z, 1 / options.zoom_speed)),
      min_zoom_(std::pow(options.min_zoom(), 1 / options.zoom_speed)),
      max_zoom_(std::pow(options.max_zoom(), 1 / options.zoom_speed)),
      zoom_speed_(options.zoom_speed),
      pan_speed_(options.pan_speed),
      start_(start),
      last_centre_(start.centre) {}

std::optional<Camera> PinchGesture::update(const Camera& camera, const PinchInput& input,
                                           const ScreenBounds& bounds) {
  // The movement is measured from the previous report, not from the start.
  const ScreenVector moved{input.centre.x - last_centre_.x, input.centre.y - last_centre_.y};
  // This is updated before the undecided early return, so movement during the undecided phase is
  // dropped rather than applied later as a jump.
  last_centre_ = input.centre;

  if (kind_ == PinchKind::touch) {
    // Taking the absolute value makes closing the fingers count as much as spreading them.
    const double spread = std::abs(input.distance - start_.distance);
    if (mode_ == PinchMode::not_sure) {
      const double travel =
          std::hypot(input.centre.x - start_.centre.x, input.centre.y - start_.centre.y);
      // Spread is tested before travel, so a report past both thresholds zooms.
      if (spread > kZoomDistance) {
        mode_ = PinchMode::zooming;
      } else if (travel > kPanDistance) {
        mode_ = PinchMode::panning;
      }
    } else if (mode_ == PinchMode::panning && spread > kPanToZoomDistance) {
      mode_ = PinchMode::zooming;
    }
  }
  if (mode_ == PinchMode::not_sure) return std::nullopt;

  // While panning, z is the zoom at gesture start: pow(2, 2) = 4 in the example above.
  double z = std::pow(start_zoom_, zoom_speed_);
  if (mode_ == PinchMode::zooming) {
    const double factor = kind_ == PinchKind::trackpad
                              ? input.scale
                              : (start_.distance > 0 ? input.distance / start_.distance : 1);
    // The clamp works in gesture scale before converting back. With speed 2 and max zoom 8,
    // max_zoom_ is about 2.83; start_zoom_ 2 times factor 1.5 gives 3, which clamps to 2.83,
    // giving z = 8.
    z = std::pow(std::clamp(start_zoom_ * factor, min_zoom_, max_zoom_), zoom_speed_);
  }
  const ViewportPoint c = screen_to_viewport(input.centre, bounds);
  // Dividing by camera.z turns screen pixels into page units. The -c/camera.z + c/z terms keep the
  // page point under c fixed while the zoom changes, and they cancel when z equals camera.z.
  return Camera{camera.x + moved.x * pan_speed_ / camera.z - c.x / camera.z + c.x / z,
                camera.y + moved.y * pan_speed_ / camera.z - c.y / camera.z + c.y / z, z};
}

}  // namespace penvas
