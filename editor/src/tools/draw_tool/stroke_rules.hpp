#pragma once

// The measurements the draw tool makes while recording a stroke: its running
// length, whether its ends meet, and the straight-segment snapping.

#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "geometry/ink_point.hpp"
#include "store/shape_props.hpp"

namespace penvas::draw_rules {

inline constexpr std::size_t kMaxPointsPerShape = 600;
// A straight segment starts (and a free one resumes) once the pointer is this
// many page units from where Shift changed.
inline constexpr double kSegmentChangeDistance = 4;
inline constexpr double kAngleSnapStep = 3.14159265358979323846 / 12;  // 15 degrees

[[nodiscard]] double round2(double value);
// The theme's base stroke width for a size style (2, 3.5, 5, 10); the
// closing test uses it rather than any custom display width.
[[nodiscard]] double base_stroke_width(std::string_view size);
// The square root of the summed squared steps between consecutive points of
// every segment (straight segments as drawn).
[[nodiscard]] double line_length_measure(const std::vector<DrawSegment>& segments);

struct ClosingContext {
  double line_length = 0;
  double zoom_on_enter = 1;
  bool dynamic_size_mode = false;
};
// Whether a stroke this long ends near where it began.
[[nodiscard]] bool is_closed(const DrawProps& props, const ClosingContext& context);

// `to` rotated about `from` onto the nearest multiple of 15 degrees.
[[nodiscard]] InkPoint snap_angle(const InkPoint& from, const InkPoint& to);
// The nearest point of segment a-b to p.
[[nodiscard]] InkPoint nearest_on_segment(const InkPoint& a, const InkPoint& b, const InkPoint& p);
// Six points from `from` to `to` bunched towards `from`, with the fuller
// pressure at both ends that straight segments get: the free run that
// resumes after a straight one.
[[nodiscard]] std::vector<InkPoint> resume_free_points(const InkPoint& from, const InkPoint& to);

}  // namespace penvas::draw_rules
