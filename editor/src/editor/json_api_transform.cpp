/*
 * Parses the resize, selection-control, snap-indicator and duplication calls of the JavaScript API
 * and turns the editor's answers into JSON. Numeric fields go through number_at, which throws
 * std::invalid_argument with a dotted field name such as resizeShape: scale.x, so each error
 * points at one field. Optional fields count as absent when missing or null, and are rejected only
 * when present with the wrong type. resize_shape and duplicate_shapes call the editor only after
 * every field has passed its checks.
 */
#include "editor/editor.hpp"
#include "editor/json_api_table.hpp"
#include "tools/select_tool/handles.hpp"

#include <cmath>
#include <stdexcept>

namespace penvas {

namespace {

// Accepts any JSON number, integer or not, and returns it as a double; what names the field in the
// error text.
double number_at(const Json& object, const char* key, const char* what) {
  const auto it = object.find(key);
  if (it == object.end() || !it->is_number()) throw std::invalid_argument(std::string(what) + " must be a number");
  return it->get<double>();
}

Json resize_shape(Editor& editor, const Json& args) {
  const auto id = args.find("id");
  if (id == args.end() || !id->is_string()) throw std::invalid_argument("resizeShape: id must be a string");
  const auto scale_json = args.find("scale");
  if (scale_json == args.end() || !scale_json->is_object()) {
    throw std::invalid_argument("resizeShape: scale must be an object {x, y}");
  }
  const Vec2 scale{number_at(*scale_json, "x", "resizeShape: scale.x"),
                   number_at(*scale_json, "y", "resizeShape: scale.y")};
  ResizeShapeOptions options;
  // An options value that is present but not an object is ignored, leaving every option at its
  // default.
  if (const auto o = args.find("options"); o != args.end() && o->is_object()) {
    if (const auto h = o->find("dragHandle"); h != o->end() && !h->is_null()) {
      // A non-string handle takes the same error path as an unknown name, since both leave handle
      // empty.
      const auto handle = h->is_string() ? resize_handle_from_string(h->get<std::string>()) : std::nullopt;
      if (!handle) throw std::invalid_argument("resizeShape: dragHandle must name a resize handle");
      options.drag_handle = *handle;
    }
    if (const auto m = o->find("mode"); m != o->end() && !m->is_null()) {
      // Comparing the Json to a literal is false for non-strings, so a mode of any other type also
      // reaches the error branch.
      if (*m == "resize_bounds") {
        options.mode = ResizeMode::resize_bounds;
      } else if (*m == "scale_shape") {
        options.mode = ResizeMode::scale_shape;
      } else {
        throw std::invalid_argument("resizeShape: mode must be \"resize_bounds\" or \"scale_shape\"");
      }
    }
    if (const auto p = o->find("scaleOrigin"); p != o->end() && !p->is_null()) {
      if (!p->is_object()) throw std::invalid_argument("resizeShape: scaleOrigin must be an object {x, y}");
      options.scale_origin = PagePoint{number_at(*p, "x", "resizeShape: scaleOrigin.x"),
                                       number_at(*p, "y", "resizeShape: scaleOrigin.y")};
    }
    if (const auto b = o->find("initialBounds"); b != o->end() && !b->is_null()) {
      // initialBounds needs all four of x, y, w and h; any one missing or non-numeric fails the
      // whole call.
      if (!b->is_object()) throw std::invalid_argument("resizeShape: initialBounds must be an object {x, y, w, h}");
      options.initial_bounds = Box{number_at(*b, "x", "resizeShape: initialBounds.x"),
                                   number_at(*b, "y", "resizeShape: initialBounds.y"),
                                   number_at(*b, "w", "resizeShape: initialBounds.w"),
                                   number_at(*b, "h", "resizeShape: initialBounds.h")};
    }
    if (const auto l = o->find("isAspectRatioLocked"); l != o->end() && !l->is_null()) {
      if (!l->is_boolean()) throw std::invalid_argument("resizeShape: isAspectRatioLocked must be a boolean");
      options.is_aspect_ratio_locked = l->get<bool>();
    }
    // Unlike the other options, the type check here is done by number_at itself.
    if (o->contains("scaleAxisRotation") && !o->at("scaleAxisRotation").is_null()) {
      options.scale_axis_rotation = number_at(*o, "scaleAxisRotation", "resizeShape: scaleAxisRotation");
    }
  }
  editor.resize_shape(id->get<std::string>(), scale, options);
  return nullptr;
}

// Answers null when selection_controls gives no controls.
Json selection_controls_json(Editor& editor) {
  const auto controls = selection_controls(editor);
  if (!controls) return nullptr;
  const Box& b = controls->box.box;
  Json handles = Json::array();
  // Each handle is sent by its to_string name.
  for (const auto h : controls->handles) handles.push_back(std::string(to_string(h)));
  // The mobile rotate handle's centre in the same turned frame as the box.
  Json mobile = nullptr;
  // mobile_rotate is held relative to the box's corner, so b.x and b.y are added. A corner at
  // (100, 50) with offset (20, -30) answers (120, 20).
  if (controls->mobile_rotate) mobile = Json{{"x", b.x + controls->mobile_rotate->x}, {"y", b.y + controls->mobile_rotate->y}};
  return Json{{"box", Json{{"x", b.x}, {"y", b.y}, {"w", b.w}, {"h", b.h}}},
              {"rotation", controls->box.rotation},
              {"showBox", controls->show_box},
              {"handles", std::move(handles)},
              {"mobileRotate", std::move(mobile)}};
}

Json point_json(PagePoint p) { return Json{{"x", p.x}, {"y", p.y}}; }

// Each point line keeps its id and points. Each gap run keeps its id and its direction, and for
// every gap the two points of its start edge and the two points of its end edge.
Json snap_indicators_json(const SnapIndicators& indicators) {
  Json points = Json::array();
  for (const auto& line : indicators.points) {
    Json ps = Json::array();
    for (const auto& p : line.points) ps.push_back(point_json(p));
    points.push_back(Json{{"id", line.id}, {"points", std::move(ps)}});
  }
  Json gaps = Json::array();
  for (const auto& run : indicators.gaps) {
    Json gs = Json::array();
    for (const auto& g : run.gaps) {
      gs.push_back(Json{{"startEdge", Json::array({point_json(g.start_edge[0]), point_json(g.start_edge[1])})},
                        {"endEdge", Json::array({point_json(g.end_edge[0]), point_json(g.end_edge[1])})}});
    }
    gaps.push_back(Json{{"id", run.id},
                        {"direction", run.direction == GapDirection::horizontal ? "horizontal" : "vertical"},
                        {"gaps", std::move(gs)}});
  }
  return Json{{"points", std::move(points)}, {"gaps", std::move(gaps)}};
}

// Any id that is not a string rejects the whole call, so no shape is copied from a partly valid
// list.
Json duplicate_shapes(Editor& editor, const Json& args) {
  const auto ids = args.find("ids");
  if (ids == args.end() || !ids->is_array()) throw std::invalid_argument("duplicateShapes: ids must be an array");
  std::vector<std::string> list;
  for (const auto& id : *ids) {
    if (!id.is_string()) throw std::invalid_argument("duplicateShapes: ids must be strings");
    list.push_back(id.get<std::string>());
  }
  std::optional<Vec2> offset;
  if (const auto o = args.find("offset"); o != args.end() && !o->is_null()) {
    if (!o->is_object()) throw std::invalid_argument("duplicateShapes: offset must be an object {x, y}");
    offset = Vec2{number_at(*o, "x", "duplicateShapes: offset.x"), number_at(*o, "y", "duplicateShapes: offset.y")};
    // The finiteness check is separate because number_at accepts any number.
    if (!std::isfinite(offset->x) || !std::isfinite(offset->y)) {
      throw std::invalid_argument("duplicateShapes: offset must be finite");
    }
  }
  // The editor's answer is passed back unchanged.
  return editor.duplicate_shapes(list, offset);
}

}  // namespace

void add_transform_handlers(ApiTable& table) {
  table.emplace("resizeShape", [](Editor& e, Host&, const Json& a) -> Json { return resize_shape(e, a); });
  // The box around the selection in its own turned frame (page points turned
  // by −rotation) and the handles that show on it.
  table.emplace("getSelectionControls",
                [](Editor& e, Host&, const Json&) -> Json { return selection_controls_json(e); });
  // What the current drag snapped to, in page space: lines through aligned
  // points and runs of equal gaps.
  table.emplace("getSnapIndicators",
                [](Editor& e, Host&, const Json&) -> Json { return snap_indicators_json(e.get_snap_indicators()); });
  // Copies of the shapes just above them (moved by `offset` when given),
  // selected; answers the copies' ids.
  table.emplace("duplicateShapes", [](Editor& e, Host&, const Json& a) -> Json { return duplicate_shapes(e, a); });
}

}  // namespace penvas
