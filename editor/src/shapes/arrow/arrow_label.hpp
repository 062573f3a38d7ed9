#pragma once

// An arrow's label: its box (sized to the text, kept clear of the heads) at
// `labelPosition` along the body, and its drawing.

#include "shapes/arrow/arrow_body.hpp"
#include "shapes/shape_util.hpp"

#include <optional>
#include <string>

namespace penvas {

[[nodiscard]] double arrow_label_font_size(const std::string& size);

// The fractions of the body between which the label's centre keeps clear
// of the heads; both 0.5 when there is no room.
struct ArrowLabelRange {
  double low = 0;
  double high = 1;
};
[[nodiscard]] ArrowLabelRange arrow_label_range(ArrowWorld& world, const ShapeRecord& arrow, const ArrowBody& body);
// Where a label sits until it is moved: the body's middle, or on an elbow
// route the middle leg's handle.
[[nodiscard]] double arrow_default_label_position(const ArrowBody& body);
// The label's box in the arrow's space; nullopt for an empty label.
[[nodiscard]] std::optional<Rect2d> arrow_label_box(ArrowWorld& world, const ShapeRecord& arrow,
                                                    const ArrowBody& body);
// The body's point at a fraction of its length.
[[nodiscard]] Vec2 point_along(const std::vector<Vec2>& polyline, double fraction);
// The fraction of the body's length nearest to p.
[[nodiscard]] double fraction_nearest(const std::vector<Vec2>& polyline, Vec2 p);
// The label's markup centred in its box.
[[nodiscard]] std::string arrow_label_markup(const ShapeRecord& arrow, const Rect2d& box, const std::string& color,
                                             const SvgRenderContext& context);

}  // namespace penvas
