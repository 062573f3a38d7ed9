#pragma once

// Which shape is under a point or along a segment, asked of each shape's
// geometry and of the spatial index that narrows the candidates.

#include "editor/hit_test.hpp"
#include "geometry/spaces.hpp"
#include "store/records.hpp"

#include <memory>

namespace penvas {

class Editor;
class SpatialIndex;

class HitTesting {
 public:
  explicit HitTesting(Editor& editor) : editor_(editor) {}

  // The topmost shape under a page point: filled shapes anywhere inside,
  // hollow ones near their outline (else the smallest one around the point),
  // strokes within the hit margin of their line; locked shapes only on request.
  [[nodiscard]] const ShapeRecord* get_shape_at_point(PagePoint point, const HitTestOptions& options = {});
  // Whether the point lies in the shape (within `margin` of its outline, or
  // anywhere inside when hit_inside or filled) and in every clipping ancestor.
  [[nodiscard]] bool is_point_in_shape(const ShapeRecord& shape, PagePoint point, bool hit_inside = true,
                                       double margin = 0);
  // The topmost selected shape containing the point.
  [[nodiscard]] const ShapeRecord* get_selected_shape_at_point(PagePoint point);
  // Whether the page segment a-b passes within `margin` of the shape's
  // outline (or through a filled shape), where its clipping ancestors show it.
  [[nodiscard]] bool does_segment_hit_shape(const ShapeRecord& shape, PagePoint a, PagePoint b, double margin);
  // Page bounds of every shape in a grid, kept current from store changes.
  [[nodiscard]] SpatialIndex& spatial_index();

 private:
  // Whether an ancestor that clips its children hides the point of this shape.
  [[nodiscard]] bool is_point_clipped_away(const ShapeRecord& shape, PagePoint point);

  Editor& editor_;
  // Made on first use: it listens to the store from then on.
  std::shared_ptr<SpatialIndex> spatial_;
};

}  // namespace penvas
