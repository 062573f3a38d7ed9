/*
 * Registers each built-in shape type's util by name, replacing any util already registered, then
 * applies optional per-type display values from a JSON object. Configuration errors become
 * invalid_argument messages that carry the failing path.
 */
#include "shapes/builtin_shapes.hpp"

#include "shapes/arrow/arrow_util.hpp"
#include "shapes/counter/counter_util.hpp"
#include "shapes/draw/draw_util.hpp"
#include "shapes/frame/frame_util.hpp"
#include "shapes/geo/geo_util.hpp"
#include "shapes/group/group_util.hpp"
#include "shapes/highlight/highlight_util.hpp"
#include "shapes/image/image_util.hpp"
#include "shapes/line/line_util.hpp"
#include "shapes/note/note_util.hpp"
#include "shapes/redact/redact_util.hpp"
#include "shapes/shape_util.hpp"
#include "shapes/text/text_util.hpp"
#include "shapes/video/video_util.hpp"

#include <stdexcept>

namespace penvas {

void register_builtin_shapes(ShapeUtils& utils, const Json& custom_display_values) {
  utils.replace("arrow", std::make_unique<ArrowShapeUtil>());
  utils.replace("counter", std::make_unique<CounterShapeUtil>());
  utils.replace("draw", std::make_unique<DrawShapeUtil>());
  utils.replace("frame", std::make_unique<FrameShapeUtil>());
  utils.replace("geo", std::make_unique<GeoShapeUtil>());
  utils.replace("group", std::make_unique<GroupShapeUtil>());
  utils.replace("highlight", std::make_unique<HighlightShapeUtil>());
  utils.replace("image", std::make_unique<ImageShapeUtil>());
  utils.replace("line", std::make_unique<LineShapeUtil>());
  utils.replace("note", std::make_unique<NoteShapeUtil>());
  utils.replace("redact", std::make_unique<RedactShapeUtil>());
  utils.replace("text", std::make_unique<TextShapeUtil>());
  utils.replace("video", std::make_unique<VideoShapeUtil>());

  // {"<type>": {<display values>}}: each type's configured values.
  if (custom_display_values.is_null()) return;
  // A null value means there are no custom values; any other non-object is rejected.
  if (!custom_display_values.is_object()) throw std::invalid_argument("customDisplayValues must be an object");
  for (const auto& [type, values] : custom_display_values.items()) {
    // A null entry for a type is skipped.
    if (values.is_null()) continue;
    const std::string at = "customDisplayValues." + type;
    if (!values.is_object()) throw std::invalid_argument(at + " must be an object");
    // Each type's values reach configure wrapped as {"displayValues": values}. Example: message m
    // from type geo becomes "customDisplayValues.geo.m" for an invalid_argument and
    // "customDisplayValues.geo: m" for a runtime_error. invalid_argument derives from logic_error,
    // not runtime_error, so the two catches never overlap.
    try {
      utils.configure(type, Json{{"displayValues", values}});
    } catch (const std::invalid_argument& error) {
      throw std::invalid_argument(at + "." + error.what());
    } catch (const std::runtime_error& error) {
      throw std::invalid_argument(at + ": " + error.what());
    }
  }
}

}  // namespace penvas
