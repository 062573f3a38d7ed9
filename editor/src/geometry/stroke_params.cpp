/*
 * Resolves a taper's length for a given stroke, and the easing used at each end when none is set.
 */
#include "geometry/stroke_params.hpp"

#include <algorithm>

namespace penvas {

double Taper::length_for(double size, double total_length) const {
  switch (kind_) {
    case Kind::none: return 0;
    // A whole-stroke taper is never shorter than the size, even on a short stroke.
    case Kind::whole: return std::max(size, total_length);
    case Kind::length: return length_;
  }
  // Reached only if kind_ holds no listed enumerator.
  return 0;
}

Easing start_easing(const StrokeParams& params) {
  return params.start.easing != nullptr ? params.start.easing : easing::ease_out_quad;
}

Easing end_easing(const StrokeParams& params) {
  return params.end.easing != nullptr ? params.end.easing : easing::ease_out_cubic;
}

}  // namespace penvas
