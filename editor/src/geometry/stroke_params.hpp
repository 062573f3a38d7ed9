#pragma once

#include "geometry/easing.hpp"

#include <optional>

namespace penvas {

// How far an end of a stroke narrows to a point.
class Taper {
 public:
  [[nodiscard]] static constexpr Taper none() { return Taper{Kind::none, 0}; }
  // The whole stroke (at least `size` long) tapers.
  [[nodiscard]] static constexpr Taper whole() { return Taper{Kind::whole, 0}; }
  [[nodiscard]] static constexpr Taper of_length(double length) { return Taper{Kind::length, length}; }

  // The taper length for a stroke of this size and total length; 0 means none.
  [[nodiscard]] double length_for(double size, double total_length) const;
  [[nodiscard]] constexpr bool is_none() const { return kind_ == Kind::none; }

  friend constexpr bool operator==(const Taper&, const Taper&) = default;

 private:
  enum class Kind { none, whole, length };
  constexpr Taper(Kind kind, double length) : kind_(kind), length_(length) {}
  Kind kind_ = Kind::none;
  double length_ = 0;
};

struct StrokeEnd {
  bool cap = true;
  Taper taper = Taper::none();
  // nullptr: the end's own default (ease-out-quad at the start, ease-out-cubic at the end).
  Easing easing = nullptr;
};

struct StrokeParams {
  double size = 16;       // base diameter
  double thinning = 0.5;  // how much pressure changes the width; 0 = constant
  double smoothing = 0.5; // minimum spacing of side points, as a fraction of size
  double streamline = 0.5;  // how strongly samples lag behind the raw input
  Easing easing = easing::linear;
  // Absent means "not simulated" when sampling and "simulated" when assigning
  // radii; every caller in this program sets it.
  std::optional<bool> simulate_pressure;
  StrokeEnd start;
  StrokeEnd end;
  bool last = false;  // the stroke is finished: its final point is taken exactly
};

[[nodiscard]] Easing start_easing(const StrokeParams& params);
[[nodiscard]] Easing end_easing(const StrokeParams& params);

}  // namespace penvas
