#pragma once

// The editor's camera: every way the view of the current page changes. The
// Editor owns one CameraController and forwards its camera operations to it;
// the records themselves stay with the Editor, reached through CameraHost.
//
// Points handed to zoom operations are viewport points; pointer-driven input
// (wheel, pinch) carries screen points. All durations are milliseconds of
// tick time. Operations refused because the camera is locked do nothing,
// unless their options force them.

#include <cstddef>
#include <optional>

#include "camera/camera.hpp"
#include "camera/camera_host.hpp"
#include "camera/camera_options.hpp"
#include "camera/camera_state_tracker.hpp"
#include "camera/edge_scroll.hpp"
#include "camera/fit_bounds.hpp"
#include "camera/page_box.hpp"
#include "camera/pinch.hpp"
#include "camera/slide.hpp"
#include "camera/spaces.hpp"
#include "camera/viewport.hpp"
#include "camera/viewport_animation.hpp"
#include "camera/viewport_measure.hpp"
#include "camera/wheel.hpp"

namespace penvas {

// The animation of the zoom and pan actions the user triggers from keys and
// menus.
inline constexpr CameraAnimation kUserActionAnimation{320, ease_in_out_cubic};
// The padding of zoom_to_selection_if_offscreen, in screen pixels.
inline constexpr double kOffscreenSelectionPadding = 16;

struct CameraMoveOptions {
  // Without it (or with a zero duration) the change happens at once.
  std::optional<CameraAnimation> animation;
  // Move even when the camera is locked; also skips the zoom limits.
  bool force = false;
  // Update the pointer's page position at once rather than next frame.
  bool immediate = false;
};

// A requested camera; without z (or with a non-finite z) the zoom stays.
struct CameraTarget {
  double x = 0;
  double y = 0;
  std::optional<double> z = std::nullopt;
};

// Whether a wheel event over the canvas belongs to the camera at all.
struct WheelContext {
  bool editor_focused = true;
  // The shape being edited can scroll and the pointer is over it.
  bool over_scrollable_editing_shape = false;
};

enum class PanDirection { left, right, up, down };

class CameraController {
 public:
  // `host` must outlive the controller.
  explicit CameraController(CameraHost& host);

  // ---- Reading ----
  [[nodiscard]] Camera camera() const;
  [[nodiscard]] double zoom_level() const;
  [[nodiscard]] ScreenBounds viewport_screen_bounds() const;
  // (w / 2, h / 2), in viewport coordinates.
  [[nodiscard]] ViewportPoint viewport_screen_center() const;
  [[nodiscard]] PageBox viewport_page_bounds() const;
  [[nodiscard]] CameraState camera_state() const { return state_.state(); }
  // The zoom to render a page of `shape_count` shapes at.
  [[nodiscard]] double efficient_zoom_level(std::size_t shape_count) const;

  [[nodiscard]] PagePoint screen_to_page(ScreenPoint p) const;
  [[nodiscard]] ScreenPoint page_to_screen(PagePoint p) const;
  [[nodiscard]] ViewportPoint page_to_viewport(PagePoint p) const;

  [[nodiscard]] const CameraOptions& options() const { return options_; }
  // Throws std::invalid_argument for unusable options (see normalized()).
  void set_options(CameraOptions options);

  // ---- Moving ----
  // Non-finite x or y count as 0. Stops any animation or slide first.
  void set_camera(const CameraTarget& target, const CameraMoveOptions& options = {});
  void center_on_point(PagePoint page_point, const CameraMoveOptions& options = {});
  // About `fixed` (default the viewport centre), to the next ladder step.
  void zoom_in(std::optional<ViewportPoint> fixed = std::nullopt,
               const CameraMoveOptions& options = {});
  void zoom_out(std::optional<ViewportPoint> fixed = std::nullopt,
                const CameraMoveOptions& options = {});
  void reset_zoom(std::optional<ViewportPoint> fixed = std::nullopt,
                  const CameraMoveOptions& options = {});
  // A box with a non-finite coordinate is ignored.
  void zoom_to_bounds(const PageBox& bounds, const FitOptions& fit = {},
                      const CameraMoveOptions& options = {});
  // `content_bounds`: the common page bounds of the page's visible shapes;
  // nothing happens without them.
  void zoom_to_fit(const std::optional<PageBox>& content_bounds,
                   const CameraMoveOptions& options = {});
  // Fits the selection, but never zooms in beyond 100 % unless already there.
  void zoom_to_selection(const std::optional<PageBox>& selection_bounds,
                         const CameraMoveOptions& options = {});
  void zoom_to_selection_if_offscreen(const std::optional<PageBox>& selection_bounds,
                                      double padding = kOffscreenSelectionPadding,
                                      const CameraMoveOptions& options = {});
  // Ends a running animation or slide where it is.
  void stop_camera_animation();
  // The glide after a drag pan. Nothing happens when the camera is locked or
  // the user's animation speed is 0.
  void slide_camera(const SlideOptions& options);

  // ---- Input ----
  // Answers whether the event is taken (the page must not scroll then).
  bool handle_wheel(const WheelInput& input, const WheelContext& context = {});
  void pinch_start(PinchKind kind, const PinchInput& input);
  void pinch_update(const PinchInput& input);
  void pinch_end();
  [[nodiscard]] bool is_pinching() const { return pinch_.has_value(); }
  // Drag panning: the content follows the pointer's screen movement.
  void pan_by_screen_delta(ScreenVector movement);
  // Space + arrow key: one viewport width or height, animated.
  void pan_viewport_step(PanDirection direction);
  // Called every frame of a brush, drag or resize; reset_edge_scroll() when
  // that interaction ends.
  void edge_scroll(const EdgeScrollInput& input, double elapsed_ms);
  void reset_edge_scroll() { edge_scroller_.reset(); }

  // ---- Viewport size ----
  // Applies a measurement at once. The first measurement re-applies the
  // camera; later ones keep the page point at the viewport centre when
  // `keep_center`, else the top-left page point.
  void update_viewport_screen_bounds(const CanvasMeasurement& measurement, bool keep_center);
  // The same, throttled to one measurement per 200 ms (the last one wins and
  // is applied by a later tick).
  void measure_canvas(const CanvasMeasurement& measurement, bool keep_center);

  // ---- Time ----
  // One frame: advances the animation or slide, applies a throttled
  // measurement and lets the camera state settle.
  void tick(double elapsed_ms);
  // Lets the camera state settle to "idle" once the camera has rested 64 ms.
  void update_camera_state();
  [[nodiscard]] bool is_animating() const { return animation_.has_value(); }
  [[nodiscard]] bool is_sliding() const { return slide_.has_value(); }

 private:
  [[nodiscard]] bool refused(const CameraMoveOptions& options) const;
  // setCamera after the lock check.
  void move_to(const CameraTarget& target, const CameraMoveOptions& options);
  void zoom_to(double zoom, std::optional<ViewportPoint> fixed, const CameraMoveOptions& options);
  void store(const Camera& camera, bool immediate);

  CameraHost& host_;
  CameraOptions options_;
  std::optional<ViewportAnimation> animation_;
  // Where the running animation ends.
  Camera animation_target_;
  std::optional<CameraSlide> slide_;
  std::optional<PinchGesture> pinch_;
  EdgeScroller edge_scroller_;
  CameraStateTracker state_;
  MeasureThrottle measure_throttle_;
  bool pending_keep_center_ = false;
  bool measured_ = false;
};

}  // namespace penvas
