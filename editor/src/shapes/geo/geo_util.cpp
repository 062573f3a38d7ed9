/*
 * Turns geo shape records into geometry, drawings, snapping points and size changes driven by the
 * label. outline() maps a record's props onto a GeoOutlineSpec, and geometry, snapping, SVG output
 * and the indicator all build from that one outline. label_size measures through the host and
 * caches the result per shape id in measured_. The update hooks, resizing, geometry and SVG output
 * all call it with the shape's width divided by its scale. The cache is cleared when fonts load,
 * and also once it passes 8192 entries.
 */
#include "shapes/geo/geo_util.hpp"

#include "geometry/group2d.hpp"
#include "geometry/path_text.hpp"
#include "geometry/polygon2d.hpp"
#include "shapes/geo/geo_label.hpp"
#include "shapes/shape_context.hpp"
#include "shapes/label_text.hpp"
#include "shapes/resize_box.hpp"
#include "text/svg_text.hpp"
#include "shapes/text/text_font.hpp"
#include "styles/color_lookup.hpp"
#include "styles/style_values.hpp"
#include "styles/theme.hpp"

#include <algorithm>
#include <cmath>

namespace penvas {

namespace {

// Far zoomed out the hand-drawn jitter is below a pixel: draw plain lines.
constexpr double kSolidBelowZoom = 0.25;

// std::get throws if the record holds other props. Hooks that can see other shapes check
// holds_alternative first.
const GeoProps& geo_props(const ShapeRecord& shape) { return std::get<GeoProps>(shape.props); }

// A size that fails to parse is treated as medium.
style::Size size_of(const GeoProps& props) { return style::parse<style::Size>(props.size).value_or(style::Size::m); }

double base_stroke_width(const GeoProps& props) { return stroke_width(default_theme(), size_of(props)); }

// Anything unrecognised maps to the hand-drawn style, including "draw" and "none". "none" is
// handled separately through no_stroke and the dash checks.
DashStyle dash_style_of(std::string_view dash) {
  if (dash == "solid") return DashStyle::solid;
  if (dash == "dashed") return DashStyle::dashed;
  if (dash == "dotted") return DashStyle::dotted;
  return DashStyle::draw;
}

// Diagonal hatching in `line` over `base`.
std::string pattern_definition(const std::string& id, std::string_view base, std::string_view line) {
  // An 8 × 8 tile in user space, so the hatching keeps its spacing at any shape size. Besides the
  // main diagonal, the two short segments cross opposite corners so that the lines continue across
  // neighbouring tiles.
  std::string out = "<pattern id=\"" + id + "\" width=\"8\" height=\"8\" patternUnits=\"userSpaceOnUse\">";
  out += "<rect width=\"8\" height=\"8\" fill=\"";
  out += base;
  out += "\"/><path d=\"M0 8L8 0M-2 2L2 -2M6 10L10 6\" stroke=\"";
  out += line;
  out += "\" stroke-width=\"1.5\" stroke-linecap=\"round\"/></pattern>";
  return out;
}

// Handles that move the left edge (or, below, the top edge). When the size is clamped, the
// opposite side must then stay fixed.
bool drags_left(ResizeHandle h) {
  return h == ResizeHandle::left || h == ResizeHandle::top_left || h == ResizeHandle::bottom_left;
}
bool drags_top(ResizeHandle h) {
  return h == ResizeHandle::top || h == ResizeHandle::top_left || h == ResizeHandle::top_right;
}

// Only the font and rich text are copied, which is what the text font helpers read to find the
// label's faces.
TextProps label_as_text(const GeoProps& props) {
  TextProps text;
  text.font = props.font;
  text.richText = props.richText;
  return text;
}

}  // namespace

// The inputs that a cached measurement depended on, kept beside its result. A lookup reuses the
// entry only if all of them still match.
struct GeoShapeUtil::Measured {
  RichText text;
  std::string font;
  std::string size;
  double width = 0;
  MeasuredSize measured;
};

// Adds the label values to the stroke values. strokeRoundness and labelExtraPadding both derive
// from the stroke width, for example 4 and 2 for a width of 2.
DisplayValues GeoShapeUtil::get_default_display_values(const ShapeRecord& shape, const DisplayContext& context) const {
  const GeoProps& props = geo_props(shape);
  DisplayValues values = stroke_display_values(
      context, props.color, style::parse<style::Fill>(props.fill).value_or(style::Fill::none), size_of(props));
  const GeoLabelFont font = geo_label_font(props);
  const double width = values.number_or(display_key::stroke_width, 2);
  values.set("strokeRoundness", 2 * width);
  values.set("labelColor", std::string(lookup_color(context.palette(), props.labelColor, ColorVariant::solid)));
  values.set("labelFontFamily", font.css_family);
  values.set("labelFontSize", font.size);
  values.set("labelLineHeight", font.line_height);
  values.set("labelMinWidth", font.min_width);
  values.set("labelExtraPadding", width);
  values.set("labelPadding", kLabelPadding);
  values.set("labelEdgeMargin", kLabelEdgeMargin);
  values.set("minSizeWithLabel", kMinSizeWithLabel);
  return values;
}

// An empty label returns zero before the cache is touched. A hit needs exactly the same width,
// font, size and text. Anything else asks the host to measure again and replaces the entry.
MeasuredSize GeoShapeUtil::label_size(ShapeContext& editor, const ShapeRecord& shape, double width) const {
  const GeoProps& props = geo_props(shape);
  if (!has_label_text(props.richText)) return {};
  if (const auto it = measured_.find(shape.id); it != measured_.end()) {
    const Measured& m = *it->second;
    if (m.width == width && m.font == props.font && m.size == props.size && m.text == props.richText) return m.measured;
  }
  const MeasuredSize measured =
      geo_label_size_from(props, editor.host().measure_text(geo_label_measure_request(props, width)));
  // Deleted shapes leave entries behind; start over rather than let them pile up.
  if (measured_.size() > 8192) measured_.clear();
  // Entries are shared immutable snapshots, replaced whole rather than edited.
  measured_[shape.id] = std::make_shared<const Measured>(Measured{props.richText, props.font, props.size, width, measured});
  return measured;
}

// The outline's height includes growY. Any fill other than "none" marks it filled, and the stroke
// width is multiplied by the shape's scale.
PathBuilder GeoShapeUtil::outline(const ShapeRecord& shape) const {
  const GeoProps& props = geo_props(shape);
  GeoOutlineSpec spec;
  spec.kind = props.geo;
  spec.w = props.w;
  spec.h = props.h + props.growY;
  spec.filled = props.fill != "none";
  spec.dash = dash_style_of(props.dash);
  spec.no_stroke = props.dash == "none";
  spec.stroke_width = base_stroke_width(props) * props.scale;
  spec.id = shape.id;
  spec.bump_size = cloud_bump_size(props.size);
  spec.scale = props.scale;
  return build_geo_outline(spec);
}

GeometryPtr GeoShapeUtil::get_geometry(ShapeContext& editor, const ShapeRecord& shape) const {
  const GeoProps& props = geo_props(shape);
  // Without text the geometry is just the outline. With text, the label box is added beside it in
  // a group.
  GeometryPtr body = outline(shape).to_geometry();
  if (!has_label_text(props.richText)) return body;
  // The label is laid out at the unscaled width. For example, w 200 at scale 2 wraps at 100.
  const LabelBox box = geo_label_box(props, label_size(editor, shape, props.w / props.scale));
  auto label = std::make_shared<Rectangle2d>(Rect2d{box.x, box.y, box.w, box.h}, true, true);
  return std::make_shared<Group2d>(std::vector<GeometryPtr>{std::move(body), std::move(label)});
}

bool GeoShapeUtil::hits_labels_first(const ShapeRecord& shape) const {
  const GeoProps& props = geo_props(shape);
  return props.fill == "none" && has_label_text(props.richText);
}

// Kinds that do not snap to vertices offer only the centre. The centre uses the grown height.
std::vector<Vec2> GeoShapeUtil::get_handle_snap_points(ShapeContext&, const ShapeRecord& shape) const {
  const GeoProps& props = geo_props(shape);
  const Vec2 centre{props.w / 2, (props.h + props.growY) / 2};
  if (!geo_snaps_to_vertices(props.geo)) return {centre};
  std::vector<Vec2> points;
  const PathBuilder path = outline(shape);
  // Only the first subpath's points are collected. The loop stops at the next move, which starts
  // the x-box's diagonals or the check mark. Close commands are skipped because they have no
  // vertex of their own.
  for (const PathCommand& command : path.commands()) {
    // The outline's corners; diagonals and check marks are no snap targets.
    if (command.type == PathCommand::Type::move && !points.empty()) break;
    if (!command.is_close) points.push_back(command.point);
  }
  points.push_back(centre);
  return points;
}

std::optional<std::string> GeoShapeUtil::get_text(const ShapeRecord& shape) const {
  return rich_text_to_plain_text(geo_props(shape).richText.value);
}

std::vector<std::string> GeoShapeUtil::get_font_faces(const ShapeRecord& shape) const {
  const GeoProps& props = geo_props(shape);
  if (!has_label_text(props.richText)) return {};
  return text_font_faces(label_as_text(props));
}

// Creation is treated as an update from the same shape with empty text. If the new shape has text,
// the first-text branch below therefore sizes it.
std::optional<ShapeRecord> GeoShapeUtil::on_before_create(ShapeContext& editor, const ShapeRecord& shape) const {
  if (!std::holds_alternative<GeoProps>(shape.props)) return std::nullopt;
  ShapeRecord empty = shape;
  std::get<GeoProps>(empty.props).richText = RichText{};
  return on_before_update(editor, empty, shape);
}

std::optional<ShapeRecord> GeoShapeUtil::on_before_update(ShapeContext& editor, const ShapeRecord& previous,
                                                          const ShapeRecord& next) const {
  // Any record that is not a geo shape is left alone.
  if (!std::holds_alternative<GeoProps>(previous.props) || !std::holds_alternative<GeoProps>(next.props)) {
    return std::nullopt;
  }
  const GeoProps& before = geo_props(previous);
  const GeoProps& after = geo_props(next);
  ShapeRecord out = next;
  GeoProps& props = std::get<GeoProps>(out.props);
  // Without text, any growth is dropped. The result is nullopt if there was none to drop.
  if (!has_label_text(after.richText)) {
    if (after.growY == 0) return std::nullopt;
    props.growY = 0;
    return out;
  }
  const bool label_changed =
      !(before.richText == after.richText) || before.font != after.font || before.size != after.size;
  // Only a change of text, font or size re-sizes here. Width changes go through on_resize.
  if (!label_changed) return std::nullopt;

  // The label is measured unscaled and then scaled back. For example, at scale 2 with w 200, it is
  // measured at width 100, and a label of 80 × 40 counts as 160 × 80.
  const MeasuredSize label = label_size(editor, next, after.w / after.scale);
  const double label_w = label.w * after.scale;
  const double label_h = label.h * after.scale;
  if (!has_label_text(before.richText)) {
    // The first text: the shape grows around it, to a usable square at least.
    props.w = std::max(after.w, label_w);
    props.h = std::max(after.h, label_h);
    props.growY = 0;
    // The minimum is 51 times the scale, and each side is raised to it. For example, at scale 1 a
    // 30 × 40 shape becomes 51 × 51, and 120 × 20 becomes 120 × 51.
    const double least = kMinSizeWithLabel * after.scale;
    if (props.w < least && props.h < least) {
      props.w = props.h = least;
    } else {
      props.w = std::max(props.w, least);
      props.h = std::max(props.h, least);
    }
  } else {
    // On later edits, h itself is kept and the extra height goes into growY. For example, h 100
    // with a label 130 tall gives growY 30. The width only grows, never shrinks.
    props.growY = label_h > after.h ? label_h - after.h : 0;
    if (label_w > after.w) props.w = label_w;
  }
  // A result equal to the incoming record reports no change.
  if (out == next) return std::nullopt;
  return out;
}

std::optional<ShapeRecord> GeoShapeUtil::on_double_click(ShapeContext& editor, const ShapeRecord& shape) const {
  // Only an Alt double-click on a rectangle or check box changes the record. Every other
  // double-click returns nullopt.
  if (!std::holds_alternative<GeoProps>(shape.props) || !editor.key_modifiers().alt) return std::nullopt;
  const std::string& kind = geo_props(shape).geo;
  if (kind != "rectangle" && kind != "check-box") return std::nullopt;
  ShapeRecord out = shape;
  std::get<GeoProps>(out.props).geo = kind == "rectangle" ? "check-box" : "rectangle";
  return out;
}

std::optional<ShapeRecord> GeoShapeUtil::on_resize(ShapeContext& editor, const ShapeRecord& initial,
                                                   const ResizeInfo& info) const {
  const auto* before = std::get_if<GeoProps>(&initial.props);
  if (before == nullptr) return std::nullopt;
  // The box being resized includes growY. growY is then zeroed, so the grown height becomes part
  // of the new h.
  ShapeRecord out = resized_by_box<GeoProps>(initial, info, before->w, before->h + before->growY);
  GeoProps& props = std::get<GeoProps>(out.props);
  props.growY = 0;
  if (!has_label_text(props.richText)) return out;

  // The label, laid out at the new width, is as small as the shape gets; the
  // side opposite a dragged left or top handle stays put.
  const MeasuredSize label = label_size(editor, out, props.w / props.scale);
  // The minimum is the larger of 51 and the label's laid-out size, times the scale. The label is
  // measured at the new width, so a narrower shape can require more height.
  const double min_w = std::max(kMinSizeWithLabel, label.w) * props.scale;
  const double min_h = std::max(kMinSizeWithLabel, label.h) * props.scale;
  double dx = 0;
  double dy = 0;
  if (props.w < min_w) {
    // The size is raised to its minimum, and dx is the negative amount by which the shape grew.
    // For example, a new w of 40 against a minimum of 51 gives dx = -11, moving x left so the
    // right edge stays put.
    if (drags_left(info.handle)) dx = props.w - min_w;
    props.w = min_w;
  }
  if (props.h < min_h) {
    if (drags_top(info.handle)) dy = props.h - min_h;
    props.h = min_h;
  }
  // The correction is rotated into page space, because the shape's x and y are in its parent's
  // frame while dx and dy are along its own axes.
  const Vec2 shift = rotated_offset(dx, dy, initial.rotation);
  out.x += shift.x;
  out.y += shift.y;
  return out;
}

std::optional<ShapeSvg> GeoShapeUtil::to_svg(ShapeContext& editor, const ShapeRecord& shape,
                                             const SvgRenderContext& context) const {
  if (!std::holds_alternative<GeoProps>(shape.props)) return std::nullopt;
  const GeoProps& props = geo_props(shape);
  const ColorMode mode = context.dark_mode ? ColorMode::dark : ColorMode::light;
  // Colours are resolved for the render's colour mode, not the editor's current one.
  const DisplayValues values = display_values(shape, DisplayContext{default_theme(), mode});
  const Palette& palette = default_theme().palette(mode);
  const std::string stroke_color(values.text(display_key::stroke_color).value_or("black"));
  const double stroke_width = values.number_or(display_key::stroke_width, 2) * props.scale;
  // Exports always render as if at zoom 1, so the fine-zoom adjustments below take their export
  // values.
  const double zoom = context.for_export ? 1 : context.zoom;
  const style::Fill fill = style::parse<style::Fill>(props.fill).value_or(style::Fill::none);

  const PathBuilder path = outline(shape);
  ShapeSvg svg;
  std::string& out = svg.markup;
  if (fill != style::Fill::none) {
    std::string paint(values.text(display_key::fill_color).value_or(transparent));
    if (fill == style::Fill::pattern || fill == style::Fill::lined_fill) {
      // The id encodes the export prefix, colour, fill and mode. Shapes that share these reuse one
      // pattern, and different ones never clash.
      const std::string id = context.export_prefix + "penvas_geo_pattern_" + svg_id_part(props.color) + "_" +
                             svg_id_part(props.fill) + (context.dark_mode ? "_dark" : "_light");
      const bool lined = fill == style::Fill::lined_fill;
      svg.defs.push_back(pattern_definition(
          id, lookup_color(palette, props.color, lined ? ColorVariant::fill : ColorVariant::semi),
          lookup_color(palette, props.color, lined ? ColorVariant::lined_fill : ColorVariant::pattern)));
      paint = "url(#" + id + ")";
    }
    // The fill is its own path with no stroke, so the stroke drawn next can be hand-drawn or
    // dashed independently of it.
    out += "<path d=\"" + path.to_d(0, PathBuilder::npos, true) + "\" fill=\"" + paint + "\" stroke=\"none\"/>";
  }
  if (props.dash != "none") {
    PathDrawOptions options;
    options.style = dash_style_of(props.dash);
    options.stroke_width = stroke_width;
    // The threshold scales with the shape. For example, at scale 2 lines turn solid below zoom
    // 0.125.
    options.force_solid = zoom < kSolidBelowZoom / props.scale;
    options.seed = shape.id;
    out += path.to_svg(options, stroke_color);
  }

  if (has_label_text(props.richText)) {
    const LabelBox box = geo_label_box(props, label_size(editor, shape, props.w / props.scale));
    const std::string color(values.text("labelColor").value_or("black"));
    // On screen, the outline behind the text is min(0.5, 1/zoom) × 2. For example, it is 1 at zoom
    // 1 and 0.5 at zoom 4.
    const double outline_width = context.for_export ? 1 : std::min(0.5, 1 / zoom) * 2;
    out += geo_label_markup(props, box, color, palette.background, outline_width, context.dark_mode);
    svg.font_faces = text_font_faces(label_as_text(props));
  }
  // A shape with no fill, a dash of "none" and no text draws nothing and returns nullopt.
  if (out.empty()) return std::nullopt;
  // Exports scale every shape by its `scale`; the drawing already includes it.
  if (context.for_export && props.scale != 1) {
    out = "<g transform=\"scale(" + svg_number(1 / props.scale) + ")\">" + out + "</g>";
  }
  return svg;
}

std::optional<std::string> GeoShapeUtil::get_indicator_path(ShapeContext&, const ShapeRecord& shape, double) const {
  const GeoProps& props = geo_props(shape);
  const PathBuilder path = outline(shape);
  // Any dash other than "draw" uses the plain outline.
  if (props.dash != "draw") return path.to_d();
  PathDrawOptions options;
  options.style = DashStyle::draw;
  options.stroke_width = 1;
  // The same seed and roundness as the drawing make the one-pass indicator follow the shape's
  // hand-drawn wobble. Only the first run is returned, or an empty string if there are none.
  options.seed = shape.id;
  options.offset = 0;
  options.roundness = 2 * base_stroke_width(props) * props.scale;
  options.passes = 1;
  const auto runs = path.stroke_runs(options);
  return runs.empty() ? std::string() : runs.front().d;
}

std::span<const style::StyleProp> GeoShapeUtil::get_style_props() const {
  using P = style::Property;
  // The nine style properties a geo shape offers, each with its prop name.
  static constexpr std::array<style::StyleProp, 9> props{{{"geo", P::geo}, {"dash", P::dash}, {"labelColor", P::label_color}, {"color", P::color}, {"fill", P::fill}, {"size", P::size}, {"font", P::font}, {"align", P::horizontal_align}, {"verticalAlign", P::vertical_align}}};
  return props;
}

}  // namespace penvas
