#pragma once

#include "geometry/vec2.hpp"

#include <optional>

namespace penvas {

// A recorded pointer position with its pressure (0..1) when the device gave one.
struct InkPoint {
  double x = 0;
  double y = 0;
  std::optional<double> z;

  [[nodiscard]] constexpr Vec2 xy() const { return {x, y}; }
  friend bool operator==(const InkPoint&, const InkPoint&) = default;
};

// An input point inside the stroke pipeline: pressure is always present.
struct PressurePoint {
  double x = 0;
  double y = 0;
  double z = 1;

  [[nodiscard]] constexpr Vec2 xy() const { return {x, y}; }
  friend constexpr bool operator==(const PressurePoint&, const PressurePoint&) = default;
};

}  // namespace penvas
