/*
 * Records move, line and cubic commands with their tangents and lengths, and turns them into path
 * data, stroke runs, SVG elements and hit geometry. Arcs and splines become cubics as they are
 * added, so every output handles just three command kinds. close() links a sub-path's move to its
 * closing command through closed_by and is_close, and hand_drawn, dash_runs and to_geometry use
 * that link to treat the sub-path as a loop. stroke_runs picks the output by dash style, to_svg
 * wraps each run in a path element, and to_geometry samples cubics into polylines or polygons.
 */
#include "geometry/path_builder.hpp"

#include "geometry/group2d.hpp"
#include "geometry/path_text.hpp"
#include "geometry/polygon2d.hpp"
#include "geometry/seeded_random.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace penvas {

namespace {

// Per-axis distance under which arc_to and close treat two points as the same.
constexpr double kCloseTolerance = 0.000001;
// Tangents shorter than this (squared) give no direction to round a corner by.
constexpr double kMinTangentSquared = 0.01;

// Bernstein form of the cubic: t = 0 gives p0 and t = 1 gives p1.
Vec2 bezier_point(Vec2 p0, Vec2 c1, Vec2 c2, Vec2 p1, double t) {
  const double u = 1 - t;
  return p0 * (u * u * u) + c1 * (3 * u * u * t) + c2 * (3 * u * t * t) + p1 * (t * t * t);
}

Vec2 bezier_derivative(Vec2 p0, Vec2 c1, Vec2 c2, Vec2 p1, double t) {
  const double u = 1 - t;
  return (c1 - p0) * (3 * u * u) + (c2 - c1) * (6 * u * t) + (p1 - c2) * (3 * t * t);
}

// 12-point Gauss–Legendre quadrature of the speed over [0, 1].
double bezier_length(Vec2 p0, Vec2 c1, Vec2 c2, Vec2 p1) {
  // Each node x is used twice, at 0.5 * (1 + x) and 0.5 * (1 - x), mapping the rule onto [0, 1];
  // the final halving is that mapping's scale.
  static constexpr std::array<double, 6> abscissae{0.1252334085114689, 0.3678314989981802, 0.5873179542866175,
                                                   0.7699026741943047, 0.9041172563704749, 0.9815606342467192};
  static constexpr std::array<double, 6> weights{0.2491470458134028, 0.2334925365383548, 0.2031674267230659,
                                                 0.1600783285433462, 0.1069393259953184, 0.0471753363865118};
  double sum = 0;
  for (std::size_t i = 0; i < abscissae.size(); ++i) {
    sum += weights[i] * length(bezier_derivative(p0, c1, c2, p1, 0.5 * (1 + abscissae[i])));
    sum += weights[i] * length(bezier_derivative(p0, c1, c2, p1, 0.5 * (1 - abscissae[i])));
  }
  return sum / 2;
}

// Vertices a curve becomes for hit testing: more for longer curves.
int resolution_for_length(double length) {
  // One vertex per 8 units, kept between 4 and 64: length 20 gives 4, length 100 gives 13, length
  // 1000 gives 64.
  return std::clamp(static_cast<int>(std::ceil(length / 8)), 4, 64);
}

// Writes path commands with the shared number format, plus cubics.
class CommandWriter {
 public:
  // Writes a letter followed directly by x,y; further points of Q and C follow after single spaces
  // without a letter.
  explicit CommandWriter(std::string& out) : out_(out) {}
  void move(Vec2 p) { point('M', p); }
  void line(Vec2 p) { point('L', p); }
  void quad(Vec2 c, Vec2 p) {
    point('Q', c);
    pair(p);
  }
  void cubic(Vec2 c1, Vec2 c2, Vec2 p) {
    point('C', c1);
    pair(c2);
    pair(p);
  }
  void close() {
    letter('Z');
  }

 private:
  void letter(char c) {
    // A space separates a command from anything already in the string, including text the caller
    // appended earlier.
    if (!out_.empty()) out_ += ' ';
    out_ += c;
  }
  void point(char c, Vec2 p) {
    letter(c);
    append_path_number(out_, p.x);
    out_ += ',';
    append_path_number(out_, p.y);
  }
  void pair(Vec2 p) {
    out_ += ' ';
    append_path_number(out_, p.x);
    out_ += ',';
    append_path_number(out_, p.y);
  }
  std::string& out_;
};

// The move each command's sub-path starts with.
std::vector<std::size_t> sub_path_starts(const std::vector<PathCommand>& commands) {
  // Commands before the first move map to 0: [M, L, L, M, L] gives [0, 0, 0, 3, 3].
  std::vector<std::size_t> out(commands.size(), 0);
  std::size_t move = 0;
  for (std::size_t i = 0; i < commands.size(); ++i) {
    if (commands[i].type == PathCommand::Type::move) move = i;
    out[i] = move;
  }
  return out;
}

// Only cubics are kept out of corner rounding.
bool is_line_like(const PathCommand& command) { return command.type != PathCommand::Type::cubic; }

// How one command meets the corner at its end in the hand-drawn style.
struct Corner {
  // Tangents arriving at and leaving the corner, how far back along the incoming side and forward
  // along the outgoing side the rounding starts, and the largest random shift of the corner.
  Vec2 incoming;
  Vec2 outgoing;
  double before = 0;
  double after = 0;
  double jitter_radius = 0;
};

}  // namespace

// Tangents and length are measured from the current point, so commands must be pushed in drawing
// order; moves keep zero tangents and length.
PathCommand& PathBuilder::push(PathCommand command) {
  const Vec2 from = current_point();
  switch (command.type) {
    case PathCommand::Type::move:
      break;
    case PathCommand::Type::line:
      command.start_tangent = command.end_tangent = unit(command.point - from);
      command.length = distance(from, command.point);
      break;
    case PathCommand::Type::cubic: {
      const Vec2 p = command.point;
      const Vec2 c1 = command.control1;
      const Vec2 c2 = command.control2;
      // When a control point coincides with the start, the start tangent falls back to the next
      // control point and then to the end; the end tangent falls back the same way.
      command.start_tangent = unit(!nearly_equal(c1, from) ? c1 - from : !nearly_equal(c2, from) ? c2 - from : p - from);
      command.end_tangent = unit(!nearly_equal(p, c2) ? p - c2 : !nearly_equal(p, c1) ? p - c1 : p - from);
      command.length = bezier_length(from, c1, c2, p);
      break;
    }
  }
  commands_.push_back(command);
  return commands_.back();
}

// An empty builder's current point is the origin.
Vec2 PathBuilder::current_point() const { return commands_.empty() ? Vec2{} : commands_.back().point; }

std::optional<std::size_t> PathBuilder::open_move() const {
  // The latest move heads the sub-path being built.
  for (std::size_t i = commands_.size(); i-- > 0;) {
    if (commands_[i].type == PathCommand::Type::move) return i;
  }
  return std::nullopt;
}

PathBuilder& PathBuilder::move_to(Vec2 p, PathCommandOptions options, SubPathGeometry geometry) {
  PathCommand command;
  command.type = PathCommand::Type::move;
  command.point = p;
  command.options = options;
  command.geometry = geometry;
  push(command);
  return *this;
}

PathBuilder& PathBuilder::line_to(Vec2 p, PathCommandOptions options) {
  // The first point of an empty builder becomes a move rather than a line from the origin.
  if (commands_.empty()) return move_to(p, options);
  PathCommand command;
  command.type = PathCommand::Type::line;
  command.point = p;
  command.options = options;
  push(command);
  return *this;
}

PathBuilder& PathBuilder::cubic_to(Vec2 control1, Vec2 control2, Vec2 p, PathCommandOptions options,
                                   std::optional<int> resolution) {
  // An empty builder first gets a move to the origin, so the curve starts there.
  if (commands_.empty()) move_to(current_point());
  PathCommand command;
  command.type = PathCommand::Type::cubic;
  command.point = p;
  command.control1 = control1;
  command.control2 = control2;
  command.options = options;
  // A set resolution replaces the length-based vertex count in to_geometry.
  command.resolution = resolution;
  push(command);
  return *this;
}

PathBuilder& PathBuilder::arc_to(double rx, double ry, bool large_arc, bool sweep, double rotation, Vec2 p,
                                 PathCommandOptions options) {
  const Vec2 from = current_point();
  if (std::abs(from.x - p.x) < kCloseTolerance && std::abs(from.y - p.y) < kCloseTolerance) return *this;
  rx = std::abs(rx);
  ry = std::abs(ry);
  if (rx == 0 || ry == 0) return line_to(p, options);

  // Centre parameterisation of the SVG arc.
  const double phi = rotation * std::numbers::pi / 180;
  // Rotates the half chord into the ellipse's own axes.
  const double cos_phi = std::cos(phi);
  const double sin_phi = std::sin(phi);
  const Vec2 half = (from - p) * 0.5;
  const double x1 = cos_phi * half.x + sin_phi * half.y;
  const double y1 = -sin_phi * half.x + cos_phi * half.y;
  // Radii too small to span the chord grow until they just do.
  const double lambda = (x1 * x1) / (rx * rx) + (y1 * y1) / (ry * ry);
  // Radii 1 and a chord from (0,0) to (4,0) give x1 = -2 and lambda = 4, so both radii double to 2
  // and just span the chord.
  if (lambda > 1) {
    rx *= std::sqrt(lambda);
    ry *= std::sqrt(lambda);
  }
  const double numerator = rx * rx * ry * ry - rx * rx * y1 * y1 - ry * ry * x1 * x1;
  const double denominator = rx * rx * y1 * y1 + ry * ry * x1 * x1;
  double coefficient = denominator == 0 ? 0 : std::sqrt(std::max(0.0, numerator / denominator));
  // Of the two centres that fit, large_arc equal to sweep picks the other one.
  if (large_arc == sweep) coefficient = -coefficient;
  const double cx1 = coefficient * rx * y1 / ry;
  const double cy1 = -coefficient * ry * x1 / rx;
  const Vec2 centre{cos_phi * cx1 - sin_phi * cy1 + (from.x + p.x) / 2, sin_phi * cx1 + cos_phi * cy1 + (from.y + p.y) / 2};
  const auto angle_of = [](double x, double y) { return std::atan2(y, x); };
  const double theta1 = angle_of((x1 - cx1) / rx, (y1 - cy1) / ry);
  double delta = angle_of((-x1 - cx1) / rx, (-y1 - cy1) / ry) - theta1;
  // delta is made positive for sweep and negative otherwise, taking the long way round when
  // needed.
  if (sweep && delta < 0) delta += 2 * std::numbers::pi;
  if (!sweep && delta > 0) delta -= 2 * std::numbers::pi;

  // One cubic per started quarter turn, one to four; the small epsilon keeps an exact half turn at
  // 2 parts rather than 3 from rounding error.
  const int parts = std::clamp(static_cast<int>(std::ceil(std::abs(delta) / (std::numbers::pi / 2) - 1e-9)), 1, 4);
  const double step = delta / parts;
  // Handle length of a cubic approximating an arc of angle step on a unit circle.
  const double handle = 4.0 / 3.0 * std::tan(step / 4);
  const auto at = [&](double t) {
    const double x = rx * std::cos(t);
    const double y = ry * std::sin(t);
    return Vec2{centre.x + cos_phi * x - sin_phi * y, centre.y + sin_phi * x + cos_phi * y};
  };
  const auto derivative = [&](double t) {
    const double x = -rx * std::sin(t);
    const double y = ry * std::cos(t);
    return Vec2{cos_phi * x - sin_phi * y, sin_phi * x + cos_phi * y};
  };
  for (int i = 0; i < parts; ++i) {
    const double t0 = theta1 + i * step;
    const double t1 = t0 + step;
    const Vec2 start = at(t0);
    // The last part ends exactly at p, so rounding in the angle maths cannot move the endpoint
    // that close and later commands compare against.
    const Vec2 end = i == parts - 1 ? p : at(t1);
    const Vec2 c1 = start + derivative(t0) * handle;
    const Vec2 c2 = at(t1) - derivative(t1) * handle;
    PathCommandOptions part_options = options;
    // Later parts merge with the first, so dash_runs treats the whole arc as one run.
    if (i > 0) part_options.merge_with_previous = true;
    // Hit-test vertices follow each part's length (see to_geometry).
    cubic_to(c1, c2, end, part_options);
  }
  return *this;
}

PathBuilder& PathBuilder::circular_arc_to(double radius, bool large_arc, bool sweep, Vec2 p,
                                          PathCommandOptions options) {
  return arc_to(radius, radius, large_arc, sweep, 0, p, options);
}

PathBuilder& PathBuilder::close() {
  const auto move = open_move();
  // No move, or a sub-path already closed, leaves the commands unchanged.
  if (!move || commands_[*move].closed_by) return *this;
  const Vec2 start = commands_[*move].point;
  const PathCommand& last = commands_.back();
  // Needs a drawn command after the move; a lone move gets a zero-length closing line instead.
  if (commands_.size() - 1 > *move && std::abs(last.point.x - start.x) < kCloseTolerance &&
      std::abs(last.point.y - start.y) < kCloseTolerance) {
    commands_.back().is_close = true;
  } else {
    line_to(start);
    commands_.back().is_close = true;
  }
  // Links the move to its closing command for hand_drawn, dash_runs and to_geometry.
  commands_[*move].closed_by = commands_.size() - 1;
  return *this;
}

PathBuilder& PathBuilder::line_through_points(std::span<const Vec2> points, PathCommandOptions options,
                                              SubPathGeometry geometry) {
  if (points.empty()) return *this;
  move_to(points[0], options, geometry);
  for (std::size_t i = 1; i < points.size(); ++i) line_to(points[i], options);
  return *this;
}

PathBuilder& PathBuilder::cubic_spline_through_points(std::span<const Vec2> points, PathCommandOptions options,
                                                      SubPathGeometry geometry) {
  if (points.empty()) return *this;
  constexpr double kTension = 1.25 / 6;
  move_to(points[0], options, geometry);
  const std::size_t n = points.size();
  for (std::size_t i = 0; i + 1 < n; ++i) {
    const Vec2 p0 = points[i];
    const Vec2 p1 = points[i + 1];
    // Inner control points follow the chord between neighbours: points (0,0), (10,0), (20,0) give
    // the first segment c2 = (10,0) - (20,0) * 1.25 / 6, about (5.83, 0). End points use
    // themselves as controls.
    const Vec2 c1 = i == 0 ? p0 : p0 + (p1 - points[i - 1]) * kTension;
    const Vec2 c2 = i + 2 >= n ? p1 : p1 - (points[i + 2] - p0) * kTension;
    cubic_to(c1, c2, p1, options);
  }
  return *this;
}

std::string PathBuilder::to_d(std::size_t start, std::size_t end, bool only_filled) const {
  std::string out;
  CommandWriter writer(out);
  end = std::min(end, commands_.size());
  // skipping starts false, so commands before the first move in the range are always written.
  bool skipping = false;
  for (std::size_t i = start; i < end; ++i) {
    const PathCommand& command = commands_[i];
    switch (command.type) {
      case PathCommand::Type::move: {
        const SubPathGeometry& g = command.geometry;
        skipping = only_filled && !(g.included && g.filled && !g.internal);
        if (!skipping) writer.move(command.point);
        break;
      }
      case PathCommand::Type::line:
        if (!skipping) writer.line(command.point);
        break;
      case PathCommand::Type::cubic:
        if (!skipping) writer.cubic(command.control1, command.control2, command.point);
        break;
    }
    // Z follows the closing command when its sub-path is written.
    if (command.is_close && !skipping) writer.close();
  }
  return out;
}

void PathBuilder::hand_drawn(const PathDrawOptions& options, std::string& out) const {
  if (options.passes <= 0 || commands_.empty()) return;
  const double w = options.stroke_width;
  // Defaults apply only to commands without their own offset or roundness.
  const double default_offset = options.offset.value_or(w / 3);
  const double default_roundness = options.roundness.value_or(2 * w);
  const std::vector<std::size_t> moves = sub_path_starts(commands_);
  const std::size_t n = commands_.size();

  // The command after the corner at the end of `i`, if any.
  const auto next_of = [&](std::size_t i) -> std::optional<std::size_t> {
    // After a closing command the corner continues into the sub-path's first drawn command, so a
    // closed loop is rounded at its start too.
    const std::size_t after = commands_[i].is_close ? moves[i] + 1 : i + 1;
    if (after >= n || commands_[after].type == PathCommand::Type::move) return std::nullopt;
    return after;
  };

  std::vector<Corner> corners(n);
  for (std::size_t i = 0; i < n; ++i) {
    const PathCommand& command = commands_[i];
    // A closed sub-path's move sits at the corner its closing command ends in.
    const PathCommand* incoming = &command;
    if (command.type == PathCommand::Type::move) {
      // An open sub-path's move has nothing arriving at it.
      incoming = command.closed_by ? &commands_[*command.closed_by] : nullptr;
    }
    const auto next = next_of(i);
    const PathCommand* outgoing = next ? &commands_[*next] : nullptr;
    const double offset = command.options.offset.value_or(default_offset);
    const double roundness = command.options.roundness.value_or(default_roundness);
    Corner& corner = corners[i];
    corner.incoming = incoming != nullptr ? incoming->end_tangent : Vec2{};
    corner.outgoing = outgoing != nullptr ? outgoing->start_tangent : Vec2{};
    double g = 0;
    // Rounding needs line-like sides longer than 0.1 each.
    if (incoming != nullptr && outgoing != nullptr && is_line_like(*incoming) && is_line_like(*outgoing) &&
        incoming->length * incoming->length > kMinTangentSquared &&
        outgoing->length * outgoing->length > kMinTangentSquared) {
      // The angle at the corner: 180° straight on, 90° a right angle.
      const double angle = std::acos(std::clamp(dot(-corner.incoming, corner.outgoing), -1.0, 1.0));
      // Roundness 4 at a 135 degree corner gives g = 4 * 45 / 90 = 2; angles of 90 degrees or less
      // get the full roundness.
      g = roundness * std::clamp((std::numbers::pi - angle) / (std::numbers::pi / 2), 0.0, 1.0);
    }
    const double this_length = incoming != nullptr ? incoming->length : HUGE_VAL;
    const double next_length = outgoing != nullptr ? outgoing->length : HUGE_VAL;
    const double shortest = std::min(this_length, next_length);
    // Jitter keeps to a quarter of the shorter side left after rounding: offset 2, shortest 20 and
    // g 4 give min(2, 3) = 2. Missing sides count as infinite, and a lone move gets the plain
    // offset.
    corner.jitter_radius = std::isfinite(shortest) ? std::max(0.0, std::min(offset, (shortest - 2 * g) / 4))
                                                   : std::max(0.0, offset);
    // Each rounding takes at most a quarter of its side, so the roundings at both ends of a side
    // never cross.
    corner.before = incoming != nullptr ? std::min(g, this_length / 4) : 0;
    corner.after = outgoing != nullptr ? std::min(g, next_length / 4) : 0;
  }

  std::vector<Vec2> jitters(n);
  CommandWriter writer(out);
  std::string seed(options.seed);
  const std::size_t seed_length = seed.size();
  for (int pass = 0; pass < options.passes; ++pass) {
    // Each pass gets its own seed string: base seed ab gives ab0 and ab1.
    seed.resize(seed_length);
    seed += std::to_string(pass);
    SeededRandom random(seed);
    for (std::size_t i = 0; i < n; ++i) {
      const PathCommand& command = commands_[i];
      const Corner& corner = corners[i];
      if (command.is_close) {
        // A closing command reuses its move's jitter, so the loop ends at the same shifted point
        // it started from.
        jitters[i] = jitters[moves[i]];
      } else {
        const double x = random();
        const double y = random();
        const double r = random();
        // The distance is the jitter radius scaled by the square root of r: r = 0.25 gives half
        // the radius.
        jitters[i] = unit({x, y}) * (std::sqrt(std::abs(r)) * corner.jitter_radius);
      }
      const Vec2 j = command.point + jitters[i];
      const Vec2 a = corner.after > 0 ? j + corner.outgoing * corner.after : j;
      const Vec2 b = corner.before > 0 ? j - corner.incoming * corner.before : j;
      const bool rounded = corner.before > 0 && corner.after > 0;
      switch (command.type) {
        case PathCommand::Type::move:
          // When the closing corner is rounded the move starts at a, past the corner, where the
          // closing line's quad ends.
          writer.move(a);
          break;
        case PathCommand::Type::line:
          // Straight to b before the corner, then a quad controlled by the shifted corner j out to
          // a.
          if (rounded) {
            writer.line(b);
            writer.quad(j, a);
          } else {
            writer.line(a);
          }
          break;
        case PathCommand::Type::cubic:
          // Both control points move with this command's jitter.
          writer.cubic(command.control1 + jitters[i], command.control2 + jitters[i], rounded ? j : a);
          break;
      }
    }
  }
}

void PathBuilder::dash_runs(const PathDrawOptions& options, std::vector<StrokedRun>& out) const {
  const std::size_t n = commands_.size();
  std::size_t i = 0;
  while (i < n) {
    if (commands_[i].type != PathCommand::Type::move) {
      ++i;
      continue;
    }
    const std::size_t move = i;
    std::size_t end = move + 1;
    while (end < n && commands_[end].type != PathCommand::Type::move) ++end;
    const PathCommand& head = commands_[move];
    // A closed sub-path takes outset ends at every run boundary.
    const bool closed = head.closed_by.has_value();
    const bool skip = options.only_filled && !(head.geometry.included && head.geometry.filled && !head.geometry.internal);

    // Runs: [first, last] command ranges, merged commands joining the one before.
    std::vector<std::pair<std::size_t, std::size_t>> runs;
    for (std::size_t k = move + 1; k < end; ++k) {
      // A merged command extends the previous run: a line followed by a four-part arc gives runs
      // [line] and [arc].
      if (runs.empty() || !commands_[k].options.merge_with_previous) {
        runs.emplace_back(k, k);
      } else {
        runs.back().second = k;
      }
    }
    for (std::size_t r = 0; r < runs.size() && !skip; ++r) {
      const auto [first, last] = runs[r];
      double length = 0;
      for (std::size_t k = first; k <= last; ++k) length += commands_[k].length;
      // Only a closed sub-path with a single run is dashed as a loop.
      const bool whole_closed = closed && runs.size() == 1;
      // Ends default to none only at the open sub-path's first start and last end; every other
      // junction is outset. Command options override either end.
      const DashEnd start = commands_[first].options.dash_start.value_or(
          !closed && r == 0 ? DashEnd::none : DashEnd::outset);
      const DashEnd finish = commands_[last].options.dash_end.value_or(
          !closed && r + 1 == runs.size() ? DashEnd::none : DashEnd::outset);
      StrokedRun run;
      CommandWriter writer(run.d);
      // The command before the run gives its start point; first is always past the move.
      writer.move(commands_[first - 1].point);
      for (std::size_t k = first; k <= last; ++k) {
        const PathCommand& command = commands_[k];
        if (command.type == PathCommand::Type::cubic) {
          writer.cubic(command.control1, command.control2, command.point);
        } else {
          writer.line(command.point);
        }
      }
      if (whole_closed) writer.close();
      const DashPattern pattern = fit_dash_pattern(length, options.stroke_width, options.style, start, finish, whole_closed);
      // A solid pattern leaves the run without a dash array.
      if (!pattern.solid) run.dash = pattern;
      out.push_back(std::move(run));
    }
    i = end;
  }
}

std::vector<StrokedRun> PathBuilder::stroke_runs(const PathDrawOptions& options) const {
  std::vector<StrokedRun> out;
  if (commands_.empty()) return out;
  // force_solid wins over any style.
  const DashStyle style = options.force_solid ? DashStyle::solid : options.style;
  switch (style) {
    case DashStyle::solid:
      out.push_back({to_d(0, npos, options.only_filled), std::nullopt});
      break;
    case DashStyle::draw: {
      std::string d;
      if (options.only_filled) {
        PathBuilder filled;
        bool keep = false;
        for (const PathCommand& command : commands_) {
          if (command.type == PathCommand::Type::move) {
            keep = command.geometry.included && command.geometry.filled && !command.geometry.internal;
          }
          // keep is set on each move, so commands before the first move are dropped.
          if (keep) filled.commands_.push_back(command);
        }
        // Indices of closing commands moved with their sub-paths.
        for (std::size_t k = 0, move = 0; k < filled.commands_.size(); ++k) {
          // closed_by still held positions in the original list; a closed sub-path copied to 0..3
          // gets closed_by 3.
          if (filled.commands_[k].type == PathCommand::Type::move) move = k;
          if (filled.commands_[k].is_close) filled.commands_[move].closed_by = k;
        }
        filled.hand_drawn(options, d);
      } else {
        hand_drawn(options, d);
      }
      // No run is added when nothing was drawn, as with zero passes.
      if (!d.empty()) out.push_back({std::move(d), std::nullopt});
      break;
    }
    case DashStyle::dashed:
    case DashStyle::dotted:
      dash_runs(options, out);
      break;
  }
  return out;
}

std::string PathBuilder::to_svg(const PathDrawOptions& options, std::string_view stroke_color) const {
  std::string out;
  const std::vector<StrokedRun> runs = stroke_runs(options);
  std::string width;
  append_path_number(width, options.stroke_width);
  for (const StrokedRun& run : runs) {
    // Empty runs produce no element.
    if (run.d.empty()) continue;
    out += "<path d=\"";
    out += run.d;
    out += "\" fill=\"none\" stroke=\"";
    out += stroke_color;
    out += "\" stroke-width=\"";
    out += width;
    out += "\" stroke-linecap=\"round\" stroke-linejoin=\"round\"";
    if (run.dash) {
      out += " stroke-dasharray=\"";
      append_path_number(out, run.dash->dash);
      out += ' ';
      append_path_number(out, run.dash->gap);
      out += "\" stroke-dashoffset=\"";
      append_path_number(out, run.dash->offset);
      out += '"';
    }
    out += "/>";
  }
  return out;
}

GeometryPtr PathBuilder::to_geometry() const {
  std::vector<GeometryPtr> parts;
  const std::size_t n = commands_.size();
  for (std::size_t i = 0; i < n;) {
    const PathCommand& head = commands_[i];
    std::size_t end = i + 1;
    while (end < n && commands_[end].type != PathCommand::Type::move) ++end;
    // Commands before any first move, and excluded sub-paths, add no geometry.
    if (head.type == PathCommand::Type::move && head.geometry.included) {
      std::vector<Vec2> points{head.point};
      for (std::size_t k = i + 1; k < end; ++k) {
        const PathCommand& command = commands_[k];
        if (command.type == PathCommand::Type::cubic) {
          const Vec2 from = commands_[k - 1].point;
          const int steps = command.resolution.value_or(resolution_for_length(command.length));
          // Resolution 4 adds points at t = 0.25, 0.5 and 0.75, then the end point below.
          for (int s = 1; s < steps; ++s) {
            points.push_back(bezier_point(from, command.control1, command.control2, command.point,
                                          static_cast<double>(s) / steps));
          }
        }
        points.push_back(command.point);
      }
      // A closed sub-path with more than two points becomes a polygon without its repeated end
      // point, filled unless internal; anything else stays a polyline.
      if (head.closed_by && points.size() > 2) {
        if (nearly_equal(points.front(), points.back())) points.pop_back();
        parts.push_back(std::make_shared<Polygon2d>(std::move(points), head.geometry.filled && !head.geometry.internal));
      } else {
        parts.push_back(std::make_shared<Polyline2d>(std::move(points)));
      }
    }
    i = end;
  }
  // With nothing included, the result is a single-point polyline at the current point.
  if (parts.empty()) return std::make_shared<Polyline2d>(std::vector<Vec2>{current_point()});
  if (parts.size() == 1) return parts.front();
  return std::make_shared<Group2d>(std::move(parts));
}

}  // namespace penvas
