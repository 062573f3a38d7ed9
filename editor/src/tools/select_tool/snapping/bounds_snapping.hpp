#pragma once

// Bounds snapping, as plain geometry: a scene of boxes and points that a
// moving selection (or a resized box) is pulled onto when it comes within a
// threshold, and the indicators that show what it lined up with. Page space.

#include "editor/snap_indicators.hpp"
#include "geometry/vec2.hpp"
#include "store/records.hpp"

#include <array>
#include <optional>
#include <span>
#include <vector>

namespace penvas {

// One shape that others may snap to.
struct SnapTarget {
  Box bounds;
  std::vector<PagePoint> points;
};

// Two boxes side by side with nothing but space between them along one axis,
// overlapping across it. Stored as if the gap ran along x (see SnapScene).
struct SceneGap {
  Box start;
  Box end;
  [[nodiscard]] double length() const { return end.x - (start.x + start.w); }
};

// Built once per drag (or when the view changes); queried on every move.
class SnapScene {
 public:
  SnapScene() = default;
  explicit SnapScene(std::span<const SnapTarget> targets);

  [[nodiscard]] bool empty() const { return points_[0].empty(); }
  [[nodiscard]] std::size_t gap_count() const { return gaps_[0].size() + gaps_[1].size(); }

  // Index 0: the scene as it is; index 1: transposed (x and y swapped), so
  // that one routine serves both axes.
  [[nodiscard]] const std::vector<PagePoint>& points(int axis) const { return points_[static_cast<std::size_t>(axis)]; }
  [[nodiscard]] const std::vector<SceneGap>& gaps(int axis) const { return gaps_[static_cast<std::size_t>(axis)]; }

 private:
  std::array<std::vector<PagePoint>, 2> points_;
  std::array<std::vector<SceneGap>, 2> gaps_;
};

struct SnapResult {
  // Added to the drag; zero on an axis where nothing was close enough.
  Vec2 nudge;
  SnapIndicators indicators;
};

struct AxisLocks {
  bool x = false;
  bool y = false;
};

// Pulls a moving selection (its page bounds and snap points, at the position
// the raw drag gives) onto the scene's points and equal gaps within
// `threshold`, per axis; a locked axis is never nudged.
[[nodiscard]] SnapResult snap_translation(const SnapScene& scene, const Box& selection,
                                          std::span<const PagePoint> selection_points, double threshold,
                                          AxisLocks locks = {});

// Which side of the box a resize handle moves, per axis.
enum class SnapEdge { none, min, max };

struct ResizeSnapRequest {
  // The selection's page bounds before the drag.
  Box initial;
  SnapEdge x_edge = SnapEdge::none;
  SnapEdge y_edge = SnapEdge::none;
  // The raw page movement of the handle.
  Vec2 drag;
  // The opposite side moves the other way.
  bool from_centre = false;
  // A corner keeps the box's proportions.
  bool aspect_locked = false;
};

// The nudge that lands the moved sides on the scene's points within
// `threshold`; with the aspect locked on a corner the closer side wins and
// the other follows the proportions.
[[nodiscard]] SnapResult snap_resize(const SnapScene& scene, const ResizeSnapRequest& request, double threshold);

// The five default snap points of a box: corners, then the centre.
[[nodiscard]] std::vector<PagePoint> box_snap_points(const Box& box);

}  // namespace penvas
