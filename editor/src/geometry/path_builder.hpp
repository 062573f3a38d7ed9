#pragma once

// Outlines of boxes, ellipses, arrows and lines: a list of move, line and
// cubic commands that is drawn in one of four dash styles and also serves as
// the shape's hit geometry, so what is hit is exactly what is drawn.
//
//   PathBuilder path;
//   path.move_to({0, 0}, {}, {.filled = true}).line_to({100, 0}).line_to({100, 50}).close();
//   std::string fill = path.to_d(0, PathBuilder::npos, true);
//   std::string strokes = path.to_svg({.style = DashStyle::draw, .stroke_width = 2, .seed = id}, "#1d1d1d");
//   GeometryPtr hits = path.to_geometry();

#include "geometry/dash_pattern.hpp"
#include "geometry/geometry2d.hpp"
#include "geometry/vec2.hpp"

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace penvas {

struct PathCommandOptions {
  // Jitter radius and corner rounding in the hand-drawn style; the drawing's
  // own values when unset.
  std::optional<double> offset{};
  std::optional<double> roundness{};
  // Dash this command together with the previous one as one run.
  bool merge_with_previous = false;
  std::optional<DashEnd> dash_start{};
  std::optional<DashEnd> dash_end{};
};

// What a sub-path (given on its move) is for hit testing: left out, or a
// figure that may be filled; internal lines (diagonals, check marks) are drawn
// and hit but never filled.
struct SubPathGeometry {
  bool included = true;
  bool filled = false;
  bool internal = false;
};

struct PathCommand {
  enum class Type { move, line, cubic };
  Type type = Type::move;
  Vec2 point;
  // Cubics only.
  Vec2 control1;
  Vec2 control2;
  std::optional<int> resolution{};
  PathCommandOptions options;
  // Lines and cubics: this command ends its sub-path back at the start.
  bool is_close = false;
  // Moves only.
  SubPathGeometry geometry;
  std::optional<std::size_t> closed_by;
  // Unit directions at both ends (zero when degenerate) and the length.
  Vec2 start_tangent;
  Vec2 end_tangent;
  double length = 0;
};

struct PathDrawOptions {
  DashStyle style = DashStyle::solid;
  double stroke_width = 2;
  // Draw solid whatever the style (far zoomed out).
  bool force_solid = false;
  // The hand-drawn style's seed: the shape's id.
  std::string_view seed{};
  // Hand-drawn jitter radius (default stroke width / 3), corner rounding
  // (default 2 × stroke width) and number of passes.
  std::optional<double> offset{};
  std::optional<double> roundness{};
  int passes = 2;
  bool only_filled = false;
};

// One stroked piece of a drawing: its path data and, when dashed, its pattern.
struct StrokedRun {
  std::string d;
  std::optional<DashPattern> dash{};
};

class PathBuilder {
 public:
  static constexpr std::size_t npos = static_cast<std::size_t>(-1);

  PathBuilder& move_to(Vec2 p, PathCommandOptions options = {}, SubPathGeometry geometry = {});
  PathBuilder& line_to(Vec2 p, PathCommandOptions options = {});
  PathBuilder& cubic_to(Vec2 control1, Vec2 control2, Vec2 p, PathCommandOptions options = {},
                        std::optional<int> resolution = std::nullopt);
  // An elliptical arc as in SVG path data (rotation in degrees); a zero radius
  // draws a line and an arc to the current point draws nothing.
  PathBuilder& arc_to(double rx, double ry, bool large_arc, bool sweep, double rotation, Vec2 p,
                      PathCommandOptions options = {});
  PathBuilder& circular_arc_to(double radius, bool large_arc, bool sweep, Vec2 p, PathCommandOptions options = {});
  // Ends the sub-path at its start: marks the last command as closing when it
  // already ends there, else adds the closing line.
  PathBuilder& close();
  // A polyline through the points (the first one moved to).
  PathBuilder& line_through_points(std::span<const Vec2> points, PathCommandOptions options = {},
                                   SubPathGeometry geometry = {});
  // A smooth curve through the points (the first one moved to).
  PathBuilder& cubic_spline_through_points(std::span<const Vec2> points, PathCommandOptions options = {},
                                           SubPathGeometry geometry = {});

  [[nodiscard]] const std::vector<PathCommand>& commands() const { return commands_; }
  [[nodiscard]] bool empty() const { return commands_.empty(); }

  // The commands [start, end) as path data; with `only_filled` the sub-paths
  // that are not filled are left out.
  [[nodiscard]] std::string to_d(std::size_t start = 0, std::size_t end = npos, bool only_filled = false) const;
  // The stroked drawing as runs: one for solid and hand-drawn, one per dash
  // run for dashed and dotted.
  [[nodiscard]] std::vector<StrokedRun> stroke_runs(const PathDrawOptions& options) const;
  // The stroked drawing as SVG elements in `stroke_color`, fill none.
  [[nodiscard]] std::string to_svg(const PathDrawOptions& options, std::string_view stroke_color) const;
  // One geometry per included sub-path (a group when there are several).
  [[nodiscard]] GeometryPtr to_geometry() const;

 private:
  PathCommand& push(PathCommand command);
  [[nodiscard]] Vec2 current_point() const;
  [[nodiscard]] std::optional<std::size_t> open_move() const;
  // Every pass of the hand-drawn style, each seeded by the seed plus its number.
  void hand_drawn(const PathDrawOptions& options, std::string& out) const;
  void dash_runs(const PathDrawOptions& options, std::vector<StrokedRun>& out) const;

  std::vector<PathCommand> commands_;
};

}  // namespace penvas
