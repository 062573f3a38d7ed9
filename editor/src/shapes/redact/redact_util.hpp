#pragma once

// The redaction: a w × h box that shows what lies beneath it pixelated,
// blurred or covered by its colour. Raster exports take its pixels from what
// is drawn beneath (`get_redaction`); on the canvas its markup carries the
// same parameters for the page's redaction layer; a vector export, which
// cannot pixelate, covers the box with an opaque fill.

#include "shapes/shape_util.hpp"

namespace penvas {

// Block size (page units) of a pixelated redaction of size `size`; a blurred
// one blurs with half of it as its radius.
[[nodiscard]] double redact_block_size(std::string_view size);

class RedactShapeUtil final : public ShapeUtil {
 public:
  [[nodiscard]] std::span<const style::StyleProp> get_style_props() const override;
  [[nodiscard]] std::optional<ShapeRecord> on_resize(ShapeContext& editor, const ShapeRecord& initial,
                                                     const ResizeInfo& info) const override;
  [[nodiscard]] std::optional<Redaction> get_redaction(const ShapeRecord& shape, bool dark_mode) const override;
  [[nodiscard]] std::optional<ShapeSvg> to_svg(ShapeContext& editor, const ShapeRecord& shape,
                                               const SvgRenderContext& context) const override;
};

}  // namespace penvas
