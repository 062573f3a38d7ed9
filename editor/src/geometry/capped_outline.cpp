/*
 * Turns stroke samples into one closed polygon. trace_outline_sides first gives the left and right
 * offset sides. build_capped_outline then walks the left side forward, adds an end cap or a single
 * tip point, walks the right side backward and adds a start cap unless the start is tapered. A
 * one-sample stroke with no taper, or one marked last, becomes a dot instead. stroke_outline runs
 * samples, radii and polygon in order on one workspace, and its span views workspace.outline, so
 * the next call on that workspace replaces what it shows.
 */
#include "geometry/capped_outline.hpp"

#include "geometry/outline_sides.hpp"
#include "geometry/sample_radii.hpp"
#include "geometry/stroke_samples.hpp"

namespace penvas {
namespace {

constexpr int kDotSteps = 13;
constexpr int kStartCapSteps = 8;
constexpr int kEndCapSteps = 29;

// The ring starts one radius across the direction from `towards` to `centre` and is rotated about
// `centre` in kDotSteps equal steps up to 2 * kSeamHalfTurn; the unrotated start (j = 0) is not
// pushed.
void add_dot(Vec2 centre, Vec2 towards, double radius, std::vector<Vec2>& out) {
  const Vec2 start = centre + perpendicular(unit(centre - towards)) * -radius;
  for (int j = 1; j <= kDotSteps; ++j) {
    out.push_back(rotated_about(start, centre, 2 * kSeamHalfTurn * j / kDotSteps));
  }
}

// sides.left and sides.right are never empty here: for any sample and positive size,
// trace_outline_sides pushes onto both sides at the first sample.
void add_start_cap(Vec2 h, const OutlineSides& sides, bool round, std::vector<Vec2>& out) {
  if (round) {
    for (int j = 1; j <= kStartCapSteps; ++j) {
      out.push_back(rotated_about(sides.right.front(), h, kSeamHalfTurn * j / kStartCapSteps));
    }
    return;
  }
  // A square start is four points across the start width w, at ±0.5 w and ±0.51 w from h.
  const Vec2 w = sides.left.front() - sides.right.front();
  out.push_back(h - w * 0.5);
  out.push_back(h - w * 0.51);
  out.push_back(h + w * 0.51);
  out.push_back(h + w * 0.5);
}

// Unlike the start cap, the end cap is built from the last sample's own vector and radius, not
// from the side points.
void add_end_cap(Vec2 g, const StrokeSample& z, bool round, std::vector<Vec2>& out) {
  const Vec2 y = -perpendicular(z.vector);
  const double r = z.radius;
  if (round) {
    const Vec2 start = g + y * r;
    for (int j = 1; j <= kEndCapSteps; ++j) {
      out.push_back(rotated_about(start, g, 3 * kSeamHalfTurn * j / kEndCapSteps));
    }
    return;
  }
  out.push_back(g + y * r);
  out.push_back(g + y * (0.99 * r));
  out.push_back(g - y * (0.99 * r));
  out.push_back(g - y * r);
}

}  // namespace

void build_capped_outline(std::span<const StrokeSample> samples, const StrokeParams& params,
                          OutlineSides& sides, std::vector<Vec2>& out) {
  out.clear();
  // Returns before tracing, so `sides` keeps whatever it held.
  if (samples.empty() || params.size <= 0) return;
  trace_outline_sides(samples, params, sides);

  const StrokeSample& first = samples.front();
  const StrokeSample& last = samples.back();
  const bool single = samples.size() == 1;
  const double total = last.running_length;
  const double start_taper = params.start.taper.length_for(params.size, total);
  const double end_taper = params.end.taper.length_for(params.size, total);
  const Vec2 h = first.point;
  // A lone sample has no second point, so g is h moved by (1, 1); it gives add_dot a direction and
  // a tapered single stroke its tip.
  const Vec2 g = single ? h + Vec2{1, 1} : last.point;

  // Example: one sample with both taper lengths 0 gives a dot of first.radius; params.last forces
  // the dot even when tapered.
  if (single && ((start_taper == 0 && end_taper == 0) || params.last)) {
    add_dot(h, g, first.radius, out);
    return;
  }

  out.reserve(sides.left.size() + sides.right.size() + kEndCapSteps + kStartCapSteps);
  out.insert(out.end(), sides.left.begin(), sides.left.end());
  // A tapered end narrows to the single point g. With one sample, a start taper also puts its tip
  // here.
  if (end_taper > 0 || (start_taper > 0 && single)) {
    out.push_back(g);
  } else {
    add_end_cap(g, last, params.end.cap, out);
  }
  out.insert(out.end(), sides.right.rbegin(), sides.right.rend());
  // This mirrors the test above: a tapered start, or a lone sample with an end taper, already
  // closes at g.
  if (!(start_taper > 0 || (end_taper > 0 && single))) {
    add_start_cap(h, sides, params.start.cap, out);
  }
}

std::span<const Vec2> stroke_outline(std::span<const InkPoint> points, const StrokeParams& params,
                                     StrokeWorkspace& workspace) {
  const std::span<StrokeSample> samples = compute_stroke_samples(points, params, workspace);
  assign_sample_radii(samples, params);
  build_capped_outline(samples, params, workspace.sides, workspace.outline);
  return workspace.outline;
}

// A fresh workspace per call; the outline is moved out rather than copied.
std::vector<Vec2> stroke_outline(std::span<const InkPoint> points, const StrokeParams& params) {
  StrokeWorkspace workspace;
  stroke_outline(points, params, workspace);
  return std::move(workspace.outline);
}

}  // namespace penvas
