/*
 * Sets up and drives the editor. The constructor attaches the index and geometry observers to the
 * store and registers shape utils, reactions, arrow bindings and numbering. It then loads an
 * optional snapshot with history ignored, clears transient page state and starts input. run is the
 * way changes are made: the outermost call wraps the function in a store transaction, and nested
 * calls run inline. When the function throws, run restores history, clears per-run state, emits
 * "crash" and rethrows. Undo, redo and bails go through replay_history. The instance, page state,
 * selection, document settings and next-shape styles are read from store records and written back
 * by copying or by merging JSON.
 */
#include "editor/editor.hpp"

#include "editor/editor_input.hpp"
#include "editor/bindings/arrow_bindings.hpp"
#include "editor/numbering.hpp"

#include <stdexcept>

namespace penvas {

namespace {

// Restores the lock flag and the history mode however a run ends.
class RunScope {
 public:
  // The lock flag is set only when the options give one. The saved mode is restored on exit either
  // way.
  RunScope(bool& lock, HistoryManager& history, const RunOptions& options)
      : lock_(lock), saved_lock_(lock), history_(history), saved_mode_(history.mode()) {
    if (options.ignore_shape_lock) lock_ = *options.ignore_shape_lock;
    // A paused history is never lifted by a nested run.
    if (saved_mode_ != HistoryMode::ignore && options.history) history_.set_mode(*options.history);
  }
  // RunScope is a local of run, so this restore also happens when the run body throws.
  ~RunScope() {
    lock_ = saved_lock_;
    history_.set_mode(saved_mode_);
  }
  RunScope(const RunScope&) = delete;
  RunScope& operator=(const RunScope&) = delete;

 private:
  bool& lock_;
  bool saved_lock_;
  HistoryManager& history_;
  HistoryMode saved_mode_;
};

}  // namespace

Editor::Editor(Host& host, const EditorParts& parts, EditorOptions options)
    : host_(host),
      random_(host),
      store_([&host](std::string_view message) { host.log_warning(message); }),
      history_(
          store_, [this] { return random_.id_suffix(); },
          [&host](std::string_view message) { host.log_warning(message); }),
      index_(),
      preferences_(host) {
  // The observers are attached before any snapshot is loaded, so they are in place for the loaded
  // records.
  store_.add_observer(&index_);
  store_.add_observer(&geometry_);
  // The lambda looks up shape_utils_ each time it is called, so utils registered later in the
  // constructor are seen.
  index_.set_frame_like([this](const ShapeRecord& shape) { return shape_utils_.of(shape.type()).is_frame_like(shape); });
  // Preference changes rewrite the local user only once the instance record exists.
  preferences_.on_change([this](const UserPreferences&) {
    if (store_.has("instance:instance")) put_local_user();
  });
  if (parts.add_shape_utils) parts.add_shape_utils(shape_utils_, options.custom_display_values);
  register_reactions();
  attach_arrow_bindings(*this);
  keep_shapes_numbered(*this);
  if (options.snapshot) {
    run([&] { snapshots_.load(*options.snapshot, true); }, {HistoryMode::ignore, std::nullopt});
  } else if (options.snapshot_text) {
    run([&] { snapshots_.load_text(*options.snapshot_text, true); }, {HistoryMode::ignore, std::nullopt});
  }
  // start comes after loading, so it clears editing, hover and erasing state brought in by the
  // snapshot.
  start();
  input_ = std::make_unique<EditorInput>(*this);
  input_->start(parts.add_tools, std::string(kDefaultTool));
}

// Teardown runs in reverse: input first, then the arrow bindings, then the store observers.
Editor::~Editor() {
  input_.reset();
  detach_arrow_bindings(*this);
  store_.remove_observer(&geometry_);
  store_.remove_observer(&index_);
}

void Editor::start() {
  run(
      [&] {
        store_.ensure_store_is_usable();
        const auto& state = get_current_page_state();
        if (state.editingShapeId || state.hoveredShapeId || !state.erasingShapeIds.empty()) {
          InstancePageStateRecord next = state;
          next.editingShapeId.reset();
          next.hoveredShapeId.reset();
          next.erasingShapeIds.clear();
          store_.put({next});
        }
        put_local_user();
        last_current_page_ = get_current_page_id();
      },
      {HistoryMode::ignore, std::nullopt});
}

Editor& Editor::put_local_user() {
  const UserPreferences& preferences = preferences_.get();
  run(
      [&] {
        UserRecord user;
        // The user record's id is "user:" plus the preference id; a missing name or colour becomes
        // an empty string.
        user.id = "user:" + preferences.id;
        user.name = preferences.name.value_or("");
        user.color = preferences.color.value_or("");
        store_.put({user});
      },
      {HistoryMode::ignore, std::nullopt});
  return *this;
}

Editor& Editor::run(const std::function<void()>& fn, RunOptions options) {
  RunScope scope(ignore_shape_lock_, history_, options);
  // A nested run only calls `fn` inside the outer transaction. The Depth guard decrements the
  // depth even when `fn` throws.
  if (run_depth_ > 0) {
    ++run_depth_;
    struct Depth {
      int& depth;
      ~Depth() { --depth; }
    } depth{run_depth_};
    fn();
    return *this;
  }
  // The history is saved so that a throw anywhere in the transaction can roll it back.
  const auto saved_history = history_.save();
  ++run_depth_;
  try {
    store_.atomic(fn);
  } catch (const std::exception& error) {
    // The depth is reset to 0 so the next call starts a fresh transaction. Per-run state is
    // cleared, the error is kept and "crash" is emitted before rethrowing to the caller.
    run_depth_ = 0;
    history_.restore(saved_history);
    deleted_shapes_.clear();
    touched_parents_.clear();
    replaying_history_ = false;
    crash_error_ = error.what();
    events_.emit("crash", Json{{"error", error.what()}, {"origin", "history.batch"}});
    throw;
  } catch (...) {
    run_depth_ = 0;
    history_.restore(saved_history);
    deleted_shapes_.clear();
    touched_parents_.clear();
    replaying_history_ = false;
    crash_error_ = "unknown error";
    events_.emit("crash", Json{{"error", "unknown error"}, {"origin", "history.batch"}});
    throw;
  }
  run_depth_ = 0;
  // The operation has completed, its reactions included.
  replaying_history_ = false;
  return *this;
}

std::string Editor::mark_history_stopping_point(std::optional<std::string_view> name) { return history_.mark(name); }

// The editor's reactions to what an undo or redo changed (forgetting a
// removed shape's hover) run as the operation completes; the history stays
// paused until then, so they are part of the step and never an edit that
// would empty the other stack. Groups are left as the step restores them:
// every recorded state already had its groups settled, and dissolving one
// the history brings back empty would be a change no step records, so redo
// would no longer give back what was done.
Editor& Editor::undo() {
  replay_history([&] { history_.undo(); });
  return *this;
}

Editor& Editor::redo() {
  replay_history([&] { history_.redo(); });
  return *this;
}

Editor& Editor::bail() {
  replay_history([&] { history_.bail(); });
  return *this;
}

Editor& Editor::bail_to_mark(std::string_view mark_id) {
  replay_history([&] { history_.bail_to_mark(mark_id); });
  return *this;
}

void Editor::replay_history(const std::function<void()>& step) {
  // Stays raised until the operation around the replay completes, which is
  // later than `step` when the replay is nested in a larger run.
  replaying_history_ = true;
  // The step runs with history mode ignore. Inside a larger run it executes inline in that run's
  // transaction.
  run(step, {HistoryMode::ignore, std::nullopt});
}

Editor& Editor::squash_to_mark(std::string_view mark_id) {
  history_.squash_to_mark(mark_id);
  return *this;
}

Editor& Editor::clear_history() {
  history_.clear();
  return *this;
}

std::optional<std::string> Editor::get_mark_id_matching(std::string_view text) const {
  return history_.mark_id_matching(text);
}

// Ids take the form "<type_name>:<suffix>", with the suffix from the editor's random source.
std::string Editor::create_id(std::string_view type_name) { return std::string(type_name) + ":" + random_.id_suffix(); }

const InstanceRecord& Editor::get_instance_state() const {
  const auto* instance = store_.get_as<InstanceRecord>("instance:instance");
  // Each getter here throws std::logic_error when its record is missing from the store.
  if (instance == nullptr) throw std::logic_error("Editor: the instance record is missing");
  return *instance;
}

Editor& Editor::update_instance_state(const Json& partial, RunOptions options) {
  run(
      [&] {
        Json merged = record_to_json(get_instance_state());
        // Keys in `partial` overwrite the same keys of the current record, and the other keys are
        // kept.
        for (const auto& [key, value] : partial.items()) merged[key] = value;
        store_.put({record_from_json(merged)});
      },
      options);
  return *this;
}

const InstancePageStateRecord& Editor::get_current_page_state() const {
  const auto* state = store_.get_as<InstancePageStateRecord>(page_state_id(get_current_page_id()));
  if (state == nullptr) throw std::logic_error("Editor: the current page state is missing");
  return *state;
}

const std::vector<std::string>& Editor::get_selected_shape_ids() const {
  return get_current_page_state().selectedShapeIds;
}

Editor& Editor::set_selected_shapes(const std::vector<std::string>& ids) {
  run(
      [&] {
        const auto& state = get_current_page_state();
        // An unchanged selection writes nothing. A change is put with
        // HistoryMode::record_preserve_redo_stack.
        if (state.selectedShapeIds == ids) return;
        InstancePageStateRecord next = state;
        next.selectedShapeIds = ids;
        store_.put({next});
      },
      {HistoryMode::record_preserve_redo_stack, std::nullopt});
  return *this;
}

const DocumentRecord& Editor::get_document_settings() const {
  const auto* document = store_.get_as<DocumentRecord>("document:document");
  if (document == nullptr) throw std::logic_error("Editor: the document record is missing");
  return *document;
}

Editor& Editor::update_document_settings(const Json& partial) {
  run(
      [&] {
        Json merged = record_to_json(get_document_settings());
        for (const auto& [key, value] : partial.items()) merged[key] = value;
        store_.put({record_from_json(merged)});
      },
      {HistoryMode::ignore, std::nullopt});
  return *this;
}

std::string Editor::get_style_for_next_shape(std::string_view style_id) const {
  const auto& styles = get_instance_state().stylesForNextShape;
  // A style set for the next shape wins. Otherwise the style's default is used, and an unknown
  // style id throws std::invalid_argument.
  if (const auto it = styles.find(std::string(style_id)); it != styles.end()) return it->second;
  const auto property = style::property_from_id(style_id);
  if (!property) throw std::invalid_argument("Unknown style " + std::string(style_id));
  return std::string(style::default_value(*property));
}

Editor& Editor::set_style_for_next_shapes(std::string_view style_id, std::string value, RunOptions options) {
  // The value is checked before the run, so an invalid value throws without writing anything.
  if (auto problem = check_style_value(style_id, value)) throw std::invalid_argument(*problem);
  run(
      [&] {
        InstanceRecord next = get_instance_state();
        next.stylesForNextShape[std::string(style_id)] = std::move(value);
        store_.put({next});
      },
      options);
  return *this;
}

Editor& Editor::set_opacity_for_next_shapes(double opacity, RunOptions options) {
  run(
      [&] {
        InstanceRecord next = get_instance_state();
        next.opacityForNextShape = opacity;
        store_.put({next});
      },
      options);
  return *this;
}

// Goes through the instance record, so it throws like get_instance_state when that record is
// missing.
const std::string& Editor::get_current_page_id() const { return get_instance_state().currentPageId; }

}  // namespace penvas
