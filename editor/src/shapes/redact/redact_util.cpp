/*
 * Builds a redaction's parameters from its props and the light or dark palette, and draws it
 * either as an opaque export rect or as a canvas rect carrying those parameters as data
 * attributes. Resizing uses the shared box rule.
 */
#include "shapes/redact/redact_util.hpp"

#include "shapes/resize_box.hpp"
#include "store/shape_props.hpp"
#include "styles/color_lookup.hpp"
#include "styles/theme.hpp"

#include <array>

namespace penvas {

namespace {

std::string number(double value) {
  std::string out = std::to_string(value);
  out.erase(out.find_last_not_of('0') + 1);
  if (!out.empty() && out.back() == '.') out.pop_back();
  return out;
}

}  // namespace

// Any other value, empty included, falls back to 14.
double redact_block_size(std::string_view size) {
  if (size == "s") return 8;
  if (size == "l") return 20;
  if (size == "xl") return 28;
  return 14;
}

std::span<const style::StyleProp> RedactShapeUtil::get_style_props() const {
  using P = style::Property;
  static constexpr std::array<style::StyleProp, 3> props{{{"color", P::color}, {"size", P::size}, {"redact", P::redact}}};
  return props;
}

std::optional<ShapeRecord> RedactShapeUtil::on_resize(ShapeContext&, const ShapeRecord& initial,
                                                      const ResizeInfo& info) const {
  // A record without RedactProps gets nullopt instead of a throw from std::get.
  if (!std::holds_alternative<RedactProps>(initial.props)) return std::nullopt;
  const auto& props = std::get<RedactProps>(initial.props);
  return resized_by_box<RedactProps>(initial, info, props.w, props.h);
}

std::optional<Redaction> RedactShapeUtil::get_redaction(const ShapeRecord& shape, bool dark_mode) const {
  if (!std::holds_alternative<RedactProps>(shape.props)) return std::nullopt;
  const auto& props = std::get<RedactProps>(shape.props);
  // The same record yields different colour and backing strings in light and dark mode.
  const Palette& palette = default_theme().palette(dark_mode ? ColorMode::dark : ColorMode::light);
  return Redaction{props.redact,
                   redact_block_size(props.size),
                   std::string(lookup_color(palette, props.color, ColorVariant::solid)),
                   std::string(palette.background),
                   props.w,
                   props.h};
}

std::optional<ShapeSvg> RedactShapeUtil::to_svg(ShapeContext&, const ShapeRecord& shape,
                                                const SvgRenderContext& context) const {
  // Canvas attributes and export fill both come from this one call, so they always agree.
  const auto redaction = get_redaction(shape, context.dark_mode);
  if (!redaction) return std::nullopt;
  std::string out = "<rect width=\"" + number(redaction->w) + "\" height=\"" + number(redaction->h) + "\"";
  if (context.for_export) {
    // A vector document keeps whatever lies beneath as it is, so the box is
    // covered whole.
    const std::string& fill = redaction->mode == "solid" ? redaction->color : redaction->backing;
    out += " fill=\"" + fill + "\"/>";
  } else {
    // A fill of none leaves the rect itself empty, and amount passes through number(), so a block
    // size of 14 is written as "14".
    out += " fill=\"none\" data-penvas-redact=\"" + redaction->mode + "\" data-penvas-amount=\"" +
           number(redaction->amount) + "\" data-penvas-color=\"" + redaction->color + "\" data-penvas-backing=\"" +
           redaction->backing + "\"/>";
  }
  // No background, defs or font faces.
  return ShapeSvg{std::move(out), std::nullopt, {}, {}};
}

}  // namespace penvas
