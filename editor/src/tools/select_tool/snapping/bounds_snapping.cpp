#include "tools/select_tool/snapping/bounds_snapping.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

namespace penvas {

namespace {

// Offsets are compared after rounding, so that positions reached by
// different arithmetic still count as the same line.
double rounded(double v) { return std::round(v * 1e8) / 1e8; }
bool same(double a, double b) { return rounded(a - b) == 0; }

double max_x(const Box& b) { return b.x + b.w; }
double max_y(const Box& b) { return b.y + b.h; }

PagePoint transposed(PagePoint p) { return {p.y, p.x, p.z}; }
Box transposed(const Box& b) { return {b.y, b.x, b.h, b.w}; }

// Whether two boxes share some of their extent across the axis (y here).
bool overlaps_across(const Box& a, const Box& b) { return a.y < max_y(b) && b.y < max_y(a); }

// The part of the space between a gap's boxes that both of them face.
Box gap_band(const SceneGap& g) {
  const double lo = std::max(g.start.y, g.end.y);
  const double hi = std::min(max_y(g.start), max_y(g.end));
  return {max_x(g.start), lo, g.length(), hi - lo};
}

// The smallest offset within the threshold; the first of equals stays.
class Closest {
 public:
  explicit Closest(double threshold) : limit_(rounded(threshold)) {}
  void consider(double offset) {
    const double d = rounded(std::abs(offset));
    if (d > limit_ || (found_ && d >= best_distance_)) return;
    found_ = true;
    best_ = offset;
    best_distance_ = d;
  }
  [[nodiscard]] std::optional<double> offset() const { return found_ ? std::optional<double>(best_) : std::nullopt; }

 private:
  double limit_;
  bool found_ = false;
  double best_ = 0;
  double best_distance_ = 0;
};

// The x offset that best aligns the selection with the scene, in the
// scene's `axis` view (the y axis is handled transposed).
std::optional<double> closest_offset(const SnapScene& scene, int axis, const Box& sel,
                                     std::span<const PagePoint> points, double threshold) {
  Closest closest(threshold);
  const auto& targets = scene.points(axis);
  for (const PagePoint& sp : points) {
    for (const PagePoint& tp : targets) closest.consider(tp.x - sp.x);
  }
  for (const SceneGap& g : scene.gaps(axis)) {
    const double gap = g.length();
    // Centred in the gap.
    if (gap > sel.w && overlaps_across(sel, gap_band(g))) closest.consider(max_x(g.start) + (gap - sel.w) / 2 - sel.x);
    // One gap beyond either box: equal spacing.
    if (overlaps_across(sel, g.end)) closest.consider(max_x(g.end) + gap - sel.x);
    if (overlaps_across(sel, g.start)) closest.consider(g.start.x - gap - max_x(sel));
  }
  return closest.offset();
}

// The facing edges of `a` (left) and `b` (right), over the extent they share.
SnapGap gap_between(const Box& a, const Box& b) {
  double lo = std::max(a.y, b.y);
  double hi = std::min(max_y(a), max_y(b));
  if (hi < lo) lo = hi = (lo + hi) / 2;
  return {{PagePoint{max_x(a), lo}, PagePoint{max_x(a), hi}}, {PagePoint{b.x, lo}, PagePoint{b.x, hi}}};
}

SnapGap transposed(const SnapGap& g) {
  return {{transposed(g.start_edge[0]), transposed(g.start_edge[1])},
          {transposed(g.end_edge[0]), transposed(g.end_edge[1])}};
}

std::string axis_name(int axis) { return axis == 0 ? "x" : "y"; }

// Points of the selection that sit exactly on the x of scene points, one
// line per x, drawn through all of them.
void collect_lines(const SnapScene& scene, int axis, std::span<const PagePoint> points, SnapIndicators& out) {
  std::map<double, std::vector<PagePoint>> lines;
  for (const PagePoint& sp : points) {
    std::vector<PagePoint>* line = nullptr;
    for (const PagePoint& tp : scene.points(axis)) {
      if (!same(tp.x, sp.x)) continue;
      if (line == nullptr) line = &lines[rounded(sp.x)];
      line->push_back(tp);
    }
    if (line != nullptr) line->push_back(sp);
  }
  for (auto& [x, line] : lines) {
    std::sort(line.begin(), line.end(), [](PagePoint a, PagePoint b) { return a.y < b.y; });
    line.erase(std::unique(line.begin(), line.end(),
                           [](PagePoint a, PagePoint b) { return same(a.x, b.x) && same(a.y, b.y); }),
               line.end());
    SnapPointsIndicator indicator;
    indicator.id = "points:" + axis_name(axis) + ":" + std::to_string(out.points.size());
    for (const PagePoint& p : line) indicator.points.push_back(axis == 0 ? p : transposed(p));
    out.points.push_back(std::move(indicator));
  }
}

// Gaps the selection now matches exactly.
void collect_gaps(const SnapScene& scene, int axis, const Box& sel, SnapIndicators& out) {
  const auto add = [&](std::vector<SnapGap> gaps) {
    SnapGapsIndicator indicator;
    indicator.id = "gaps:" + axis_name(axis) + ":" + std::to_string(out.gaps.size());
    indicator.direction = axis == 0 ? GapDirection::horizontal : GapDirection::vertical;
    for (const SnapGap& g : gaps) indicator.gaps.push_back(axis == 0 ? g : transposed(g));
    out.gaps.push_back(std::move(indicator));
  };
  for (const SceneGap& g : scene.gaps(axis)) {
    const double gap = g.length();
    if (gap > sel.w && overlaps_across(sel, gap_band(g)) && same(sel.x, max_x(g.start) + (gap - sel.w) / 2)) {
      add({gap_between(g.start, sel), gap_between(sel, g.end)});
    }
    if (overlaps_across(sel, g.end) && same(sel.x, max_x(g.end) + gap)) {
      add({gap_between(g.start, g.end), gap_between(g.end, sel)});
    }
    if (overlaps_across(sel, g.start) && same(max_x(sel), g.start.x - gap)) {
      add({gap_between(sel, g.start), gap_between(g.start, g.end)});
    }
  }
}

std::vector<PagePoint> transposed(std::span<const PagePoint> points) {
  std::vector<PagePoint> out;
  out.reserve(points.size());
  for (const PagePoint& p : points) out.push_back(transposed(p));
  return out;
}

std::vector<PagePoint> moved(std::span<const PagePoint> points, Vec2 by) {
  std::vector<PagePoint> out;
  out.reserve(points.size());
  for (const PagePoint& p : points) out.push_back({p.x + by.x, p.y + by.y, p.z});
  return out;
}

// Pairs of neighbours only: a box standing in the space between two others
// splits it, so spacing is matched between neighbours rather than across
// whole rows (which would also offer many more, mostly meaningless, gaps).
std::vector<SceneGap> gaps_along_x(std::span<const Box> boxes) {
  std::vector<SceneGap> gaps;
  std::vector<const Box*> right;
  std::vector<const Box*> kept;
  for (const Box& a : boxes) {
    right.clear();
    kept.clear();
    for (const Box& b : boxes) {
      if (max_x(a) < b.x && overlaps_across(a, b)) right.push_back(&b);
    }
    std::sort(right.begin(), right.end(), [](const Box* l, const Box* r) { return l->x < r->x; });
    for (const Box* b : right) {
      const double lo = std::max(a.y, b->y);
      const double hi = std::min(max_y(a), max_y(*b));
      const bool split = std::any_of(kept.begin(), kept.end(), [&](const Box* c) {
        return max_x(*c) <= b->x && c->y < hi && lo < max_y(*c);
      });
      if (split) continue;
      kept.push_back(b);
      gaps.push_back({a, *b});
    }
  }
  return gaps;
}

}  // namespace

SnapScene::SnapScene(std::span<const SnapTarget> targets) {
  std::array<std::vector<Box>, 2> boxes;
  for (const SnapTarget& t : targets) {
    boxes[0].push_back(t.bounds);
    boxes[1].push_back(transposed(t.bounds));
    for (const PagePoint& p : t.points) {
      points_[0].push_back(p);
      points_[1].push_back(transposed(p));
    }
  }
  gaps_[0] = gaps_along_x(boxes[0]);
  gaps_[1] = gaps_along_x(boxes[1]);
}

std::vector<PagePoint> box_snap_points(const Box& b) {
  return {{b.x, b.y}, {max_x(b), b.y}, {max_x(b), max_y(b)}, {b.x, max_y(b)}, {b.x + b.w / 2, b.y + b.h / 2}};
}

SnapResult snap_translation(const SnapScene& scene, const Box& selection, std::span<const PagePoint> selection_points,
                            double threshold, AxisLocks locks) {
  SnapResult result;
  if (scene.empty()) return result;
  const std::vector<PagePoint> turned = transposed(selection_points);
  if (!locks.x) result.nudge.x = closest_offset(scene, 0, selection, selection_points, threshold).value_or(0);
  if (!locks.y) result.nudge.y = closest_offset(scene, 1, transposed(selection), turned, threshold).value_or(0);

  const Box sel{selection.x + result.nudge.x, selection.y + result.nudge.y, selection.w, selection.h};
  const std::vector<PagePoint> points = moved(selection_points, result.nudge);
  collect_lines(scene, 0, points, result.indicators);
  collect_lines(scene, 1, transposed(points), result.indicators);
  collect_gaps(scene, 0, sel, result.indicators);
  collect_gaps(scene, 1, transposed(sel), result.indicators);
  return result;
}

SnapResult snap_resize(const SnapScene& scene, const ResizeSnapRequest& request, double threshold) {
  SnapResult result;
  if (scene.empty()) return result;
  const Box& b = request.initial;
  const auto side = [](SnapEdge edge, double min, double size, double by) -> std::optional<double> {
    if (edge == SnapEdge::none) return std::nullopt;
    return (edge == SnapEdge::min ? min : min + size) + by;
  };
  const auto sx = side(request.x_edge, b.x, b.w, request.drag.x);
  const auto sy = side(request.y_edge, b.y, b.h, request.drag.y);
  Closest cx(threshold);
  Closest cy(threshold);
  for (const PagePoint& p : scene.points(0)) {
    if (sx) cx.consider(p.x - *sx);
    if (sy) cy.consider(p.y - *sy);
  }
  std::optional<double> nx = cx.offset();
  std::optional<double> ny = cy.offset();
  if (request.aspect_locked && sx && sy && b.w > 0 && b.h > 0) {
    // The closer side snaps; the other goes where the proportions put it.
    // Sides of the same kind (both far or both near) move the same way.
    const double sign = request.x_edge == request.y_edge ? 1 : -1;
    if (nx && (!ny || std::abs(*nx) <= std::abs(*ny))) {
      ny = (request.drag.x + *nx) * b.h / b.w * sign - request.drag.y;
    } else if (ny) {
      nx = (request.drag.y + *ny) * b.w / b.h * sign - request.drag.x;
    }
  }
  result.nudge = {nx.value_or(0), ny.value_or(0)};

  // The final box, from which every corner may line up.
  const Vec2 d = request.drag + result.nudge;
  double x0 = b.x;
  double x1 = max_x(b);
  double y0 = b.y;
  double y1 = max_y(b);
  const auto move_sides = [&](SnapEdge edge, double& lo, double& hi, double by) {
    if (edge == SnapEdge::min) {
      lo += by;
      if (request.from_centre) hi -= by;
    } else if (edge == SnapEdge::max) {
      hi += by;
      if (request.from_centre) lo -= by;
    }
  };
  move_sides(request.x_edge, x0, x1, d.x);
  move_sides(request.y_edge, y0, y1, d.y);
  const Box final_box{std::min(x0, x1), std::min(y0, y1), std::abs(x1 - x0), std::abs(y1 - y0)};
  std::vector<PagePoint> corners = box_snap_points(final_box);
  corners.pop_back();
  collect_lines(scene, 0, corners, result.indicators);
  collect_lines(scene, 1, transposed(corners), result.indicators);
  return result;
}

}  // namespace penvas
