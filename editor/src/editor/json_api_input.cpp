/*
 * Registers the input, camera, editing and selection methods in the JSON call table. Handlers
 * check their arguments with small helpers that throw invalid_argument naming the method and the
 * field, for example "tick: elapsedMs must be a finite number". They then call the Editor, its
 * camera controller or its tool dispatcher. Camera moves share one reader of animation, force and
 * immediate. zoomToFit works out the union of the current page's shape bounds itself before
 * handing it to the camera. Most handlers answer null, while setEditingShape, selectNone and
 * selectAll answer the state that results.
 */
#include "camera/camera_controller.hpp"
#include "editor/editor.hpp"
#include "editor/editor_input.hpp"
#include "editor/event_json.hpp"
#include "editor/json_api_table.hpp"
#include "tools/dispatcher.hpp"

#include <cmath>
#include <stdexcept>
#include <string>

namespace penvas {

namespace {

// Checks only that the key is present: a null value counts as present and is left to the caller's
// own type check.
const Json& required(const Json& args, const char* key, const char* method) {
  const auto it = args.find(key);
  if (it == args.end()) throw std::invalid_argument(std::string(method) + ": " + key + " is required");
  return *it;
}

// Rejects non-numbers as well as NaN and infinities; where is the prefix of the message.
double finite_number(const Json& value, const std::string& where) {
  if (!value.is_number() || !std::isfinite(value.get<double>())) {
    throw std::invalid_argument(where + " must be a finite number");
  }
  return value.get<double>();
}

// A missing or null key gives nullopt, but a present value must be finite. The message path joins
// where and key, as in "animation.duration must be a finite number".
std::optional<double> optional_number(const Json& object, const char* key, const std::string& where) {
  const auto it = object.find(key);
  if (it == object.end() || it->is_null()) return std::nullopt;
  return finite_number(*it, where + "." + key);
}

// Requires an object holding a finite number at key; a missing or null field throws "<where>.<key>
// is required".
double xy_field(const Json& object, const char* key, const std::string& where) {
  if (!object.is_object()) throw std::invalid_argument(where + " must be an object");
  const auto value = optional_number(object, key, where);
  if (!value) throw std::invalid_argument(where + "." + key + " is required");
  return *value;
}

// All four fields are required and finite; nothing here checks that w or h are non-negative.
PageBox page_box(const Json& value, const std::string& where) {
  return {xy_field(value, "x", where), xy_field(value, "y", where), xy_field(value, "w", where),
          xy_field(value, "h", where)};
}

Json box_json(double x, double y, double w, double h) { return Json{{"x", x}, {"y", y}, {"w", w}, {"h", h}}; }

// {animation?: {duration}, force?, immediate?} at the top of the arguments or
// under "options".
CameraMoveOptions move_options(const Json& args) {
  CameraMoveOptions options;
  const Json& o = args.contains("options") && args["options"].is_object() ? args["options"] : args;
  if (const auto it = o.find("animation"); it != o.end() && !it->is_null()) {
    if (!it->is_object()) throw std::invalid_argument("animation must be an object {duration}");
    if (const auto duration = optional_number(*it, "duration", "animation")) {
      options.animation = CameraAnimation{*duration, ease_in_out_cubic};
    }
  }
  if (const auto it = o.find("force"); it != o.end() && it->is_boolean()) options.force = it->get<bool>();
  if (const auto it = o.find("immediate"); it != o.end() && it->is_boolean()) options.immediate = it->get<bool>();
  return options;
}

// A missing or null point gives nullopt; a present point needs finite x and y.
std::optional<ViewportPoint> fixed_point(const Json& args) {
  const auto it = args.find("point");
  if (it == args.end() || it->is_null()) return std::nullopt;
  return ViewportPoint{xy_field(*it, "x", "point"), xy_field(*it, "y", "point")};
}

Json camera_json(const Camera& c) { return Json{{"x", c.x}, {"y", c.y}, {"z", c.z}}; }

// Shapes without page bounds are skipped, and nothing is returned when no shape has bounds. For
// example, (0,0,10,10) and (20,5,5,20) give minimum (0,0) and maximum (25,25), so the result is
// (0,0,25,25).
std::optional<PageBox> content_bounds(Editor& editor) {
  std::optional<PageBox> out;
  for (const ShapeRecord* shape : editor.get_current_page_shapes()) {
    const auto b = editor.get_shape_page_bounds(shape->id);
    if (!b) continue;
    if (!out) {
      out = PageBox{b->x, b->y, b->w, b->h};
      continue;
    }
    const double min_x = std::min(out->x, b->x);
    const double min_y = std::min(out->y, b->y);
    const double max_x = std::max(out->max_x(), b->x + b->w);
    const double max_y = std::max(out->max_y(), b->y + b->h);
    out = PageBox{min_x, min_y, max_x - min_x, max_y - min_y};
  }
  return out;
}

}  // namespace

void add_input_handlers(ApiTable& out) {
  const ApiTable table = {
      {"dispatch",
       [](Editor& e, Host&, const Json& a) -> Json {
         e.dispatch(event_from_json(required(a, "event", "dispatch")));
         return nullptr;
       }},
      {"tick",
       [](Editor& e, Host&, const Json& a) -> Json {
         // Zero is accepted; only negative, missing or non-finite values are rejected.
         const double elapsed = finite_number(required(a, "elapsedMs", "tick"), "tick: elapsedMs");
         if (elapsed < 0) throw std::invalid_argument("tick: elapsedMs must not be negative");
         e.tick(elapsed);
         return nullptr;
       }},
      {"setCurrentTool",
       [](Editor& e, Host&, const Json& a) -> Json {
         const Json& id = required(a, "id", "setCurrentTool");
         if (!id.is_string()) throw std::invalid_argument("setCurrentTool: id must be a string");
         const std::string path = id.get<std::string>();
         // The path is checked against the dispatcher's state tree first, so an empty or unknown
         // path throws before the current tool is changed.
         if (path.empty() || e.dispatcher().state_descendant(path) == nullptr) {
           throw std::invalid_argument("setCurrentTool: no tool or state at \"" + path + "\"");
         }
         e.set_current_tool(path);
         return nullptr;
       }},
      {"getCurrentToolId", [](Editor& e, Host&, const Json&) -> Json { return e.get_current_tool_id(); }},
      {"getPath", [](Editor& e, Host&, const Json&) -> Json { return e.get_path(); }},
      {"getCamera", [](Editor& e, Host&, const Json&) -> Json { return camera_json(e.camera().camera()); }},
      {"setCamera",
       [](Editor& e, Host&, const Json& a) -> Json {
         const Json& c = required(a, "camera", "setCamera");
         // x and y are required, while z may be left out and is passed on as nullopt.
         CameraTarget target{xy_field(c, "x", "camera"), xy_field(c, "y", "camera"), optional_number(c, "z", "camera")};
         e.camera().set_camera(target, move_options(a));
         return nullptr;
       }},
      {"zoomToBounds",
       [](Editor& e, Host&, const Json& a) -> Json {
         FitOptions fit;
         // inset and targetZoom are optional, but when present they must be finite.
         fit.inset = optional_number(a, "inset", "zoomToBounds");
         fit.target_zoom = optional_number(a, "targetZoom", "zoomToBounds");
         e.camera().zoom_to_bounds(page_box(required(a, "bounds", "zoomToBounds"), "bounds"), fit, move_options(a));
         return nullptr;
       }},
      {"zoomIn",
       [](Editor& e, Host&, const Json& a) -> Json {
         e.camera().zoom_in(fixed_point(a), move_options(a));
         return nullptr;
       }},
      {"zoomOut",
       [](Editor& e, Host&, const Json& a) -> Json {
         e.camera().zoom_out(fixed_point(a), move_options(a));
         return nullptr;
       }},
      {"resetZoom",
       [](Editor& e, Host&, const Json& a) -> Json {
         e.camera().reset_zoom(fixed_point(a), move_options(a));
         return nullptr;
       }},
      {"zoomToFit",
       [](Editor& e, Host&, const Json& a) -> Json {
         e.camera().zoom_to_fit(content_bounds(e), move_options(a));
         return nullptr;
       }},
      {"updateViewportScreenBounds",
       [](Editor& e, Host&, const Json& a) -> Json {
         const PageBox box = page_box(a, "updateViewportScreenBounds");
         CanvasMeasurement measurement;
         measurement.box = {box.x, box.y, box.w, box.h};
         // Without the window's size the canvas counts as filling it.
         measurement.window_w = optional_number(a, "windowW", "updateViewportScreenBounds").value_or(box.x + box.w);
         // As with the width: for box y=20 and h=600 without windowH, window_h is 620.
         measurement.window_h = optional_number(a, "windowH", "updateViewportScreenBounds").value_or(box.y + box.h);
         bool keep_center = false;
         // center is honoured only when it is a boolean; otherwise the default of false applies.
         if (const auto it = a.find("center"); it != a.end() && it->is_boolean()) keep_center = it->get<bool>();
         e.camera().update_viewport_screen_bounds(measurement, keep_center);
         return nullptr;
       }},
      {"getViewportScreenBounds",
       [](Editor& e, Host&, const Json&) -> Json {
         const ScreenBounds b = e.camera().viewport_screen_bounds();
         return box_json(b.x, b.y, b.w, b.h);
       }},
      {"getViewportPageBounds",
       [](Editor& e, Host&, const Json&) -> Json {
         const PageBox b = e.camera().viewport_page_bounds();
         return box_json(b.x, b.y, b.w, b.h);
       }},
      {"screenToPage",
       [](Editor& e, Host&, const Json& a) -> Json {
         // z defaults to 0.5 and is echoed back unchanged, not converted; only x and y go through
         // the camera.
         ScreenPoint p{xy_field(a, "x", "screenToPage"), xy_field(a, "y", "screenToPage"),
                       optional_number(a, "z", "screenToPage").value_or(0.5)};
         const PagePoint page = e.camera().screen_to_page(p);
         return Json{{"x", page.x}, {"y", page.y}, {"z", p.z}};
       }},
      {"pageToScreen",
       [](Editor& e, Host&, const Json& a) -> Json {
         // Same handling of z as screenToPage.
         PagePoint p{xy_field(a, "x", "pageToScreen"), xy_field(a, "y", "pageToScreen"),
                     optional_number(a, "z", "pageToScreen").value_or(0.5)};
         const ScreenPoint screen = e.camera().page_to_screen(p);
         return Json{{"x", screen.x}, {"y", screen.y}, {"z", p.z}};
       }},
      {"getZoomLevel", [](Editor& e, Host&, const Json&) -> Json { return e.camera().zoom_level(); }},
      {"setEditingShape",
       [](Editor& e, Host&, const Json& a) -> Json {
         // A missing or null id clears the editing shape. The answer is the id read back from the
         // editor, not an echo of the argument.
         const auto it = a.find("id");
         if (it == a.end() || it->is_null()) {
           e.set_editing_shape(std::nullopt);
         } else if (it->is_string()) {
           e.set_editing_shape(it->get<std::string>());
         } else {
           throw std::invalid_argument("setEditingShape: id must be a string or null");
         }
         const auto& editing = e.get_editing_shape_id();
         return editing ? Json(*editing) : Json(nullptr);
       }},
      // The editing shape and what the page edits of it: "richText" in place,
      // or "name" in the heading's field.
      {"getEditingTarget",
       [](Editor& e, Host&, const Json&) -> Json {
         // Answers null when nothing is being edited, when the edited id no longer names a shape,
         // or when the shape's behaviour reports no edit target.
         const auto& editing = e.get_editing_shape_id();
         const ShapeRecord* shape = editing ? e.get_shape(*editing) : nullptr;
         if (shape == nullptr) return nullptr;
         switch (e.behaviours().of(shape->type()).edit_target(*shape)) {
           case EditTarget::rich_text: return Json{{"id", shape->id}, {"kind", "richText"}};
           case EditTarget::name: return Json{{"id", shape->id}, {"kind", "name"}};
           case EditTarget::none: break;
         }
         return nullptr;
       }},
      {"getEditingShapeId",
       [](Editor& e, Host&, const Json&) -> Json {
         const auto& editing = e.get_editing_shape_id();
         return editing ? Json(*editing) : Json(nullptr);
       }},
      {"getCursor",
       [](Editor& e, Host&, const Json&) -> Json {
         const Cursor& cursor = e.get_instance_state().cursor;
         return Json{{"type", cursor.type}, {"rotation", cursor.rotation}};
       }},
      {"nextTimerDueMs",
       [](Editor& e, Host&, const Json&) -> Json {
         // Answers null when the dispatcher reports no pending timer.
         const auto due = e.dispatcher().next_timer_due_ms();
         return due ? Json(*due) : Json(nullptr);
       }},
      {"runDueTimers",
       [](Editor& e, Host&, const Json&) -> Json {
         e.dispatcher().run_due_timers();
         // The editor may have no input object, and then no path change is announced.
         if (auto* input = e.input()) input->announce_path_change();
         return nullptr;
       }},
      {"isToolLocked", [](Editor& e, Host&, const Json&) -> Json { return e.get_instance_state().isToolLocked; }},
      {"setToolLocked",
       [](Editor& e, Host&, const Json& a) -> Json {
         const Json& locked = required(a, "locked", "setToolLocked");
         if (!locked.is_boolean()) throw std::invalid_argument("setToolLocked: locked must be a boolean");
         // Goes straight to the editor without run_options, so the history default of
         // updateInstanceState does not apply here.
         e.update_instance_state(Json{{"isToolLocked", locked.get<bool>()}});
         return nullptr;
       }},
      {"getShapeAtPoint",
       [](Editor& e, Host&, const Json& a) -> Json {
         // The z of the probe point is fixed at 0.5.
         const PagePoint point{xy_field(a, "x", "getShapeAtPoint"), xy_field(a, "y", "getShapeAtPoint"), 0.5};
         HitTestOptions options;
         if (const auto it = a.find("options"); it != a.end() && !it->is_null()) {
           if (!it->is_object()) throw std::invalid_argument("getShapeAtPoint: options must be an object");
           if (const auto m = it->find("margin"); m != it->end()) {
             // A two-element array sets the inside and outside margins separately: [2,8] gives 2
             // inside and 8 outside. Any other value must be a single number that sets both, so an
             // array of another length throws.
             if (m->is_array() && m->size() == 2) {
               options.margin_inside = finite_number((*m)[0], "getShapeAtPoint: options.margin[0]");
               options.margin_outside = finite_number((*m)[1], "getShapeAtPoint: options.margin[1]");
             } else {
               options.margin_inside = options.margin_outside = finite_number(*m, "getShapeAtPoint: options.margin");
             }
           }
           // A missing or null flag reads as false, and any other non-boolean throws.
           const auto flag = [&](const char* key) {
             const auto f = it->find(key);
             if (f == it->end() || f->is_null()) return false;
             if (!f->is_boolean()) throw std::invalid_argument(std::string("getShapeAtPoint: options.") + key + " must be a boolean");
             return f->get<bool>();
           };
           options.hit_inside = flag("hitInside");
           options.hit_labels = flag("hitLabels");
           options.hit_locked = flag("hitLocked");
           options.hit_frame_inside = flag("hitFrameInside");
         }
         const ShapeRecord* shape = e.get_shape_at_point(point, options);
         return shape != nullptr ? Json(shape->id) : Json(nullptr);
       }},
      {"selectNone",
       [](Editor& e, Host&, const Json&) -> Json {
         // Answers the selection after the change, which is expected to be empty.
         e.select_none();
         return e.get_selected_shape_ids();
       }},
      {"selectAll",
       [](Editor& e, Host&, const Json&) -> Json {
         // Answers the selection the editor holds after select_all.
         e.select_all();
         return e.get_selected_shape_ids();
       }},
  };
  out.insert(table.begin(), table.end());
}

}  // namespace penvas
