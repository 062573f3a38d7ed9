/*
 * Gives a line one vertex handle per point and, between neighbours whose index keys strictly
 * increase, a create handle at the middle of the path piece joining them. Dragging a create handle
 * whose id is not yet a point inserts a new point with the handle's key, which sorts it between
 * those neighbours. Dragging an existing point's handle moves that point.
 */
#include "shapes/line/line_path.hpp"
#include "shapes/line/line_util.hpp"
#include "store/index_key.hpp"

namespace penvas {

std::vector<ShapeHandle> LineShapeUtil::get_handles(ShapeContext&, const ShapeRecord& shape) const {
  const LineProps& props = std::get<LineProps>(shape.props);
  const auto points = sorted_line_points(props);
  const PathBuilder path = line_path(props);
  std::vector<ShapeHandle> handles;
  // Each point yields at most one vertex handle and one create handle.
  handles.reserve(points.size() * 2);
  for (std::size_t i = 0; i < points.size(); ++i) {
    const LinePoint& p = *points[i];
    handles.push_back({p.index, ShapeHandle::Kind::vertex, p.index, {p.x, p.y}, true, false});
    // The last point has no next neighbour, and two equal keys leave no key between them, so
    // neither case gets a create handle.
    if (i + 1 == points.size() || !(p.index < points[i + 1]->index)) continue;
    // Dragging this one adds a point between its neighbours.
    const std::string key = plain_key_between(p.index, points[i + 1]->index);
    // The path was built from the same sorted points, so piece i runs from points[i] to points[i +
    // 1]. The new key serves as both the handle's id and its index.
    handles.push_back({key, ShapeHandle::Kind::create, key, line_segment_middle(path, i), true, false});
  }
  return handles;
}

std::optional<ShapeRecord> LineShapeUtil::on_handle_drag(ShapeContext&, const ShapeRecord& shape,
                                                         const HandleDrag& drag) const {
  const ShapeHandle& handle = drag.handle;
  // A handle with an invalid index key produces no new record.
  if (!is_valid_index_key(handle.index)) return std::nullopt;
  ShapeRecord out = shape;
  auto& points = std::get<LineProps>(out.props).points;
  const auto found = points.find(handle.id);
  // A create handle's id is not yet a point, so the first drag adds one with that id and index;
  // later drags find it and only move it.
  if (found == points.end()) {
    points.emplace(handle.id, LinePoint{handle.id, handle.index, handle.point.x, handle.point.y});
  } else {
    found->second.x = handle.point.x;
    found->second.y = handle.point.y;
  }
  return out;
}

}  // namespace penvas
