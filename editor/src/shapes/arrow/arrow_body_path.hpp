#pragma once

// The arrow's body as a path-builder outline, so its dash styles (the
// hand-drawn one included) are drawn exactly as boxes' outlines are, on the
// canvas and in exports alike.

#include "geometry/dash_pattern.hpp"
#include "geometry/path_builder.hpp"
#include "shapes/arrow/arrow_body.hpp"

#include <string_view>

namespace penvas {

[[nodiscard]] PathBuilder arrow_body_path(const ArrowBody& body);
// The body's dash style for the `dash` prop (unknown values draw by hand).
[[nodiscard]] DashStyle arrow_dash_style(std::string_view dash);

}  // namespace penvas
