/*
 * Draws and numbers the step marker, a circle whose diameter comes from its size style. A new
 * marker gets an order past the highest order anywhere under its page: page_of climbs parent ids
 * to find the page, and highest_order searches down from it. renumbered sorts a page's markers by
 * that order and returns only those whose shown number must change. to_svg writes the markup by
 * hand.
 */
#include "shapes/counter/counter_util.hpp"

#include "geometry/circle2d.hpp"
#include "shapes/shape_context.hpp"
#include "store/shape_props.hpp"
#include "styles/color_lookup.hpp"
#include "styles/theme.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace penvas {

namespace {

const CounterProps& props_of(const ShapeRecord& shape) { return std::get<CounterProps>(shape.props); }

// std::to_string always writes six decimals, so trailing zeros and then a bare point are cut:
// 18.000000 becomes 18 and 0.500000 becomes 0.5.
std::string number_text(double value) {
  std::string out = std::to_string(value);
  out.erase(out.find_last_not_of('0') + 1);
  if (!out.empty() && out.back() == '.') out.pop_back();
  return out;
}

// The highest order among the markers under `parent_id`, at any depth.
double highest_order(ShapeContext& editor, const std::string& parent_id, int depth = 0) {
  // An empty page yields 0, so its first marker's order starts at 1. Past depth 1024 the search
  // stops and that branch counts as 0.
  double highest = 0;
  if (depth > 1024) return highest;
  for (const auto& id : editor.get_sorted_child_ids_for_parent(parent_id)) {
    const ShapeRecord* child = editor.get_shape(id);
    if (child == nullptr) continue;
    if (const auto* props = std::get_if<CounterProps>(&child->props)) highest = std::max(highest, props->order);
    highest = std::max(highest, highest_order(editor, id, depth + 1));
  }
  return highest;
}

std::string page_of(ShapeContext& editor, const ShapeRecord& shape) {
  std::string parent = shape.parentId;
  // Climbs while the parent id starts with shape: and returns the first id without that prefix as
  // the page. A parent that cannot be found ends the climb and is returned as it stands.
  for (int depth = 0; depth < 1024 && parent.starts_with("shape:"); ++depth) {
    const ShapeRecord* above = editor.get_shape(parent);
    if (above == nullptr) break;
    parent = above->parentId;
  }
  return parent;
}

}  // namespace

double counter_diameter(std::string_view size) {
  if (size == "s") return 28;
  if (size == "l") return 48;
  if (size == "xl") return 60;
  return 36;
}

std::span<const style::StyleProp> CounterShapeUtil::get_style_props() const {
  using P = style::Property;
  static constexpr std::array<style::StyleProp, 2> props{{{"color", P::color}, {"size", P::size}}};
  return props;
}

GeometryPtr CounterShapeUtil::get_geometry(ShapeContext&, const ShapeRecord& shape) const {
  const double r = counter_diameter(props_of(shape).size) / 2;
  return std::make_shared<Circle2d>(Vec2{r, r}, r, true);
}

std::optional<std::string> CounterShapeUtil::get_text(const ShapeRecord& shape) const {
  return number_text(props_of(shape).number);
}

std::optional<ShapeRecord> CounterShapeUtil::on_before_create(ShapeContext& editor, const ShapeRecord& shape) const {
  if (!std::holds_alternative<CounterProps>(shape.props)) return std::nullopt;
  ShapeRecord out = shape;
  auto& props = std::get<CounterProps>(out.props);
  // Between the next whole number and the one after, by the order it had:
  // markers pasted together keep their order among themselves.
  const double next = std::floor(highest_order(editor, page_of(editor, shape))) + 1;
  // For a non-negative order, order / (1 + order) lies in [0, 1) and grows with order. With
  // highest 3.75, next is 4, and pasted markers with orders 1 and 3 get 4.5 and 4.75.
  props.order = next + props.order / (1 + props.order);
  return out;
}

std::vector<ShapeRecord> CounterShapeUtil::renumbered(const std::vector<const ShapeRecord*>& on_page) const {
  std::vector<const ShapeRecord*> sorted = on_page;
  // Ties on order fall back to the id, so every call numbers the same markers the same way.
  std::sort(sorted.begin(), sorted.end(), [](const ShapeRecord* a, const ShapeRecord* b) {
    const double oa = props_of(*a).order;
    const double ob = props_of(*b).order;
    return oa != ob ? oa < ob : a->id < b->id;
  });
  std::vector<ShapeRecord> changed;
  // Numbers are positions counted from 1. Orders 1.5, 2.5, 4.5 holding numbers 1, 3, 4 yield
  // copies of only the last two, set to 2 and 3.
  for (std::size_t i = 0; i < sorted.size(); ++i) {
    const auto number = static_cast<double>(i + 1);
    if (props_of(*sorted[i]).number == number) continue;
    ShapeRecord next = *sorted[i];
    std::get<CounterProps>(next.props).number = number;
    changed.push_back(std::move(next));
  }
  return changed;
}

std::optional<ShapeSvg> CounterShapeUtil::to_svg(ShapeContext&, const ShapeRecord& shape,
                                                 const SvgRenderContext& context) const {
  const CounterProps& props = props_of(shape);
  const Palette& palette = default_theme().palette(context.dark_mode ? ColorMode::dark : ColorMode::light);
  const std::string fill(lookup_color(palette, props.color, ColorVariant::solid));
  const double d = counter_diameter(props.size);
  const std::string r = number_text(d / 2);
  const std::string text = number_text(props.number);
  // Long numbers shrink to stay inside the circle.
  const double font_size = d * (text.size() <= 1 ? 0.6 : text.size() == 2 ? 0.5 : 0.4);
  std::string out;
  // The filled circle sits 1 inside the edge, so its 2-wide white stroke spans r - 2 to r and
  // stays inside the box; the next circle lays a faint dark 1-wide ring at the full radius.
  out += "<circle cx=\"" + r + "\" cy=\"" + r + "\" r=\"" + number_text(d / 2 - 1) + "\" fill=\"" + fill +
         "\" stroke=\"#ffffff\" stroke-width=\"2\"/>";
  out += "<circle cx=\"" + r + "\" cy=\"" + r + "\" r=\"" + r + "\" fill=\"none\" stroke=\"#1d1d1d\" stroke-opacity=\"0.6\" stroke-width=\"1\"/>";
  out += "<text x=\"" + r + "\" y=\"" + r + "\" text-anchor=\"middle\" dominant-baseline=\"central\" fill=\"#ffffff\" "
         "font-family=\"'penvas_sans', sans-serif\" font-weight=\"700\" font-size=\"" +
         number_text(std::round(font_size * 10) / 10) + "\">" + text + "</text>";
  return ShapeSvg{std::move(out), std::nullopt, {}, {"penvas_sans_bold"}};
}

}  // namespace penvas
