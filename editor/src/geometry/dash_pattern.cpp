#include "geometry/dash_pattern.hpp"

#include <algorithm>
#include <cmath>

namespace penvas {

namespace {

// Dashed: dashes about twice the stroke width with gaps about as long.
// Dotted: near-zero dashes drawn with round caps, spaced a hundred times
// their own length apart.
constexpr double kDashLengthRatio = 2;
constexpr double kDottedSpacing = 100;

void apply_end(DashEnd end, double dash, double& length, double* offset) {
  const double change = end == DashEnd::outset ? dash / 2 : end == DashEnd::skip ? -dash : 0;
  length += change;
  if (offset != nullptr) *offset += change;
}

}  // namespace

DashPattern fit_dash_pattern(double length, double stroke_width, DashStyle style, DashEnd start, DashEnd end,
                             bool closed, int snap) {
  if (style != DashStyle::dashed && style != DashStyle::dotted) return {length, 0, 0, true};
  const bool dotted = style == DashStyle::dotted;
  const double factor = dotted ? kDottedSpacing : 1;
  double dash = dotted ? stroke_width / kDottedSpacing : std::min(stroke_width * kDashLengthRatio, length / 4);
  if (!(dash > 0) || !(length > 0)) return {std::max(length, 0.0), 0, 0, true};

  DashPattern out;
  // A closed run repeats round: its seam is just another gap.
  if (!closed) {
    apply_end(start, dash, length, &out.offset);
    apply_end(end, dash, length, nullptr);
  }
  int count = static_cast<int>(std::floor(length / dash / (2 * factor)));
  if (snap > 1) count -= count % snap;

  if (!dotted && count < 3) {
    if (length / stroke_width < 4) return {length, 0, 0, true};
    out.dash = length / 3;
    out.gap = length / 3;
    return out;
  }
  count = std::max(count, 1);
  out.dash = length / count / (2 * factor);
  if (closed) {
    out.gap = (length - count * out.dash) / count;
    out.offset = out.dash / 2;
  } else {
    out.gap = (length - count * out.dash) / std::max(1, count - 1);
  }
  return out;
}

}  // namespace penvas
