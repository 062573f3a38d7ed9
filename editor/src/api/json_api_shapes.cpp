/*
 * Binds the shape-facing methods of the JavaScript API. They read the current page's drawn shapes
 * with their transforms, bounds and clips, render shapes to SVG, react to loaded fonts, store
 * image alpha masks and convert between plain and rich text. rendering_shapes and shape_svgs turn
 * editor data into the API's value types. add_shape_handlers registers lambdas that check their
 * arguments before calling into those helpers or the editor. A bad argument goes through
 * bad_arguments, which throws the invalid-arguments ApiError with the method's name in front.
 */
#include "api/api_canvas.hpp"
#include "editor/editor.hpp"
#include "api/json_api_table.hpp"
#include "export/page_rendering.hpp"
#include "text/rich_text.hpp"

#include <cstdint>
#include <stdexcept>

namespace penvas {

namespace api {

// Copies each rendering entry into its API value, in the order current_page_rendering_shapes
// returns them. The affine's six coefficients are written as a to f.
std::vector<RenderingShapeValue> rendering_shapes(Editor& editor) {
  const auto shapes = current_page_rendering_shapes(editor);
  std::vector<RenderingShapeValue> out;
  out.reserve(shapes.size());
  for (const auto& item : shapes) {
    const Affine& m = item.transform;
    RenderingShapeValue value;
    value.id = item.shape->id;
    value.opacity = item.opacity;
    value.transform.values = {m.a, m.b, m.c, m.d, m.e, m.f};
    value.bounds = Box{item.bounds.x, item.bounds.y, item.bounds.w, item.bounds.h};
    // The clip stays unset unless the entry has a clip polygon; each clip point becomes a
    // two-number array.
    if (item.clip) {
      value.clip.emplace();
      value.clip->reserve(item.clip->size());
      for (const auto& p : *item.clip) value.clip->push_back(Numbers<2>{{p.x, p.y}});
    }
    out.push_back(std::move(value));
  }
  return out;
}

// Each requested id gets a key in the result. A repeated id is rendered once, because a key that
// is already present is skipped.
ShapeSvgs shape_svgs(Editor& editor, const std::vector<std::string>& ids, double zoom, std::optional<bool> dark_mode,
                     bool indicators) {
  SvgRenderContext context;
  context.zoom = zoom;
  // A darkMode sent by the caller wins; otherwise the user's preference decides.
  context.dark_mode = dark_mode.value_or(editor.user_preferences().is_dark_mode());
  ShapeSvgs out;
  for (const auto& id : ids) {
    if (out.contains(id)) continue;
    // out[id] creates the entry before the lookups. So an id whose shape is missing, or whose util
    // renders nothing, still appears with a default value.
    auto& entry = out[id];
    const ShapeRecord* shape = editor.get_shape(id);
    if (shape == nullptr) continue;
    const ShapeUtil& util = editor.shape_utils().of(shape->type());
    auto svg = util.to_svg(editor, *shape, context);
    if (!svg) continue;
    ShapeSvgValue value{std::move(svg->markup), std::move(svg->background), std::move(svg->defs),
                        std::move(svg->font_faces), {}};
    // The indicator path is only asked for when indicators is true, and it uses the same zoom as
    // the SVG.
    if (auto indicator = indicators ? util.get_indicator_path(editor, *shape, context.zoom) : std::nullopt) {
      value.indicator.value = std::move(*indicator);
    }
    entry = std::move(value);
  }
  return out;
}

}  // namespace api

namespace {

struct ShapeSvgArgs {
  std::vector<std::string> ids;
  // Maybe of optional lets the key be left out or sent empty; the handler reads it through
  // api::present.
  Maybe<std::optional<double>> zoom;
  Maybe<std::optional<bool>> darkMode;
  // False leaves out each shape's indicator (the canvas draws none).
  Maybe<bool> indicators;
  template <class Self, class Visit>
  static void fields(Self& s, Visit&& v) {
    v("ids", s.ids);
    v("zoom", s.zoom);
    v("darkMode", s.darkMode);
    v("indicators", s.indicators);
  }
};

// {assetId, width, height, alpha: [0..255, ...]} from the page, once the
// image has loaded and been drawn at most 256 pixels on its longer side.
struct AlphaMaskArgs {
  std::string assetId;
  int width = 0;
  int height = 0;
  std::vector<int> alpha;
  template <class Self, class Visit>
  static void fields(Self& s, Visit&& v) {
    v("assetId", s.assetId);
    v("width", s.width);
    v("height", s.height);
    v("alpha", s.alpha);
  }
};

struct PlainTextArgs {
  std::string text;
  template <class Self, class Visit>
  static void fields(Self& s, Visit&& v) {
    v("text", s.text);
  }
};

struct RichTextArgs {
  JsonObject richText;
  template <class Self, class Visit>
  static void fields(Self& s, Visit&& v) {
    v("richText", s.richText);
  }
};

}  // namespace

void add_shape_handlers(ApiTable& t) {
  add_method(t, "getRenderingShapes", [](Editor& e, const NoArgs&) { return api::rendering_shapes(e); });
  add_method(t, "getShapeSvg", [](Editor& e, const ShapeSvgArgs& a) {
    const auto zoom = api::present(a.zoom);
    // !(*zoom > 0) also refuses NaN, since every comparison with NaN is false. For example, a zoom
    // of 0, -2 or NaN fails, while a missing zoom becomes 1.
    if (zoom && !(*zoom > 0)) bad_arguments("getShapeSvg", "zoom must be a positive number");
    // Indicators are included unless the caller sends false.
    return api::shape_svgs(e, a.ids, zoom.value_or(1), api::present(a.darkMode), a.indicators.value.value_or(true));
  });
  // A font finished loading: texts measured with its fallback measure again.
  add_method(t, "fontsLoaded", [](Editor& e, const NoArgs&) {
    // Every shape util is told about the fonts before the editor drops its cached geometry, so
    // geometry computed afterwards measures again.
    e.shape_utils().for_each([](const std::string&, const ShapeUtil& util) { util.on_fonts_loaded(); });
    e.forget_shape_geometry();
  });
  add_method(t, "setImageAlphaMask", [](Editor& e, const AlphaMaskArgs& a) {
    // Each side must lie from 1 to ImageAlphaMasks::kMaxSide. For example, a width of 0 or 300 is
    // refused before any alpha is read.
    const auto side = [](int value, const char* key) {
      if (value < 1 || value > ImageAlphaMasks::kMaxSide) {
        bad_arguments("setImageAlphaMask", std::string(key) + " must be 1 to 256");
      }
    };
    side(a.width, "width");
    side(a.height, "height");
    AlphaMask mask;
    mask.width = a.width;
    mask.height = a.height;
    mask.alpha.reserve(a.alpha.size());
    for (const int value : a.alpha) {
      // One value out of 0..255 refuses the whole call, so put is only reached once every value
      // has passed.
      if (value < 0 || value > 255) bad_arguments("setImageAlphaMask", "alpha values must be whole numbers from 0 to 255");
      mask.alpha.push_back(static_cast<std::uint8_t>(value));
    }
    // Hands the converted mask to the editor's mask store under assetId.
    e.image_alpha_masks().put(a.assetId, std::move(mask));
  });
  // The rich-text result is wrapped in JsonValue so the codec writes it as JSON.
  add_method(t, "plainTextToRichText",
             [](Editor&, const PlainTextArgs& a) { return JsonValue{plain_text_to_rich_text(a.text)}; });
  add_method(t, "richTextToPlainText",
             [](Editor&, const RichTextArgs& a) { return rich_text_to_plain_text(a.richText.value); });
}

}  // namespace penvas
