#pragma once

// A highlighter stroke seen as a freehand one: both keep the same segments,
// flags and factors, so outline, interpolation and the recording rules are
// written once against the freehand props.

#include "store/records.hpp"

#include <optional>

namespace penvas {

[[nodiscard]] inline DrawProps draw_view(const HighlightProps& p) {
  DrawProps d;
  d.color = p.color;
  d.size = p.size;
  d.segments = p.segments;
  d.isComplete = p.isComplete;
  d.isPen = p.isPen;
  d.scale = p.scale;
  d.scaleX = p.scaleX;
  d.scaleY = p.scaleY;
  return d;
}

// The stroke props of a freehand or highlighter shape; nullopt for others.
[[nodiscard]] inline std::optional<DrawProps> stroke_props(const ShapeRecord& shape) {
  if (const auto* draw = std::get_if<DrawProps>(&shape.props)) return *draw;
  if (const auto* highlight = std::get_if<HighlightProps>(&shape.props)) return draw_view(*highlight);
  return std::nullopt;
}

}  // namespace penvas
