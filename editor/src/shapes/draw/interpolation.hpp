#pragma once

// Between two states of a stroke, for animated changes.

#include "store/shape_props.hpp"

namespace penvas {

// The nearer end's props (the target's once t > 0.5), `scale` interpolated,
// and one free segment whose points go pairwise from one stroke to the other
// (the shorter list padded with its last point).
[[nodiscard]] DrawProps interpolated_draw_props(const DrawProps& from, const DrawProps& to, double t);

}  // namespace penvas
