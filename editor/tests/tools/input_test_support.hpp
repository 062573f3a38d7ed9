#pragma once

// An editor driven the way the page drives it: events through dispatch(),
// frames through tick(). The viewport starts at the screen origin at zoom 1,
// so screen and page points coincide until a test moves the camera.

#include <algorithm>
#include <string>
#include <vector>

#include "camera/camera_controller.hpp"
#include "shapes/draw/encoding.hpp"
#include "support/editor_fixture.hpp"
#include "input/dispatcher.hpp"

namespace penvas::testing {

struct Press {
  PointerType type = PointerType::mouse;
  double pressure = 0.5;
  Modifiers modifiers;
  TargetKind target = TargetKind::canvas;
  std::string shape_id;
};

[[nodiscard]] inline Press with_modifiers(Modifiers modifiers) {
  Press press;
  press.modifiers = modifiers;
  return press;
}

[[nodiscard]] inline Press from_device(PointerType type, double pressure) {
  Press press;
  press.type = type;
  press.pressure = pressure;
  return press;
}

class InputTest : public EditorTest {
 protected:
  static constexpr double kFrameMs = 16;

  static PointerEvent pointer(PointerEventName name, double x, double y, const Press& press = {}) {
    PointerEvent event;
    event.name = name;
    event.point = {x, y, press.pressure};
    event.pointer_type = press.type;
    event.modifiers = press.modifiers;
    event.target.kind = press.target;
    event.target.shape_id = press.shape_id;
    return event;
  }
  void frame() {
    host.advance_clock(kFrameMs);
    editor.tick(kFrameMs);
  }
  void down(double x, double y, const Press& press = {}) {
    editor.dispatch(pointer(PointerEventName::pointer_down, x, y, press));
  }
  void move(double x, double y, const Press& press = {}) {
    editor.dispatch(pointer(PointerEventName::pointer_move, x, y, press));
    frame();
  }
  void up(double x, double y, const Press& press = {}) {
    editor.dispatch(pointer(PointerEventName::pointer_up, x, y, press));
  }
  void key(KeyEventName name, std::string key_value, std::string code, Modifiers modifiers = {}) {
    editor.dispatch(KeyEvent{name, std::move(key_value), std::move(code), modifiers});
  }
  void shift_down() { key(KeyEventName::key_down, "Shift", "ShiftLeft", {.shift = true}); }
  // The tools see a modifier's release only after the release delay.
  void shift_up() {
    key(KeyEventName::key_up, "Shift", "ShiftLeft");
    host.advance_clock(200);
    frame();
  }
  void misc(MiscEventName name) { editor.dispatch(MiscEvent{name}); }

  [[nodiscard]] std::vector<const ShapeRecord*> shapes_of(std::string_view type) const {
    std::vector<const ShapeRecord*> out;
    for (const ShapeRecord* shape : editor.get_current_page_shapes_sorted()) {
      if (shape->type() == type) out.push_back(shape);
    }
    return out;
  }
  [[nodiscard]] static const DrawProps& draw(const ShapeRecord* shape) { return std::get<DrawProps>(shape->props); }
  [[nodiscard]] static std::vector<InkPoint> segment_points(const ShapeRecord* shape, std::size_t index) {
    return decode_points(draw(shape).segments.at(index).path);
  }
  // Draws a polyline with the mouse: press at the first point, a move per
  // further point, release at the last.
  void stroke(const std::vector<PagePoint>& points, const Press& press = {}) {
    down(points.front().x, points.front().y, press);
    for (std::size_t i = 1; i < points.size(); ++i) move(points[i].x, points[i].y, press);
    up(points.back().x, points.back().y, press);
  }
};

}  // namespace penvas::testing
