/*
 * Flattens the current page's shape tree into a list of rendering entries, one per shape. A
 * recursive Walker carries the accumulated opacity, page transform and clip polygon from each
 * parent down to its children, and appends each shape to the shared output vector before it
 * recurses into that shape's children. current_page_rendering_shapes starts the walk at the page
 * id with opacity 1, the identity transform and no clip.
 */
#include "export/page_rendering.hpp"

#include "editor/editor.hpp"
#include "export/clip_mask.hpp"

#include <algorithm>

namespace penvas {

namespace {

struct Walker {
  Editor& editor;
  std::vector<RenderingShape>& out;

  void children(const std::string& parent_id, double opacity, const Affine& parent,
                const std::optional<std::vector<Vec2>>& clip) {
    for (const auto& [index, id] : editor.shape_index().children_of(parent_id)) {
      const ShapeRecord* shape = editor.get_shape(id);
      if (shape == nullptr) continue;
      const ShapeUtil& util = editor.shape_utils().of(shape->type());
      // The parent's transform is applied after the shape's own placement. For example, a child at
      // (10, 0) inside an unrotated parent at (100, 0) lands at (110, 0).
      const Affine transform = parent * Affine::placed(shape->x, shape->y, shape->rotation);
      const Box local = editor.get_shape_local_bounds(*shape);
      const PagePoint corners[4] = {transform.apply({local.x, local.y}),
                                    transform.apply({local.x + local.w, local.y}),
                                    transform.apply({local.x + local.w, local.y + local.h}),
                                    transform.apply({local.x, local.y + local.h})};
      // The bounds are the axis-aligned box around all four transformed corners, so a rotated
      // shape gets the larger box that encloses it.
      double min_x = corners[0].x, max_x = min_x, min_y = corners[0].y, max_y = min_y;
      for (const auto& c : corners) {
        min_x = std::min(min_x, c.x);
        max_x = std::max(max_x, c.x);
        min_y = std::min(min_y, c.y);
        max_y = std::max(max_y, c.y);
      }
      const double shape_opacity = opacity * shape->opacity;
      out.push_back({shape, shape_opacity, transform, Box{min_x, min_y, max_x - min_x, max_y - min_y}, clip});

      // Shapes without children stop here, so a clip path is only computed when there is something
      // below it to clip.
      if (editor.shape_index().children_of(id).empty()) continue;
      if (auto own = util.get_clip_path(editor, *shape)) {
        for (Vec2& p : *own) {
          // The util's clip path is in the shape's own space; mapping it through the transform
          // makes it comparable with the ancestors' page-space clip.
          const PagePoint on_page = transform.apply({p.x, p.y});
          p = {on_page.x, on_page.y};
        }
        // Nested clips narrow: a grandchild shows only where every clipping
        // ancestor overlaps.
        children(id, shape_opacity, transform, clip ? std::optional(clipped_to_convex(*clip, *own)) : own);
      } else {
        children(id, shape_opacity, transform, clip);
      }
    }
  }
};

}  // namespace

std::vector<RenderingShape> current_page_rendering_shapes(Editor& editor) {
  std::vector<RenderingShape> out;
  out.reserve(editor.get_current_page_shape_ids().size());
  Walker walker{editor, out};
  walker.children(editor.get_current_page_id(), 1, Affine{}, std::nullopt);
  return out;
}

}  // namespace penvas
