#pragma once

// Ends bound to open outlines (a line): a route must not leave across the
// line it is bound to, so the end takes the side the line faces there.

#include "shapes/arrow/elbow/elbow_route.hpp"

namespace penvas {

// Gives an end bound to an open outline the side it may leave from; when
// the other end lies close to that outline it becomes a point leaving along
// the line's normal axis. Ends on closed outlines and points are unchanged.
void adjust_open_end(ElbowEnd& end, const ElbowEnd& other, const ElbowOptions& options);

}  // namespace penvas
