/*
 * Exposes an Editor through a text-in, text-out call interface: EditorApi::call takes a method
 * name and JSON argument text and answers either {"ok": result} or {"error": message}. Most
 * methods go through call_inside. It looks the name up in a table that is built once from
 * add_store_handlers and the other add_*_handlers functions, and each handler reads its arguments
 * from a Json object and calls the Editor. The method "run" is handled before the table: it runs a
 * list of nested calls inside one editor.run and answers the array of their results. The
 * constructor's options, loadSnapshot and getSnapshot skip the Json tree when the text can be
 * scanned or written directly, and fall back to a full parse otherwise. The constructor also
 * forwards store changes and editor events to the host's sinks, and store changes pass only while
 * the subscribed_ flag that setSubscribed sets is true.
 */
#include "penvas/editor_api.hpp"
#include "store/json_text.hpp"

#include "editor/editor.hpp"
#include "editor/json_api_table.hpp"
#include "store/json_scan.hpp"

#include <algorithm>
#include <stdexcept>
#include <unordered_map>

namespace penvas {

namespace {

// Absent or null gives nullopt, so each caller can choose its own default. Any name other than the
// three listed throws, so a misspelt mode is reported rather than silently treated as one of them.
std::optional<HistoryMode> history_mode(const Json& options) {
  const auto it = options.find("history");
  if (it == options.end() || it->is_null()) return std::nullopt;
  const auto name = it->get<std::string>();
  if (name == "record") return HistoryMode::record;
  if (name == "record-preserveRedoStack") return HistoryMode::record_preserve_redo_stack;
  if (name == "ignore") return HistoryMode::ignore;
  throw std::invalid_argument("unknown history option " + name);
}

// The keys may sit under "options" or at the top level, so {"history":"ignore"} and
// {"options":{"history":"ignore"}} give the same result. If "options" exists but is not an object,
// the defaults are returned and the top-level keys are not consulted. ignoreShapeLock is taken
// only when it is a boolean; any other type leaves the default.
RunOptions run_options(const Json& args) {
  RunOptions options;
  const Json& o = args.contains("options") ? args["options"] : args;
  if (!o.is_object()) return options;
  options.history = history_mode(o);
  if (const auto it = o.find("ignoreShapeLock"); it != o.end() && it->is_boolean()) {
    options.ignore_shape_lock = it->get<bool>();
  }
  return options;
}

// The operation name appears only in the error text. Every item is converted before anything is
// returned, so a bad partial throws before the editor sees any of the list.
std::vector<ShapePartial> partials(const Json& list, const char* operation) {
  if (!list.is_array()) {
    throw std::invalid_argument(std::string("Editor.") + operation + ": must provide an array of shapes or shape partials");
  }
  std::vector<ShapePartial> out;
  out.reserve(list.size());
  for (const auto& item : list) out.push_back(ShapePartial::from_json(item));
  return out;
}

// Each item may be a bare id or a record carrying a string "id", so callers can pass whole shapes.
// For example, ["a", {"id":"b"}] gives ["a","b"]. Any other item fails the whole list with the
// caller's message, and an empty array gives an empty vector.
std::vector<std::string> id_list(const Json& list, const char* message) {
  if (!list.is_array()) throw std::invalid_argument(message);
  std::vector<std::string> out;
  for (const auto& item : list) {
    if (item.is_string()) {
      out.push_back(item.get<std::string>());
    } else if (item.is_object() && item.contains("id") && item["id"].is_string()) {
      out.push_back(item["id"].get<std::string>());
    } else {
      throw std::invalid_argument(message);
    }
  }
  return out;
}

Json box_json(const Box& b) { return Json{{"x", b.x}, {"y", b.y}, {"w", b.w}, {"h", b.h}}; }

// Keeps the order the editor returned and dereferences every pointer, so the vector must hold no
// nulls.
template <class T>
Json records_json(const std::vector<const T*>& records) {
  Json out = Json::array();
  for (const auto* r : records) out.push_back(record_to_json(*r));
  return out;
}

Json call_inside(Editor& editor, Host& host, const std::string& method, const Json& args);

}  // namespace

// Each handler takes the editor, the host and the argument object and returns the result, and null
// becomes {"ok":null}. Required keys are read with at(), which throws when they are missing.
// EditorApi::call turns that into an {"error":...} answer.
void add_store_handlers(ApiTable& out) {
  const ApiTable table = {
      {"getShape",
       [](Editor& e, Host&, const Json& a) -> Json {
         // An unknown id answers null rather than an error.
         const auto* shape = e.get_shape(a.at("id").get<std::string>());
         return shape ? record_to_json(*shape) : Json(nullptr);
       }},
      {"createShapes",
       [](Editor& e, Host&, const Json& a) -> Json {
         e.create_shapes(partials(a.at("shapes"), "createShapes"));
         return nullptr;
       }},
      {"updateShapes",
       [](Editor& e, Host&, const Json& a) -> Json {
         e.update_shapes(partials(a.at("shapes"), "updateShapes"));
         return nullptr;
       }},
      {"deleteShapes",
       [](Editor& e, Host&, const Json& a) -> Json {
         e.delete_shapes(id_list(a.at("ids"), "Editor.deleteShapes: must provide an array of shapes or shapeIds"));
         return nullptr;
       }},
      {"reparentShapes",
       [](Editor& e, Host&, const Json& a) -> Json {
         std::optional<std::string> after;
         // insertAfter is used only when it is a string; any other value is treated as absent.
         if (a.contains("insertAfter") && a["insertAfter"].is_string()) after = a["insertAfter"].get<std::string>();
         e.reparent_shapes(id_list(a.at("ids"), "Editor.reparentShapes: must provide an array of shape ids"),
                           a.at("parentId").get<std::string>(), after);
         return nullptr;
       }},
      {"getCurrentPageShapeIds",
       [](Editor& e, Host&, const Json&) -> Json {
         // The ids are copied and sorted so the answer has a fixed order whatever order the
         // editor's container iterates in; for example {"b","a"} answers ["a","b"].
         const auto& ids = e.get_current_page_shape_ids();
         std::vector<std::string> sorted(ids.begin(), ids.end());
         std::sort(sorted.begin(), sorted.end());
         return sorted;
       }},
      {"getCurrentPageShapesSorted",
       [](Editor& e, Host&, const Json&) -> Json { return records_json(e.get_current_page_shapes_sorted()); }},
      {"getSortedChildIdsForParent",
       [](Editor& e, Host&, const Json& a) -> Json {
         return e.get_sorted_child_ids_for_parent(a.at("parentId").get<std::string>());
       }},
      {"getShapePageBounds",
       [](Editor& e, Host&, const Json& a) -> Json {
         const auto bounds = e.get_shape_page_bounds(a.at("id").get<std::string>());
         return bounds ? box_json(*bounds) : Json(nullptr);
       }},
      {"createAssets",
       [](Editor& e, Host&, const Json& a) -> Json {
         // Fills in typeName "asset" and an empty meta when the caller left them out, so callers
         // may send bare asset fields. If the record decodes to a type other than AssetRecord,
         // std::get throws, and the call fails before create_assets runs.
         std::vector<AssetRecord> assets;
         for (const auto& item : a.at("assets")) {
           Json record = item;
           if (!record.contains("typeName")) record["typeName"] = "asset";
           if (!record.contains("meta")) record["meta"] = Json::object();
           assets.push_back(std::get<AssetRecord>(record_from_json(record)));
         }
         e.create_assets(assets);
         return nullptr;
       }},
      {"updateAssets",
       [](Editor& e, Host&, const Json& a) -> Json {
         // props and meta are set only when present, so fields the caller leaves out stay unset in
         // the partial; id is required.
         std::vector<AssetPartial> list;
         for (const auto& item : a.at("assets")) {
           AssetPartial p;
           p.id = item.at("id").get<std::string>();
           if (item.contains("props")) p.props = item["props"];
           if (item.contains("meta")) p.meta = item["meta"];
           list.push_back(std::move(p));
         }
         e.update_assets(list);
         return nullptr;
       }},
      {"deleteAssets",
       [](Editor& e, Host&, const Json& a) -> Json {
         e.delete_assets(id_list(a.at("ids"), "Editor.deleteAssets: must provide an array of asset ids"));
         return nullptr;
       }},
      {"getAssets", [](Editor& e, Host&, const Json&) -> Json { return records_json(e.get_assets()); }},
      {"getAsset",
       [](Editor& e, Host&, const Json& a) -> Json {
         const auto* asset = e.get_asset(a.at("id").get<std::string>());
         return asset ? record_to_json(*asset) : Json(nullptr);
       }},
      {"getPages", [](Editor& e, Host&, const Json&) -> Json { return records_json(e.get_pages()); }},
      {"getCurrentPageId", [](Editor& e, Host&, const Json&) -> Json { return e.get_current_page_id(); }},
      {"setCurrentPage",
       [](Editor& e, Host&, const Json& a) -> Json {
         e.set_current_page(a.at("pageId").get<std::string>());
         return nullptr;
       }},
      {"createPage",
       [](Editor& e, Host&, const Json& a) -> Json {
         // The name defaults to "Page". When the editor yields no id, the answer is null.
         const auto id = e.create_page(a.value("name", std::string("Page")));
         return id ? Json(*id) : Json(nullptr);
       }},
      {"deletePage",
       [](Editor& e, Host&, const Json& a) -> Json {
         e.delete_page(a.at("pageId").get<std::string>());
         return nullptr;
       }},
      {"getInstanceState", [](Editor& e, Host&, const Json&) -> Json { return record_to_json(e.get_instance_state()); }},
      {"updateInstanceState",
       [](Editor& e, Host&, const Json& a) -> Json {
         // Unless the caller names a history mode, instance-state changes are made with
         // HistoryMode::ignore.
         RunOptions options = run_options(a);
         if (!options.history) options.history = HistoryMode::ignore;
         e.update_instance_state(a.at("partial"), options);
         return nullptr;
       }},
      {"getCurrentPageState",
       [](Editor& e, Host&, const Json&) -> Json { return record_to_json(e.get_current_page_state()); }},
      {"getSelectedShapeIds", [](Editor& e, Host&, const Json&) -> Json { return e.get_selected_shape_ids(); }},
      {"select",
       [](Editor& e, Host&, const Json& a) -> Json {
         e.select(id_list(a.at("ids"), "Editor.select: must provide an array of shape ids"));
         return nullptr;
       }},
      {"setSelectedShapes",
       [](Editor& e, Host&, const Json& a) -> Json {
         e.set_selected_shapes(id_list(a.at("ids"), "Editor.setSelectedShapes: must provide an array of shape ids"));
         return nullptr;
       }},
      {"deselect",
       [](Editor& e, Host&, const Json& a) -> Json {
         e.deselect(id_list(a.at("ids"), "Editor.deselect: must provide an array of shape ids"));
         return nullptr;
       }},
      {"nudgeShapes",
       [](Editor& e, Host&, const Json& a) -> Json {
         const Json& offset = a.at("offset");
         // A missing x or y reads as a null Json, which fails is_number, so both coordinates must
         // be numbers before any id is read.
         if (!offset.is_object() || !offset.value("x", Json()).is_number() || !offset.value("y", Json()).is_number()) {
           throw std::invalid_argument("Editor.nudgeShapes: offset must be an object {x, y}");
         }
         e.nudge_shapes(id_list(a.at("ids"), "Editor.nudgeShapes: must provide an array of shape ids"),
                        Vec2{offset["x"].get<double>(), offset["y"].get<double>()});
         return nullptr;
       }},
      {"getDocumentSettings",
       [](Editor& e, Host&, const Json&) -> Json { return record_to_json(e.get_document_settings()); }},
      {"updateDocumentSettings",
       [](Editor& e, Host&, const Json& a) -> Json {
         e.update_document_settings(a.at("partial"));
         return nullptr;
       }},
      {"getStyleForNextShape",
       [](Editor& e, Host&, const Json& a) -> Json { return e.get_style_for_next_shape(a.at("style").get<std::string>()); }},
      {"setStyleForNextShapes",
       [](Editor& e, Host&, const Json& a) -> Json {
         // Same default as updateInstanceState: without a named mode, the style change is applied
         // with HistoryMode::ignore.
         RunOptions options = run_options(a);
         if (!options.history) options.history = HistoryMode::ignore;
         e.set_style_for_next_shapes(a.at("style").get<std::string>(), a.at("value").get<std::string>(), options);
         return nullptr;
       }},
      {"setOpacityForNextShapes",
       [](Editor& e, Host&, const Json& a) -> Json {
         // Same ignore default for history as the style setter above.
         RunOptions options = run_options(a);
         if (!options.history) options.history = HistoryMode::ignore;
         e.set_opacity_for_next_shapes(a.at("opacity").get<double>(), options);
         return nullptr;
       }},
      {"markHistoryStoppingPoint",
       [](Editor& e, Host&, const Json& a) -> Json {
         // The name is passed only when it is a string; otherwise the unnamed overload is used.
         // Either way the answer is whatever the editor returns for the new mark.
         if (a.contains("name") && a["name"].is_string()) {
           return e.mark_history_stopping_point(a["name"].get<std::string>());
         }
         return e.mark_history_stopping_point();
       }},
      {"undo",
       [](Editor& e, Host&, const Json&) -> Json {
         e.undo();
         return nullptr;
       }},
      {"redo",
       [](Editor& e, Host&, const Json&) -> Json {
         e.redo();
         return nullptr;
       }},
      {"bail",
       [](Editor& e, Host&, const Json&) -> Json {
         e.bail();
         return nullptr;
       }},
      {"bailToMark",
       [](Editor& e, Host&, const Json& a) -> Json {
         e.bail_to_mark(a.at("id").get<std::string>());
         return nullptr;
       }},
      {"squashToMark",
       [](Editor& e, Host&, const Json& a) -> Json {
         e.squash_to_mark(a.at("id").get<std::string>());
         return nullptr;
       }},
      {"clearHistory",
       [](Editor& e, Host&, const Json&) -> Json {
         e.clear_history();
         return nullptr;
       }},
      {"getMarkIdMatching",
       [](Editor& e, Host&, const Json& a) -> Json {
         const auto id = e.get_mark_id_matching(a.at("text").get<std::string>());
         return id ? Json(*id) : Json(nullptr);
       }},
      {"canUndo", [](Editor& e, Host&, const Json&) -> Json { return e.can_undo(); }},
      {"canRedo", [](Editor& e, Host&, const Json&) -> Json { return e.can_redo(); }},
      {"getSnapshot", [](Editor& e, Host&, const Json&) -> Json { return e.get_snapshot(); }},
      {"loadSnapshot",
       [](Editor& e, Host&, const Json& a) -> Json {
         // This tree-based handler runs when EditorApi::call could not scan the arguments as text,
         // or when loadSnapshot is a nested call of "run". forceOverwriteSessionState defaults to
         // false.
         e.load_snapshot(a.at("snapshot"), a.value("forceOverwriteSessionState", false));
         return nullptr;
       }},
      {"getUserPreferences", [](Editor& e, Host&, const Json&) -> Json { return to_json(e.user_preferences().get()); }},
      {"updateUserPreferences",
       [](Editor& e, Host&, const Json& a) -> Json { return to_json(e.user_preferences().update(a.at("partial"))); }},
      {"isDarkMode", [](Editor& e, Host&, const Json&) -> Json { return e.user_preferences().is_dark_mode(); }},
      {"getCrashError",
       [](Editor& e, Host&, const Json&) -> Json { return e.crash_error() ? Json(*e.crash_error()) : Json(nullptr); }},
  };
  out.insert(table.begin(), table.end());
}

namespace {

// Built once, on the first call, as a function-local static. After that every lookup shares the
// same table.
const ApiTable& handlers() {
  static const ApiTable table = [] {
    ApiTable all;
    add_store_handlers(all);
    add_shape_handlers(all);
    add_input_handlers(all);
    add_export_handlers(all);
    add_transform_handlers(all);
    return all;
  }();
  return table;
}

// The options read without a tree: the snapshot is handed on as text.
// nullopt when the text is not plain enough; it is then parsed whole, which
// also reports any error in it.
std::optional<EditorOptions> options_from_text(std::string_view text) {
  try {
    std::vector<json_scan::Member> members;
    json_scan::members(json_scan::whole(text), members);
    EditorOptions options;
    // A snapshot that is present but null counts as no snapshot. Otherwise its raw text is kept
    // unparsed for the editor to read into records.
    if (const auto* snapshot = json_scan::find(members, "snapshot"); snapshot && !snapshot->value.is("null")) {
      options.snapshot_text = std::string(snapshot->value.text());
    }
    // Only this small member is turned into a Json tree.
    if (const auto* values = json_scan::find(members, "customDisplayValues")) {
      options.custom_display_values = json_scan::read_json(values->value);
    }
    return options;
  } catch (const json_scan::Unsupported&) {
    // Only the scanner's Unsupported falls back to a full parse; any other exception propagates to
    // the caller.
    return std::nullopt;
  }
}

// loadSnapshot's arguments read without a tree: the snapshot text and the
// flag, or nullopt as above.
std::optional<std::pair<std::string_view, bool>> load_arguments_from_text(std::string_view text) {
  try {
    std::vector<json_scan::Member> members;
    json_scan::members(json_scan::whole(text), members);
    const auto* snapshot = json_scan::find(members, "snapshot");
    if (snapshot == nullptr) return std::nullopt;
    const auto* force = json_scan::find(members, "forceOverwriteSessionState");
    return std::make_pair(snapshot->value.text(), force != nullptr && json_scan::read_bool(force->value));
  } catch (const json_scan::Unsupported&) {
    return std::nullopt;
  }
}

// Nested calls recurse through this function, so a "run" may contain further "run" calls. Each
// nested call's args default to an empty object.
Json call_inside(Editor& editor, Host& host, const std::string& method, const Json& args) {
  if (method == "run") {
    Json results = Json::array();
    // results is captured by reference and filled inside the callback, in the order the calls are
    // listed. All nested calls share the options read from the outer arguments.
    editor.run(
        [&] {
          for (const auto& call : args.at("calls")) {
            results.push_back(call_inside(editor, host, call.at("method").get<std::string>(),
                                          call.value("args", Json::object())));
          }
        },
        run_options(args));
    return results;
  }
  const auto& table = handlers();
  const auto it = table.find(method);
  // An unknown name throws; EditorApi::call reports it as an error.
  if (it == table.end()) throw std::invalid_argument("Unknown editor method " + method);
  return it->second(editor, host, args);
}

}  // namespace

EditorApi::EditorApi(Host& host, std::string_view options_json, ChangeSink on_change, EventSink on_event)
    : host_(host) {
  // A snapshot is large: it is read from its text straight into records.
  std::optional<EditorOptions> editor_options = options_from_text(options_json);
  // Fallback when scanning gave up. Empty text means no options, and malformed text makes
  // Json::parse throw out of the constructor. On this path the snapshot is kept as a Json tree
  // instead of as text.
  if (!editor_options) {
    Json options = options_json.empty() ? Json::object() : Json::parse(options_json);
    editor_options.emplace();
    // As on the scan path, a null snapshot is treated as absent.
    if (options.is_object() && options.contains("snapshot") && !options["snapshot"].is_null()) {
      editor_options->snapshot = std::move(options["snapshot"]);
    }
    if (options.is_object() && options.contains("customDisplayValues")) {
      editor_options->custom_display_values = options["customDisplayValues"];
    }
  }
  // The editor is created before any listener is attached.
  editor_ = std::make_unique<Editor>(host, std::move(*editor_options));
  if (on_change) {
    // The listener holds its own copy of the subscribed_ handle, so setSubscribed can mute change
    // messages without removing the listener. While the flag is false, diffs are dropped, not
    // queued.
    editor_->store().listen([sink = std::move(on_change), on = subscribed_](const RecordsDiff& diff,
                                                                           ChangeSource source) {
      if (!*on) return;
      sink(json_text::to_text(Json{{"changes", diff.to_json()}, {"source", std::string(source_name(source))}}));
    });
  }
  if (on_event) {
    // The sink is moved into one shared_ptr so that each event callback and the history callback
    // can call the same sink.
    auto shared = std::make_shared<EventSink>(std::move(on_event));
    // Each of these three events is forwarded under its own name, with the payload dumped to text.
    for (const char* event : {"max-shapes", "crash", "tool"}) {
      editor_->on(event, [shared, event](const Json& payload) { (*shared)(event, payload.dump()); });
    }
    // Undo and redo availability goes out as a "history" event carrying both flags.
    editor_->history().on_availability_changed([shared](bool can_undo, bool can_redo) {
      (*shared)("history", Json{{"canUndo", can_undo}, {"canRedo", can_redo}}.dump());
    });
  }
}

EditorApi::~EditorApi() = default;

// The checks are ordered. loadSnapshot first tries the scanned path so a large snapshot is never
// parsed into a tree. Only when that scan fails does it fall through to the parse and the table
// handler. setSubscribed is answered here because it changes this object's flag, not the editor.
std::string EditorApi::call(std::string_view method, std::string_view args_json) {
  try {
    if (method == "loadSnapshot") {
      // This succeeds only if the arguments scan and contain a "snapshot" member.
      if (const auto load = load_arguments_from_text(args_json)) {
        editor_->load_snapshot_text(load->first, load->second);
        return R"({"ok":null})";
      }
    }
    const Json args = args_json.empty() ? Json::object() : Json::parse(args_json);
    if (method == "setSubscribed") {
      *subscribed_ = args.at("on").get<bool>();
      return Json{{"ok", nullptr}}.dump();
    }
    // Large answers are written as text straight away, not through a tree.
    if (method == "getSnapshot") return "{\"ok\":" + editor_->get_snapshot_text() + "}";
    // Every other method, including "run", goes through call_inside, and its result is serialised
    // as text.
    return "{\"ok\":" + json_text::to_text(call_inside(*editor_, host_, std::string(method), args)) + "}";
  } catch (const std::exception& e) {
    // Parse errors, missing keys, failed conversions and editor exceptions all end here as
    // {"error": message}.
    return Json{{"error", e.what()}}.dump();
  }
}

}  // namespace penvas
