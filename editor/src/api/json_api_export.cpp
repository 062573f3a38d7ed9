/*
 * Serves the export side of the JSON API. getSvgString parses the host's export options, runs
 * export_svg on the chosen shapes and repackages the result with format, media type, encoder
 * quality, any lifted base image and the redactions the rasteriser must apply. planRaster and
 * canvasLimitCandidates let the host size the canvas it rasterises into, and trimmedSvgView
 * narrows a view box once the rendering has been trimmed. createShapesInColumn stacks new shapes
 * vertically using each one's measured height. Each argument or answer struct names its JSON keys
 * in a static fields template, visited in declaration order.
 */
#include "api/api_values.hpp"
#include "editor/editor.hpp"
#include "api/json_api_table.hpp"
#include "export/canvas_limits.hpp"
#include "export/export_format.hpp"
#include "export/export_options.hpp"
#include "export/margin_trim.hpp"
#include "export/raster_size.hpp"
#include "export/svg_export.hpp"

#include <stdexcept>
#include <string>
#include <vector>

namespace penvas {

namespace {

using api::field;
using api::present;

// Copies a PageBox into the API's Box field by field, keeping the x, y, w, h order.
Box box_of(const PageBox& b) { return Box{b.x, b.y, b.w, b.h}; }

// The export's options, read (and refused) by the export itself.
struct ExportOptionsType {
  static constexpr const char* kExpected = "export options";
  // Only the JSON kind is checked here: an object or null passes, and the fields are validated
  // later by parse_export_options inside svg_string. Any other kind fails at the given path.
  static void check(const Json& j, const Path& path) {
    if (!j.is_object() && !j.is_null()) path.fail("Expected an object, got " + kind_of(&j));
  }
  // Schema only: it lists the keys the host may send, with format limited to the same four
  // literals ExportFormats accepts in answers.
  static Json describe(api::Schema& s) {
    return api::named<ExportOptionsType>(s, "ExportOptions", [](api::Schema& inner) {
      return Json{{"fields", Json::array({field("format", Json{{"literal", Json::array({"svg", "png", "jpeg", "webp"})}}, true),
                                          field("scale", "number", true), field("pixelRatio", "number", true),
                                          field("background", "boolean", true), field("padding", "number", true),
                                          field("bounds", api::describe<Box>(inner), true),
                                          field("darkMode", "boolean", true),
                                          field("preserveAspectRatio", "string", true),
                                          field("quality", "number", true)})}};
    });
  }
};

// Every member is a Maybe, so any key may be omitted. Absent or null shapes reach export_svg as an
// empty id list, and the two flags default to false.
struct SvgStringArgs {
  Maybe<std::optional<std::vector<api::IdRef>>> shapes;
  Maybe<api::Typed<ExportOptionsType>> options;
  Maybe<bool> forImage;
  Maybe<bool> liftBaseImage;
  template <class Self, class Visit>
  static void fields(Self& s, Visit&& v) {
    v("shapes", s.shapes);
    v("options", s.options);
    v("forImage", s.forImage);
    v("liftBaseImage", s.liftBaseImage);
  }
};

// Set in an answer only when export_svg reports a base image, which the liftBaseImage argument
// asks it to separate out.
struct BaseImageValue {
  std::string assetId;
  Box rect;
  template <class Self, class Visit>
  static void fields(Self& s, Visit&& v) {
    v("assetId", s.assetId);
    v("rect", s.rect);
  }
};

struct RedactionPoint {
  double x = 0;
  double y = 0;
  template <class Self, class Visit>
  static void fields(Self& s, Visit&& v) {
    v("x", s.x);
    v("y", s.y);
  }
};

// One redaction as the rasteriser needs it: the mode, amount, color and backing of how to redact,
// plus the region's corner points in page space.
struct RedactionValue {
  static constexpr const char* kApiName = "ExportRedaction";
  std::string mode;
  double amount = 0;
  std::string color;
  std::string backing;
  std::vector<RedactionPoint> corners;
  template <class Self, class Visit>
  static void fields(Self& s, Visit&& v) {
    v("mode", s.mode);
    v("amount", s.amount);
    v("color", s.color);
    v("backing", s.backing);
    v("corners", s.corners);
  }
};

// The format strings an answer may carry. They must stay in step with the literals in the
// ExportOptions schema.
struct ExportFormats {
  static constexpr std::array<std::string_view, 4> values = {"svg", "png", "jpeg", "webp"};
};

// svg_string builds this positionally, so reordering or inserting members changes which value
// lands in which field.
struct SvgStringValue {
  static constexpr const char* kApiName = "ExportedSvg";
  std::string svg;
  double width = 0;
  double height = 0;
  double trimPadding = 0;
  Box viewBox;
  std::vector<std::string> fontFaces;
  std::string backgroundColor;
  api::OneOf<ExportFormats> format;
  std::string mediaType;
  // Defaults to 1, but svg_string always fills it from encoder_quality(options.quality).
  double quality = 1;
  double scale = 1;
  std::optional<double> pixelRatio;
  Maybe<BaseImageValue> baseImage;
  // Page-space boxes the rasteriser redacts after drawing, in paint order.
  std::vector<RedactionValue> redactions;
  template <class Self, class Visit>
  static void fields(Self& s, Visit&& v) {
    v("svg", s.svg);
    v("width", s.width);
    v("height", s.height);
    v("trimPadding", s.trimPadding);
    v("viewBox", s.viewBox);
    v("fontFaces", s.fontFaces);
    v("backgroundColor", s.backgroundColor);
    v("format", s.format);
    v("mediaType", s.mediaType);
    v("quality", s.quality);
    v("scale", s.scale);
    v("pixelRatio", s.pixelRatio);
    v("baseImage", s.baseImage);
    v("redactions", s.redactions);
  }
};

// Every export gets its own id prefix, so documents inlined into one page
// never share a clip-path id.
std::string next_export_prefix() {
  // One counter is shared by every call for the life of the process, so the first export gets
  // export_1_ and the next export_2_. A prefix is drawn even when the export yields nothing.
  static int counter = 0;
  return "export_" + std::to_string(++counter) + "_";
}

// The SVG document of the shapes, or null when there is nothing to export.
// With forImage the image defaults (pixel ratio 2 for raster formats) are
// filled in, and the answer carries what the rasteriser needs.
std::optional<SvgStringValue> svg_string(Editor& editor, const SvgStringArgs& args) {
  // When options are absent, an empty object is parsed, so parse_export_options supplies every
  // default. A parse failure is reported through bad_arguments under the method name.
  ExportOptions options;
  try {
    options = parse_export_options(args.options.value ? args.options.value->value : Json::object());
  } catch (const ExportOptionsError& e) {
    bad_arguments("getSvgString", e.what());
  }
  const bool for_image = args.forImage.value.value_or(false);
  // Image defaults are applied only for image exports, after parsing, so they see the host's
  // explicit values.
  if (for_image) options = with_image_defaults(options);
  const auto ids = present(args.shapes);
  // Only a document the host rasterises leaves redactions to its pixels.
  const bool for_raster = for_image && options.format != ExportFormat::svg;
  // Absent shapes become an empty id list rather than a null argument.
  const auto result = export_svg(editor, ids ? api::ids_of(*ids) : std::vector<std::string>{}, options,
                                 next_export_prefix(), args.liftBaseImage.value.value_or(false), for_raster);
  // Nothing to export answers null, not an empty SVG.
  if (!result) return std::nullopt;
  // The last two positions are the base image and the redactions, left empty here and filled below
  // only when the result has them.
  SvgStringValue answer{result->svg,
                        result->width,
                        result->height,
                        result->trim_padding,
                        box_of(result->view_box),
                        result->font_faces,
                        result->background_color,
                        {std::string(to_string(options.format))},
                        std::string(media_type(options.format)),
                        encoder_quality(options.quality),
                        options.scale,
                        options.pixel_ratio,
                        {},
                        {}};
  // Redactions are copied in the result's order, and each corner point is converted field by
  // field.
  for (const ExportRedaction& r : result->redactions) {
    RedactionValue value{r.how.mode, r.how.amount, r.how.color, r.how.backing, {}};
    for (const PagePoint& p : r.corners) value.corners.push_back({p.x, p.y});
    answer.redactions.push_back(std::move(value));
  }
  if (result->base_image) answer.baseImage.value = BaseImageValue{result->base_image->asset_id, box_of(result->base_image->rect)};
  return answer;
}

// Read as plain numbers and copied into CanvasLimits in width, height, area order.
struct LimitsArgs {
  double maxWidth = 0;
  double maxHeight = 0;
  double maxArea = 0;
  template <class Self, class Visit>
  static void fields(Self& s, Visit&& v) {
    v("maxWidth", s.maxWidth);
    v("maxHeight", s.maxHeight);
    v("maxArea", s.maxArea);
  }
};

// pixelRatio defaults to 1 when omitted. limits may be absent or null, and either means the
// platform limits are unknown.
struct PlanRasterArgs {
  double width = 0;
  double height = 0;
  double pixelRatio = 1;
  Maybe<std::optional<LimitsArgs>> limits;
  template <class Self, class Visit>
  static void fields(Self& s, Visit&& v) {
    v("width", s.width);
    v("height", s.height);
    v("pixelRatio", s.pixelRatio);
    v("limits", s.limits);
  }
};

// The canvas to draw into, or needsLimits when the size is past the fast
// path and the platform's limits were not handed in.
struct RasterPlanValue {
  // Exactly one branch is filled: needsLimits alone, or the three pixel fields. This matches the
  // union described for RasterPlan below.
  Maybe<bool> needsLimits;
  Maybe<double> pixelWidth;
  Maybe<double> pixelHeight;
  Maybe<double> pixelRatio;
  template <class Self, class Visit>
  static void fields(Self& s, Visit&& v) {
    v("needsLimits", s.needsLimits);
    v("pixelWidth", s.pixelWidth);
    v("pixelHeight", s.pixelHeight);
    v("pixelRatio", s.pixelRatio);
  }
};

}  // namespace

namespace api {

// Describes the answer as a union: {needsLimits: true} or {pixelWidth, pixelHeight, pixelRatio}.
template <>
struct Describe<RasterPlanValue> {
  static Json of(Schema& s) {
    return named<RasterPlanValue>(s, "RasterPlan", [](Schema&) {
      const Json limits{{"fields", Json::array({field("needsLimits", Json{{"literal", Json::array({true})}})})}};
      const Json plan{{"fields", Json::array({field("pixelWidth", "number"), field("pixelHeight", "number"),
                                              field("pixelRatio", "number")})}};
      return Json{{"union", Json::array({limits, plan})}};
    });
  }
};

}  // namespace api

namespace {

// When limits are missing and needs_canvas_limits says the size is past the fast path, the answer
// is needsLimits and no plan is made. The host can then call again with limits. Otherwise
// plan_raster runs with the limits, or without them.
RasterPlanValue plan_raster_call(const PlanRasterArgs& args) {
  std::optional<CanvasLimits> limits;
  if (const auto l = present(args.limits)) limits = CanvasLimits{l->maxWidth, l->maxHeight, l->maxArea};
  RasterPlanValue out;
  if (!limits && needs_canvas_limits(args.width, args.height, args.pixelRatio)) {
    out.needsLimits.value = true;
    return out;
  }
  const RasterPlan plan = plan_raster(args.width, args.height, args.pixelRatio, limits);
  out.pixelWidth.value = plan.pixel_width;
  out.pixelHeight.value = plan.pixel_height;
  out.pixelRatio.value = plan.pixel_ratio;
  return out;
}

// The sizes a host may probe to find its platform's canvas limits, copied from the three candidate
// lists.
struct CandidatesValue {
  std::vector<double> widths;
  std::vector<double> heights;
  std::vector<double> areaSides;
  template <class Self, class Visit>
  static void fields(Self& s, Visit&& v) {
    v("widths", s.widths);
    v("heights", s.heights);
    v("areaSides", s.areaSides);
  }
};

// Copies any iterable of numbers into a vector of doubles so the candidate lists serialise as JSON
// arrays.
template <class List>
std::vector<double> numbers(const List& list) {
  return std::vector<double>(list.begin(), list.end());
}

// The pixel edges of the rendering that survived trimming, as integers.
struct KeptArgs {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  template <class Self, class Visit>
  static void fields(Self& s, Visit&& v) {
    v("left", s.left);
    v("top", s.top);
    v("right", s.right);
    v("bottom", s.bottom);
  }
};

// {viewBox, scale, kept: {left, top, right, bottom}, pixelWidth, pixelHeight}:
// an SVG's view box narrowed as the measured rendering was trimmed.
struct TrimmedViewArgs {
  Box viewBox;
  double scale = 1;
  KeptArgs kept;
  int pixelWidth = 0;
  int pixelHeight = 0;
  template <class Self, class Visit>
  static void fields(Self& s, Visit&& v) {
    v("viewBox", s.viewBox);
    v("scale", s.scale);
    v("kept", s.kept);
    v("pixelWidth", s.pixelWidth);
    v("pixelHeight", s.pixelHeight);
  }
};

// The narrowed view box and the width and height trimmed_view computes for it.
struct TrimmedViewValue {
  Box viewBox;
  double width = 0;
  double height = 0;
  template <class Self, class Visit>
  static void fields(Self& s, Visit&& v) {
    v("viewBox", s.viewBox);
    v("width", s.width);
    v("height", s.height);
  }
};

// {shapes: [partial...], x, y, gap, fallbackHeight}: creates the shapes one
// below the other, each at the left edge x, the next starting `gap` below the
// measured page bounds of the one before (fallbackHeight when a shape has
// none). Answers the y of each. Run inside a transaction, the column is one
// change; the screenshot import lays out its stamps this way because each
// stamp's height is known only once the editor has measured it.
struct ColumnArgs {
  std::vector<api::ShapePartialJson> shapes;
  double x = 0;
  Maybe<double> y;
  Maybe<double> gap;
  Maybe<double> fallbackHeight;
  template <class Self, class Visit>
  static void fields(Self& s, Visit&& v) {
    v("shapes", s.shapes);
    v("x", s.x);
    v("y", s.y);
    v("gap", s.gap);
    v("fallbackHeight", s.fallbackHeight);
  }
};

// The loop keeps a running y. Example: y 10, gap 8, shapes measuring 100 and 50 high give placed
// [10, 118], and y ends at 176.
std::vector<double> create_shapes_in_column(Editor& editor, const ColumnArgs& args) {
  double y = args.y.value.value_or(0.0);
  const double gap = args.gap.value.value_or(0.0);
  const double fallback = args.fallbackHeight.value.value_or(0.0);
  std::vector<double> placed;
  for (const auto& item : args.shapes) {
    ShapePartial partial;
    try {
      // A partial that fails to parse goes through bad_arguments. Shapes created in earlier
      // iterations are not undone here.
      partial = ShapePartial::from_json(item.value);
    } catch (const std::invalid_argument& e) {
      bad_arguments("createShapesInColumn", e.what());
    }
    // The column position overrides any x or y in the partial.
    partial.x = args.x;
    partial.y = y;
    editor.create_shape(partial);
    placed.push_back(y);
    // Bounds are read after creation, so the step uses the editor's measured height. A partial
    // without an id, or a shape without bounds, steps by fallbackHeight instead.
    const auto bounds = partial.id ? editor.get_shape_page_bounds(*partial.id) : std::nullopt;
    y += (bounds ? bounds->h : fallback) + gap;
  }
  return placed;
}

}  // namespace

// Binds each API method name to its handler. The sizing methods ignore the editor.
void add_export_handlers(ApiTable& t) {
  add_method(t, "getSvgString", [](Editor& e, const SvgStringArgs& a) { return svg_string(e, a); });
  add_method(t, "planRaster", [](Editor&, const PlanRasterArgs& a) { return plan_raster_call(a); });
  add_method(t, "canvasLimitCandidates", [](Editor&, const NoArgs&) {
    return CandidatesValue{numbers(canvas_width_candidates), numbers(canvas_height_candidates),
                           numbers(canvas_area_side_candidates)};
  });
  add_method(t, "trimmedSvgView", [](Editor&, const TrimmedViewArgs& a) {
    // The kept edges are passed in left, top, right, bottom order.
    const PixelRect rect{a.kept.left, a.kept.top, a.kept.right, a.kept.bottom};
    const TrimmedView view = trimmed_view(PageBox{a.viewBox.x, a.viewBox.y, a.viewBox.w, a.viewBox.h}, a.scale, rect,
                                          a.pixelWidth, a.pixelHeight);
    return TrimmedViewValue{box_of(view.view_box), view.width, view.height};
  });
  add_method(t, "createShapesInColumn", [](Editor& e, const ColumnArgs& a) { return create_shapes_in_column(e, a); });
}

}  // namespace penvas
