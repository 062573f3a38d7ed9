/*
 * Builds the path outline of each geo kind inside a w × h box. build_geo_outline raises the box to
 * at least 1 × 1, picks a builder by the kind string, and has it append subpaths to one
 * PathBuilder. It throws for a kind it does not know. The main outline always comes first as a
 * closed subpath. The x-box's diagonals and the check box's mark follow it as unfilled internal
 * subpaths. Two small lookups sit beside it: whether a kind snaps to its vertices, and the cloud's
 * bump size for a size name.
 */
#include "shapes/geo/geo_outline.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

namespace penvas {

namespace {

// Always taken as a fraction of the box's smaller side, so shapes lean the same however they are
// stretched. For example, a 200 × 100 rhombus leans by 38.
constexpr double kLean = 0.38;         // rhombus and trapezoid inset, arrow head
constexpr double kShaftInset = 0.16;   // block arrows' shaft, each side
constexpr double kCheckSquare = 0.82;  // check box mark's square
constexpr double kXBoxGap = 0.62;      // hand-drawn diagonals stop short of the corners

// Runs a line through every point, then closes back to the first. `filled` marks this subpath as
// one that takes the fill.
void closed_polygon(PathBuilder& path, std::span<const Vec2> points, bool filled) {
  path.line_through_points(points, {}, {.filled = filled});
  path.close();
}

// A regular polygon (or star) of `points` with a vertex at the top, stretched
// so its bounding box is the w × h box.
std::vector<Vec2> stretched_ring(int count, double inner_ratio, double w, double h) {
  // With an inner ratio, the ring has twice as many vertices. Even indices sit at radius 1 and odd
  // ones at the inner ratio. Index 0 is at angle -π/2, so the first vertex points straight up.
  std::vector<Vec2> unit_points;
  const int total = inner_ratio > 0 ? count * 2 : count;
  for (int i = 0; i < total; ++i) {
    const double angle = -std::numbers::pi / 2 + 2 * std::numbers::pi * i / total;
    const double r = inner_ratio > 0 && i % 2 == 1 ? inner_ratio : 1;
    unit_points.push_back({r * std::cos(angle), r * std::sin(angle)});
  }
  // Starting the bounds at zero is harmless because a ring centred on the origin always spans both
  // signs on each axis.
  double min_x = 0, max_x = 0, min_y = 0, max_y = 0;
  for (const Vec2 p : unit_points) {
    min_x = std::min(min_x, p.x);
    max_x = std::max(max_x, p.x);
    min_y = std::min(min_y, p.y);
    max_y = std::max(max_y, p.y);
  }
  // Maps the unit bounds onto the box so the outline touches all four sides. For example, a
  // hexagon's unit points span x ±0.866 and y ±1. They are stretched apart unequally so that the
  // shape fills w and h exactly.
  for (Vec2& p : unit_points) p = {(p.x - min_x) / (max_x - min_x) * w, (p.y - min_y) / (max_y - min_y) * h};
  return unit_points;
}

void stadium(PathBuilder& path, double w, double h, bool filled) {
  // The rounded ends go on the shorter sides, each with a radius of half the shorter side. A
  // square box takes the else branch and becomes a circle, because its straight runs have zero
  // length.
  if (w > h) {
    const double r = h / 2;
    path.move_to({r, 0}, {}, {.filled = filled}).line_to({w - r, 0});
    path.circular_arc_to(r, false, true, {w - r, h}).line_to({r, h});
    path.circular_arc_to(r, false, true, {r, 0});
  } else {
    const double r = w / 2;
    path.move_to({w, r}, {}, {.filled = filled}).line_to({w, h - r});
    path.circular_arc_to(r, false, true, {0, h - r}).line_to({0, r});
    path.circular_arc_to(r, false, true, {w, r});
  }
  path.close();
}

void heart(PathBuilder& path, double w, double h, bool filled) {
  const auto at = [w, h](double x, double y) { return Vec2{x * w, y * h}; };
  // Four curves from the bottom point: up the left side to the left lobe's
  // top, down into the dip, over the right lobe and back to the point. The
  // sides' first handles reach outside the box so the curves just touch its
  // edges.
  path.move_to(at(0.5, 1), {}, {.filled = filled});
  path.cubic_to(at(-0.25, 0.75), at(0, 0), at(0.25, 0));
  path.cubic_to(at(0.4, 0), at(0.5, 0.1), at(0.5, 0.25));
  path.cubic_to(at(0.5, 0.1), at(0.6, 0), at(0.75, 0));
  path.cubic_to(at(1, 0), at(1.25, 0.75), at(0.5, 1));
  path.close();
}

void x_box(PathBuilder& path, const GeoOutlineSpec& spec) {
  const double w = spec.w;
  const double h = spec.h;
  closed_polygon(path, std::array<Vec2, 4>{{{0, 0}, {w, 0}, {w, h}, {0, h}}}, spec.filled);
  // With no stroke, only the square is emitted, since the diagonals would be invisible lines.
  if (spec.no_stroke) return;
  const SubPathGeometry internal{.filled = false, .internal = true};
  const Vec2 centre{w / 2, h / 2};
  if (spec.dash == DashStyle::dashed || spec.dash == DashStyle::dotted) {
    // Each diagonal as two runs meeting at the centre, so the dashes start at
    // the corners and cross cleanly.
    path.move_to({0, 0}, {}, internal).line_to(centre).line_to({w, h});
    path.move_to({w, 0}, {}, internal).line_to(centre).line_to({0, h});
    return;
  }
  // Hand-drawn corners are rounded: diagonals into them would poke out.
  const double gap = spec.dash == DashStyle::draw ? kXBoxGap * spec.stroke_width : 0;
  // The unit vector along each diagonal, scaled by the gap, trims both ends of that diagonal. For
  // example, a stroke width of 2 pulls each end in by 1.24 along the diagonal.
  const Vec2 down = unit({w, h}) * gap;
  const Vec2 up = unit({-w, h}) * gap;
  path.move_to(Vec2{0, 0} + down, {}, internal).line_to(Vec2{w, h} - down);
  path.move_to(Vec2{w, 0} + up, {}, internal).line_to(Vec2{0, h} - up);
}

void check_box(PathBuilder& path, const GeoOutlineSpec& spec) {
  const double w = spec.w;
  const double h = spec.h;
  closed_polygon(path, std::array<Vec2, 4>{{{0, 0}, {w, 0}, {w, h}, {0, h}}}, spec.filled);
  // The mark is laid out in a centred square of 0.82 of the smaller side. For example, a 100 × 60
  // box gives a side of 49.2 and an origin of (25.4, 5.4).
  const double side = kCheckSquare * std::min(w, h);
  const Vec2 origin{(w - side) / 2, (h - side) / 2};
  const auto at = [&](double x, double y) { return origin + Vec2{x * side, y * side}; };
  const std::array<Vec2, 3> mark{at(0.25, 0.52), at(0.45, 0.82), at(0.82, 0.22)};
  path.line_through_points(mark, {}, {.filled = false, .internal = true});
}

void block_arrow(PathBuilder& path, std::string_view kind, double w, double h, bool filled) {
  // The head's length comes from the smaller side. The shaft is inset from each side by 0.16 of
  // the cross-axis size.
  const double head = std::min(w, h) * kLean;
  std::vector<Vec2> points;
  if (kind == "arrow-right" || kind == "arrow-left") {
    const double inset = kShaftInset * h;
    // Seven points: the shaft's top edge, out to the head's upper corner, the tip at mid-height,
    // back along the lower half. arrow-left is this shape mirrored in x.
    points = {{0, inset}, {w - head, inset}, {w - head, 0}, {w, h / 2}, {w - head, h}, {w - head, h - inset}, {0, h - inset}};
    if (kind == "arrow-left") {
      for (Vec2& p : points) p.x = w - p.x;
    }
  } else {
    const double inset = kShaftInset * w;
    // The else branch serves arrow-up and arrow-down. These are the only other kinds that are
    // routed here. arrow-down mirrors the up shape in y.
    points = {{inset, h}, {inset, head}, {0, head}, {w / 2, 0}, {w, head}, {w - inset, head}, {w - inset, h}};
    if (kind == "arrow-down") {
      for (Vec2& p : points) p.y = h - p.y;
    }
  }
  closed_polygon(path, points, filled);
}

}  // namespace

PathBuilder build_geo_outline(const GeoOutlineSpec& spec) {
  // Sizes are clamped to at least 1, so a zero or negative box still yields a drawable outline.
  const double w = std::max(1.0, spec.w);
  const double h = std::max(1.0, spec.h);
  const std::string_view kind = spec.kind;
  const bool filled = spec.filled;
  PathBuilder path;
  const double lean = std::min(kLean * w, kLean * h);

  if (kind == "rectangle") {
    closed_polygon(path, std::array<Vec2, 4>{{{0, 0}, {w, 0}, {w, h}, {0, h}}}, filled);
  } else if (kind == "ellipse") {
    // The ellipse is two half-ellipse arcs from the left midpoint to the right and back. The
    // second arc is merged into the first.
    path.move_to({0, h / 2}, {}, {.filled = filled});
    path.arc_to(w / 2, h / 2, false, true, 0, {w, h / 2});
    path.arc_to(w / 2, h / 2, false, true, 0, {0, h / 2}, {.merge_with_previous = true});
    path.close();
  } else if (kind == "triangle") {
    closed_polygon(path, std::array<Vec2, 3>{{{w / 2, 0}, {w, h}, {0, h}}}, filled);
  } else if (kind == "diamond") {
    closed_polygon(path, std::array<Vec2, 4>{{{w / 2, 0}, {w, h / 2}, {w / 2, h}, {0, h / 2}}}, filled);
  } else if (kind == "star") {
    // A regular five-pointed star: the inner vertices where its edges cross.
    const double inner = std::sin(std::numbers::pi / 10) / std::sin(7 * std::numbers::pi / 10);
    closed_polygon(path, stretched_ring(5, inner, w, h), filled);
  } else if (kind == "pentagon" || kind == "hexagon" || kind == "octagon") {
    const int sides = kind == "pentagon" ? 5 : kind == "hexagon" ? 6 : 8;
    closed_polygon(path, stretched_ring(sides, 0, w, h), filled);
  } else if (kind == "rhombus") {
    // rhombus leans with its top edge shifted right and rhombus-2 leans the other way. Both are
    // inset by `lean` at opposite corners.
    closed_polygon(path, std::array<Vec2, 4>{{{lean, 0}, {w, 0}, {w - lean, h}, {0, h}}}, filled);
  } else if (kind == "rhombus-2") {
    closed_polygon(path, std::array<Vec2, 4>{{{0, 0}, {w - lean, 0}, {w, h}, {lean, h}}}, filled);
  } else if (kind == "trapezoid") {
    // The top edge is narrowed by `lean` at each end, and the bottom spans the full width.
    closed_polygon(path, std::array<Vec2, 4>{{{lean, 0}, {w - lean, 0}, {w, h}, {0, h}}}, filled);
  } else if (kind == "oval") {
    stadium(path, w, h, filled);
  } else if (kind == "arrow-right" || kind == "arrow-left" || kind == "arrow-up" || kind == "arrow-down") {
    block_arrow(path, kind, w, h, filled);
  } else if (kind == "cloud") {
    // These builders read the size from the spec. They are given a copy that carries the clamped w
    // and h.
    GeoOutlineSpec sized = spec;
    sized.w = w;
    sized.h = h;
    build_cloud_outline(path, sized);
  } else if (kind == "x-box") {
    GeoOutlineSpec sized = spec;
    sized.w = w;
    sized.h = h;
    x_box(path, sized);
  } else if (kind == "check-box") {
    GeoOutlineSpec sized = spec;
    sized.w = w;
    sized.h = h;
    check_box(path, sized);
  } else if (kind == "heart") {
    heart(path, w, h, filled);
  } else {
    throw std::logic_error("Unknown geo type: " + std::string(kind));
  }
  return path;
}

bool geo_snaps_to_vertices(std::string_view kind) {
  // Round and blobby kinds report false. Every other kind, including ones this function does not
  // recognise, reports true.
  return kind != "ellipse" && kind != "oval" && kind != "cloud" && kind != "heart";
}

double cloud_bump_size(std::string_view size) {
  // Any other name, including "m" and unknown names, gives 70.
  if (size == "s") return 50;
  if (size == "l") return 100;
  if (size == "xl") return 130;
  return 70;
}

}  // namespace penvas
