#pragma once

// The fixed catalogue of route shapes, each built in the frame where the
// first end leaves to the right and mapped back.

#include "shapes/arrow/elbow/elbow_problem.hpp"

#include <optional>
#include <utility>
#include <vector>

namespace penvas::elbow {

// The route leaving A's side `a_side` and entering B's side `b_side`.
[[nodiscard]] std::optional<ElbowRoute> route_for(const Problem& problem, int a_side, int b_side);
// The best of the candidates: fewer points first, then the shorter (each
// candidate's place in the list counts as extra length, so earlier ones win ties).
[[nodiscard]] std::optional<ElbowRoute> best_route(const Problem& problem,
                                                   const std::vector<std::pair<int, int>>& candidates);

}  // namespace penvas::elbow
