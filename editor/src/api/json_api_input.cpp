/*
 * Registers the JSON API's input, camera, editing, cursor, timer and hit-testing methods. The
 * camera methods share WithMoveOptions, which reads animation, force and immediate either at the
 * top of the arguments or nested under options, and turns them into CameraMoveOptions. A custom
 * codec lets a hit-test margin be one number or an [inside, outside] pair. Most handlers forward
 * straight to the editor, its camera or its dispatcher. Some, such as setEditingShape, selectNone
 * and selectAll, answer the state the editor holds after the change.
 */
#include "camera/camera_controller.hpp"
#include "editor/editor.hpp"
#include "editor/page_content_bounds.hpp"
#include "editor/editor_input.hpp"
#include "api/event_json.hpp"
#include "api/api_values.hpp"
#include "api/json_api_table.hpp"
#include "input/dispatcher.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>
#include <string>
#include <string_view>

namespace penvas {

namespace {

using api::present;

// Absent or null duration means no animation.
struct AnimationArgs {
  Maybe<std::optional<double>> duration;
  template <class Self, class Visit>
  static void fields(Self& s, Visit&& v) {
    v("duration", s.duration);
  }
};

// The nested form of the move options, read from the "options" key.
struct CameraOptionsArgs {
  static constexpr const char* kApiName = "CameraMoveOptions";
  Maybe<std::optional<AnimationArgs>> animation;
  Maybe<bool> force;
  Maybe<bool> immediate;
  template <class Self, class Visit>
  static void fields(Self& s, Visit&& v) {
    v("animation", s.animation);
    v("force", s.force);
    v("immediate", s.immediate);
  }
};

// {animation?: {duration}, force?, immediate?} at the top of the arguments or
// under "options".
struct WithMoveOptions {
  // When "options" is given, it wins outright and the top-level animation, force and immediate
  // keys are ignored.
  Maybe<CameraOptionsArgs> options;
  Maybe<std::optional<AnimationArgs>> animation;
  Maybe<bool> force;
  Maybe<bool> immediate;
  [[nodiscard]] CameraMoveOptions move_options() const {
    // Example: {options: {force: true}, immediate: true} yields force true and leaves immediate
    // unset. The nested object replaces the top-level keys as a whole; the two are not merged.
    const CameraOptionsArgs o = options.value ? *options.value : CameraOptionsArgs{animation, force, immediate};
    CameraMoveOptions out;
    // An animation object without a duration gives no animation. Every animation uses
    // ease_in_out_cubic, and the host cannot choose the easing.
    if (const auto moving = present(o.animation)) {
      if (const auto duration = present(moving->duration)) out.animation = CameraAnimation{*duration, ease_in_out_cubic};
    }
    // Flags the host did not send stay at CameraMoveOptions' own defaults.
    if (o.force.value) out.force = *o.force.value;
    if (o.immediate.value) out.immediate = *o.immediate.value;
    return out;
  }
  template <class Self, class Visit>
  static void move_fields(Self& s, Visit&& v) {
    v("options", s.options);
    v("animation", s.animation);
    v("force", s.force);
    v("immediate", s.immediate);
  }
};

// A camera call that can hold a viewport point fixed, for the zoom methods.
struct PointArgs : WithMoveOptions {
  Maybe<std::optional<api::Point>> point;
  // Absent or null point answers no fixed point, and the camera then picks its own.
  [[nodiscard]] std::optional<ViewportPoint> fixed_point() const {
    const auto p = present(point);
    if (!p) return std::nullopt;
    return ViewportPoint{p->x, p->y};
  }
  template <class Self, class Visit>
  static void fields(Self& s, Visit&& v) {
    v("point", s.point);
    move_fields(s, v);
  }
};

// Move options only, for zoomToFit.
struct MoveArgs : WithMoveOptions {
  template <class Self, class Visit>
  static void fields(Self& s, Visit&& v) {
    move_fields(s, v);
  }
};

// x and y are required. A missing or null z passes no zoom to set_camera.
struct CameraTargetArgs {
  double x = 0;
  double y = 0;
  Maybe<std::optional<double>> z;
  template <class Self, class Visit>
  static void fields(Self& s, Visit&& v) {
    v("x", s.x);
    v("y", s.y);
    v("z", s.z);
  }
};

struct SetCameraArgs : WithMoveOptions {
  CameraTargetArgs camera;
  template <class Self, class Visit>
  static void fields(Self& s, Visit&& v) {
    v("camera", s.camera);
    move_fields(s, v);
  }
};

// inset and targetZoom are forwarded only when present, through FitOptions.
struct ZoomToBoundsArgs : WithMoveOptions {
  Box bounds;
  Maybe<std::optional<double>> inset;
  Maybe<std::optional<double>> targetZoom;
  template <class Self, class Visit>
  static void fields(Self& s, Visit&& v) {
    v("bounds", s.bounds);
    v("inset", s.inset);
    v("targetZoom", s.targetZoom);
    move_fields(s, v);
  }
};

// The canvas's screen box. The window size and centering are optional, and the handler fills their
// defaults.
struct ViewportArgs {
  double x = 0;
  double y = 0;
  double w = 0;
  double h = 0;
  Maybe<std::optional<double>> windowW;
  Maybe<std::optional<double>> windowH;
  Maybe<bool> center;
  template <class Self, class Visit>
  static void fields(Self& s, Visit&& v) {
    v("x", s.x);
    v("y", s.y);
    v("w", s.w);
    v("h", s.h);
    v("windowW", s.windowW);
    v("windowH", s.windowH);
    v("center", s.center);
  }
};

// z defaults to 0.5 in both conversions and is echoed back unchanged.
struct ConvertArgs {
  double x = 0;
  double y = 0;
  Maybe<std::optional<double>> z;
  template <class Self, class Visit>
  static void fields(Self& s, Visit&& v) {
    v("x", s.x);
    v("y", s.y);
    v("z", s.z);
  }
};

// The raw event object, parsed by event_from_json only when the handler runs.
struct DispatchArgs {
  JsonObject event;
  template <class Self, class Visit>
  static void fields(Self& s, Visit&& v) {
    v("event", s.event);
  }
};

// Zero is accepted. A negative value is rejected by the tick handler.
struct TickArgs {
  double elapsedMs = 0;
  template <class Self, class Visit>
  static void fields(Self& s, Visit&& v) {
    v("elapsedMs", s.elapsedMs);
  }
};

struct ToolArgs {
  std::string id;
  template <class Self, class Visit>
  static void fields(Self& s, Visit&& v) {
    v("id", s.id);
  }
};

// Absent or null id passes no id to set_editing_shape.
struct EditingArgs {
  Maybe<std::optional<std::string>> id;
  template <class Self, class Visit>
  static void fields(Self& s, Visit&& v) {
    v("id", s.id);
  }
};

// The three kinds getEditingTarget can answer, one for each EditTarget except none.
struct EditingKinds {
  static constexpr std::array<std::string_view, 3> values = {"richText", "label", "name"};
};

// The editing shape and what the page edits of it: the rich text the shape
// is (drawn by the field alone while edited), its rich-text label (the shape
// stays drawn around the field), or its name in the heading's field.
struct EditingTargetValue {
  static constexpr const char* kApiName = "EditingTarget";
  std::string id;
  api::OneOf<EditingKinds> kind;
  template <class Self, class Visit>
  static void fields(Self& s, Visit&& v) {
    v("id", s.id);
    v("kind", s.kind);
  }
};

// The value written to the instance state's isToolLocked.
struct LockedArgs {
  bool locked = false;
  template <class Self, class Visit>
  static void fields(Self& s, Visit&& v) {
    v("locked", s.locked);
  }
};

// A margin on both sides of an edge, or [inside, outside].
struct Margin {
  // Both sides default to 0 before decoding.
  double inside = 0;
  double outside = 0;
};

// Every flag may be absent or null. The handler reads each one as false unless it is true.
struct HitOptionsArgs {
  Maybe<Margin> margin;
  Maybe<std::optional<bool>> hitInside;
  Maybe<std::optional<bool>> hitLabels;
  Maybe<std::optional<bool>> hitLocked;
  Maybe<std::optional<bool>> hitFrameInside;
  template <class Self, class Visit>
  static void fields(Self& s, Visit&& v) {
    v("margin", s.margin);
    v("hitInside", s.hitInside);
    v("hitLabels", s.hitLabels);
    v("hitLocked", s.hitLocked);
    v("hitFrameInside", s.hitFrameInside);
  }
};

// The point is taken in page space, and z is fixed at 0.5 when hit testing.
struct ShapeAtPointArgs {
  double x = 0;
  double y = 0;
  Maybe<std::optional<HitOptionsArgs>> options;
  template <class Self, class Visit>
  static void fields(Self& s, Visit&& v) {
    v("x", s.x);
    v("y", s.y);
    v("options", s.options);
  }
};

}  // namespace

}  // namespace penvas

namespace penvas {

template <>
struct Codec<Margin> {
  // A two-element array decodes as [inside, outside], with any error reported at index 0 or 1. A
  // lone number sets both sides. Example: 4 gives {4, 4}, and [2, 6] gives {2, 6}.
  static void decode(const Json* j, Margin& out, const Path& path) {
    if (j != nullptr && j->is_array() && j->size() == 2) {
      Codec<double>::decode(&(*j)[0], out.inside, Path(path, std::size_t{0}));
      Codec<double>::decode(&(*j)[1], out.outside, Path(path, std::size_t{1}));
      return;
    }
    // An array of any other length falls through to this check and fails, as does null or a
    // missing value.
    if (j == nullptr || !j->is_number()) path.fail("Expected a number or [inside, outside], got " + kind_of(j));
    Codec<double>::decode(j, out.inside, path);
    out.outside = out.inside;
  }
};

namespace api {
template <>
struct Describe<Margin> {
  // Matches the codec: a number, or a two-number tuple.
  static Json of(Schema&) { return Json{{"union", Json::array({"number", Json{{"tuple", Json::array({"number", "number"})}}})}}; }
};
}  // namespace api

void add_input_handlers(ApiTable& t) {
  add_method(t, "dispatch", [](Editor& e, const DispatchArgs& a) {
    // Held in an optional so it can be assigned inside the try and moved out after it.
    std::optional<Event> event;
    try {
      event = event_from_json(a.event.value);
    } catch (const std::invalid_argument& error) {
      // The reading names the method and the field already.
      throw ApiError(api_code::invalid_arguments, error.what());
    }
    // Only reached when parsing succeeded, since every parse error is rethrown as an ApiError with
    // the invalid-arguments code.
    e.dispatch(std::move(*event));
  });
  add_method(t, "tick", [](Editor& e, const TickArgs& a) {
    // Zero is allowed, and the check runs before the editor ticks.
    if (a.elapsedMs < 0) bad_arguments("tick", "elapsedMs must not be negative");
    e.tick(a.elapsedMs);
  });
  add_method(t, "setCurrentTool", [](Editor& e, const ToolArgs& a) {
    // An empty id is refused before the lookup, and so is any id the dispatcher has no state for,
    // so set_current_tool only ever sees an existing state.
    if (a.id.empty() || e.dispatcher().state_descendant(a.id) == nullptr) {
      bad_arguments("setCurrentTool", "no tool or state at \"" + a.id + "\"");
    }
    e.set_current_tool(a.id);
  });
  add_method(t, "getCurrentToolId", [](Editor& e, const NoArgs&) { return e.get_current_tool_id(); });
  add_method(t, "getPath", [](Editor& e, const NoArgs&) { return e.get_path(); });
  add_method(t, "getCamera", [](Editor& e, const NoArgs&) {
    const Camera& c = e.camera().camera();
    return api::CameraValue{c.x, c.y, c.z};
  });
  add_method(t, "setCamera", [](Editor& e, const SetCameraArgs& a) {
    // z is forwarded only when given, so an absent z leaves the choice to set_camera.
    e.camera().set_camera(CameraTarget{a.camera.x, a.camera.y, present(a.camera.z)}, a.move_options());
  });
  add_method(t, "zoomToBounds", [](Editor& e, const ZoomToBoundsArgs& a) {
    FitOptions fit;
    fit.inset = present(a.inset);
    fit.target_zoom = present(a.targetZoom);
    e.camera().zoom_to_bounds(PageBox{a.bounds.x, a.bounds.y, a.bounds.w, a.bounds.h}, fit, a.move_options());
  });
  add_method(t, "zoomIn", [](Editor& e, const PointArgs& a) { e.camera().zoom_in(a.fixed_point(), a.move_options()); });
  add_method(t, "zoomOut", [](Editor& e, const PointArgs& a) { e.camera().zoom_out(a.fixed_point(), a.move_options()); });
  add_method(t, "resetZoom",
             [](Editor& e, const PointArgs& a) { e.camera().reset_zoom(a.fixed_point(), a.move_options()); });
  // Fits whatever bounds current_page_content_bounds reports for the current page.
  add_method(t, "zoomToFit", [](Editor& e, const MoveArgs& a) { e.camera().zoom_to_fit(current_page_content_bounds(e), a.move_options()); });
  add_method(t, "updateViewportScreenBounds", [](Editor& e, const ViewportArgs& a) {
    CanvasMeasurement measurement;
    measurement.box = {a.x, a.y, a.w, a.h};
    // Without the window's size the canvas counts as filling it.
    measurement.window_w = present(a.windowW).value_or(a.x + a.w);
    measurement.window_h = present(a.windowH).value_or(a.y + a.h);
    // center defaults to false.
    e.camera().update_viewport_screen_bounds(measurement, a.center.value.value_or(false));
  });
  add_method(t, "getViewportScreenBounds", [](Editor& e, const NoArgs&) {
    const ScreenBounds b = e.camera().viewport_screen_bounds();
    return Box{b.x, b.y, b.w, b.h};
  });
  add_method(t, "getViewportPageBounds", [](Editor& e, const NoArgs&) {
    const PageBox b = e.camera().viewport_page_bounds();
    return Box{b.x, b.y, b.w, b.h};
  });
  add_method(t, "screenToPage", [](Editor& e, const ConvertArgs& a) {
    // The z used is the one answered, so a caller that omits it gets 0.5 back.
    const double z = present(a.z).value_or(0.5);
    const PagePoint page = e.camera().screen_to_page(ScreenPoint{a.x, a.y, z});
    return api::Point3{page.x, page.y, z};
  });
  add_method(t, "pageToScreen", [](Editor& e, const ConvertArgs& a) {
    const double z = present(a.z).value_or(0.5);
    const ScreenPoint screen = e.camera().page_to_screen(PagePoint{a.x, a.y, z});
    return api::Point3{screen.x, screen.y, z};
  });
  add_method(t, "getZoomLevel", [](Editor& e, const NoArgs&) { return e.camera().zoom_level(); });
  add_method(t, "setEditingShape", [](Editor& e, const EditingArgs& a) {
    // Answers the editing id as the editor holds it after the call, which need not match the
    // argument.
    e.set_editing_shape(present(a.id));
    return e.get_editing_shape_id();
  });
  add_method(t, "getEditingShapeId", [](Editor& e, const NoArgs&) { return e.get_editing_shape_id(); });
  add_method(t, "getEditingTarget", [](Editor& e, const NoArgs&) -> std::optional<EditingTargetValue> {
    const auto& editing = e.get_editing_shape_id();
    // No editing id, or an id whose shape is not found, answers null.
    const ShapeRecord* shape = editing ? e.get_shape(*editing) : nullptr;
    if (shape == nullptr) return std::nullopt;
    // The shape's own util decides the target. EditTarget::none answers null, like the
    // missing-shape case.
    switch (e.shape_utils().of(shape->type()).edit_target(*shape)) {
      case EditTarget::rich_text: return EditingTargetValue{shape->id, {"richText"}};
      case EditTarget::label: return EditingTargetValue{shape->id, {"label"}};
      case EditTarget::name: return EditingTargetValue{shape->id, {"name"}};
      case EditTarget::none: break;
    }
    return std::nullopt;
  });
  add_method(t, "getCursor", [](Editor& e, const NoArgs&) { return e.get_instance_state().cursor; });
  // Lets the host schedule its next runDueTimers call.
  add_method(t, "nextTimerDueMs", [](Editor& e, const NoArgs&) { return e.dispatcher().next_timer_due_ms(); });
  add_method(t, "runDueTimers", [](Editor& e, const NoArgs&) {
    e.dispatcher().run_due_timers();
    // After the timers run, the input layer, when one exists, is told the path may have changed,
    // as the frame call also does after its tick.
    if (auto* input = e.input()) input->announce_path_change();
  });
  add_method(t, "isToolLocked", [](Editor& e, const NoArgs&) { return e.get_instance_state().isToolLocked; });
  // Writes a partial instance-state update holding only isToolLocked.
  add_method(t, "setToolLocked",
             [](Editor& e, const LockedArgs& a) { e.update_instance_state(Json{{"isToolLocked", a.locked}}); });
  add_method(t, "getShapeAtPoint", [](Editor& e, const ShapeAtPointArgs& a) -> std::optional<std::string> {
    HitTestOptions options;
    // Without an options object, HitTestOptions keeps its own defaults. With one, each flag it
    // omits is set to false, and margins change only when a margin is given.
    if (const auto o = present(a.options)) {
      if (o->margin.value) {
        options.margin_inside = o->margin.value->inside;
        options.margin_outside = o->margin.value->outside;
      }
      options.hit_inside = present(o->hitInside).value_or(false);
      options.hit_labels = present(o->hitLabels).value_or(false);
      options.hit_locked = present(o->hitLocked).value_or(false);
      options.hit_frame_inside = present(o->hitFrameInside).value_or(false);
    }
    // The hit test runs at page z 0.5. A miss answers null rather than an empty id.
    const ShapeRecord* shape = e.hit_testing().get_shape_at_point(PagePoint{a.x, a.y, 0.5}, options);
    if (shape == nullptr) return std::nullopt;
    return shape->id;
  });
  add_method(t, "selectNone", [](Editor& e, const NoArgs&) {
    // Both selection calls answer the selection as it stands after the change.
    e.select_none();
    return e.get_selected_shape_ids();
  });
  add_method(t, "selectAll", [](Editor& e, const NoArgs&) {
    e.select_all();
    return e.get_selected_shape_ids();
  });
}

}  // namespace penvas
