/*
 * Creates a text shape at a page point and selects it. It uses the given id or a new one. Auto
 * size is on unless a fixed width is given. In dynamic size mode the scale is the inverse of the
 * zoom. For aligned_on_point, the new shape's page bounds are measured, then it is shifted so the
 * point falls at its vertical middle and at the edge its alignment names, rounded to a 10-unit
 * grid in grid mode.
 */
#include "tools/text_tool/create_text.hpp"

#include <cmath>

#include "camera/camera_controller.hpp"
#include "editor/editor.hpp"

namespace penvas {

namespace {

constexpr double kNewTextWidth = 20;
constexpr double kGridSize = 10;

}  // namespace

std::optional<std::string> create_text(Editor& editor, const NewText& text) {
  const std::string id = text.id ? *text.id : editor.create_id("shape");
  const bool dynamic = editor.user_preferences().effective().is_dynamic_size_mode;
  ShapePartial partial;
  partial.id = id;
  partial.type = "text";
  partial.x = text.point.x;
  partial.y = text.point.y;
  partial.props = Json{{"autoSize", !text.fixed_width.has_value()},
                       {"w", text.fixed_width.value_or(kNewTextWidth)},
                       {"scale", dynamic ? 1 / editor.camera().zoom_level() : 1.0}};
  editor.create_shape(partial);
  const ShapeRecord* shape = editor.get_shape(id);
  // A null here means create_shape did not add the shape.
  if (shape == nullptr) return std::nullopt;

  if (text.placement == TextPlacement::aligned_on_point) {
    if (const auto bounds = editor.get_shape_page_bounds(id)) {
      const auto* props = std::get_if<TextProps>(&shape->props);
      double x = text.point.x;
      if (props != nullptr && props->textAlign == "middle") x -= bounds->w / 2;
      if (props != nullptr && props->textAlign == "end") x -= bounds->w;
      double y = text.point.y - bounds->h / 2;
      if (editor.get_instance_state().isGridMode) {
        // Example: x=23 gives round(2.3)*10 = 20.
        x = std::round(x / kGridSize) * kGridSize;
        y = std::round(y / kGridSize) * kGridSize;
      }
      ShapePartial moved;
      moved.id = id;
      moved.type = "text";
      // The page bounds are moved by the difference between the target and the current corner;
      // that same difference is added to the stored x and y.
      moved.x = shape->x + (x - bounds->x);
      moved.y = shape->y + (y - bounds->y);
      editor.update_shape(moved);
    }
  }
  editor.select({id});
  return id;
}

}  // namespace penvas
