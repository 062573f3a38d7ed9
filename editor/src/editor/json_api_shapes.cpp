/*
 * Turns shape queries and shape commands from the JavaScript API into editor calls and JSON
 * answers. Each handler checks its arguments first and throws std::invalid_argument naming the
 * method and the bad field. add_shape_handlers binds the method names to these functions in the
 * shared table. getRenderingShapes and getShapeSvg only read the editor, while fontsLoaded and
 * setImageAlphaMask change what it has cached.
 */
#include "editor/editor.hpp"
#include "editor/json_api_table.hpp"
#include "shapes/page_rendering.hpp"
#include "text/rich_text.hpp"

#include <cstdint>
#include <stdexcept>

namespace penvas {

namespace {

// Lists what the current page draws, in the order current_page_rendering_shapes gives. The
// transform is sent as its six matrix entries a to f, and the clip as a list of [x, y] pairs, or
// null when the shape has no clip.
Json rendering_shapes_json(Editor& editor) {
  const auto shapes = current_page_rendering_shapes(editor);
  Json out = Json::array();
  for (const auto& item : shapes) {
    const Mat& m = item.transform;
    Json clip = nullptr;
    if (item.clip) {
      clip = Json::array();
      for (const auto& p : *item.clip) clip.push_back(Json::array({p.x, p.y}));
    }
    out.push_back(Json{{"id", item.shape->id},
                       {"opacity", item.opacity},
                       {"transform", Json::array({m.a, m.b, m.c, m.d, m.e, m.f})},
                       {"bounds", Json{{"x", item.bounds.x}, {"y", item.bounds.y}, {"w", item.bounds.w}, {"h", item.bounds.h}}},
                       {"clip", std::move(clip)}});
  }
  return out;
}

// Answers an object keyed by id. An id with no shape, or whose util gives no SVG, maps to null
// instead of failing the whole call, and a repeated id writes the same key again.
Json shape_svg_json(Editor& editor, const Json& args) {
  const auto ids = args.find("ids");
  if (ids == args.end() || !ids->is_array()) throw std::invalid_argument("getShapeSvg: ids must be an array");
  SvgRenderContext context;
  if (const auto zoom = args.find("zoom"); zoom != args.end() && !zoom->is_null()) {
    // Written as !(z > 0) so that NaN is rejected along with zero and negative numbers.
    if (!zoom->is_number() || !(zoom->get<double>() > 0)) {
      throw std::invalid_argument("getShapeSvg: zoom must be a positive number");
    }
    context.zoom = zoom->get<double>();
  }
  // A darkMode that is present but not a boolean is ignored, not rejected, and the user's
  // preference is used instead.
  if (const auto dark = args.find("darkMode"); dark != args.end() && dark->is_boolean()) {
    context.dark_mode = dark->get<bool>();
  } else {
    context.dark_mode = editor.user_preferences().is_dark_mode();
  }
  Json out = Json::object();
  for (const auto& id_json : *ids) {
    if (!id_json.is_string()) throw std::invalid_argument("getShapeSvg: every id must be a string");
    const auto& id = id_json.get_ref<const std::string&>();
    const ShapeRecord* shape = editor.get_shape(id);
    if (shape == nullptr) {
      out[id] = nullptr;
      continue;
    }
    const ShapeUtil& util = editor.shape_utils().of(shape->type());
    const auto svg = util.to_svg(editor, *shape, context);
    if (!svg) {
      out[id] = nullptr;
      continue;
    }
    Json entry{{"markup", svg->markup},
               {"background", svg->background ? Json(*svg->background) : Json(nullptr)},
               {"defs", svg->defs},
               {"fontFaces", svg->font_faces}};
    // The indicator key only appears when the util gives a path, so callers must treat it as
    // optional.
    if (auto indicator = util.get_indicator_path(editor, *shape, context.zoom)) entry["indicator"] = std::move(*indicator);
    out[id] = std::move(entry);
  }
  return out;
}

// {assetId, width, height, alpha: [0..255, ...]} from the page, once the
// image has loaded and been drawn at most 256 pixels on its longer side.
Json set_image_alpha_mask(Editor& editor, const Json& args) {
  const auto id = args.find("assetId");
  if (id == args.end() || !id->is_string()) throw std::invalid_argument("setImageAlphaMask: assetId must be a string");
  const auto side = [&](const char* key) {
    const auto it = args.find(key);
    if (it == args.end() || !it->is_number_integer()) {
      throw std::invalid_argument(std::string("setImageAlphaMask: ") + key + " must be a whole number");
    }
    const auto value = it->get<std::int64_t>();
    // kMaxSide bounds each side separately; for example a width of 300 fails here and 256 passes.
    if (value < 1 || value > ImageAlphaMasks::kMaxSide) {
      throw std::invalid_argument(std::string("setImageAlphaMask: ") + key + " must be 1 to 256");
    }
    return static_cast<int>(value);
  };
  AlphaMask mask;
  mask.width = side("width");
  mask.height = side("height");
  const auto alpha = args.find("alpha");
  if (alpha == args.end() || !alpha->is_array()) throw std::invalid_argument("setImageAlphaMask: alpha must be an array");
  mask.alpha.reserve(alpha->size());
  for (const auto& value : *alpha) {
    // Every entry must be an integer from 0 to 255, so the narrowing to uint8_t below cannot wrap.
    if (!value.is_number_integer() || value.get<std::int64_t>() < 0 || value.get<std::int64_t>() > 255) {
      throw std::invalid_argument("setImageAlphaMask: alpha values must be whole numbers from 0 to 255");
    }
    mask.alpha.push_back(static_cast<std::uint8_t>(value.get<std::int64_t>()));
  }
  editor.image_alpha_masks().put(id->get<std::string>(), std::move(mask));
  return nullptr;
}

}  // namespace

void add_shape_handlers(ApiTable& table) {
  // emplace keeps an existing entry, so a name already in the table is not replaced by these
  // bindings.
  table.emplace("getRenderingShapes", [](Editor& e, Host&, const Json&) -> Json { return rendering_shapes_json(e); });
  table.emplace("getShapeSvg", [](Editor& e, Host&, const Json& a) -> Json { return shape_svg_json(e, a); });
  // A font finished loading: texts measured with its fallback measure again.
  table.emplace("fontsLoaded", [](Editor& e, Host&, const Json&) -> Json {
    // Every util is told first, then cached shape geometry is dropped so the next query measures
    // again with the loaded font.
    e.shape_utils().for_each([](const std::string&, const ShapeUtil& util) { util.on_fonts_loaded(); });
    e.forget_shape_geometry();
    return nullptr;
  });
  table.emplace("setImageAlphaMask", [](Editor& e, Host&, const Json& a) -> Json { return set_image_alpha_mask(e, a); });
  table.emplace("plainTextToRichText", [](Editor&, Host&, const Json& a) -> Json {
    // A missing key or a non-string value makes at or get throw, which the table's contract treats
    // as a bad call.
    return plain_text_to_rich_text(a.at("text").get<std::string>());
  });
  table.emplace("richTextToPlainText", [](Editor&, Host&, const Json& a) -> Json {
    return rich_text_to_plain_text(a.at("richText"));
  });
}

}  // namespace penvas
