#pragma once

// Reading the stored segments of an ink stroke (draw and highlight shapes
// keep the same segment props).

#include "shapes/draw/encoding.hpp"

#include <vector>

namespace penvas {

// The stroke's points, scaled by its props.
template <class InkProps>
[[nodiscard]] std::vector<InkPoint> decoded_ink_points(const InkProps& props) {
  std::vector<EncodedSegment> segments;
  segments.reserve(props.segments.size());
  for (const auto& segment : props.segments) segments.push_back({segment.type == "straight", segment.path});
  std::vector<InkPoint> points;
  decode_segment_points(segments, props.scaleX, props.scaleY, points);
  return points;
}

// Whether the last point is where the user put it: a finished stroke, or one
// that ends in a straight segment.
template <class InkProps>
[[nodiscard]] bool ink_ends_exactly(const InkProps& props) {
  return props.isComplete || (!props.segments.empty() && props.segments.back().type == "straight");
}

}  // namespace penvas
