/*
 * Serves the editor's JSON call interface: it registers the handlers for store, asset, page,
 * instance, selection, history, snapshot, preference and "run" methods. It also defines EditorApi,
 * which builds the Editor from an options text and forwards store diffs, named events and undo
 * availability to the host's sinks. EditorApi::call turns a method name and argument text into an
 * answer: the arguments are parsed, looked up in the shared table built once by api_table, and the
 * handler's answer is wrapped as {"ok":...}. Any thrown error becomes
 * {"error":{"code","message"}}. The subscribed_ flag is shared between the change listener and
 * each call's ApiSession, so setSubscribed decides whether diffs are rendered at all.
 */
#include "penvas/editor_api.hpp"
#include "store/json_text.hpp"

#include "builtin/builtin_parts.hpp"
#include "editor/editor.hpp"
#include "api/api_values.hpp"
#include "api/json_api_table.hpp"
#include "store/json_scan.hpp"

#include <algorithm>
#include <map>
#include <stdexcept>
#include <unordered_map>

namespace penvas {

// Styles of the selection and of next shapes, the colour mode (json_api_styles.cpp).
void add_style_handlers(ApiTable& table);

namespace {

using api::IdRef;
using api::Null;
using api::present;

// An unset history gives nullopt so that run_options can apply its fallback; any accepted name
// other than the two record forms maps to ignore.
std::optional<HistoryMode> history_mode(const std::optional<api::OneOf<api::HistoryNames>>& name) {
  if (!name) return std::nullopt;
  if (name->value == "record") return HistoryMode::record;
  if (name->value == "record-preserveRedoStack") return HistoryMode::record_preserve_redo_stack;
  return HistoryMode::ignore;
}

// {history?, ignoreShapeLock?} under "options" or beside the arguments;
// "options" wins.
struct WithRunOptions {
  // When "options" is present its history and ignoreShapeLock are the only ones read, even if it
  // lacks them. For example {"options":{},"history":"record"} takes history from the empty
  // options, gets nullopt and ends on the fallback.
  Maybe<api::RunOptionsArgs> options;
  Maybe<std::optional<api::OneOf<api::HistoryNames>>> history;
  Maybe<bool> ignoreShapeLock;

  // The fallback applies only when the chosen source named no history. Handlers that pass
  // HistoryMode::ignore get that mode for calls with no history at all, while "run" passes none
  // and leaves it unset.
  [[nodiscard]] RunOptions run_options(std::optional<HistoryMode> fallback = std::nullopt) const {
    RunOptions out;
    if (options.value) {
      out.history = history_mode(present(options.value->history));
      out.ignore_shape_lock = options.value->ignoreShapeLock.value;
    } else {
      out.history = history_mode(present(history));
      out.ignore_shape_lock = ignoreShapeLock.value;
    }
    if (!out.history) out.history = fallback;
    return out;
  }
  // Each argument struct deriving from WithRunOptions calls this after visiting its own fields, so
  // the three option names are read the same way everywhere.
  template <class Self, class Visit>
  static void run_option_fields(Self& s, Visit&& v) {
    v("options", s.options);
    v("history", s.history);
    v("ignoreShapeLock", s.ignoreShapeLock);
  }
};

// Every partial is converted before the caller touches the editor. One bad item is reported
// through bad_arguments under the method's name, and no shape of the list is created or updated.
std::vector<ShapePartial> partials(const std::vector<api::ShapePartialJson>& list, const char* method) {
  std::vector<ShapePartial> out;
  out.reserve(list.size());
  for (const auto& item : list) {
    try {
      out.push_back(ShapePartial::from_json(item.value));
    } catch (const std::invalid_argument& e) {
      bad_arguments(method, e.what());
    }
  }
  return out;
}

// Each record's JSON is wrapped with Tag, which picks the schema type the answer is described as;
// the input order is kept.
template <class Tag, class T>
std::vector<api::RecordJson<Tag>> records_json(const std::vector<const T*>& records) {
  std::vector<api::RecordJson<Tag>> out;
  out.reserve(records.size());
  for (const auto* r : records) out.push_back({record_to_json(*r)});
  return out;
}

// A missing record is answered as nullopt rather than as an error.
template <class Tag, class T>
std::optional<api::RecordJson<Tag>> record_or_null(const T* record) {
  if (record == nullptr) return std::nullopt;
  return api::RecordJson<Tag>{record_to_json(*record)};
}

// Each argument struct names its JSON members once in fields, and the table's visitor reads them
// by those names.
struct IdArgs {
  std::string id;
  template <class Self, class Visit>
  static void fields(Self& s, Visit&& v) {
    v("id", s.id);
  }
};

struct IdsArgs {
  std::vector<IdRef> ids;
  template <class Self, class Visit>
  static void fields(Self& s, Visit&& v) {
    v("ids", s.ids);
  }
};

struct ShapesArgs {
  std::vector<api::ShapePartialJson> shapes;
  template <class Self, class Visit>
  static void fields(Self& s, Visit&& v) {
    v("shapes", s.shapes);
  }
};

struct ReparentArgs {
  std::vector<IdRef> ids;
  std::string parentId;
  // Maybe around std::optional lets insertAfter be omitted or given as null; both reach
  // reparent_shapes as an empty value through present.
  Maybe<std::optional<std::string>> insertAfter;
  template <class Self, class Visit>
  static void fields(Self& s, Visit&& v) {
    v("ids", s.ids);
    v("parentId", s.parentId);
    v("insertAfter", s.insertAfter);
  }
};

struct ParentArgs {
  std::string parentId;
  template <class Self, class Visit>
  static void fields(Self& s, Visit&& v) {
    v("parentId", s.parentId);
  }
};

// A new asset: the record without its type name and meta, which default.
struct NewAssetType {
  // check only demands an object. Field-level errors are left to record_from_json in createAssets,
  // after typeName and meta have been filled in.
  static constexpr const char* kExpected = "an asset record";
  static void check(const Json& j, const Path& path) {
    if (!j.is_object()) path.fail("Expected an asset record, got " + kind_of(&j));
  }
  // typeName and meta are described as optional (the trailing true) because createAssets supplies
  // them when missing.
  static Json describe(api::Schema& s) {
    return api::named<NewAssetType>(s, "NewAsset", [](api::Schema&) {
      using api::field;
      return Json{{"fields", Json::array({field("id", "string"),
                                          field("type", Json{{"literal", Json::array({"image", "video", "bookmark"})}}),
                                          field("props", "object"), field("typeName", Json{{"literal", Json::array({"asset"})}}, true),
                                          field("meta", "object", true)})}};
    });
  }
};

struct CreateAssetsArgs {
  std::vector<api::Typed<NewAssetType>> assets;
  template <class Self, class Visit>
  static void fields(Self& s, Visit&& v) {
    v("assets", s.assets);
  }
};

// props and meta are each optional, so an update may touch only one of them.
struct AssetPartialArgs {
  static constexpr const char* kApiName = "AssetPartial";
  std::string id;
  Maybe<JsonObject> props;
  Maybe<JsonObject> meta;
  template <class Self, class Visit>
  static void fields(Self& s, Visit&& v) {
    v("id", s.id);
    v("props", s.props);
    v("meta", s.meta);
  }
};

struct UpdateAssetsArgs {
  std::vector<AssetPartialArgs> assets;
  template <class Self, class Visit>
  static void fields(Self& s, Visit&& v) {
    v("assets", s.assets);
  }
};

struct PageIdArgs {
  std::string pageId;
  template <class Self, class Visit>
  static void fields(Self& s, Visit&& v) {
    v("pageId", s.pageId);
  }
};

struct CreatePageArgs {
  // When name is absent, createPage names the page "Page".
  Maybe<std::string> name;
  template <class Self, class Visit>
  static void fields(Self& s, Visit&& v) {
    v("name", s.name);
  }
};

struct PartialArgs : WithRunOptions {
  // The partial instance state is handed on as a whole object, with history defaulting to ignore
  // in updateInstanceState.
  JsonObject partial;
  template <class Self, class Visit>
  static void fields(Self& s, Visit&& v) {
    v("partial", s.partial);
    run_option_fields(s, v);
  }
};

struct NudgeArgs {
  std::vector<IdRef> ids;
  api::Point offset;
  template <class Self, class Visit>
  static void fields(Self& s, Visit&& v) {
    v("ids", s.ids);
    v("offset", s.offset);
  }
};

struct StyleArgs {
  std::string style;
  template <class Self, class Visit>
  static void fields(Self& s, Visit&& v) {
    v("style", s.style);
  }
};

struct SetStyleArgs : WithRunOptions {
  std::string style;
  std::string value;
  template <class Self, class Visit>
  static void fields(Self& s, Visit&& v) {
    v("style", s.style);
    v("value", s.value);
    run_option_fields(s, v);
  }
};

struct SetOpacityArgs : WithRunOptions {
  // Starts at 1 before the arguments are read.
  double opacity = 1;
  template <class Self, class Visit>
  static void fields(Self& s, Visit&& v) {
    v("opacity", s.opacity);
    run_option_fields(s, v);
  }
};

struct MarkArgs {
  // A null or absent name makes markHistoryStoppingPoint create an unnamed mark.
  Maybe<std::optional<std::string>> name;
  template <class Self, class Visit>
  static void fields(Self& s, Visit&& v) {
    v("name", s.name);
  }
};

struct TextArgs {
  std::string text;
  template <class Self, class Visit>
  static void fields(Self& s, Visit&& v) {
    v("text", s.text);
  }
};

struct LoadSnapshotArgs {
  // Read through this typed path only when EditorApi::call's text-based fast path declines the
  // arguments.
  api::Typed<api::SnapshotType> snapshot;
  Maybe<bool> forceOverwriteSessionState;
  template <class Self, class Visit>
  static void fields(Self& s, Visit&& v) {
    v("snapshot", s.snapshot);
    v("forceOverwriteSessionState", s.forceOverwriteSessionState);
  }
};

struct PreferencesPartialArgs {
  JsonObject partial;
  template <class Self, class Visit>
  static void fields(Self& s, Visit&& v) {
    v("partial", s.partial);
  }
};

struct UserPreferencesType {
  // Only id is required; every other preference field is described as optional.
  static Json describe(api::Schema& s) {
    return api::named<UserPreferencesType>(s, "UserPreferences", [](api::Schema&) {
      using api::field;
      Json fields = Json::array({field("id", "string")});
      for (const char* name : {"name", "color", "locale"}) fields.push_back(field(name, "string", true));
      for (const char* name : {"animationSpeed", "edgeScrollSpeed"}) fields.push_back(field(name, "number", true));
      for (const char* name : {"areKeyboardShortcutsEnabled", "isSnapMode", "isWrapMode", "isDynamicSizeMode",
                               "isPasteAtCursorMode", "enhancedA11yMode", "isZoomDirectionInverted"}) {
        fields.push_back(field(name, "boolean", true));
      }
      fields.push_back(field("colorScheme", Json{{"literal", Json::array({"light", "dark", "system"})}}, true));
      fields.push_back(field("inputMode", Json{{"literal", Json::array({"trackpad", "mouse"})}}, true));
      return Json{{"fields", std::move(fields)}};
    });
  }
};
using UserPreferencesJson = api::Typed<UserPreferencesType>;

struct SubscribeArgs {
  // Copied into the session's subscribed flag by setSubscribed.
  bool on = false;
  template <class Self, class Visit>
  static void fields(Self& s, Visit&& v) {
    v("on", s.on);
  }
};

using ShapeJson = api::RecordJson<api::ShapeRecordType>;
using AssetJson = api::RecordJson<api::AssetRecordType>;

}  // namespace

// The argument struct in each lambda's signature decides how that method's arguments are read, and
// a returned value becomes the method's result.
void add_store_handlers(ApiTable& t) {
  add_method(t, "getShape", [](Editor& e, const IdArgs& a) { return record_or_null<api::ShapeRecordType>(e.get_shape(a.id)); });
  add_method(t, "createShapes", [](Editor& e, const ShapesArgs& a) { e.create_shapes(partials(a.shapes, "createShapes")); });
  add_method(t, "updateShapes", [](Editor& e, const ShapesArgs& a) { e.update_shapes(partials(a.shapes, "updateShapes")); });
  add_method(t, "deleteShapes", [](Editor& e, const IdsArgs& a) { e.delete_shapes(api::ids_of(a.ids)); });
  add_method(t, "reparentShapes", [](Editor& e, const ReparentArgs& a) {
    e.reparent_shapes(api::ids_of(a.ids), a.parentId, present(a.insertAfter));
  });
  add_method(t, "getCurrentPageShapeIds", [](Editor& e, const NoArgs&) {
    // The ids are copied and sorted so the answer's order does not depend on how the editor's
    // collection yields them.
    const auto& ids = e.get_current_page_shape_ids();
    std::vector<std::string> sorted(ids.begin(), ids.end());
    std::sort(sorted.begin(), sorted.end());
    return sorted;
  });
  add_method(t, "getCurrentPageShapesSorted", [](Editor& e, const NoArgs&) {
    return records_json<api::ShapeRecordType>(e.get_current_page_shapes_sorted());
  });
  add_method(t, "getSortedChildIdsForParent",
             [](Editor& e, const ParentArgs& a) { return e.get_sorted_child_ids_for_parent(a.parentId); });
  add_method(t, "getShapePageBounds", [](Editor& e, const IdArgs& a) { return e.get_shape_page_bounds(a.id); });
  // Missing typeName and meta are filled with "asset" and {} before record_from_json. So
  // {"id":..,"type":"image","props":{}} becomes a full asset record, and a record of any other
  // kind rejects the whole call before create runs.
  add_method(t, "createAssets", [](Editor& e, const CreateAssetsArgs& a) {
    std::vector<AssetRecord> assets;
    for (const auto& item : a.assets) {
      Json record = item.value;
      if (!record.contains("typeName")) record["typeName"] = "asset";
      if (!record.contains("meta")) record["meta"] = Json::object();
      auto parsed = record_from_json(record);
      if (!std::holds_alternative<AssetRecord>(parsed)) {
        bad_arguments("createAssets", "every record must be an asset");
      }
      assets.push_back(std::get<AssetRecord>(std::move(parsed)));
    }
    e.assets().create(assets);
  });
  add_method(t, "updateAssets", [](Editor& e, const UpdateAssetsArgs& a) {
    std::vector<AssetPartial> list;
    // Only the props and meta that were given are set on the partial; absent ones stay unset for
    // assets().update.
    for (const auto& item : a.assets) {
      AssetPartial p;
      p.id = item.id;
      if (item.props.value) p.props = item.props.value->value;
      if (item.meta.value) p.meta = item.meta.value->value;
      list.push_back(std::move(p));
    }
    e.assets().update(list);
  });
  add_method(t, "deleteAssets", [](Editor& e, const IdsArgs& a) { e.assets().remove(api::ids_of(a.ids)); });
  add_method(t, "getAssets", [](Editor& e, const NoArgs&) { return records_json<api::AssetRecordType>(e.assets().all()); });
  add_method(t, "getAsset", [](Editor& e, const IdArgs& a) { return record_or_null<api::AssetRecordType>(e.get_asset(a.id)); });
  add_method(t, "getPages",
             [](Editor& e, const NoArgs&) { return records_json<api::RecordType<PageRecord>>(e.pages().all()); });
  add_method(t, "getCurrentPageId", [](Editor& e, const NoArgs&) { return e.get_current_page_id(); });
  add_method(t, "setCurrentPage", [](Editor& e, const PageIdArgs& a) { e.pages().set_current(a.pageId); });
  add_method(t, "createPage", [](Editor& e, const CreatePageArgs& a) {
    // The new page is named "Page" when no name is given, and whatever pages().create returns is
    // the answer.
    return e.pages().create(a.name.value.value_or("Page"));
  });
  add_method(t, "deletePage", [](Editor& e, const PageIdArgs& a) { e.pages().remove(a.pageId); });
  add_method(t, "getInstanceState", [](Editor& e, const NoArgs&) {
    return api::RecordJson<api::RecordType<InstanceRecord>>{record_to_json(e.get_instance_state())};
  });
  add_method(t, "updateInstanceState", [](Editor& e, const PartialArgs& a) {
    // Without a history option the instance change is applied with HistoryMode::ignore.
    e.update_instance_state(a.partial.value, a.run_options(HistoryMode::ignore));
  });
  add_method(t, "getCurrentPageState", [](Editor& e, const NoArgs&) {
    return api::RecordJson<api::RecordType<InstancePageStateRecord>>{record_to_json(e.get_current_page_state())};
  });
  add_method(t, "getSelectedShapeIds", [](Editor& e, const NoArgs&) { return e.get_selected_shape_ids(); });
  add_method(t, "select", [](Editor& e, const IdsArgs& a) { e.select(api::ids_of(a.ids)); });
  add_method(t, "setSelectedShapes", [](Editor& e, const IdsArgs& a) { e.set_selected_shapes(api::ids_of(a.ids)); });
  add_method(t, "deselect", [](Editor& e, const IdsArgs& a) { e.deselect(api::ids_of(a.ids)); });
  add_method(t, "nudgeShapes",
             [](Editor& e, const NudgeArgs& a) { e.nudge_shapes(api::ids_of(a.ids), Vec2{a.offset.x, a.offset.y}); });
  add_method(t, "getDocumentSettings", [](Editor& e, const NoArgs&) {
    return api::RecordJson<api::RecordType<DocumentRecord>>{record_to_json(e.get_document_settings())};
  });
  add_method(t, "updateDocumentSettings",
             [](Editor& e, const PreferencesPartialArgs& a) { e.update_document_settings(a.partial.value); });
  add_method(t, "getStyleForNextShape", [](Editor& e, const StyleArgs& a) { return e.get_style_for_next_shape(a.style); });
  add_method(t, "setStyleForNextShapes", [](Editor& e, const SetStyleArgs& a) {
    // Like updateInstanceState, this falls back to HistoryMode::ignore.
    e.set_style_for_next_shapes(a.style, a.value, a.run_options(HistoryMode::ignore));
  });
  add_method(t, "setOpacityForNextShapes", [](Editor& e, const SetOpacityArgs& a) {
    e.set_opacity_for_next_shapes(a.opacity, a.run_options(HistoryMode::ignore));
  });
  add_method(t, "markHistoryStoppingPoint", [](Editor& e, const MarkArgs& a) {
    const auto name = present(a.name);
    // Picks the overload by whether a name was given; the mark id the editor returns is the
    // answer.
    return name ? e.mark_history_stopping_point(*name) : e.mark_history_stopping_point();
  });
  add_method(t, "undo", [](Editor& e, const NoArgs&) { e.undo(); });
  add_method(t, "redo", [](Editor& e, const NoArgs&) { e.redo(); });
  add_method(t, "bail", [](Editor& e, const NoArgs&) { e.bail(); });
  add_method(t, "bailToMark", [](Editor& e, const IdArgs& a) { e.bail_to_mark(a.id); });
  add_method(t, "squashToMark", [](Editor& e, const IdArgs& a) { e.squash_to_mark(a.id); });
  add_method(t, "clearHistory", [](Editor& e, const NoArgs&) { e.clear_history(); });
  add_method(t, "getMarkIdMatching", [](Editor& e, const TextArgs& a) { return e.get_mark_id_matching(a.text); });
  add_method(t, "canUndo", [](Editor& e, const NoArgs&) { return e.can_undo(); });
  add_method(t, "canRedo", [](Editor& e, const NoArgs&) { return e.can_redo(); });
  // Large answers are written as text straight away, not through a tree.
  add_method(t, "getSnapshot",
             [](Editor& e, const NoArgs&) { return api::Text<api::SnapshotType>{e.snapshots().get_text()}; });
  add_method(t, "loadSnapshot", [](Editor& e, const LoadSnapshotArgs& a) {
    // forceOverwriteSessionState defaults to false when absent.
    e.snapshots().load(a.snapshot.value, a.forceOverwriteSessionState.value.value_or(false));
  });
  add_method(t, "getUserPreferences",
             [](Editor& e, const NoArgs&) { return UserPreferencesJson{to_json(e.user_preferences().get())}; });
  add_method(t, "updateUserPreferences", [](Editor& e, const PreferencesPartialArgs& a) {
    return UserPreferencesJson{to_json(e.user_preferences().update(a.partial.value))};
  });
  add_method(t, "isDarkMode", [](Editor& e, const NoArgs&) { return e.user_preferences().is_dark_mode(); });
  add_method(t, "getCrashError", [](Editor& e, const NoArgs&) { return e.crash_error(); });
  // Diffs are only turned into JSON while someone listens.
  add_method(t, "setSubscribed", [](ApiSession& s, const SubscribeArgs& a) { s.subscribed = a.on; });
}

namespace {

// A call without args is run with an empty object.
struct RunCallArgs {
  static constexpr const char* kApiName = "RunCall";
  std::string method;
  Maybe<JsonObject> args;
  template <class Self, class Visit>
  static void fields(Self& s, Visit&& v) {
    v("method", s.method);
    v("args", s.args);
  }
};

struct RunArgs : WithRunOptions {
  std::vector<RunCallArgs> calls;
  template <class Self, class Visit>
  static void fields(Self& s, Visit&& v) {
    v("calls", s.calls);
    run_option_fields(s, v);
  }
};

// Declared ahead because the run handler dispatches through it before its definition.
void call_method(ApiSession& session, std::string_view method, const Json& args, std::string& out);

// The results of a run's calls, each as its method answers.
struct RunResultsType {
  static Json describe(api::Schema&) { return Json{{"array", "json"}}; }
};

void add_run_handler(ApiTable& t) {
  // Every call runs inside a single editor.run under the run's own options, with no fallback
  // history. Each answer is appended as text, so two calls give "[<first answer>,<second
  // answer>]". A throwing call leaves its partial text unreturned, and EditorApi::call turns the
  // exception into an error answer.
  add_method(t, "run", [](ApiSession& s, const RunArgs& a) {
    api::Text<RunResultsType> results;
    results.text += '[';
    s.editor.run(
        [&] {
          bool first = true;
          for (const auto& call : a.calls) {
            if (!first) results.text += ',';
            first = false;
            // One shared empty object serves every call that had no args, so none needs its own.
            static const Json no_args = Json::object();
            call_method(s, call.method, call.args.value ? call.args.value->value : no_args, results.text);
          }
        },
        a.run_options());
    results.text += ']';
    return results;
  });
}

// The name is looked up in the shared table; an unknown one raises unknown_method. Otherwise the
// entry reads args and appends its answer to out.
void call_method(ApiSession& session, std::string_view method, const Json& args, std::string& out) {
  const auto& methods = api_table().methods;
  const auto it = methods.find(std::string(method));
  if (it == methods.end()) throw ApiError(api_code::unknown_method, "Unknown editor method " + std::string(method));
  it->second.call(session, args, out);
}

// The options read without a tree: the snapshot is handed on as text.
// nullopt when the text is not plain enough; it is then parsed whole, which
// also reports any error in it.
std::optional<EditorOptions> options_from_text(std::string_view text) {
  try {
    std::vector<json_scan::Member> members;
    json_scan::members(json_scan::whole(text), members);
    EditorOptions options;
    // A null snapshot counts as absent. A present one is kept as its raw text and not parsed here.
    if (const auto* snapshot = json_scan::find(members, "snapshot"); snapshot && !snapshot->value.is("null")) {
      options.snapshot_text = std::string(snapshot->value.text());
    }
    if (const auto* values = json_scan::find(members, "customDisplayValues")) {
      // customDisplayValues is read into a tree, unlike the snapshot.
      options.custom_display_values = json_scan::read_json(values->value);
    }
    return options;
  } catch (const json_scan::Unsupported&) {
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
    // Anything but the plain form is left to the typed reading, which
    // names what is wrong.
    if (snapshot == nullptr || !snapshot->value.text().starts_with('{')) return std::nullopt;
    // Any member besides the two known ones sends the call to the typed reading.
    for (const auto& member : members) {
      if (member.key != "snapshot" && member.key != "forceOverwriteSessionState") return std::nullopt;
    }
    const auto* force = json_scan::find(members, "forceOverwriteSessionState");
    // An absent flag counts as false.
    return std::make_pair(snapshot->value.text(), force != nullptr && json_scan::read_bool(force->value));
  } catch (const json_scan::Unsupported&) {
    return std::nullopt;
  }
}

// {"changes": {added, updated, removed}, "source"} written straight from
// the records, ids in order: a drag changes dozens of records per frame,
// and building a JSON tree of them first cost more than the text itself.
std::string change_text(const RecordsDiff& diff, ChangeSource source) {
  // Each section's ids are sorted, so the same diff always yields the same text. For updated ids
  // "b" and "a" the output is "updated":{"a":[..],"b":[..]}. Sections come in the order added,
  // removed, updated.
  std::string out = "{\"changes\":{";
  // Only pointers to the keys are collected, and each entry is then looked up again with at. The
  // entries are not modified while pointers to them are held.
  const auto section = [&out](std::string_view name, const auto& entries, const auto& write) {
    std::vector<const std::string*> ids;
    ids.reserve(entries.size());
    for (const auto& entry : entries) ids.push_back(&entry.first);
    std::sort(ids.begin(), ids.end(), [](const std::string* a, const std::string* b) { return *a < *b; });
    json_text::append_key(out, name);
    out += '{';
    for (std::size_t i = 0; i < ids.size(); ++i) {
      if (i > 0) out += ',';
      json_text::append_key(out, *ids[i]);
      write(entries.at(*ids[i]));
    }
    out += '}';
  };
  const auto record = [&out](const RecordPtr& r) { write_record_json(out, *r); };
  section("added", diff.added, record);
  out += ',';
  section("removed", diff.removed, record);
  out += ',';
  // An update is written as a two-element array, pair.first then pair.second.
  section("updated", diff.updated, [&out](const std::pair<RecordPtr, RecordPtr>& pair) {
    out += '[';
    write_record_json(out, *pair.first);
    out += ',';
    write_record_json(out, *pair.second);
    out += ']';
  });
  out += "},";
  json_text::append_key(out, "source");
  json_text::append_string(out, source_name(source));
  out += '}';
  return out;
}

}  // namespace

EditorApi::EditorApi(Host& host, std::string_view options_json, ChangeSink on_change, EventSink on_event)
    : host_(host) {
  // A snapshot is large: it is read from its text straight into records.
  std::optional<EditorOptions> editor_options = options_from_text(options_json);
  // The scan declined, so the whole text is parsed, and a parse error leaves the constructor.
  // Empty text acts as {}, and a JSON value that is not an object yields default options.
  if (!editor_options) {
    Json options = options_json.empty() ? Json::object() : Json::parse(options_json);
    editor_options.emplace();
    if (options.is_object() && options.contains("snapshot") && !options["snapshot"].is_null()) {
      editor_options->snapshot = std::move(options["snapshot"]);
    }
    if (options.is_object() && options.contains("customDisplayValues")) {
      editor_options->custom_display_values = options["customDisplayValues"];
    }
  }
  // The editor is built only after the options are settled, and the listeners below can be
  // attached only once it exists.
  editor_ = std::make_unique<Editor>(host, builtin_parts(), std::move(*editor_options));
  if (on_change) {
    // The listener holds subscribed_ and checks it on every diff, so change_text runs only while
    // setSubscribed has turned it on. Without an on_change sink no listener is registered.
    editor_->store().listen([sink = std::move(on_change), on = subscribed_](const RecordsDiff& diff,
                                                                           ChangeSource source) {
      if (!*on) return;
      sink(change_text(diff, source));
    });
  }
  if (on_event) {
    // One sink is shared by all four listeners, each of which forwards its event name with the
    // payload serialized to text.
    auto shared = std::make_shared<EventSink>(std::move(on_event));
    for (const char* event : {"max-shapes", "crash", "tool"}) {
      editor_->events().on(event, [shared, event](const Json& payload) { (*shared)(event, payload.dump()); });
    }
    // Undo and redo availability reaches the same sink as a "history" event carrying
    // {"canUndo","canRedo"}.
    editor_->history().on_availability_changed([shared](bool can_undo, bool can_redo) {
      (*shared)("history", Json{{"canUndo", can_undo}, {"canRedo", can_redo}}.dump());
    });
  }
}

EditorApi::~EditorApi() = default;

namespace {

// The code is written as a JSON string. The message is dumped with the replace handler, so invalid
// UTF-8 becomes replacement characters instead of making dump throw.
std::string error_answer(const char* code, std::string_view message) {
  std::string out = R"({"error":{"code":)";
  json_text::append_string(out, code);
  out += R"(,"message":)";
  // The message may quote what the caller sent, which need not be UTF-8.
  out += Json(std::string(message)).dump(-1, ' ', false, Json::error_handler_t::replace);
  out += "}}";
  return out;
}

}  // namespace

const ApiTable& api_table() {
  // The table is built on first use from every group of handlers and then reused, through a
  // function-local static, by call, describe and nested run calls.
  static const ApiTable table = [] {
    ApiTable all;
    add_store_handlers(all);
    add_shape_handlers(all);
    add_input_handlers(all);
    add_export_handlers(all);
    add_transform_handlers(all);
    add_frame_handlers(all);
    add_ui_handlers(all);
    add_content_handlers(all);
    add_style_handlers(all);
    add_run_handler(all);
    return all;
  }();
  return table;
}

std::string EditorApi::call(std::string_view method, std::string_view args_json) {
  try {
    // Plain loadSnapshot arguments skip tree parsing and go straight to load_text, answering
    // {"ok":null}. Anything else falls through to the typed handler.
    if (method == "loadSnapshot") {
      if (const auto load = load_arguments_from_text(args_json)) {
        editor_->snapshots().load_text(load->first, load->second);
        return R"({"ok":null})";
      }
    }
    Json args;
    try {
      // Empty argument text is treated as an empty object.
      args = args_json.empty() ? Json::object() : Json::parse(args_json);
    } catch (const Json::parse_error& e) {
      return error_answer(api_code::invalid_arguments, std::string(method) + ": the arguments are not JSON (" + e.what() + ")");
    }
    // The handler appends its answer after this prefix. If it throws, the half-built text is
    // dropped and only the error answer is returned.
    std::string out = "{\"ok\":";
    // A fresh session per call gives the handler the editor and the shared subscribed flag.
    ApiSession session{*editor_, *subscribed_};
    call_method(session, method, args, out);
    out += '}';
    return out;
  } catch (const ApiError& e) {
    return error_answer(e.code().c_str(), e.what());
  } catch (const ValidationError& e) {
    return error_answer(api_code::invalid_record, e.what());
  } catch (const std::exception& e) {
    return error_answer(api_code::refused, e.what());
  }
}

std::string EditorApi::describe() {
  const ApiTable& table = api_table();
  // Methods are gathered in a std::map so they are written in name order.
  std::map<std::string, Json> methods;
  for (const auto& [name, method] : table.methods) methods[name] = Json{{"args", method.args}, {"result", method.result}};
  Json types = Json::object();
  for (const auto& [name, type] : table.schema.types) types[name] = type;
  Json all_methods = Json::object();
  for (auto& [name, method] : methods) all_methods[name] = std::move(method);
  return json_text::to_text(Json{{"methods", std::move(all_methods)}, {"types", std::move(types)}});
}

}  // namespace penvas
