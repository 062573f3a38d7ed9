#pragma once

// What the canvas asks of the core to draw: the shapes in stacking order
// with their page transforms, and each shape's markup.

#include "api/api_types.hpp"
#include "api/api_values.hpp"

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace penvas {

class Editor;
struct SnapIndicators;

namespace api {

// A fixed run of numbers: a 2D matrix [a, b, c, d, e, f] or a point [x, y].
template <std::size_t N>
struct Numbers {
  std::array<double, N> values{};
};

template <std::size_t N>
struct Describe<Numbers<N>> {
  static Json of(Schema&) { return Json{{"tuple", Json(std::vector<std::string>(N, "number"))}}; }
};

struct RenderingShapeValue {
  static constexpr const char* kApiName = "RenderingShape";
  std::string id;
  double opacity = 1;
  Numbers<6> transform;
  Box bounds;
  // Page-space polygon the shape is clipped to; empty when clipped away,
  // null when no ancestor clips.
  std::optional<std::vector<Numbers<2>>> clip;
  template <class Self, class Visit>
  static void fields(Self& s, Visit&& v) {
    v("id", s.id);
    v("opacity", s.opacity);
    v("transform", s.transform);
    v("bounds", s.bounds);
    v("clip", s.clip);
  }
};

struct ShapeSvgValue {
  static constexpr const char* kApiName = "ShapeSvg";
  std::string markup;
  std::optional<std::string> background;
  std::vector<std::string> defs;
  std::vector<std::string> fontFaces;
  // The outline drawn while the shape is hovered or selected, where it has one.
  Maybe<std::string> indicator;
  template <class Self, class Visit>
  static void fields(Self& s, Visit&& v) {
    v("markup", s.markup);
    v("background", s.background);
    v("defs", s.defs);
    v("fontFaces", s.fontFaces);
    v("indicator", s.indicator);
  }
};

using ShapeSvgs = std::map<std::string, std::optional<ShapeSvgValue>>;

struct ShapeHandleKinds {
  static constexpr std::array<std::string_view, 4> values = {"vertex", "virtual", "create", "text"};
};

struct ShapeHandleValue {
  static constexpr const char* kApiName = "ShapeHandlePoint";
  std::string id;
  OneOf<ShapeHandleKinds> kind;
  double x = 0;
  double y = 0;
  template <class Self, class Visit>
  static void fields(Self& s, Visit&& v) {
    v("id", s.id);
    v("kind", s.kind);
    v("x", s.x);
    v("y", s.y);
  }
};

struct SelectionControlsValue {
  static constexpr const char* kApiName = "SelectionControls";
  Box box;
  double rotation = 0;
  bool showBox = false;
  std::vector<std::string> handles;
  // The mobile rotate handle's centre in the same turned frame as the box.
  std::optional<Point> mobileRotate;
  // The lone selected shape's own handles, page space.
  std::vector<ShapeHandleValue> shapeHandles;
  template <class Self, class Visit>
  static void fields(Self& s, Visit&& v) {
    v("box", s.box);
    v("rotation", s.rotation);
    v("showBox", s.showBox);
    v("handles", s.handles);
    v("mobileRotate", s.mobileRotate);
    v("shapeHandles", s.shapeHandles);
  }
};

struct GapDirections {
  static constexpr std::array<std::string_view, 2> values = {"horizontal", "vertical"};
};

struct SnapPointsValue {
  std::string id;
  std::vector<Point> points;
  template <class Self, class Visit>
  static void fields(Self& s, Visit&& v) {
    v("id", s.id);
    v("points", s.points);
  }
};

struct SnapGapValue {
  std::vector<Point> startEdge;
  std::vector<Point> endEdge;
  template <class Self, class Visit>
  static void fields(Self& s, Visit&& v) {
    v("startEdge", s.startEdge);
    v("endEdge", s.endEdge);
  }
};

struct SnapGapsValue {
  std::string id;
  OneOf<GapDirections> direction;
  std::vector<SnapGapValue> gaps;
  template <class Self, class Visit>
  static void fields(Self& s, Visit&& v) {
    v("id", s.id);
    v("direction", s.direction);
    v("gaps", s.gaps);
  }
};

// Page points on one vertical or horizontal line, and runs of equal gaps
// (each gap between the facing edges of two boxes).
struct SnapIndicatorsValue {
  static constexpr const char* kApiName = "SnapIndicators";
  std::vector<SnapPointsValue> points;
  std::vector<SnapGapsValue> gaps;
  template <class Self, class Visit>
  static void fields(Self& s, Visit&& v) {
    v("points", s.points);
    v("gaps", s.gaps);
  }
};

[[nodiscard]] std::vector<RenderingShapeValue> rendering_shapes(Editor& editor);
// The markup of each shape (null for a shape that is gone or draws nothing)
// at `zoom`; `dark_mode` absent follows the user's preference. The
// indicator costs a second layout of the shape: only callers that draw it
// ask for it.
[[nodiscard]] ShapeSvgs shape_svgs(Editor& editor, const std::vector<std::string>& ids, double zoom,
                                   std::optional<bool> dark_mode, bool indicators = true);
// What the select tool shows around the selection; null when nothing.
[[nodiscard]] std::optional<SelectionControlsValue> selection_controls_value(Editor& editor);
[[nodiscard]] SnapIndicatorsValue snap_indicators_value(const SnapIndicators& indicators);

}  // namespace api

template <std::size_t N>
struct Codec<api::Numbers<N>> {
  static void write(std::string& out, const api::Numbers<N>& v) {
    out += '[';
    for (std::size_t i = 0; i < N; ++i) {
      if (i > 0) out += ',';
      json_text::append_number(out, v.values[i]);
    }
    out += ']';
  }
};

}  // namespace penvas
