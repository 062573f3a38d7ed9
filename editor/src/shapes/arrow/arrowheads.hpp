#pragma once

// The figures at an arrow's ends. Each is built from the end point P and a
// point I back along the body, which the body's kind decides.

#include "geometry/vec2.hpp"
#include "shapes/arrow/arrow_body.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace penvas {

struct HeadCircle {
  Vec2 centre;
  double radius = 0;
};

struct Arrowhead {
  // The figure's points (a closed head is drawn closed).
  std::vector<Vec2> points;
  bool closed = false;
  // The dot head is a circle instead.
  std::optional<HeadCircle> circle;
};

// The head of `kind` at the body's start or end; nullopt for `none`, `pipe`
// and an invalid body.
[[nodiscard]] std::optional<Arrowhead> arrowhead(std::string_view kind, const ArrowBody& body, bool at_start,
                                                 double stroke_width);
// Heads whose inside the body's line must not show through.
[[nodiscard]] bool is_closed_head(std::string_view kind);

}  // namespace penvas
