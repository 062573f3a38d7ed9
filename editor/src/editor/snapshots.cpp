/*
 * Builds and reads the editor's snapshots: the document's store records with their schema, plus a
 * session object holding the instance flags and each page's camera, selection and focused group.
 * get and get_text produce the same layout, one as a tree and one written straight to text. load
 * and load_text both end in load_document, which replaces the store inside one editor run, checks
 * the shapes' parent chains, carries the previous session's local settings across and then applies
 * the snapshot's session.
 */
#include "editor/snapshots.hpp"

#include "editor/editor.hpp"

#include "store/snapshot_text.hpp"

#include <stdexcept>
#include <string>
#include <unordered_set>
#include <vector>

namespace penvas {

namespace {

// Returns the value under key only when it has the JSON kind T asks for (boolean for bool, any
// number for double, otherwise string); a missing key, a wrong kind or a non-object gives nullopt,
// so callers can fall back with value_or.
template <class T>
std::optional<T> read(const Json& object, const char* key) {
  if (!object.is_object()) return std::nullopt;
  const auto it = object.find(key);
  if (it == object.end()) return std::nullopt;
  if constexpr (std::is_same_v<T, bool>) {
    if (it->is_boolean()) return it->get<bool>();
  } else if constexpr (std::is_same_v<T, double>) {
    if (it->is_number()) return it->get<double>();
  } else {
    if (it->is_string()) return it->get<std::string>();
  }
  return std::nullopt;
}

}  // namespace

// A page without a camera record reports the camera {x: 0, y: 0, z: 1}, and a page without a page
// state reports no selection and a null focused group; only the instance record is required.
Json Snapshots::session_state() const {
  const auto* instance = editor_.store().get_as<InstanceRecord>("instance:instance");
  if (instance == nullptr) throw std::runtime_error("Session state is not ready yet");
  Json page_states = Json::array();
  for (const auto* page : editor_.pages().all()) {
    const auto* camera = editor_.store().get_as<CameraRecord>("camera:" + page->id);
    const auto* state = editor_.store().get_as<InstancePageStateRecord>(Editor::page_state_id(page->id));
    Json entry = {{"pageId", page->id},
                  {"camera", camera ? Json{{"x", camera->x}, {"y", camera->y}, {"z", camera->z}}
                                    : Json{{"x", 0}, {"y", 0}, {"z", 1}}},
                  {"selectedShapeIds", state ? Json(state->selectedShapeIds) : Json::array()},
                  {"focusedGroupId", state && state->focusedGroupId ? Json(*state->focusedGroupId) : Json(nullptr)}};
    page_states.push_back(std::move(entry));
  }
  return Json{{"version", 0},
              {"currentPageId", instance->currentPageId},
              {"exportBackground", instance->exportBackground},
              {"isFocusMode", instance->isFocusMode},
              {"isDebugMode", instance->isDebugMode},
              {"isToolLocked", instance->isToolLocked},
              {"isGridMode", instance->isGridMode},
              {"pageStates", page_states}};
}

Json Snapshots::get() const {
  Json session = session_state();
  StoreSnapshot document = editor_.store().get_store_snapshot(Scope::document);
  // Moved, not copied: a page of shapes makes a large tree.
  Json out = Json::object();
  out["document"] = Json::object();
  out["document"]["store"] = std::move(document.store);
  out["document"]["schema"] = std::move(document.schema);
  out["session"] = std::move(session);
  return out;
}

// Writes the same {document: {store, schema}, session} layout as get, but serialize_text appends
// the store straight to the string, so the largest part is never built as a tree.
std::string Snapshots::get_text() const {
  std::string out;
  // A page of shapes is a few hundred bytes per shape; one reservation
  // spares most of the regrowth.
  out.reserve(512 * editor_.store().size() + 1024);
  out += "{\"document\":{\"store\":";
  editor_.store().serialize_text(out, Scope::document);
  out += ",\"schema\":";
  out += store_schema().dump();
  out += "},\"session\":";
  out += session_state().dump();
  out += '}';
  return out;
}

// Gathers all changes into one store put: the instance record first, then a camera and a page
// state for each listed page that exists. The instance flags change only when force is set; a
// non-object session changes nothing.
void Snapshots::apply_session_state(const Json& session, bool force) {
  if (!session.is_object()) return;
  InstanceRecord instance = editor_.get_instance_state();
  // The current page changes only to an id that names an existing page.
  if (const auto page = read<std::string>(session, "currentPageId"); page && editor_.store().get_as<PageRecord>(*page)) {
    instance.currentPageId = *page;
  }
  if (force) {
    if (auto v = read<bool>(session, "isDebugMode")) instance.isDebugMode = *v;
    if (auto v = read<bool>(session, "isFocusMode")) instance.isFocusMode = *v;
    if (auto v = read<bool>(session, "isToolLocked")) instance.isToolLocked = *v;
    if (auto v = read<bool>(session, "isGridMode")) instance.isGridMode = *v;
    if (auto v = read<bool>(session, "exportBackground")) instance.exportBackground = *v;
  }
  std::vector<Record> updates{instance};
  // Entries whose pageId is missing or names no page are skipped; a camera field that is absent or
  // not a number keeps the current camera's value, or the default camera's when the page has none.
  if (const auto states = session.find("pageStates"); states != session.end() && states->is_array()) {
    for (const auto& entry : *states) {
      const auto page_id = read<std::string>(entry, "pageId");
      if (!page_id || !editor_.store().get_as<PageRecord>(*page_id)) continue;
      if (const auto camera_json = entry.find("camera"); camera_json != entry.end()) {
        const auto* current = editor_.store().get_as<CameraRecord>("camera:" + *page_id);
        CameraRecord camera = current ? *current : CameraRecord{};
        camera.id = "camera:" + *page_id;
        camera.x = read<double>(*camera_json, "x").value_or(camera.x);
        camera.y = read<double>(*camera_json, "y").value_or(camera.y);
        camera.z = read<double>(*camera_json, "z").value_or(camera.z);
        updates.emplace_back(std::move(camera));
      }
      const auto* current_state = editor_.store().get_as<InstancePageStateRecord>(Editor::page_state_id(*page_id));
      InstancePageStateRecord state = current_state ? *current_state : InstancePageStateRecord{};
      state.id = Editor::page_state_id(*page_id);
      state.pageId = *page_id;
      // The selection is replaced, not merged: ids that are not strings or not in the store are
      // dropped, so an entry without selectedShapeIds leaves its page with nothing selected.
      state.selectedShapeIds.clear();
      if (const auto ids = entry.find("selectedShapeIds"); ids != entry.end() && ids->is_array()) {
        for (const auto& id : *ids) {
          if (id.is_string() && editor_.store().has(id.get<std::string>())) state.selectedShapeIds.push_back(id.get<std::string>());
        }
      }
      const auto group = read<std::string>(entry, "focusedGroupId");
      state.focusedGroupId = group && editor_.store().has(*group) ? group : std::nullopt;
      updates.emplace_back(std::move(state));
    }
  }
  editor_.store().put(std::move(updates));
}

namespace {

// A loop of parents would send every walk up the tree (paint order, frames,
// page lookup) round for ever, and a shape whose parents end nowhere is on
// no page, drawn and exported by nothing: such a document is refused whole.
// Each shape is walked once: a chain that reaches a shape already known to
// end at a page stops there.
void refuse_unsound_parents(const Store& store) {
  // Example: if shape A hangs from B and B from a page, the walk from A visits A and B, stops at
  // the page and marks both sound, and the walk from B ends at once. If B hung from A instead, the
  // walk would meet A twice and throw; if A hung from an id that is neither a shape nor a page,
  // the message names A and that id.
  std::unordered_set<std::string> sound;
  for (const auto& id : store.ids_of_type("shape")) {
    std::vector<std::string> walked;
    std::unordered_set<std::string> seen;
    for (std::string at = id; !sound.contains(at);) {
      const auto* shape = store.get_as<ShapeRecord>(at);
      if (shape == nullptr) {
        if (store.get_as<PageRecord>(at) != nullptr) break;
        throw std::invalid_argument("Editor.loadSnapshot: " + walked.back() + " hangs from " + at +
                                    ", which is neither a shape nor a page");
      }
      if (!seen.insert(at).second) {
        throw std::invalid_argument("Editor.loadSnapshot: the shapes' parents form a loop at " + at);
      }
      walked.push_back(at);
      at = shape->parentId;
    }
    sound.insert(walked.begin(), walked.end());
  }
}

}  // namespace

// Accepts a full snapshot {document: {store, schema}, session} or a bare {store, schema}; a bare
// document leaves session null, so only the remembered session is reapplied. Anything else throws
// std::invalid_argument.
void Snapshots::load(const Json& snapshot, bool force_overwrite_session_state) {
  const Json* document_ptr = nullptr;
  Json session;
  if (snapshot.is_object() && snapshot.contains("document")) {
    document_ptr = &snapshot["document"];
    session = snapshot.value("session", Json());
  } else if (snapshot.is_object() && snapshot.contains("store") && snapshot.contains("schema")) {
    document_ptr = &snapshot;
  } else {
    throw std::invalid_argument("Editor.loadSnapshot: expected a snapshot with a document");
  }
  const Json& document = *document_ptr;
  if (!document.is_object() || !document.contains("store") || !document.contains("schema")) {
    throw std::invalid_argument("Editor.loadSnapshot: expected a snapshot with a document");
  }
  load_document([&] { editor_.store().load_store_snapshot(document["store"], document["schema"]); }, session,
                force_overwrite_session_state);
}

// decode_snapshot_text turns text it can read directly into records, with no JSON tree; when it
// returns nothing, the text goes through Json::parse and load instead.
void Snapshots::load_text(std::string_view snapshot, bool force_overwrite_session_state) {
  if (auto decoded = decode_snapshot_text(snapshot)) {
    load_document([&] { editor_.store().load_validated_records(std::move(decoded->records)); }, decoded->session,
                  force_overwrite_session_state);
    return;
  }
  // Not a plain valid snapshot: the tree reader says what is wrong with it.
  load(Json::parse(snapshot), force_overwrite_session_state);
}

// One editor run with history ignored, so the replacement itself records no undo step.
void Snapshots::load_document(const std::function<void()>& load_store, const Json& session, bool force) {
  editor_.run(
      [&] {
        // Read before load_store runs, since loading replaces the records; the copies hold what
        // the editor had before the new document arrived.
        const auto* existing = editor_.store().get_as<InstanceRecord>("instance:instance");
        std::optional<InstanceRecord> remembered;
        std::optional<Json> remembered_session;
        if (existing != nullptr) {
          remembered = *existing;
          remembered_session = session_state();
        }
        load_store();
        refuse_unsound_parents(editor_.store());
        // Copies the screen bounds, insets, pixel ratio, pointer kind, read-only state and mode
        // flags from the instance record that existed before loading into the current one, then
        // reapplies the old session without force: current page, cameras and selections, for pages
        // and shapes that still exist.
        if (remembered) {
          InstanceRecord instance = editor_.get_instance_state();
          instance.isFocusMode = remembered->isFocusMode;
          instance.isDebugMode = remembered->isDebugMode;
          instance.isToolLocked = remembered->isToolLocked;
          instance.exportBackground = remembered->exportBackground;
          instance.screenBounds = remembered->screenBounds;
          instance.insets = remembered->insets;
          instance.isGridMode = remembered->isGridMode;
          instance.isFocused = remembered->isFocused;
          instance.devicePixelRatio = remembered->devicePixelRatio;
          instance.isCoarsePointer = remembered->isCoarsePointer;
          instance.isReadonly = remembered->isReadonly;
          editor_.store().put({instance});
          apply_session_state(*remembered_session, false);
        }
        // Applied last, so the snapshot's session wins over the remembered one; with force it also
        // sets the instance flags.
        if (!session.is_null()) apply_session_state(session, force);
        editor_.store().ensure_store_is_usable();
        editor_.last_current_page_ = editor_.get_current_page_id();
      },
      {HistoryMode::ignore, std::nullopt});
  // The steps recorded so far describe records the snapshot has replaced;
  // undoing one now would resurrect or corrupt them.
  editor_.clear_history();
}

}  // namespace penvas
