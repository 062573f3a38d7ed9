#include "shapes/builtin_shapes.hpp"

#include "shapes/shape_util.hpp"
#include "shapes/draw/draw_util.hpp"
#include "shapes/frame/frame_util.hpp"
#include "shapes/image/image_util.hpp"
#include "shapes/text/text_util.hpp"

#include <stdexcept>

namespace penvas {

namespace {

// The stroke widths configured for `type`, if any.
std::optional<StrokeWidthTable> custom_stroke_widths(const Json& custom, const char* type) {
  if (custom.is_null()) return std::nullopt;
  if (!custom.is_object()) throw std::invalid_argument("customDisplayValues must be an object");
  const auto for_type = custom.find(type);
  if (for_type == custom.end() || for_type->is_null()) return std::nullopt;
  if (!for_type->is_object()) {
    throw std::invalid_argument(std::string("customDisplayValues.") + type + " must be an object");
  }
  const auto widths = for_type->find("strokeWidth");
  if (widths == for_type->end() || widths->is_null()) return std::nullopt;
  auto table = widths->is_object() ? stroke_width_table_from_json(*widths) : std::nullopt;
  if (!table) {
    throw std::invalid_argument(std::string("customDisplayValues.") + type +
                                ".strokeWidth must map sizes to positive numbers");
  }
  return table;
}

}  // namespace

void register_builtin_shapes(ShapeUtils& utils, const Json& custom_display_values) {
  utils.replace("frame", std::make_unique<FrameShapeUtil>());
  utils.replace("image", std::make_unique<ImageShapeUtil>());
  utils.replace("text", std::make_unique<TextShapeUtil>());
  utils.replace("draw", std::make_unique<DrawShapeUtil>(custom_stroke_widths(custom_display_values, "draw")));
}

}  // namespace penvas
