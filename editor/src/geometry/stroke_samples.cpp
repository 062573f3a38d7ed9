/*
 * Turns raw ink points into smoothed samples held in the workspace. Finite points are copied with
 * a pressure, points crowding the start fold into it, and points crowding the end are dropped.
 * Simulated two-point strokes are padded to five points. Each later point is then blended toward
 * the last kept sample, with tiny moves and short early steps skipped. The returned span aliases
 * workspace.samples.
 */
#include "geometry/stroke_samples.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace penvas {
namespace {

// A floor on real pressure, so that a recorded point never carries a near-zero pressure.
constexpr double kMinimumRecordedPressure = 0.025;

void copy_points(std::span<const InkPoint> points, bool simulate, std::vector<PressurePoint>& out) {
  out.clear();
  for (const InkPoint& p : points) {
    // Points with non-finite coordinates are dropped; a missing or non-finite pressure becomes 1.
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
    double z = p.z.value_or(1.0);
    if (!std::isfinite(z)) z = 1.0;
    if (!simulate) z = std::max(z, kMinimumRecordedPressure);
    out.push_back({p.x, p.y, z});
  }
}

// Points crowded around the first one fold into it; it keeps the highest pressure.
void fold_crowded_start(std::vector<PressurePoint>& pts, double reach_squared) {
  // Folding stops at the first point out of reach, so later points that come back near the start
  // are kept.
  std::size_t next = 1;
  while (next < pts.size() && distance_squared(pts[0].xy(), pts[next].xy()) <= reach_squared) {
    pts[0].z = std::max(pts[0].z, pts[next].z);
    ++next;
  }
  if (next > 1) pts.erase(pts.begin() + 1, pts.begin() + static_cast<std::ptrdiff_t>(next));
}

// Points crowded around the last one are dropped. The first point is never
// dropped here: it was settled by fold_crowded_start, and losing it would move
// the start of the stroke. Returns how many points went.
std::size_t drop_crowded_end(std::vector<PressurePoint>& pts, double reach_squared) {
  // The last point is put back after crowded points before it are popped; the size check keeps the
  // first point.
  if (pts.size() < 2) return 0;
  const PressurePoint last = pts.back();
  pts.pop_back();
  std::size_t removed = 0;
  while (pts.size() > 1 && distance_squared(pts.back().xy(), last.xy()) <= reach_squared) {
    pts.pop_back();
    ++removed;
  }
  pts.push_back(last);
  return removed;
}

PressurePoint lerp(const PressurePoint& a, const PressurePoint& b, double t) {
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

}  // namespace

std::span<StrokeSample> compute_stroke_samples(std::span<const InkPoint> points,
                                               const StrokeParams& params,
                                               StrokeWorkspace& workspace) {
  const bool simulate = params.simulate_pressure.value_or(false);
  const double size = params.size;
  // Example: streamline 0 gives 1, 0.5 gives 0.575, and 1 gives 0.15.
  const double follow = 0.15 + (1 - params.streamline) * 0.85;
  std::vector<PressurePoint>& pts = workspace.points;
  std::vector<StrokeSample>& samples = workspace.samples;
  samples.clear();

  copy_points(points, simulate, pts);
  if (pts.empty()) return samples;

  // Reach is a third of the size: size 16 gives about 5.33, or about 28.4 squared.
  const double reach_squared = (size / 3) * (size / 3);
  fold_crowded_start(pts, reach_squared);
  const std::size_t dropped_at_end = drop_crowded_end(pts, reach_squared);

  // Used only to decide whether to add a copy of the last point.
  const bool ended = params.last || !simulate || dropped_at_end > 0 ||
                     (pts.size() >= 2 && distance(pts[pts.size() - 2].xy(), pts.back().xy()) < size);

  // Two points give too few samples for simulated pressure to ramp up.
  if (pts.size() == 2 && simulate) {
    // Two points become five evenly spaced ones (t = 0, 0.25, 0.5, 0.75, 1), with pressure
    // interpolated too.
    const PressurePoint a = pts[0];
    const PressurePoint b = pts[1];
    pts.clear();
    for (int i = 0; i <= 4; ++i) pts.push_back(lerp(a, b, i / 4.0));
  }

  // The vector here is a placeholder that is replaced once a second sample exists.
  samples.push_back({.point = pts[0].xy(),
                     .input = pts[0],
                     .pressure = simulate ? 0.5 : pts[0].z,
                     .vector = {1, 1},
                     .distance = 0,
                     .running_length = 0,
                     .radius = 1});

  // With streamline the samples never reach the last input; a copy of it lets
  // the finished stroke catch up.
  if (ended && params.streamline > 0) pts.push_back(pts.back());

  double running_length = 0;
  // Taken after the padding, so in a finished stroke the copy is the point placed exactly.
  const std::size_t final_index = pts.size() - 1;
  for (std::size_t k = 1; k < pts.size(); ++k) {
    const PressurePoint& raw = pts[k];
    const Vec2 previous = samples.back().point;
    // Every other point is blended between the raw point and the previous sample with weight 1 -
    // follow; a finished stroke takes its final point exactly.
    const Vec2 point = (params.last && k == final_index) ? raw.xy() : penvas::lerp(raw.xy(), previous, 1 - follow);
    // Points almost on the previous sample add neither a sample nor length.
    if (nearly_equal(point, previous)) continue;
    const double step = distance(point, previous);
    running_length += step;
    // Skipped early points still add their step to running_length, and later points are blended
    // from the last kept sample.
    if (k < 4 && running_length < size) continue;
    samples.push_back({.point = point,
                       .input = raw,
                       .pressure = simulate ? 0.5 : raw.z,
                       .vector = unit(previous - point),
                       .distance = step,
                       .running_length = running_length,
                       .radius = 1});
  }

  if (samples.size() > 1) samples[0].vector = samples[1].vector;

  // A stroke under one unit long gets one pressure everywhere: its highest, at least 0.5.
  if (running_length < 1) {
    double highest = 0.5;
    for (const StrokeSample& s : samples) highest = std::max(highest, s.pressure);
    for (StrokeSample& s : samples) s.pressure = highest;
  }
  return samples;
}

// Uses a throwaway workspace and moves its samples out.
std::vector<StrokeSample> compute_stroke_samples(std::span<const InkPoint> points,
                                                 const StrokeParams& params) {
  StrokeWorkspace workspace;
  compute_stroke_samples(points, params, workspace);
  return std::move(workspace.samples);
}

}  // namespace penvas
