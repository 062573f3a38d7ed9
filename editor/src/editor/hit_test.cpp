/*
 * Editor's own hit testing, built on a small local geometry model. geometry_of reduces a shape to
 * bounds, closed and filled flags and, for freehand strokes, decoded points; distance_to turns
 * that into a signed distance in the shape's own space. is_point_in_shape and
 * does_segment_hit_shape test one shape after checking its clipping ancestors. get_shape_at_point
 * gathers candidates near the point from the lazily built spatial index plus every frame, sorts
 * them topmost first by ancestor index path, and chooses by separate rules for frames, open
 * strokes, filled shapes and hollow shapes.
 */
#include "editor/hit_test.hpp"

#include "camera/camera_controller.hpp"
#include "editor/editor.hpp"
#include "editor/spatial_index.hpp"
#include "shapes/draw/encoding.hpp"
#include "shapes/frame/frame_util.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace penvas {

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// A shape's geometry reduced to what the hit test asks of it, in the
// shape's own space.
struct HitGeometry {
  // Local bounds from the shape's behaviour; used as the geometry for box-like shapes and for the
  // coarse reach checks.
  Box bounds;
  // By default a shape is a closed, hollow box; geometry_of changes these per kind of shape.
  bool closed = true;
  bool filled = false;
  // Open strokes and closed freehand outlines; empty for boxes.
  std::vector<PagePoint> points;
};

bool is_frame_like(const ShapeRecord& shape) { return shape.type() == "frame"; }

// Whether a point in the frame's own space lies on its heading, the frame's
// label: a press there is a press on the frame.
bool on_frame_heading(Editor& editor, const ShapeRecord& frame, PagePoint local, double zoom) {
  // Only frames whose behaviour is a FrameShapeUtil have a heading; any other frame never matches
  // here.
  const auto* util = dynamic_cast<const FrameShapeUtil*>(&editor.behaviours().of(frame.type()));
  if (util == nullptr) return false;
  const double rotation = editor.get_shape_page_transform(frame.id).rotation();
  // The label box depends on the frame's page rotation and on zoom, so it is recomputed on every
  // test.
  const Box label = util->heading(editor, frame, rotation, zoom).label;
  return local.x >= label.x && local.x <= label.x + label.w && local.y >= label.y && local.y <= label.y + label.h;
}

HitGeometry geometry_of(Editor& editor, const ShapeRecord& shape) {
  HitGeometry g;
  g.bounds = editor.behaviours().of(shape.type()).local_bounds(editor, shape);
  if (const auto* draw = std::get_if<DrawProps>(&shape.props)) {
    std::vector<EncodedSegment> segments;
    segments.reserve(draw->segments.size());
    for (const auto& segment : draw->segments) segments.push_back({segment.type == "straight", segment.path});
    std::vector<InkPoint> ink;
    decode_segment_points(segments, draw->scaleX, draw->scaleY, ink);
    g.points.reserve(ink.size());
    for (const auto& p : ink) g.points.push_back({p.x, p.y});
    // A stroke with two or fewer points counts as open even when isClosed is set, so in_polygon
    // only ever sees three or more points.
    g.closed = draw->isClosed && g.points.size() > 2;
    g.filled = g.closed && draw->fill != "none";
  } else if (shape.type() == "image" || shape.type() == "text" || shape.type() == "note") {
    g.filled = true;
  } else if (const auto* geo = std::get_if<GeoProps>(&shape.props)) {
    // Geo shapes are filled unless their fill is "none"; every other type stays hollow.
    g.filled = geo->fill != "none";
  }
  return g;
}

double segment_distance(PagePoint p, PagePoint a, PagePoint b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double len2 = dx * dx + dy * dy;
  // t projects p onto ab and is clamped to the segment; a zero-length segment uses a. E.g.
  // a=(0,0), b=(10,0), p=(15,3): t=1.5 clamps to 1, distance hypot(5,3) is about 5.83.
  double t = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0;
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

bool in_polygon(PagePoint p, const std::vector<PagePoint>& poly) {
  bool inside = false;
  for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    const PagePoint& a = poly[i];
    const PagePoint& b = poly[j];
    // Even-odd ray cast toward +x: every edge that straddles p's y and crosses to the right of p
    // flips inside. The straddle test means b.y never equals a.y, so the divisor is never zero.
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
  }
  return inside;
}

// grow widens the box on every side; points exactly on an edge count as inside.
bool in_box(PagePoint p, const Box& b, double grow = 0) {
  return p.x >= b.x - grow && p.x <= b.x + b.w + grow && p.y >= b.y - grow && p.y <= b.y + b.h + grow;
}

// Signed distance to the outline: negative inside a closed geometry.
double distance_to(const HitGeometry& g, PagePoint p) {
  if (g.points.empty()) {
    const Box& b = g.bounds;
    // Box case: dx and dy are the gaps outside the box on each axis, zero while the point is
    // within that axis's span.
    const double dx = std::max({b.x - p.x, 0.0, p.x - (b.x + b.w)});
    const double dy = std::max({b.y - p.y, 0.0, p.y - (b.y + b.h)});
    if (dx > 0 || dy > 0) return std::hypot(dx, dy);
    // Inside, the result is minus the nearest edge gap: box (0,0,10,10) with p=(2,5) gives
    // -min(2,8,5,5) = -2.
    return -std::min({p.x - b.x, b.x + b.w - p.x, p.y - b.y, b.y + b.h - p.y});
  }
  double d = kInfinity;
  // A single point is a dot, so the distance is to it and never negative.
  if (g.points.size() == 1) return std::hypot(p.x - g.points[0].x, p.y - g.points[0].y);
  for (std::size_t i = 1; i < g.points.size(); ++i) d = std::min(d, segment_distance(p, g.points[i - 1], g.points[i]));
  if (g.closed) {
    // Adds the closing edge from last point to first; only closed outlines can give a negative
    // result.
    d = std::min(d, segment_distance(p, g.points.back(), g.points.front()));
    if (in_polygon(p, g.points)) d = -d;
  }
  return d;
}

double cross(PagePoint o, PagePoint a, PagePoint b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Strict signs only, so touching or collinear segments are not crossings; in those cases an
// endpoint lies on the other segment and segment_to_segment still returns zero.
bool segments_cross(PagePoint a, PagePoint b, PagePoint c, PagePoint d) {
  const double d1 = cross(c, d, a), d2 = cross(c, d, b), d3 = cross(a, b, c), d4 = cross(a, b, d);
  return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

double segment_to_segment(PagePoint a, PagePoint b, PagePoint c, PagePoint d) {
  if (segments_cross(a, b, c, d)) return 0;
  // For segments that do not cross, the nearest pair always involves at least one of the four
  // endpoints.
  return std::min({segment_distance(a, c, d), segment_distance(b, c, d), segment_distance(c, a, b),
                   segment_distance(d, a, b)});
}

// The drawing order of a shape: its index and those of its ancestors, root first.
std::vector<std::string> order_key(const Editor& editor, const ShapeRecord& shape) {
  // Compared as vectors lexicographically, [a0] < [a0, b] < [a1]: a child sorts above its parent
  // and below its parent's later siblings.
  std::vector<std::string> key{shape.index};
  for (const ShapeRecord* a = editor.get_shape(shape.parentId); a != nullptr; a = editor.get_shape(a->parentId)) {
    key.push_back(a->index);
  }
  std::reverse(key.begin(), key.end());
  return key;
}

}  // namespace

SpatialIndex& Editor::spatial_index() {
  // Built on the first call and reused on later ones.
  if (!spatial_) spatial_ = std::make_shared<SpatialIndex>(*this);
  return *spatial_;
}

bool Editor::is_point_clipped_away(const ShapeRecord& shape, PagePoint point) {
  for (const ShapeRecord* a = get_shape(shape.parentId); a != nullptr; a = get_shape(a->parentId)) {
    // Each clipping ancestor is tested against its own local box after mapping the page point into
    // its space; a miss at any level hides the point.
    if (!behaviours_.of(a->type()).clips_children(*a)) continue;
    const Box local = behaviours_.of(a->type()).local_bounds(*this, *a);
    if (!in_box(get_shape_page_transform(a->id).inverted().apply(point), local)) return true;
  }
  return false;
}

bool Editor::image_misses_point(const ShapeRecord& shape, PagePoint local) {
  const auto* props = std::get_if<ImageProps>(&shape.props);
  if (props == nullptr) return false;
  // Circle crop uses the ellipse inscribed in w by h: e.g. w=h=100 and local (95,50) give nx=0.9,
  // ny=0, so the point is kept.
  if (props->crop && props->crop->isCircle.value.value_or(false) && props->w > 0 && props->h > 0) {
    const double nx = (local.x - props->w / 2) / (props->w / 2);
    const double ny = (local.y - props->h / 2) / (props->h / 2);
    if (nx * nx + ny * ny > 1) return true;
  }
  if (!props->assetId) return false;
  const AssetRecord* asset = get_asset(*props->assetId);
  const auto* image = asset != nullptr ? std::get_if<ImageAssetProps>(&asset->props) : nullptr;
  // Only images with a non-empty source whose mime type can carry alpha go on to the mask; missing
  // asset data counts as a hit.
  if (image == nullptr || !image->src || image->src->empty() || !mime_type_has_alpha(image->mimeType.value_or(""))) {
    return false;
  }
  const AlphaMask* mask = alpha_masks_.find(asset->id);
  // With no cached alpha mask for the asset, the image counts as opaque.
  return mask != nullptr && image_transparent_at(*props, *mask, local);
}

bool Editor::is_point_in_shape(const ShapeRecord& shape, PagePoint point, bool hit_inside, double margin) {
  if (is_point_clipped_away(shape, point)) return false;
  const HitGeometry g = geometry_of(*this, shape);
  const PagePoint local = get_shape_page_transform(shape.id).inverted().apply(point);
  const double d = distance_to(g, local);
  // Inside (d<=0), a transparent image point misses; otherwise it hits when hit_inside is set, the
  // shape is filled, or it lies within margin of the outline. Outside, only the margin counts.
  if (d <= 0) return !image_misses_point(shape, local) && (hit_inside || g.filled || d > -margin);
  return d <= margin;
}

const ShapeRecord* Editor::get_shape_at_point(PagePoint point, const HitTestOptions& options) {
  const double zoom = camera().zoom_level();
  const double mi = options.margin_inside;
  const double mo = options.margin_outside;
  // The stroke margin is fixed in screen pixels, so it shrinks in page units as zoom grows: at
  // zoom 2, 8 pixels is 4 page units.
  const double open_margin = kHitTestMargin / zoom;
  // The search radius covers the widest margin in use.
  const double reach = std::max({mi, mo, open_margin});
  const std::string& page = get_current_page_id();

  std::vector<std::string> ids = spatial_index().shapes_near(point.x, point.y, reach);
  // Every frame is added regardless of distance; sort and unique then drop the duplicates.
  for (const auto& id : index_.frames()) ids.push_back(id);
  std::sort(ids.begin(), ids.end());
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());

  std::vector<std::pair<std::vector<std::string>, const ShapeRecord*>> candidates;
  for (const auto& id : ids) {
    const std::string* on = index_.page_of(id);
    const ShapeRecord* shape = get_shape(id);
    // Shapes on other pages, shapes without a page, and groups are never hit directly.
    if (on == nullptr || *on != page || shape == nullptr || shape->type() == "group") continue;
    if (!options.hit_locked && (shape->isLocked || has_locked_ancestor(*shape))) continue;
    if (options.filter && !options.filter(*shape)) continue;
    if (is_point_clipped_away(*shape, point)) continue;
    candidates.emplace_back(order_key(*this, *shape), shape);
  }
  // Descending order keys put the topmost drawn shape first.
  std::sort(candidates.begin(), candidates.end(), [](const auto& a, const auto& b) { return a.first > b.first; });

  const PageBox viewport = camera().viewport_page_bounds();
  const ShapeRecord* hollow_edge = nullptr;  // H: the nearest hollow outline hit
  double hollow_edge_distance = kInfinity;
  const ShapeRecord* hollow_inside = nullptr;  // A: the smallest hollow shape around the point
  double hollow_inside_area = kInfinity;

  for (const auto& [key, shape] : candidates) {
    const HitGeometry g = geometry_of(*this, *shape);
    const PagePoint local = get_shape_page_transform(shape->id).inverted().apply(point);
    // A frame ends the search: its heading or edge band returns, a point inside returns any hollow
    // hit found above it or else the frame only with hit_frame_inside, and a point outside passes
    // it over.
    if (is_frame_like(*shape)) {
      if (on_frame_heading(*this, *shape, local, zoom)) return shape;
      const double d = distance_to(g, local);
      const bool on_band = (d > 0 && d <= mo) || (options.hit_frame_inside && d > -mi && d <= 0);
      if (on_band) return hollow_edge != nullptr ? hollow_edge : shape;
      if (d <= 0) {
        if (hollow_edge != nullptr) return hollow_edge;
        if (hollow_inside != nullptr) return hollow_inside;
        return options.hit_frame_inside ? shape : nullptr;
      }
      continue;
    }
    const bool thin = g.bounds.w < 1 || g.bounds.h < 1;
    // The distance is computed only when the point is within the outer margin of the bounds, the
    // shape is under one unit thick with zero margin, or the shape is open; otherwise b stays
    // infinite and the shape fails below.
    const double b = (in_box(local, g.bounds, mo) || (mo == 0 && thin) || !g.closed) ? distance_to(g, local) : kInfinity;
    if (!g.closed) {
      // Open strokes use only the zoom-based margin and return at once, whatever the option
      // margins are.
      if (b < open_margin) return shape;
      continue;
    }
    // Closed shapes must be within margin_outside of the outline, or inside within margin_inside
    // when hit_inside is set.
    if (!(b <= mo || (options.hit_inside && b > -mi && b <= 0))) continue;
    if (b <= 0 && image_misses_point(*shape, local)) continue;
    // A filled shape returns unless a hollow outline drawn above it was already hit, which then
    // wins.
    if (g.filled) return hollow_edge != nullptr ? hollow_edge : shape;
    const auto page_bounds = spatial_index().page_bounds(shape->id);
    // A hollow shape whose page bounds contain the whole viewport is skipped.
    if (page_bounds && page_bounds->x <= viewport.x && page_bounds->y <= viewport.y &&
        page_bounds->x + page_bounds->w >= viewport.max_x() && page_bounds->y + page_bounds->h >= viewport.max_y()) {
      continue;
    }
    // Without hit_inside, either side of the outline within the larger margin counts as on the
    // edge.
    const bool on_edge = options.hit_inside ? ((b > 0 && b <= mo) || (b > -mi && b <= 0))
                                            : std::abs(b) <= std::max(mi, mo);
    if (on_edge) {
      if (std::abs(b) < hollow_edge_distance) {
        hollow_edge = shape;
        hollow_edge_distance = std::abs(b);
      }
    } else if (hollow_edge == nullptr) {
      const double area = g.bounds.w * g.bounds.h;
      if (area < hollow_inside_area) {
        hollow_inside = shape;
        hollow_inside_area = area;
      }
    }
  }
  if (hollow_edge != nullptr) return hollow_edge;
  return hollow_inside;
}

bool Editor::does_segment_hit_shape(const ShapeRecord& shape, PagePoint a, PagePoint b, double margin) {
  // The shape is dropped only when both ends are clipped away; the middle of the segment is not
  // checked against clips.
  if (is_point_clipped_away(shape, a) && is_point_clipped_away(shape, b)) return false;
  const Mat to_local = get_shape_page_transform(shape.id).inverted();
  const PagePoint la = to_local.apply(a);
  const PagePoint lb = to_local.apply(b);
  // Refuse a segment whose box misses the shape's grown box before the
  // geometry is built (a freehand stroke's points are decoded for it).
  const Box bb = behaviours_.of(shape.type()).local_bounds(*this, shape);
  if (std::max(la.x, lb.x) < bb.x - margin || std::min(la.x, lb.x) > bb.x + bb.w + margin ||
      std::max(la.y, lb.y) < bb.y - margin || std::min(la.y, lb.y) > bb.y + bb.h + margin) {
    return false;
  }
  const HitGeometry g = geometry_of(*this, shape);
  // A filled shape is hit as soon as either endpoint lies inside it.
  if (g.filled && (distance_to(g, la) <= 0 || distance_to(g, lb) <= 0)) return true;
  std::vector<PagePoint> outline = g.points;
  // Box geometry becomes its four corners and is treated as a closed outline.
  if (outline.empty()) outline = {{bb.x, bb.y}, {bb.x + bb.w, bb.y}, {bb.x + bb.w, bb.y + bb.h}, {bb.x, bb.y + bb.h}};
  // A one-point stroke is hit when the segment passes within margin of that point.
  if (outline.size() == 1) return segment_distance(outline.front(), la, lb) <= margin;
  const bool closed = g.closed || g.points.empty();
  const std::size_t n = outline.size();
  // For closed outlines, i=0 pairs the last point with the first, adding the closing edge.
  for (std::size_t i = closed ? 0 : 1; i < n; ++i) {
    const PagePoint& from = outline[i == 0 ? n - 1 : i - 1];
    if (segment_to_segment(la, lb, from, outline[i]) <= margin) return true;
  }
  return false;
}

const ShapeRecord* Editor::get_selected_shape_at_point(PagePoint point) {
  const auto& selected = get_selected_shape_ids();
  const ShapeRecord* best = nullptr;
  std::vector<std::string> best_key;
  for (const auto& id : selected) {
    const ShapeRecord* shape = get_shape(id);
    if (shape == nullptr || shape->type() == "group" || !is_point_in_shape(*shape, point, true, 0)) continue;
    auto key = order_key(*this, *shape);
    // A greater key means drawn above; on equal keys the first found is kept.
    if (best == nullptr || key > best_key) {
      best = shape;
      best_key = std::move(key);
    }
  }
  return best;
}

}  // namespace penvas
