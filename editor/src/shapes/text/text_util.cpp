/*
 * Implements the text shape. Its size comes from measuring its rich-text markup through the host,
 * cached per shape id, and geometry, auto-size updates and SVG output all use that cached scale-1
 * size. on_before_update moves auto-sized text so it stays anchored when its content or style
 * changes. on_resize either scales the shape or switches it to a fixed wrap width. on_edit_end
 * deletes text that is empty or only whitespace once editing ends.
 */
#include "shapes/text/text_util.hpp"

#include "shapes/shape_context.hpp"
#include "geometry/polygon2d.hpp"
#include "shapes/resize_box.hpp"
#include "text/svg_text.hpp"
#include "shapes/text/text_font.hpp"
#include "styles/color_lookup.hpp"
#include "text/rich_text.hpp"

#include <array>
#include <algorithm>
#include <cmath>
#include <cctype>

namespace penvas {

namespace {

// Smallest measured width in unscaled pixels; both fixed and auto widths are raised to it.
constexpr double kMinWidth = 16;

// std::get throws std::bad_variant_access for a record that is not a text shape; several callers
// check holds_alternative before calling it.
const TextProps& text_props(const ShapeRecord& shape) { return std::get<TextProps>(shape.props); }

// Decides whether a cached measurement still applies. w only counts for fixed-width text, so an
// auto-sized shape whose stored w changes keeps its cache. Colour, textAlign and scale don't take
// part, so changing them also reuses the cached size.
bool layout_equal(const TextProps& a, const TextProps& b) {
  return a.size == b.size && a.font == b.font && a.autoSize == b.autoSize && (a.autoSize || a.w == b.w) &&
         a.richText == b.richText;
}

std::string trimmed_right(std::string text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
  return text;
}

}  // namespace

// A cache entry keeps the props it was measured with, so a lookup can compare them with
// layout_equal.
struct TextShapeUtil::Measured {
  TextProps props;
  MeasuredSize size;
};

MeasuredSize TextShapeUtil::min_dimensions(ShapeContext& editor, const std::string& id, const TextProps& props) const {
  // The cached size is used only when this id has an entry and its layout-relevant props are
  // unchanged; otherwise the text is measured again and the entry is replaced.
  if (const auto it = measured_.find(id); it != measured_.end() && layout_equal(it->second->props, props)) {
    return it->second->size;
  }
  const TextFont font = text_font(props);
  TextMeasureRequest request;
  request.html = rich_text_to_markup(props.richText.value);
  request.font_family = std::string(font.family->family);
  request.font_size = font.size;
  request.line_height = font.line_height;
  request.font_weight = std::string(font.family->normal.weight);
  request.padding = "0px";
  // Fixed-width text wraps at its width floored and raised to at least 16, e.g. w 100.7 gives 100
  // and w 5 gives 16. Auto-sized text leaves max_width unset, so the host lays it out without a
  // wrap limit.
  if (!props.autoSize) request.max_width = std::max(kMinWidth, std::floor(props.w));
  const MeasuredSize laid_out = editor.host().measure_text(request);
  // A fixed width is used as it is, whatever the laid-out width; an auto width adds 1 to the
  // laid-out width, e.g. 42.5 gives 43.5, and is at least 16. The height is at least the font
  // size, so empty text still has one line's height.
  const MeasuredSize size{request.max_width ? *request.max_width : std::max(kMinWidth, laid_out.w + 1),
                          std::max(font.size, laid_out.h)};
  // Deleted shapes leave entries behind; start over rather than let them pile up.
  if (measured_.size() > 8192) measured_.clear();
  // Stores an immutable entry, replacing any earlier one for this id.
  measured_[id] = std::make_shared<const Measured>(Measured{props, size});
  return size;
}

GeometryPtr TextShapeUtil::get_geometry(ShapeContext& editor, const ShapeRecord& shape) const {
  const TextProps& props = text_props(shape);
  const MeasuredSize size = min_dimensions(editor, shape.id, props);
  // The measured scale-1 size is multiplied by scale, e.g. 50x24 at scale 2 gives a 100x48
  // rectangle from the origin.
  return std::make_shared<Rectangle2d>(Rect2d{0, 0, size.w * props.scale, size.h * props.scale}, true);
}

std::optional<std::string> TextShapeUtil::get_text(const ShapeRecord& shape) const {
  return rich_text_to_plain_text(text_props(shape).richText.value);
}

std::vector<std::string> TextShapeUtil::get_font_faces(const ShapeRecord& shape) const {
  return text_font_faces(text_props(shape));
}

std::optional<ShapeRecord> TextShapeUtil::on_before_update(ShapeContext& editor, const ShapeRecord& previous,
                                                           const ShapeRecord& next) const {
  // Returning nullopt leaves the update as it is; this covers records that are not text before and
  // after.
  if (!std::holds_alternative<TextProps>(previous.props) || !std::holds_alternative<TextProps>(next.props)) {
    return std::nullopt;
  }
  const TextProps& before = text_props(previous);
  const TextProps& after = text_props(next);
  // Fixed-width text is never moved or given a new w here.
  if (!after.autoSize) return std::nullopt;
  const bool text_changed = !(before.richText == after.richText);
  // A reset of scale to 1 from another value counts as a style change, so the shape is re-anchored
  // at its new size.
  const bool style_changed = before.size != after.size || before.textAlign != after.textAlign ||
                             before.font != after.font || (before.scale != 1 && after.scale == 1);
  if (!text_changed && !style_changed) return std::nullopt;

  // Both sizes go through the cache, and the second call replaces the entry for this id with the
  // new props.
  const MeasuredSize old_size = min_dimensions(editor, previous.id, before);
  const MeasuredSize new_size = min_dimensions(editor, next.id, after);
  const double old_w = old_size.w * before.scale;
  const double old_h = old_size.h * before.scale;
  const double new_w = new_size.w * after.scale;
  const double new_h = new_size.h * after.scale;

  // Keep the side the alignment names (and, for style changes, the vertical
  // centre) where it was.
  double dx = 0;
  // Text edits keep the top edge where it is (dy 0). Style changes keep the vertical centre:
  // height 24 growing to 36 gives dy = -6.
  const double dy = text_changed ? 0 : -(new_h - old_h) / 2;
  // When the width grows from 100 to 140, "middle" shifts left by 20 to keep the centre, "end"
  // shifts left by 40 to keep the right edge, and "start" stays put, keeping the left edge.
  if (after.textAlign == "middle") dx = -(new_w - old_w) / 2;
  if (after.textAlign == "end") dx = -(new_w - old_w);
  // The offset is rotated by the shape's rotation, so the text moves along its own axes.
  const Vec2 shift = rotated_offset(dx, dy, next.rotation);

  ShapeRecord updated = next;
  updated.x += shift.x;
  updated.y += shift.y;
  // w receives the new width multiplied by the new scale.
  std::get<TextProps>(updated.props).w = new_w;
  // Returning nullopt when nothing differs leaves the update untouched.
  if (updated == next) return std::nullopt;
  return updated;
}

void TextShapeUtil::on_edit_end(ShapeContext& editor, const ShapeRecord& shape) const {
  if (!std::holds_alternative<TextProps>(shape.props)) return;
  // Text with any non-whitespace character is kept; text made only of whitespace trims down to
  // empty and is deleted.
  if (!trimmed_right(rich_text_to_plain_text(text_props(shape).richText.value)).empty()) return;
  // Skips deletion when the shape no longer exists.
  if (editor.get_shape(shape.id) == nullptr) return;
  editor.run([&] { editor.delete_shapes({shape.id}); }, {HistoryMode::ignore, true});
}

std::optional<ShapeRecord> TextShapeUtil::on_resize(ShapeContext&, const ShapeRecord& initial,
                                                    const ResizeInfo& info) const {
  if (!std::holds_alternative<TextProps>(initial.props)) return std::nullopt;
  ShapeRecord out = initial;
  TextProps& props = std::get<TextProps>(out.props);
  const Box& bounds = info.initial_bounds;
  // Left and right handles are the side handles; side_handles_set_width makes them set the wrap
  // width.
  const bool side_handle = info.handle == ResizeHandle::left || info.handle == ResizeHandle::right;
  double dx = 0;
  double dy = 0;
  // Scale mode, corners, top and bottom change the scale. Only a side handle outside scale mode
  // changes the wrap width.
  if (info.mode == ResizeMode::scale_shape || !side_handle) {
    const bool vertical = info.handle == ResizeHandle::top || info.handle == ResizeHandle::bottom;
    // Scale mode and corners use the larger of the two scale magnitudes; top and bottom in the
    // other mode use the y scale only. The floor of 0.01 keeps the scale above zero: scale_x -1.5
    // with scale_y 1.2 gives 1.5.
    const double factor = info.mode == ResizeMode::scale_shape || !vertical
                              ? std::max(0.01, std::max(std::abs(info.scale_x), std::abs(info.scale_y)))
                              : std::max(0.01, std::abs(info.scale_y));
    props.scale = text_props(initial).scale * factor;
    // A negative scale means the handle crossed the opposite edge. The shape is not mirrored;
    // instead it is shifted by the scaled bounds, e.g. width 100 at factor 1.5 gives dx = -150, so
    // the box lies on the dragged side.
    if (info.scale_x < 0) dx = -bounds.w * factor;
    if (info.scale_y < 0) dy = -bounds.h * factor;
  } else {
    // The new page width is at least 1 and is stored unscaled: 200 wide at scale 2 gives w 100.
    // Turning autoSize off stops on_before_update from resizing it.
    const double width = std::max(1.0, std::abs(bounds.w * info.scale_x));
    props.w = width / props.scale;
    props.autoSize = false;
    if (info.scale_x < 0) dx = -width;
  }
  // The flip offset is rotated into the shape's frame and added to the position the resize
  // computed.
  const Vec2 offset = rotated_offset(dx, dy, initial.rotation);
  out.x = info.new_x + offset.x;
  out.y = info.new_y + offset.y;
  return out;
}

std::optional<ShapeSvg> TextShapeUtil::to_svg(ShapeContext& editor, const ShapeRecord& shape,
                                              const SvgRenderContext& context) const {
  if (!std::holds_alternative<TextProps>(shape.props)) return std::nullopt;
  const TextProps& props = text_props(shape);
  const bool empty = is_empty_rich_text(props.richText.value);
  // Empty text is drawn only while this shape is being edited, so it still has a box to type into.
  if (empty && editor.get_editing_shape_id() != shape.id) return std::nullopt;

  const MeasuredSize size = min_dimensions(editor, shape.id, props);
  TextBoxStyle style;
  style.width = size.w;
  style.height = size.h;
  style.align = props.textAlign;
  style.color = std::string(lookup_color(text_palette(context), props.color, ColorVariant::solid));
  // Exports use an outline offset of 1. On the canvas it is 2 * min(0.5, 1/zoom): 1 up to zoom 2,
  // then shrinking, e.g. 0.5 at zoom 4.
  style.outline_width = context.for_export ? 1 : std::min(0.5, 1 / context.zoom) * 2;

  ShapeSvg svg;
  svg.markup = text_box_markup(props, style, context);
  // On the canvas the scale is applied by wrapping the markup in a scaling group; export markup is
  // returned at scale 1 here.
  if (!context.for_export && props.scale != 1) {
    svg.markup = "<g transform=\"scale(" + svg_number(props.scale) + ")\">" + svg.markup + "</g>";
  }
  // The face keys are returned with the markup, the same list get_font_faces gives.
  svg.font_faces = text_font_faces(props);
  return svg;
}

std::span<const style::StyleProp> TextShapeUtil::get_style_props() const {
  using P = style::Property;
  // The four style properties the text shape takes; as a static constexpr array, the returned span
  // stays valid after the call.
  static constexpr std::array<style::StyleProp, 4> props{{{"color", P::color}, {"size", P::size}, {"font", P::font}, {"textAlign", P::text_align}}};
  return props;
}

}  // namespace penvas
