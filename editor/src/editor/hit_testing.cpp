/*
 * HitTesting answers an editor's hit queries through each shape's Geometry2d and ShapeUtil.
 * Clipping uses each ancestor's clip path as a polygon, applied only to children that ancestor
 * says to clip. get_shape_at_point narrows candidates with the lazily built spatial index plus all
 * frames and orders them topmost first by ancestor index path. It then checks labels first where
 * the util asks and chooses among frames, open, filled and hollow shapes. Segment tests reject by
 * bounds before asking the geometry.
 */
#include "editor/hit_testing.hpp"

#include "camera/camera_controller.hpp"
#include "editor/editor.hpp"
#include "editor/spatial_index.hpp"
#include "geometry/polygon2d.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace penvas {

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

Vec2 vec(PagePoint p) { return {p.x, p.y}; }

// The drawing order of a shape: its index and those of its ancestors, root first.
std::vector<std::string> order_key(const Editor& editor, const ShapeRecord& shape) {
  std::vector<std::string> key{shape.index};
  for (const ShapeRecord* a = editor.get_shape(shape.parentId); a != nullptr; a = editor.get_shape(a->parentId)) {
    key.push_back(a->index);
  }
  std::reverse(key.begin(), key.end());
  return key;
}

}  // namespace

SpatialIndex& HitTesting::spatial_index() {
  // Built on the first call and reused afterwards.
  if (!spatial_) spatial_ = std::make_shared<SpatialIndex>(editor_);
  return *spatial_;
}

bool HitTesting::is_point_clipped_away(const ShapeRecord& shape, PagePoint point) {
  const ShapeRecord* child = &shape;
  // child trails one step below a, so should_clip_child is asked about the direct child on the
  // path, not the original shape.
  for (const ShapeRecord* a = editor_.get_shape(shape.parentId); a != nullptr; child = a, a = editor_.get_shape(a->parentId)) {
    const ShapeUtil& util = editor_.shape_utils().of(a->type());
    const auto clip = util.get_clip_path(editor_, *a);
    if (!clip || !util.should_clip_child(*child)) continue;
    // The clip path is in the ancestor's local space, so the page point is mapped there first; a
    // point outside any applicable clip is hidden.
    if (!Polygon2d(*clip, true).hit_test_point(vec(editor_.get_shape_page_transform(a->id).inverted().apply(point)))) return true;
  }
  return false;
}

bool HitTesting::is_point_in_shape(const ShapeRecord& shape, PagePoint point, bool hit_inside, double margin) {
  if (is_point_clipped_away(shape, point)) return false;
  const GeometryPtr g = editor_.get_shape_geometry(shape);
  const Vec2 local = vec(editor_.get_shape_page_transform(shape.id).inverted().apply(point));
  const double d = g->distance(local, true);
  // Negative or zero distance means inside; the util may still exclude an inside point, such as a
  // transparent image area.
  if (d <= 0) {
    return !editor_.shape_utils().of(shape.type()).excludes_point(editor_, shape, local) &&
           (hit_inside || g->is_filled() || d > -margin);
  }
  return d <= margin;
}

const ShapeRecord* HitTesting::get_shape_at_point(PagePoint point, const HitTestOptions& options) {
  const double zoom = editor_.camera().zoom_level();
  const double mi = options.margin_inside;
  const double mo = options.margin_outside;
  const double open_margin = kHitTestMargin / zoom;
  // The search radius covers the widest margin in use; open_margin shrinks in page units as zoom
  // grows.
  const double reach = std::max({mi, mo, open_margin});
  const std::string& page = editor_.get_current_page_id();

  std::vector<std::string> ids = spatial_index().shapes_near(point.x, point.y, reach);
  // Every frame joins the nearby shapes; sort plus unique removes duplicates.
  for (const auto& id : editor_.shape_index().frames()) ids.push_back(id);
  std::sort(ids.begin(), ids.end());
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());

  std::vector<std::pair<std::vector<std::string>, const ShapeRecord*>> candidates;
  for (const auto& id : ids) {
    const std::string* on = editor_.shape_index().page_of(id);
    const ShapeRecord* shape = editor_.get_shape(id);
    // Shapes on other pages or without a page are skipped.
    if (on == nullptr || *on != page || shape == nullptr) continue;
    // Group-like shapes, as judged by their util, are never hit directly.
    if (editor_.shape_utils().of(shape->type()).is_group_like(*shape)) continue;
    if (!options.hit_locked && (shape->isLocked || editor_.has_locked_ancestor(*shape))) continue;
    if (options.filter && !options.filter(*shape)) continue;
    if (is_point_clipped_away(*shape, point)) continue;
    candidates.emplace_back(order_key(editor_, *shape), shape);
  }
  // Descending order keys put the topmost drawn shape first.
  std::sort(candidates.begin(), candidates.end(), [](const auto& a, const auto& b) { return a.first > b.first; });

  const PageBox viewport = editor_.camera().viewport_page_bounds();
  const ShapeRecord* hollow_edge = nullptr;  // H: the nearest hollow outline hit
  double hollow_edge_distance = kInfinity;
  const ShapeRecord* hollow_inside = nullptr;  // A: the smallest hollow shape around the point
  double hollow_inside_area = kInfinity;

  for (const auto& [key, shape] : candidates) {
    const ShapeUtil& util = editor_.shape_utils().of(shape->type());
    const GeometryPtr geometry = editor_.get_shape_geometry(*shape);
    const Geometry2d& g = *geometry;
    const Vec2 local = vec(editor_.get_shape_page_transform(shape->id).inverted().apply(point));
    const auto children = g.children();

    // Where the util asks for it, a point on a label child's bounds or on the zoom-dependent
    // screen label box returns the shape before any frame or outline rule.
    if (util.hits_labels_first(*shape)) {
      for (const auto& child : children) {
        if (child->is_label() && child->bounds().contains(local)) return shape;
      }
      if (const auto label = util.get_screen_label_bounds(editor_, *shape, zoom)) {
        if (local.x >= label->x && local.x <= label->x + label->w && local.y >= label->y &&
            local.y <= label->y + label->h) {
          return shape;
        }
      }
    }

    // A frame ends the search: its edge band returns, a point inside returns any hollow hit found
    // above it or else the frame only with hit_frame_inside, and a point outside passes it over.
    if (util.is_frame_like(*shape)) {
      const double d = g.distance(local, true);
      const bool on_band = (d > 0 && d <= mo) || (options.hit_frame_inside && d > -mi && d <= 0);
      if (on_band) return hollow_edge != nullptr ? hollow_edge : shape;
      if (d <= 0) {
        if (hollow_edge != nullptr) return hollow_edge;
        if (hollow_inside != nullptr) return hollow_inside;
        return options.hit_frame_inside ? shape : nullptr;
      }
      continue;
    }

    double b = kInfinity;
    // With child geometries, b is the nearest child's distance, and label children count only with
    // hit_labels set. Without children, the distance is taken only near the bounds or for shapes
    // under one unit thick.
    if (!children.empty()) {
      for (const auto& child : children) {
        if (child->is_label() && !options.hit_labels) continue;
        b = std::min(b, child->distance(local, true));
      }
    } else {
      const Rect2d bounds = g.bounds();
      const bool thin = bounds.w < 1 || bounds.h < 1;
      if (bounds.contains(local, mo) || (mo == 0 && thin)) b = g.distance(local, true);
    }

    if (!g.is_closed()) {
      // Open geometry uses only the zoom-based margin and returns at once.
      if (b < open_margin) return shape;
      continue;
    }
    // Closed shapes must be within margin_outside, or inside within margin_inside when hit_inside
    // is set.
    if (!(b <= mo || (options.hit_inside && b > -mi && b <= 0))) continue;
    // Counts as filled when either the geometry or its first child is filled.
    const bool filled = g.is_filled() || (!children.empty() && children.front()->is_filled());
    if (filled) {
      // An excluded inside point skips this shape, leaving shapes below it to be tried.
      if (b <= 0 && util.excludes_point(editor_, *shape, local)) continue;
      return hollow_edge != nullptr ? hollow_edge : shape;
    }
    const auto page_bounds = spatial_index().page_bounds(shape->id);
    // A hollow shape whose page bounds contain the whole viewport is skipped.
    if (page_bounds && page_bounds->x <= viewport.x && page_bounds->y <= viewport.y &&
        page_bounds->x + page_bounds->w >= viewport.max_x() && page_bounds->y + page_bounds->h >= viewport.max_y()) {
      continue;
    }
    const bool on_edge = options.hit_inside ? ((b > 0 && b <= mo) || (b > -mi && b <= 0))
                                            : std::abs(b) <= std::max(mi, mo);
    // Edge hits keep the nearest outline; a hollow shape around the point is kept only while no
    // edge hit exists, and the smallest bounds area wins.
    if (on_edge) {
      if (std::abs(b) < hollow_edge_distance) {
        hollow_edge = shape;
        hollow_edge_distance = std::abs(b);
      }
    } else if (hollow_edge == nullptr) {
      const double area = g.bounds().area();
      if (area < hollow_inside_area) {
        hollow_inside = shape;
        hollow_inside_area = area;
      }
    }
  }
  if (hollow_edge != nullptr) return hollow_edge;
  return hollow_inside;
}

bool HitTesting::does_segment_hit_shape(const ShapeRecord& shape, PagePoint a, PagePoint b, double margin) {
  if (is_point_clipped_away(shape, a) && is_point_clipped_away(shape, b)) return false;
  const Affine to_local = editor_.get_shape_page_transform(shape.id).inverted();
  const Vec2 la = vec(to_local.apply(a));
  const Vec2 lb = vec(to_local.apply(b));
  const GeometryPtr g = editor_.get_shape_geometry(shape);
  const Rect2d bb = g->bounds();
  // Cheap box rejection, with the box grown by margin on every side, before the geometry's own
  // segment test.
  if (std::max(la.x, lb.x) < bb.x - margin || std::min(la.x, lb.x) > bb.max_x() + margin ||
      std::max(la.y, lb.y) < bb.y - margin || std::min(la.y, lb.y) > bb.max_y() + margin) {
    return false;
  }
  return g->hit_test_segment(la, lb, margin);
}

const ShapeRecord* HitTesting::get_selected_shape_at_point(PagePoint point) {
  const auto& selected = editor_.get_selected_shape_ids();
  const ShapeRecord* best = nullptr;
  std::vector<std::string> best_key;
  for (const auto& id : selected) {
    const ShapeRecord* shape = editor_.get_shape(id);
    if (shape == nullptr || editor_.shape_utils().of(shape->type()).is_group_like(*shape) ||
        !is_point_in_shape(*shape, point, true, 0)) {
      continue;
    }
    auto key = order_key(editor_, *shape);
    // A greater key means drawn above; on equal keys the earliest in selection order is kept.
    if (best == nullptr || key > best_key) {
      best = shape;
      best_key = std::move(key);
    }
  }
  return best;
}

}  // namespace penvas
