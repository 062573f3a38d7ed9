#pragma once

#include "editor/assets.hpp"
#include "editor/editor_events.hpp"
#include "editor/editor_parts.hpp"
#include "editor/hit_testing.hpp"
#include "editor/pages.hpp"
#include "editor/snapshots.hpp"
#include "editor/resize_options.hpp"
#include "editor/shape_geometry_cache.hpp"
#include "shapes/shape_context.hpp"
#include "shapes/shape_util.hpp"
#include "editor/shape_index.hpp"
#include "editor/snap_indicators.hpp"
#include "geometry/affine.hpp"
#include "geometry/vec2.hpp"
#include "store/history/history_manager.hpp"
#include "store/history/run_options.hpp"
#include "penvas/host.hpp"
#include "shapes/image/alpha_masks.hpp"
#include "store/index_key.hpp"
#include "store/random_pool.hpp"
#include "store/shape_partial.hpp"
#include "store/store.hpp"
#include "styles/user_preferences_store.hpp"
#include "input/events.hpp"
#include "input/transition_info.hpp"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace penvas {

class CameraController;
class Dispatcher;
class EditorInput;
class SpatialIndex;
struct InputState;

struct EditorOptions {
  // Fill the new editor from this snapshot (session state overwritten).
  std::optional<Json> snapshot;
  // Display values that win over a shape type's own, per type and key:
  // {"draw": {"strokeWidth": {"s": 2, "m": 7, "l": 10, "xl": 20}}}.
  Json custom_display_values = Json::object();
  // The snapshot as JSON text (the page's form), read without the tree
  // where it can be.
  std::optional<std::string> snapshot_text = std::nullopt;
};

enum class AdjacentShape { next, prev, left, right, up, down };

// The editor: the store, the undo history and the operations that every tool,
// the user interface and the page use to change the drawing. One thread.
class Editor final : public ShapeContext {
 public:
  static constexpr std::size_t kMaxShapesPerPage = 4000;
  static constexpr std::size_t kMaxPages = Pages::kMaxPages;

  // The editor installs the shape utils and tools `parts` gives it.
  Editor(Host& host, const EditorParts& parts, EditorOptions options = {});
  ~Editor();
  Editor(const Editor&) = delete;
  Editor& operator=(const Editor&) = delete;

  [[nodiscard]] Host& host() override { return host_; }
  [[nodiscard]] Store& store() { return store_; }
  [[nodiscard]] const Store& store() const { return store_; }
  [[nodiscard]] HistoryManager& history() { return history_; }
  [[nodiscard]] ShapeUtils& shape_utils() override { return shape_utils_; }
  [[nodiscard]] const ShapeIndex& shape_index() const { return index_; }
  [[nodiscard]] UserPreferencesStore& user_preferences() { return preferences_; }

  // --- collaborators ------------------------------------------------------
  [[nodiscard]] EditorEvents& events() { return events_; }
  [[nodiscard]] HitTesting& hit_testing() { return hit_testing_; }
  [[nodiscard]] Snapshots& snapshots() { return snapshots_; }
  [[nodiscard]] const Snapshots& snapshots() const { return snapshots_; }
  [[nodiscard]] Pages& pages() { return pages_; }
  [[nodiscard]] const Pages& pages() const { return pages_; }
  [[nodiscard]] Assets& assets() { return assets_; }
  [[nodiscard]] const Assets& assets() const { return assets_; }

  // --- transactions -------------------------------------------------------
  // Runs fn as one transaction under the history mode and lock rule given.
  // If fn throws in the outermost run, every change is taken back, the editor
  // crashes (see crash_error) and the error passes on.
  Editor& run(const std::function<void()>& fn, RunOptions options = {}) override;
  [[nodiscard]] bool is_shape_lock_ignored() const { return ignore_shape_lock_; }
  [[nodiscard]] bool is_crashed() const { return crash_error_.has_value(); }
  [[nodiscard]] const std::optional<std::string>& crash_error() const { return crash_error_; }

  // --- history ------------------------------------------------------------
  std::string mark_history_stopping_point(std::optional<std::string_view> name = std::nullopt);
  Editor& undo();
  Editor& redo();
  Editor& bail();
  Editor& bail_to_mark(std::string_view mark_id);
  Editor& squash_to_mark(std::string_view mark_id);
  Editor& clear_history();
  [[nodiscard]] std::optional<std::string> get_mark_id_matching(std::string_view text) const;
  [[nodiscard]] bool can_undo() const { return history_.can_undo(); }
  [[nodiscard]] bool can_redo() const { return history_.can_redo(); }

  // --- ids ----------------------------------------------------------------
  [[nodiscard]] std::string create_id(std::string_view type_name);
  // A random bit for the jitter of new fractional indexes.
  [[nodiscard]] bool random_bit() { return random_.bit(); }

  // --- shapes -------------------------------------------------------------
  Editor& create_shape(const ShapePartial& partial) { return create_shapes({partial}); }
  Editor& create_shapes(const std::vector<ShapePartial>& partials);
  Editor& update_shape(const ShapePartial& partial) { return update_shapes({partial}); }
  Editor& update_shapes(const std::vector<ShapePartial>& partials) override;
  Editor& delete_shape(const std::string& id) { return delete_shapes({id}); }
  Editor& delete_shapes(const std::vector<std::string>& ids) override;
  Editor& reparent_shapes(const std::vector<std::string>& ids, const std::string& parent_id,
                          std::optional<std::string> insert_after = std::nullopt);
  // Moves the shapes by a page-space offset (turned into each parent's
  // space); locked shapes stay.
  Editor& nudge_shapes(const std::vector<std::string>& ids, Vec2 offset);

  [[nodiscard]] const ShapeRecord* get_shape(std::string_view id) const override {
    return store_.get_as<ShapeRecord>(id);
  }
  [[nodiscard]] const std::unordered_set<std::string>& get_current_page_shape_ids() const;
  [[nodiscard]] std::vector<const ShapeRecord*> get_current_page_shapes() const;
  [[nodiscard]] std::vector<const ShapeRecord*> get_current_page_shapes_sorted() const;
  [[nodiscard]] std::vector<std::string> get_sorted_child_ids_for_parent(const std::string& parent_id) const override;
  [[nodiscard]] std::string get_highest_index_for_parent(const std::string& parent_id);
  [[nodiscard]] Affine get_shape_page_transform(std::string_view id) const;
  [[nodiscard]] double get_shape_page_rotation(std::string_view id) const override {
    return get_shape_page_transform(id).rotation();
  }
  [[nodiscard]] std::optional<Box> get_shape_page_bounds(std::string_view id);
  [[nodiscard]] bool has_locked_ancestor(const ShapeRecord& shape) const override;
  [[nodiscard]] std::vector<std::string> get_descendant_ids(const std::string& id) const;
  // Scales a shape by `scale` (x along the scale axis, y across it) about the
  // options' origin, through its type's resize rule; a shape whose type
  // cannot resize only moves with the scaled centre. Non-finite factors
  // count as 1. Nothing happens in read-only mode (resize_shape.cpp).
  Editor& resize_shape(const std::string& id, Vec2 scale, const ResizeShapeOptions& options = {});
  // Copies the shapes (with their descendants, under new ids) just above the
  // originals, moved by the page offset, and selects the copies. Locked
  // shapes are left out; nothing happens when the page cannot take the
  // copies. Returns the ids of the top-level copies (duplicate_shapes.cpp).
  std::vector<std::string> duplicate_shapes(const std::vector<std::string>& ids,
                                            std::optional<Vec2> offset = std::nullopt);
  // After shapes moved, resized or turned: children no longer overlapping
  // their frame leave it, and moved shapes join the topmost frame they now
  // overlap (frame_membership.cpp).
  Editor& recheck_frame_membership(const std::vector<std::string>& moved_ids);

  // --- snap indicators (what a snapping drag lined up with) -----------------
  [[nodiscard]] const SnapIndicators& get_snap_indicators() const { return snap_indicators_; }
  Editor& set_snap_indicators(SnapIndicators indicators) {
    snap_indicators_ = std::move(indicators);
    return *this;
  }
  Editor& clear_snap_indicators() { return set_snap_indicators({}); }

  [[nodiscard]] const AssetRecord* get_asset(std::string_view id) const override {
    return store_.get_as<AssetRecord>(id);
  }

  // --- pages (the rest: pages()) ----------------------------------------------
  [[nodiscard]] const std::string& get_current_page_id() const;
  [[nodiscard]] static std::string page_state_id(const std::string& page_id) {
    return "instance_page_state:" + page_id;
  }

  // --- instance, page state, selection, document ---------------------------
  [[nodiscard]] const InstanceRecord& get_instance_state() const;
  // Merges the JSON fields into the instance record; not recorded unless
  // the options ask.
  Editor& update_instance_state(const Json& partial, RunOptions options = {HistoryMode::ignore, std::nullopt});
  [[nodiscard]] const InstancePageStateRecord& get_current_page_state() const;
  [[nodiscard]] const std::vector<std::string>& get_selected_shape_ids() const;
  Editor& set_selected_shapes(const std::vector<std::string>& ids);
  Editor& select(const std::vector<std::string>& ids) { return set_selected_shapes(ids); }
  // Selection changes below keep the redo stack, like set_selected_shapes.
  Editor& deselect(const std::vector<std::string>& ids);
  Editor& select_none();
  // The unlocked children of the selection's common parent (or of the page);
  // nothing when the selection spans several parents.
  Editor& select_all();
  // The shape after or before the selection among its siblings in reading
  // order (rows top to bottom, left to right within a row), or the nearest
  // sibling in a direction; nothing changes when there is none.
  Editor& select_adjacent_shape(AdjacentShape which);
  // The shape itself, or the outermost group around it below the focused group.
  [[nodiscard]] const ShapeRecord* get_outermost_selectable_shape(const ShapeRecord& shape) const;
  [[nodiscard]] const std::optional<std::string>& get_focused_group_id() const;
  [[nodiscard]] const std::optional<std::string>& get_hovered_shape_id() const;
  // Outside the undo history: hovering is no edit.
  Editor& set_hovered_shape(const std::optional<std::string>& id);

  // The alpha channels the page has handed over for images with see-through pixels.
  [[nodiscard]] ImageAlphaMasks& image_alpha_masks() override { return alpha_masks_; }
  // The shape's geometry from its util, in its own space; kept until the
  // shape's record changes.
  [[nodiscard]] GeometryPtr get_shape_geometry(const ShapeRecord& shape) override;
  // The geometry's bounds.
  [[nodiscard]] Box get_shape_local_bounds(const ShapeRecord& shape) override;
  // Whether the shape's util clips its children to an outline.
  [[nodiscard]] bool clips_children(const ShapeRecord& shape) {
    return shape_utils_.of(shape.type()).get_clip_path(*this, shape).has_value();
  }
  // Forgets every kept geometry (what they were measured with changed).
  void forget_shape_geometry() { geometry_.clear(); }
  [[nodiscard]] const DocumentRecord& get_document_settings() const;
  Editor& update_document_settings(const Json& partial);
  [[nodiscard]] bool is_readonly() const { return get_instance_state().isReadonly; }

  // --- styles for next shapes ------------------------------------------------
  [[nodiscard]] std::string get_style_for_next_shape(std::string_view style_id) const;
  Editor& set_style_for_next_shapes(std::string_view style_id, std::string value,
                                    RunOptions options = {HistoryMode::ignore, std::nullopt});
  Editor& set_opacity_for_next_shapes(double opacity, RunOptions options = {HistoryMode::ignore, std::nullopt});

  // Puts the local user's record from the user preferences (outside the undo
  // history); called at start and after every preference change.
  Editor& put_local_user();

  // --- camera, input and tools (editor_tools.cpp) ------------------------------
  // The tool a new editor starts in.
  static constexpr std::string_view kDefaultTool = "select";
  [[nodiscard]] CameraController& camera();
  [[nodiscard]] const CameraController& camera() const;
  [[nodiscard]] Dispatcher& dispatcher();
  [[nodiscard]] const InputState& inputs() const;
  [[nodiscard]] KeyModifiers key_modifiers() const override;
  // Null only while the editor is being built.
  [[nodiscard]] EditorInput* input() { return input_.get(); }
  // Pointer moves, wheel and pinch events wait for the next tick(); other
  // events take effect at once.
  Editor& dispatch(Event event);
  // One frame: the camera animation, then queued input and the tools' tick.
  Editor& tick(double elapsed_ms);
  Editor& cancel();
  Editor& complete();
  Editor& interrupt();
  // Emits "tool" with {id, path} whenever the active path changes.
  Editor& set_current_tool(std::string_view path, const TransitionInfo& info = {});
  [[nodiscard]] std::string get_current_tool_id() const;
  // The active path without the root ("draw.idle").
  [[nodiscard]] std::string get_path() const;
  [[nodiscard]] bool is_in(std::string_view path) const;
  Editor& set_cursor(std::string_view type);
  Editor& set_cursor(std::string_view type, double rotation);

  // --- editing ------------------------------------------------------------------
  // Whether editing `shape` may start: its type is editable, the editor is
  // not read-only and neither the shape nor an ancestor is locked.
  [[nodiscard]] bool can_edit_shape(const ShapeRecord& shape) const;
  // Starts editing the shape (selecting it), or stops with nullopt; the
  // previous editing shape's on_edit_end runs. Refused (nothing changes) for
  // a shape that cannot be edited. Outside the undo history.
  Editor& set_editing_shape(const std::optional<std::string>& id);
  [[nodiscard]] const std::optional<std::string>& get_editing_shape_id() const override;

 private:
  // Keeps the page the reactions last saw when it replaces the document.
  friend class Snapshots;

  void register_reactions();
  // Runs an undo, redo or bail as its own transaction, outside the history.
  void replay_history(const std::function<void()>& step);
  void start();
  [[nodiscard]] std::string choose_parent(const ShapePartial& partial,
                                          const std::unordered_set<std::string>& batch_ids) const;
  [[nodiscard]] const ShapeRecord* topmost_container_at(PagePoint point, std::string_view child_type) const;
  [[nodiscard]] bool point_in_shape(const ShapeRecord& shape, PagePoint point) const;
  void apply_props_patch(ShapeProps& props, const Json& patch, const std::string& type) const;
  // True, after telling the host with "max-shapes", when the current page
  // cannot take `adding` more shapes.
  [[nodiscard]] bool refuse_past_shape_limit(std::size_t adding);
  // Puts new shape records into the store, after telling "created-shapes"
  // listeners what they are and marking the document edited.
  void put_new_shapes(std::vector<Record> records);
  void cleanup_after_shape_deletions();
  // Tells the utils of shapes bound to `target` (arrows' ends) that it changed
  // or is going, and puts what they change.
  using BoundShapeHook = std::optional<ShapeRecord> (ShapeUtil::*)(ShapeContext&, const ShapeRecord&,
                                                                   const ShapeRecord&) const;
  void tell_bound_shapes(const ShapeRecord& target, BoundShapeHook hook);
  void normalise_selection(const InstancePageStateRecord& state);

  Host& host_;
  RandomPool random_;
  Store store_;
  HistoryManager history_;
  ShapeIndex index_;
  ShapeGeometryCache geometry_;
  ShapeUtils shape_utils_;
  UserPreferencesStore preferences_;
  bool ignore_shape_lock_ = false;
  int run_depth_ = 0;
  std::optional<std::string> crash_error_;
  // Shapes deleted during the current operation, for one cleanup pass at its end.
  std::unordered_set<std::string> deleted_shapes_;
  std::unordered_set<std::string> touched_parents_;
  // An undo, redo or bail is part of the running operation: its group
  // reaction leaves the groups as the history restored them.
  bool replaying_history_ = false;
  std::string last_current_page_;
  ImageAlphaMasks alpha_masks_;
  SnapIndicators snap_indicators_;
  EditorEvents events_;
  HitTesting hit_testing_{*this};
  Snapshots snapshots_{*this};
  Pages pages_{*this};
  Assets assets_{*this};
  // Last, so that the tools go before the records they work on.
  std::unique_ptr<EditorInput> input_;
};

}  // namespace penvas
