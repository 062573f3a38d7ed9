/*
 * Drives the page camera, which the controller never keeps itself: it reads and writes through
 * CameraHost. Each move request passes the lock check and is constrained by the camera options
 * unless forced. It then either lands at once or starts an animation that tick advances. store
 * tells the host when the camera state switches between moving and idle. Wheel, pinch, pan and
 * edge-scroll input become camera targets the same way, and canvas measurements are throttled
 * before the viewport changes. tick must run regularly for animations, slides, throttled
 * measurements and the idle state to progress.
 */
#include "camera/camera_controller.hpp"

#include <cmath>
#include <utility>

#include "camera/constrain.hpp"
#include "camera/conversions.hpp"
#include "camera/zoom_ladder.hpp"

namespace penvas {

namespace {

// Replaces NaN or an infinity; for example, a target x of NaN becomes 0.
double finite_or(double v, double fallback) { return std::isfinite(v) ? v : fallback; }

}  // namespace

CameraController::CameraController(CameraHost& host) : host_(host) {}

// ---- Reading ----

Camera CameraController::camera() const { return host_.camera(); }

double CameraController::zoom_level() const { return host_.camera().z; }

ScreenBounds CameraController::viewport_screen_bounds() const { return host_.viewport().bounds; }

ViewportPoint CameraController::viewport_screen_center() const {
  return viewport_center(viewport_screen_bounds());
}

PageBox CameraController::viewport_page_bounds() const {
  return penvas::viewport_page_bounds(camera(), viewport_screen_bounds());
}

double CameraController::efficient_zoom_level(std::size_t shape_count) const {
  // The controller's state picks the zoom from the current zoom and the number of shapes.
  return state_.efficient_zoom(zoom_level(), shape_count);
}

PagePoint CameraController::screen_to_page(ScreenPoint p) const {
  return penvas::screen_to_page(p, camera(), viewport_screen_bounds());
}

ScreenPoint CameraController::page_to_screen(PagePoint p) const {
  return penvas::page_to_screen(p, camera(), viewport_screen_bounds());
}

ViewportPoint CameraController::page_to_viewport(PagePoint p) const {
  return penvas::page_to_viewport(p, camera());
}

void CameraController::set_options(CameraOptions options) {
  // Options are normalized once here, so every later constraint and zoom step reads the normalized
  // copy.
  options_ = normalized(std::move(options));
}

// ---- Moving ----

bool CameraController::refused(const CameraMoveOptions& options) const {
  // A lock only refuses unforced moves; a move with force set goes through.
  return options_.is_locked && !options.force;
}

void CameraController::set_camera(const CameraTarget& target, const CameraMoveOptions& options) {
  if (refused(options)) return;
  move_to(target, options);
}

void CameraController::move_to(const CameraTarget& target, const CameraMoveOptions& options) {
  // Any running animation or slide is stopped first, so two movements never compete. This also
  // happens when the target turns out to equal the current camera.
  stop_camera_animation();
  const Camera current = camera();
  const ScreenBounds bounds = viewport_screen_bounds();
  // A zoom of 0 or below has no view at all, even when forced.
  const double z = target.z.value_or(current.z);
  // A non-finite x or y becomes 0 rather than the current position, while a bad zoom keeps the
  // current one. For example, target {NaN, 5, -1} from camera {3, 4, 2} gives {0, 5, 2} before
  // constraints.
  Camera next{finite_or(target.x, 0), finite_or(target.y, 0),
              std::isfinite(z) && z > 0 ? z : current.z};
  // A forced move skips the option constraints entirely.
  if (!options.force) next = constrained(next, current, bounds, options_);
  if (next == current) return;

  const double speed = host_.preferences().animation_speed;
  // No animation, or a duration or speed that is zero, negative or NaN, stores the camera at once;
  // the negated comparisons catch NaN.
  if (!options.animation || !(options.animation->duration_ms > 0) || !(speed > 0)) {
    store(next, options.immediate);
    return;
  }
  // The animation runs between the page boxes the viewport shows now and at the target. Its length
  // is the duration divided by speed, so 300 ms at speed 2 lasts 150 ms.
  animation_.emplace(penvas::viewport_page_bounds(current, bounds),
                     penvas::viewport_page_bounds(next, bounds),
                     options.animation->duration_ms / speed, options.animation->easing);
  // The exact target is kept so the last frame lands on it instead of on an interpolated box.
  animation_target_ = next;
}

void CameraController::center_on_point(PagePoint page_point, const CameraMoveOptions& options) {
  if (refused(options)) return;
  const Camera c = centred_on(page_point, camera(), viewport_screen_bounds());
  move_to({c.x, c.y, c.z}, options);
}

void CameraController::zoom_to(double zoom, std::optional<ViewportPoint> fixed,
                               const CameraMoveOptions& options) {
  if (refused(options)) return;
  // Without a fixed point the zoom is kept about the viewport's centre.
  const Camera c = zoomed_about(camera(), zoom, fixed.value_or(viewport_screen_center()));
  move_to({c.x, c.y, c.z}, options);
}

void CameraController::zoom_in(std::optional<ViewportPoint> fixed,
                               const CameraMoveOptions& options) {
  // The next step up the zoom ladder from the current zoom; zoom_to applies the lock and the move
  // options.
  zoom_to(zoom_in_step(options_.zoom_steps, zoom_level()), fixed, options);
}

void CameraController::zoom_out(std::optional<ViewportPoint> fixed,
                                const CameraMoveOptions& options) {
  zoom_to(zoom_out_step(options_.zoom_steps, zoom_level()), fixed, options);
}

void CameraController::reset_zoom(std::optional<ViewportPoint> fixed,
                                  const CameraMoveOptions& options) {
  zoom_to(1, fixed, options);
}

void CameraController::zoom_to_bounds(const PageBox& bounds, const FitOptions& fit,
                                      const CameraMoveOptions& options) {
  // Non-finite bounds are ignored. The fit is clamped to the options' minimum and maximum zoom.
  if (refused(options) || !is_finite(bounds)) return;
  const Camera c = camera_fitting(bounds, viewport_screen_bounds(), fit, options_.min_zoom(),
                                  options_.max_zoom());
  move_to({c.x, c.y, c.z}, options);
}

void CameraController::zoom_to_fit(const std::optional<PageBox>& content_bounds,
                                   const CameraMoveOptions& options) {
  if (content_bounds) zoom_to_bounds(*content_bounds, {}, options);
}

void CameraController::zoom_to_selection(const std::optional<PageBox>& selection_bounds,
                                         const CameraMoveOptions& options) {
  if (!selection_bounds) return;
  // At 100 % the user asks to see the selection large; otherwise the first
  // press never magnifies beyond 100 %.
  constexpr double kAtHundredPercent = 0.01;
  FitOptions fit;
  // For example, at zoom 1.005 the gap to 1 is within 0.01, so no target zoom is set; at zoom 0.5,
  // target_zoom is 1.
  if (std::abs(zoom_level() - 1) > kAtHundredPercent) fit.target_zoom = 1;
  zoom_to_bounds(*selection_bounds, fit, options);
}

void CameraController::zoom_to_selection_if_offscreen(
    const std::optional<PageBox>& selection_bounds, double padding,
    const CameraMoveOptions& options) {
  if (!selection_bounds) return;
  // The camera moves only when box_revealing answers a box.
  const auto box =
      box_revealing(*selection_bounds, viewport_page_bounds(), padding, zoom_level());
  if (box) zoom_to_bounds(*box, {}, options);
}

void CameraController::stop_camera_animation() {
  animation_.reset();
  slide_.reset();
}

void CameraController::slide_camera(const SlideOptions& options) {
  // A locked camera, or an animation speed of zero or below, refuses a slide. A slide that is
  // already finished when made is dropped.
  if (options_.is_locked || !(host_.preferences().animation_speed > 0)) return;
  stop_camera_animation();
  CameraSlide slide(options);
  if (!slide.finished()) slide_ = slide;
}

void CameraController::store(const Camera& next, bool immediate) {
  // Only a real change is written. note_change receives the previous zoom, and the host hears the
  // camera state only when it actually switched.
  const Camera previous = camera();
  if (next == previous) return;
  host_.store_camera(next, immediate);
  const CameraState before = state_.state();
  state_.note_change(host_.now_ms(), previous.z);
  if (before != state_.state()) host_.store_camera_state(state_.state());
}

// ---- Input ----

bool CameraController::handle_wheel(const WheelInput& input, const WheelContext& context) {
  // Returning false leaves the event to others. true means the camera took it, even when nothing
  // moved because of a lock, no delta or no target.
  if (!context.editor_focused || context.over_scrollable_editing_shape) return false;
  const auto delta = normalize_wheel(input);
  if (!delta || options_.is_locked) return true;
  const CameraPreferences prefs = host_.preferences();
  const Camera current = camera();
  const ScreenBounds bounds = viewport_screen_bounds();
  const auto target =
      wheel_target(current, *delta, input.modifiers, screen_to_viewport(input.point, bounds),
                   options_, {prefs.input_mode, prefs.is_zoom_direction_inverted});
  if (!target) return true;
  stop_camera_animation();
  // The target is constrained and stored directly, without animation and not as an immediate
  // write.
  store(constrained(*target, current, bounds, options_), false);
  return true;
}

void CameraController::pinch_start(PinchKind kind, const PinchInput& input) {
  // Ignored while locked or while a pinch is already running; the starting camera is captured for
  // the whole gesture.
  if (options_.is_locked || pinch_) return;
  pinch_.emplace(kind, camera(), input, options_);
}

void CameraController::pinch_update(const PinchInput& input) {
  if (!pinch_) return;
  const auto next = pinch_->update(camera(), input, viewport_screen_bounds());
  if (!next) return;
  stop_camera_animation();
  // Pinch frames are stored as immediate writes.
  store(*next, true);
}

void CameraController::pinch_end() { pinch_.reset(); }

void CameraController::pan_by_screen_delta(ScreenVector movement) {
  const Camera c = camera();
  CameraMoveOptions options;
  options.immediate = true;
  // Dividing screen movement by zoom gives page units, so 20 px at zoom 2 moves 10 units. Going
  // through set_camera keeps the lock check.
  set_camera({c.x + movement.x / c.z, c.y + movement.y / c.z, c.z}, options);
}

void CameraController::pan_viewport_step(PanDirection direction) {
  const Camera c = camera();
  const PageBox view = viewport_page_bounds();
  double x = c.x;
  double y = c.y;
  switch (direction) {
    // Page points show at (p.x + x) * z, so raising x by one view width shifts the content right
    // by a full screen, revealing what lay to the left.
    case PanDirection::left: x += view.w; break;
    case PanDirection::right: x -= view.w; break;
    case PanDirection::up: y += view.h; break;
    case PanDirection::down: y -= view.h; break;
  }
  CameraMoveOptions options;
  options.animation = kUserActionAnimation;
  set_camera({x, y, c.z}, options);
}

void CameraController::edge_scroll(const EdgeScrollInput& input, double elapsed_ms) {
  if (options_.is_locked) return;
  // advance answers a camera only when edge scrolling should move it; the elapsed time scales the
  // step.
  const auto next = edge_scroller_.advance(input, camera(), host_.viewport(),
                                           host_.preferences().edge_scroll_speed, elapsed_ms);
  if (!next) return;
  CameraMoveOptions options;
  options.immediate = true;
  set_camera({next->x, next->y, next->z}, options);
}

// ---- Viewport size ----

void CameraController::update_viewport_screen_bounds(const CanvasMeasurement& measurement,
                                                     bool keep_center) {
  const Viewport next = viewport_of(measurement);
  // measured_ is set before the equality check, so even an unchanged first measurement counts as
  // the first one.
  const bool first = !measured_;
  measured_ = true;
  const Viewport previous = host_.viewport();
  if (next == previous) return;
  if (first) {
    host_.store_viewport(next);
    const Camera c = camera();
    // The first real viewport re-applies the current camera so that its constraints take effect
    // against it.
    set_camera({c.x, c.y, c.z});
  } else if (keep_center) {
    // The page centre is read before the viewport changes, then re-centred in the new one.
    const PagePoint centre = viewport_page_bounds().center();
    host_.store_viewport(next);
    center_on_point(centre);
  } else {
    host_.store_viewport(next);
  }
}

void CameraController::measure_canvas(const CanvasMeasurement& measurement, bool keep_center) {
  // Kept so that a measurement the throttle releases later from tick uses the latest keep_center.
  pending_keep_center_ = keep_center;
  if (const auto m = measure_throttle_.submit(measurement, host_.now_ms())) {
    update_viewport_screen_bounds(*m, keep_center);
  }
}

// ---- Time ----

void CameraController::tick(double elapsed_ms) {
  if (animation_) {
    const ViewportAnimation::Frame frame = animation_->advance(elapsed_ms);
    // A finished animation lands on its target, constrained against the current camera. Middle
    // frames show the interpolated page box across the viewport width, without constraints.
    if (frame.finished) {
      const Camera target = animation_target_;
      animation_.reset();
      store(constrained(target, camera(), viewport_screen_bounds(), options_), false);
    } else {
      store(camera_showing(frame.box, viewport_screen_bounds().w), false);
    }
  }
  if (slide_) {
    if (const auto next = slide_->advance(camera(), elapsed_ms)) store(*next, false);
    // The slide is dropped as soon as it reports finished, after storing its last step.
    if (slide_->finished()) slide_.reset();
  }
  // The throttle may release a held measurement even when no new one arrives.
  if (const auto m = measure_throttle_.poll(host_.now_ms())) {
    update_viewport_screen_bounds(*m, pending_keep_center_);
  }
  // Runs on every tick so the state can settle to idle once the camera has rested.
  update_camera_state();
}

void CameraController::update_camera_state() {
  // settle answers true only when the state changed, so the host is not told the same state twice.
  if (state_.settle(host_.now_ms())) host_.store_camera_state(state_.state());
}

}  // namespace penvas
