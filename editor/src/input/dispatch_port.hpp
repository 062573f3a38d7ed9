#pragma once

// What the dispatcher needs from the editor that owns it. The editor
// implements it over its camera, instance state and menus; tests use a fake.
// Every call happens on the editor's single thread, during dispatch() or
// tick().

#include <string>
#include <string_view>

#include "input/events.hpp"
#include "input/points.hpp"

namespace penvas {

class DispatchPort {
 public:
  virtual ~DispatchPort() = default;

  // Milliseconds on a monotonic clock (the host's clock).
  [[nodiscard]] virtual double now_ms() = 0;
  // Through the current camera; `z` (pressure) passes through unchanged.
  [[nodiscard]] virtual PagePoint screen_to_page(ScreenPoint point) = 0;
  [[nodiscard]] virtual double zoom() = 0;

  // Instance state.
  [[nodiscard]] virtual bool is_coarse_pointer() = 0;
  [[nodiscard]] virtual bool is_pen_mode() = 0;
  virtual void set_pen_mode(bool on) = 0;
  // A crashed editor takes no more input.
  [[nodiscard]] virtual bool is_crashed() = 0;
  [[nodiscard]] virtual bool is_tool_locked() = 0;
  [[nodiscard]] virtual std::string cursor() = 0;
  virtual void set_cursor(std::string_view type) = 0;

  // Camera. Panning moves the camera with the pointer: a pointer movement of
  // `delta` screen pixels moves the page content by as much on screen.
  virtual void pan_by_screen(ScreenVector delta) = 0;
  virtual void stop_camera_animation() = 0;
  // Keeps the camera moving after a pan; `speed` in screen px per ms.
  virtual void slide_camera(ScreenVector direction, double speed) = 0;
  // Moves the viewport by whole viewport widths (`columns`) and heights
  // (`rows`), animated over `duration_ms`.
  virtual void step_viewport(int columns, int rows, double duration_ms) = 0;
  // Wheel scrolling and zooming, before the states see the wheel event.
  virtual void handle_wheel(const WheelEvent& event) = 0;
  // Pinch zooming and panning (the dispatcher has already interrupted the
  // current interaction on `pinch_start`).
  virtual void handle_pinch(const PinchEvent& event) = 0;

  virtual void close_menus() = 0;
  // Once per frame, after the states received `tick` (scribble animation).
  virtual void after_tick(double elapsed_ms) = 0;
};

}  // namespace penvas
