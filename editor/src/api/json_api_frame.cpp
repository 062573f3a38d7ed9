// One call per drawn frame: the canvas learns everything it draws from a
// single crossing into the core instead of one per question.
#include "api/api_canvas.hpp"
#include "api/api_values.hpp"
#include "editor/bindings/arrow_bindings.hpp"
#include "editor/editor.hpp"
#include "editor/editor_input.hpp"
#include "api/json_api_table.hpp"
#include "input/dispatcher.hpp"

namespace penvas {

namespace {

using api::present;

struct FrameArgs {
  // Time since the previous frame: the tools' animations advance and due
  // timers run before the frame is read.
  Maybe<std::optional<double>> elapsedMs;
  // The rendering shapes are answered only when asked for.
  Maybe<bool> shapes;
  // Shapes whose markup changed, drawn at `zoom`; the shapes the tick
  // changes come along unasked (and the rendering shapes with them).
  Maybe<std::vector<std::string>> markupFor;
  Maybe<double> zoom;
  Maybe<std::optional<bool>> darkMode;
  template <class Self, class Visit>
  static void fields(Self& s, Visit&& v) {
    v("elapsedMs", s.elapsedMs);
    v("shapes", s.shapes);
    v("markupFor", s.markupFor);
    v("zoom", s.zoom);
    v("darkMode", s.darkMode);
  }
};

struct ColorSchemes {
  static constexpr std::array<std::string_view, 3> values = {"light", "dark", "system"};
};

// A trail that follows the pointer: page points, a width in screen pixels.
struct ScribblesType {
  static Json describe(api::Schema& s) {
    const Json scribble = api::named<ScribblesType>(s, "Scribble", [](api::Schema& inner) {
      using api::field;
      return Json{{"fields", Json::array({field("id", "string"), field("points", Json{{"array", api::describe<api::Point>(inner)}}),
                                          field("size", "number"), field("color", "string"), field("opacity", "number")})}};
    });
    return Json{{"array", scribble}};
  }
};

struct ArrowSnaps {
  static constexpr std::array<std::string_view, 2> values = {"edge", "edge-point"};
};

// Drawn over the outlined target of a dragged elbow arrow end (page space).
struct ArrowHintValue {
  static constexpr const char* kApiName = "ArrowHint";
  std::string targetId;
  // The side points the route may leave or enter the target by.
  std::vector<api::Point> sidePoints;
  // The point the end snapped to, and how: on the edge or to a side point.
  std::optional<api::Point> snapped;
  std::optional<api::OneOf<ArrowSnaps>> snap;
  template <class Self, class Visit>
  static void fields(Self& s, Visit&& v) {
    v("targetId", s.targetId);
    v("sidePoints", s.sidePoints);
    v("snapped", s.snapped);
    v("snap", s.snap);
  }
};

struct FrameValue {
  static constexpr const char* kApiName = "CanvasFrame";
  api::CameraValue camera;
  Box viewport;
  std::optional<std::string> editingId;
  std::vector<std::string> selectedIds;
  std::optional<std::string> hoveredId;
  // Shapes outlined as what a dragged arrow end would bind to.
  std::vector<std::string> hintingIds;
  // With the outline of an elbow arrow's target, its side points.
  std::optional<ArrowHintValue> arrowHint;
  std::optional<Box> brush;
  api::Typed<ScribblesType> scribbles;
  // Shapes an eraser gesture is about to delete, with everything inside
  // them: drawn faded until the gesture ends.
  std::vector<std::string> erasingIds;
  std::optional<api::SelectionControlsValue> controls;
  api::SnapIndicatorsValue snaps;
  Cursor cursor;
  std::optional<api::OneOf<ColorSchemes>> colorScheme;
  Maybe<std::vector<api::RenderingShapeValue>> shapes;
  api::ShapeSvgs markup;
  template <class Self, class Visit>
  static void fields(Self& s, Visit&& v) {
    v("camera", s.camera);
    v("viewport", s.viewport);
    v("editingId", s.editingId);
    v("selectedIds", s.selectedIds);
    v("hoveredId", s.hoveredId);
    v("hintingIds", s.hintingIds);
    v("arrowHint", s.arrowHint);
    v("brush", s.brush);
    v("scribbles", s.scribbles);
    v("erasingIds", s.erasingIds);
    v("controls", s.controls);
    v("snaps", s.snaps);
    v("cursor", s.cursor);
    v("colorScheme", s.colorScheme);
    v("shapes", s.shapes);
    v("markup", s.markup);
  }
};

std::optional<ArrowHintValue> arrow_hint_value(Editor& editor) {
  const auto hint = arrow_bindings(editor).hint();
  if (!hint || (hint->side_points.empty() && !hint->snapped)) return std::nullopt;
  ArrowHintValue value;
  value.targetId = hint->target_id;
  for (const Vec2 p : hint->side_points) value.sidePoints.push_back({p.x, p.y});
  if (hint->snapped) {
    value.snapped = api::Point{hint->snapped->x, hint->snapped->y};
    value.snap = api::OneOf<ArrowSnaps>{hint->snap};
  }
  return value;
}

std::optional<api::OneOf<ColorSchemes>> color_scheme(Editor& editor) {
  const auto& scheme = editor.user_preferences().get().color_scheme;
  if (!scheme) return std::nullopt;
  switch (*scheme) {
    case ColorScheme::light: return api::OneOf<ColorSchemes>{"light"};
    case ColorScheme::dark: return api::OneOf<ColorSchemes>{"dark"};
    case ColorScheme::system: return api::OneOf<ColorSchemes>{"system"};
  }
  return std::nullopt;
}

// At most this many shapes changed by the tick have their markup sent along;
// a larger change is mostly off screen, and the page asks for what it shows.
constexpr std::size_t kChangedWithFrame = 16;

// The shapes the tick changed: the page learns of them only while this call
// runs, too late to have asked, so the frame brings what they need.
struct TickChanges {
  bool shapes = false;
  std::vector<std::string> markup;
};

TickChanges advance(Editor& editor, double elapsed_ms) {
  TickChanges changes;
  const auto note = [&changes](const RecordsDiff& diff, ChangeSource) {
    for (const auto& [id, record] : diff.added) {
      if (!std::holds_alternative<ShapeRecord>(*record)) continue;
      changes.shapes = true;
      changes.markup.push_back(id);
    }
    for (const auto& [id, pair] : diff.updated) {
      const auto* before = std::get_if<ShapeRecord>(pair.first.get());
      const auto* after = std::get_if<ShapeRecord>(pair.second.get());
      if (before == nullptr || after == nullptr) continue;
      changes.shapes = true;
      // A move, reorder or opacity change keeps the markup.
      if (before->props != after->props || before->isLocked != after->isLocked) changes.markup.push_back(id);
    }
    for (const auto& [id, record] : diff.removed) {
      if (std::holds_alternative<ShapeRecord>(*record)) changes.shapes = true;
    }
  };
  const auto listener = editor.store().listen(note, ListenFilter{std::nullopt, Scope::document});
  try {
    editor.tick(elapsed_ms);
    // Long presses and click sequences run on the core's own timers.
    editor.dispatcher().run_due_timers();
    if (auto* input = editor.input()) input->announce_path_change();
  } catch (...) {
    editor.store().unlisten(listener);
    throw;
  }
  editor.store().unlisten(listener);
  return changes;
}

FrameValue canvas_frame(Editor& editor, const FrameArgs& args) {
  TickChanges changed;
  if (const auto elapsed = present(args.elapsedMs)) {
    if (*elapsed < 0) bad_arguments("getCanvasFrame", "elapsedMs must not be negative");
    changed = advance(editor, *elapsed);
  }
  const double zoom = args.zoom.value.value_or(1);
  if (!(zoom > 0)) bad_arguments("getCanvasFrame", "zoom must be a positive number");
  FrameValue frame;
  const Camera& c = editor.camera().camera();
  frame.camera = api::CameraValue{c.x, c.y, c.z};
  const PageBox v = editor.camera().viewport_page_bounds();
  frame.viewport = Box{v.x, v.y, v.w, v.h};
  frame.editingId = editor.get_editing_shape_id();
  const auto& page_state = editor.get_current_page_state();
  frame.selectedIds = page_state.selectedShapeIds;
  frame.hoveredId = page_state.hoveredShapeId;
  frame.hintingIds = page_state.hintingShapeIds;
  frame.arrowHint = arrow_hint_value(editor);
  const auto& instance = editor.get_instance_state();
  frame.brush = instance.brush;
  frame.scribbles.value = Json::array();
  for (const auto& scribble : instance.scribbles) frame.scribbles.value.push_back(scribble.value);
  for (const auto& id : page_state.erasingShapeIds) {
    frame.erasingIds.push_back(id);
    for (auto& inside : editor.get_descendant_ids(id)) frame.erasingIds.push_back(std::move(inside));
  }
  if (!frame.selectedIds.empty()) frame.controls = api::selection_controls_value(editor);
  frame.snaps = api::snap_indicators_value(editor.get_snap_indicators());
  frame.cursor = instance.cursor;
  frame.colorScheme = color_scheme(editor);
  if (args.shapes.value.value_or(false) || changed.shapes) frame.shapes.value = api::rendering_shapes(editor);
  std::vector<std::string> markup = args.markupFor.value.value_or(std::vector<std::string>{});
  if (changed.markup.size() <= kChangedWithFrame) markup.insert(markup.end(), changed.markup.begin(), changed.markup.end());
  // The canvas draws no indicators: they would cost each shape a second layout.
  if (!markup.empty()) frame.markup = api::shape_svgs(editor, markup, zoom, present(args.darkMode), false);
  return frame;
}

}  // namespace

void add_frame_handlers(ApiTable& t) {
  add_method(t, "getCanvasFrame", [](Editor& e, const FrameArgs& a) { return canvas_frame(e, a); });
}

}  // namespace penvas
