#pragma once

// The outline of each geo kind in a w × h box, as path commands: drawn with
// the shape's dash style and hit exactly where it is drawn.

#include "geometry/path_builder.hpp"

#include <string_view>

namespace penvas {

struct GeoOutlineSpec {
  std::string_view kind = "rectangle";
  double w = 100;
  double h = 100;
  bool filled = false;
  DashStyle dash = DashStyle::draw;
  // Drawn with no stroke at all (the x-box then has no diagonals).
  bool no_stroke = false;
  double stroke_width = 2;
  // The cloud's bumps: their size by the size style, their jitter seeded by
  // the shape id and scaled by the shape's scale.
  std::string_view id{};
  double bump_size = 70;
  double scale = 1;
};

// Throws std::logic_error("Unknown geo type: <kind>") for a kind it does
// not know.
[[nodiscard]] PathBuilder build_geo_outline(const GeoOutlineSpec& spec);

// Whether snapping to the kind takes its vertices (polygons) or only its
// centre (round, blobby outlines).
[[nodiscard]] bool geo_snaps_to_vertices(std::string_view kind);

// The cloud's bump size for a size style name (s 50, m 70, l 100, xl 130).
[[nodiscard]] double cloud_bump_size(std::string_view size);

// The cloud: a ring of circular arcs around the box (in cloud_outline.cpp).
void build_cloud_outline(PathBuilder& path, const GeoOutlineSpec& spec);

}  // namespace penvas
