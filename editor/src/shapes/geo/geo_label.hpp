#pragma once

// A geo shape's label: its font, its measured size, the box it is laid out
// in, and the markup that draws it (the same on the canvas and in exports).

#include "penvas/host.hpp"
#include "store/shape_props.hpp"
#include "styles/theme.hpp"

#include <string>

namespace penvas {

inline constexpr double kLabelPadding = 16;
inline constexpr double kLabelEdgeMargin = 8;
inline constexpr double kMinSizeWithLabel = 51;

struct GeoLabelFont {
  const FontFamily* family = nullptr;
  std::string css_family;
  double size = 0;
  double line_height = 0;
  double min_width = 0;
};

[[nodiscard]] GeoLabelFont geo_label_font(const GeoProps& props);

// What measuring a label asks the host: the rich text at the label font,
// wrapped at `width` (the shape's unscaled width) less the padding.
[[nodiscard]] TextMeasureRequest geo_label_measure_request(const GeoProps& props, double width);
// The measured text grown by the padding on every side; zero for no text.
[[nodiscard]] MeasuredSize geo_label_size_from(const GeoProps& props, MeasuredSize measured);

// The label's box in the shape's space: the measured size widened to the
// least a label takes, kept inside the shape, placed by the alignments.
struct LabelBox {
  double x = 0;
  double y = 0;
  double w = 0;
  double h = 0;
};
[[nodiscard]] LabelBox geo_label_box(const GeoProps& props, MeasuredSize label);

// <foreignObject> at the label box holding the laid-out text in `color`.
[[nodiscard]] std::string geo_label_markup(const GeoProps& props, const LabelBox& box, std::string_view color,
                                           std::string_view outline_color, double outline_width, bool dark_mode);

}  // namespace penvas
