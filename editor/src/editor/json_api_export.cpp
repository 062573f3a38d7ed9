#include "editor/editor.hpp"
#include "editor/json_api_table.hpp"
#include "export/canvas_limits.hpp"
#include "export/export_format.hpp"
#include "export/margin_trim.hpp"
#include "export/raster_size.hpp"
#include "export/svg_export.hpp"

#include <stdexcept>
#include <string>
#include <vector>

namespace penvas {

namespace {

Json box_json(const PageBox& b) { return Json{{"x", b.x}, {"y", b.y}, {"w", b.w}, {"h", b.h}}; }

PageBox box_from(const Json& json) {
  return {json.at("x").get<double>(), json.at("y").get<double>(), json.at("w").get<double>(),
          json.at("h").get<double>()};
}

// Ids, or shape records from which the id is taken.
std::vector<std::string> shape_ids(const Json& args) {
  std::vector<std::string> ids;
  const auto it = args.find("shapes");
  if (it == args.end() || it->is_null()) return ids;
  if (!it->is_array()) throw std::invalid_argument("Editor.getSvgString: shapes must be an array");
  for (const Json& item : *it) {
    if (item.is_string()) {
      ids.push_back(item.get<std::string>());
    } else if (item.is_object() && item.contains("id") && item["id"].is_string()) {
      ids.push_back(item["id"].get<std::string>());
    } else {
      throw std::invalid_argument("Editor.getSvgString: each shape must be an id or a shape record");
    }
  }
  return ids;
}

// Every export gets its own id prefix, so documents inlined into one page
// never share a clip-path id.
std::string next_export_prefix() {
  static int counter = 0;
  return "export_" + std::to_string(++counter) + "_";
}

// {shapes?, options?, forImage?, liftBaseImage?}: the SVG document of the shapes, or null when
// there is nothing to export. With forImage the image defaults (pixel ratio
// 2 for raster formats) are filled in, and the answer carries what the
// rasteriser needs.
Json svg_string(Editor& editor, Host&, const Json& args) {
  ExportOptions options =
      parse_export_options(args.contains("options") ? args["options"] : Json::object());
  if (args.value("forImage", false)) options = with_image_defaults(options);
  const bool lift = args.value("liftBaseImage", false);
  const auto result = export_svg(editor, shape_ids(args), options, next_export_prefix(), lift);
  if (!result) return nullptr;
  Json answer{{"svg", result->svg},
              {"width", result->width},
              {"height", result->height},
              {"trimPadding", result->trim_padding},
              {"viewBox", box_json(result->view_box)},
              {"fontFaces", result->font_faces},
              {"backgroundColor", result->background_color},
              {"format", std::string(to_string(options.format))},
              {"mediaType", std::string(media_type(options.format))},
              {"quality", encoder_quality(options.quality)},
              {"scale", options.scale}};
  answer["pixelRatio"] = options.pixel_ratio ? Json(*options.pixel_ratio) : Json(nullptr);
  if (result->base_image) {
    const BaseImage& base = *result->base_image;
    answer["baseImage"] = Json{{"assetId", base.asset_id}, {"rect", box_json(base.rect)}};
  }
  return answer;
}

// {width, height, pixelRatio, limits?}: the canvas to draw into, or
// {needsLimits: true} when the size is past the fast path and the platform's
// limits were not handed in.
Json plan_raster_call(Editor&, Host&, const Json& args) {
  const double width = args.at("width").get<double>();
  const double height = args.at("height").get<double>();
  const double ratio = args.at("pixelRatio").get<double>();
  std::optional<CanvasLimits> limits;
  if (const auto it = args.find("limits"); it != args.end() && it->is_object()) {
    limits = CanvasLimits{it->at("maxWidth").get<double>(), it->at("maxHeight").get<double>(),
                          it->at("maxArea").get<double>()};
  }
  if (!limits && needs_canvas_limits(width, height, ratio)) return Json{{"needsLimits", true}};
  const RasterPlan plan = plan_raster(width, height, ratio, limits);
  return Json{{"pixelWidth", plan.pixel_width},
              {"pixelHeight", plan.pixel_height},
              {"pixelRatio", plan.pixel_ratio}};
}

Json canvas_candidates(Editor&, Host&, const Json&) {
  return Json{{"widths", canvas_width_candidates},
              {"heights", canvas_height_candidates},
              {"areaSides", canvas_area_side_candidates}};
}

// {viewBox, scale, kept: {left, top, right, bottom}, pixelWidth, pixelHeight}:
// an SVG's view box narrowed as the measured rendering was trimmed.
Json trimmed_view_call(Editor&, Host&, const Json& args) {
  const Json& kept = args.at("kept");
  const PixelRect rect{kept.at("left").get<int>(), kept.at("top").get<int>(), kept.at("right").get<int>(),
                       kept.at("bottom").get<int>()};
  const TrimmedView view = trimmed_view(box_from(args.at("viewBox")), args.at("scale").get<double>(), rect,
                                        args.at("pixelWidth").get<int>(), args.at("pixelHeight").get<int>());
  return Json{{"viewBox", box_json(view.view_box)}, {"width", view.width}, {"height", view.height}};
}

// {shapes: [partial...], x, y, gap, fallbackHeight}: creates the shapes one
// below the other, each at the left edge x, the next starting `gap` below the
// measured page bounds of the one before (fallbackHeight when a shape has
// none). Answers the y of each. Run inside a transaction, the column is one
// change; the screenshot import lays out its stamps this way because each
// stamp's height is known only once the editor has measured it.
Json create_shapes_in_column(Editor& editor, Host&, const Json& args) {
  const double x = args.at("x").get<double>();
  double y = args.value("y", 0.0);
  const double gap = args.value("gap", 0.0);
  const double fallback = args.value("fallbackHeight", 0.0);
  Json placed = Json::array();
  for (const Json& item : args.at("shapes")) {
    ShapePartial partial = ShapePartial::from_json(item);
    partial.x = x;
    partial.y = y;
    editor.create_shape(partial);
    placed.push_back(y);
    const auto bounds = partial.id ? editor.get_shape_page_bounds(*partial.id) : std::nullopt;
    y += (bounds ? bounds->h : fallback) + gap;
  }
  return placed;
}

}  // namespace

void add_export_handlers(ApiTable& table) {
  table.emplace("getSvgString", svg_string);
  table.emplace("planRaster", plan_raster_call);
  table.emplace("canvasLimitCandidates", canvas_candidates);
  table.emplace("trimmedSvgView", trimmed_view_call);
  table.emplace("createShapesInColumn", create_shapes_in_column);
}

}  // namespace penvas
