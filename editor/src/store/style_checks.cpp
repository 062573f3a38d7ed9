#include "store/style_checks.hpp"

#include <array>
#include <string>

namespace penvas {

namespace {

using V = std::string_view;
constexpr std::array<V, 13> kColors = {"black",  "grey",  "light-violet", "violet",      "blue",
                                       "light-blue", "yellow", "orange", "green", "light-green",
                                       "light-red", "red", "white"};
constexpr std::array<V, 6> kFills = {"none", "semi", "solid", "pattern", "fill", "lined-fill"};
constexpr std::array<V, 5> kDashes = {"draw", "solid", "dashed", "dotted", "none"};
constexpr std::array<V, 4> kSizes = {"s", "m", "l", "xl"};
constexpr std::array<V, 4> kFonts = {"draw", "sans", "serif", "mono"};
constexpr std::array<V, 3> kAligns = {"start", "middle", "end"};
constexpr std::array<V, 6> kHorizontalAligns = {"start", "middle", "end", "start-legacy", "end-legacy",
                                                "middle-legacy"};
constexpr std::array<V, 20> kGeos = {"cloud",     "rectangle",  "ellipse",    "triangle", "diamond",
                                     "pentagon",  "hexagon",    "octagon",    "star",     "rhombus",
                                     "rhombus-2", "oval",       "trapezoid",  "arrow-right", "arrow-left",
                                     "arrow-up",  "arrow-down", "x-box",      "check-box", "heart"};
constexpr std::array<V, 2> kArrowKinds = {"arc", "elbow"};
constexpr std::array<V, 9> kArrowheads = {"arrow", "triangle", "square",   "dot", "pipe",
                                          "diamond", "inverted", "bar", "none"};
constexpr std::array<V, 2> kSplines = {"cubic", "line"};

const std::array<StyleProp, 14> kStyleProps = {{
    {style_id::color, "black", kColors},
    {style_id::label_color, "black", kColors},
    {style_id::fill, "none", kFills},
    {style_id::dash, "draw", kDashes},
    {style_id::size, "m", kSizes},
    {style_id::font, "draw", kFonts},
    {style_id::text_align, "start", kAligns},
    {style_id::horizontal_align, "middle", kHorizontalAligns},
    {style_id::vertical_align, "middle", kAligns},
    {style_id::geo, "rectangle", kGeos},
    {style_id::arrow_kind, "arc", kArrowKinds},
    {style_id::arrowhead_start, "none", kArrowheads},
    {style_id::arrowhead_end, "arrow", kArrowheads},
    {style_id::spline, "line", kSplines},
}};

constexpr std::array<StylePropBinding, 4> kDraw = {{{"color", style_id::color},
                                                    {"fill", style_id::fill},
                                                    {"dash", style_id::dash},
                                                    {"size", style_id::size}}};
constexpr std::array<StylePropBinding, 2> kHighlight = {{{"color", style_id::color}, {"size", style_id::size}}};
constexpr std::array<StylePropBinding, 4> kText = {{{"color", style_id::color},
                                                    {"size", style_id::size},
                                                    {"font", style_id::font},
                                                    {"textAlign", style_id::text_align}}};
constexpr std::array<StylePropBinding, 9> kArrow = {{{"kind", style_id::arrow_kind},
                                                     {"labelColor", style_id::label_color},
                                                     {"color", style_id::color},
                                                     {"fill", style_id::fill},
                                                     {"dash", style_id::dash},
                                                     {"size", style_id::size},
                                                     {"arrowheadStart", style_id::arrowhead_start},
                                                     {"arrowheadEnd", style_id::arrowhead_end},
                                                     {"font", style_id::font}}};
constexpr std::array<StylePropBinding, 9> kGeo = {{{"geo", style_id::geo},
                                                   {"dash", style_id::dash},
                                                   {"labelColor", style_id::label_color},
                                                   {"color", style_id::color},
                                                   {"fill", style_id::fill},
                                                   {"size", style_id::size},
                                                   {"font", style_id::font},
                                                   {"align", style_id::horizontal_align},
                                                   {"verticalAlign", style_id::vertical_align}}};
constexpr std::array<StylePropBinding, 4> kLine = {{{"color", style_id::color},
                                                    {"dash", style_id::dash},
                                                    {"size", style_id::size},
                                                    {"spline", style_id::spline}}};
constexpr std::array<StylePropBinding, 6> kNote = {{{"color", style_id::color},
                                                    {"labelColor", style_id::label_color},
                                                    {"size", style_id::size},
                                                    {"font", style_id::font},
                                                    {"align", style_id::horizontal_align},
                                                    {"verticalAlign", style_id::vertical_align}}};

}  // namespace

const StyleProp* find_style_prop(std::string_view id) {
  for (const auto& prop : kStyleProps) {
    if (prop.id == id) return &prop;
  }
  return nullptr;
}

Problem check_style_value(std::string_view style_id, std::string_view value) {
  const StyleProp* prop = find_style_prop(style_id);
  if (prop == nullptr) return "Unknown style " + std::string(style_id);
  for (auto allowed : prop->values) {
    if (allowed == value) return std::nullopt;
  }
  std::string message = "Expected ";
  for (std::size_t i = 0; i < prop->values.size(); ++i) {
    if (i > 0) message += " or ";
    message += json_quoted(prop->values[i]);
  }
  return message + ", got " + json_quoted(value);
}

std::span<const StylePropBinding> style_props_for(std::string_view shape_type) {
  if (shape_type == "draw") return kDraw;
  if (shape_type == "highlight") return kHighlight;
  if (shape_type == "text") return kText;
  if (shape_type == "arrow") return kArrow;
  if (shape_type == "geo") return kGeo;
  if (shape_type == "line") return kLine;
  if (shape_type == "note") return kNote;
  return {};
}

}  // namespace penvas
