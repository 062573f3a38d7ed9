/*
 * Fits a frame around its children: the box of their rotated corners, plus a margin on each fitted
 * axis. Every unlocked child is shifted by the offset that puts that box's near edge at the
 * margin. For a corner fit, the frame itself moves by the opposite offset. The resize and all
 * moves are sent as one `update_shapes` call inside a single `run`.
 */
#include "shapes/frame/fit_to_content.hpp"

#include "shapes/shape_context.hpp"
#include "geometry/affine.hpp"
#include "shapes/resize_box.hpp"

#include <algorithm>

namespace penvas {

namespace {

constexpr double kMargin = 10;

}  // namespace

void fit_frame_to_content(ShapeContext& editor, const std::string& frame_id, FrameFit fit) {
  const ShapeRecord* frame = editor.get_shape(frame_id);
  if (frame == nullptr || !std::holds_alternative<FrameProps>(frame->props)) return;
  const auto child_ids = editor.get_sorted_child_ids_for_parent(frame_id);
  if (child_ids.empty()) return;

  // The box around every child's geometry corners, in the frame's space.
  double min_x = 1e300, min_y = 1e300, max_x = -1e300, max_y = -1e300;
  for (const auto& id : child_ids) {
    const ShapeRecord* child = editor.get_shape(id);
    if (child == nullptr) continue;
    const Box local = editor.get_shape_local_bounds(*child);
    // Each local corner goes through the child's position and rotation, so a rotated child widens
    // the axis-aligned box in frame space.
    const Affine m = Affine::placed(child->x, child->y, child->rotation);
    for (const PagePoint corner : {PagePoint{local.x, local.y}, PagePoint{local.x + local.w, local.y},
                                   PagePoint{local.x + local.w, local.y + local.h}, PagePoint{local.x, local.y + local.h}}) {
      const PagePoint p = m.apply(corner);
      min_x = std::min(min_x, p.x);
      min_y = std::min(min_y, p.y);
      max_x = std::max(max_x, p.x);
      max_y = std::max(max_y, p.y);
    }
  }
  // The box is still inverted only when every child id had no record.
  if (min_x > max_x) return;

  const auto& props = std::get<FrameProps>(frame->props);
  const bool horizontal = fit != FrameFit::vertical;
  const bool vertical = fit != FrameFit::horizontal;
  // The shift puts the box's top-left at (kMargin, kMargin). For example, min_x = 30 gives dx =
  // -20 and w = max_x - 30 + 20.
  const double dx = horizontal ? kMargin - min_x : 0;
  const double dy = vertical ? kMargin - min_y : 0;
  const double w = horizontal ? max_x - min_x + 2 * kMargin : props.w;
  const double h = vertical ? max_y - min_y + 2 * kMargin : props.h;
  // The frame is already fitted, so nothing is written.
  if (dx == 0 && dy == 0 && w == props.w && h == props.h) return;

  ShapePartial resized;
  resized.id = frame_id;
  resized.type = "frame";
  resized.props = {{"w", w}, {"h", h}};
  if (fit == FrameFit::both) {
    // The frame moves the other way, so the children stay put on the page.
    const Vec2 shift = rotated_offset(-dx, -dy, frame->rotation);
    // (-dx, -dy) is in the frame's own axes, so it is passed through `rotated_offset` with the
    // frame's rotation before being added to the page position.
    resized.x = frame->x + shift.x;
    resized.y = frame->y + shift.y;
  }
  std::vector<ShapePartial> updates{resized};
  for (const auto& id : child_ids) {
    const ShapeRecord* child = editor.get_shape(id);
    // A locked child keeps its frame-relative position, so in a corner fit it moves across the
    // page together with the frame.
    if (child == nullptr || child->isLocked) continue;
    ShapePartial moved;
    moved.id = id;
    moved.type = std::string(child->type());
    moved.x = child->x + dx;
    moved.y = child->y + dy;
    updates.push_back(std::move(moved));
  }
  editor.run([&] { editor.update_shapes(updates); }, {});
}

}  // namespace penvas
