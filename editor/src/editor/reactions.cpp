/*
 * Registers the store side effects that keep session state in step with document changes, along
 * with the helpers they call. Per-record hooks act at once on bindings, page cameras, page states
 * and the current page. Work that needs the whole operation is deferred: deleted shape ids and
 * touched parent ids collect in deleted_shapes_ and touched_parents_ and are handled when the
 * operation completes. normalise_selection runs whenever a page state's selection list changes.
 */
#include "editor/editor.hpp"

#include <algorithm>
#include <utility>

namespace penvas {

// The editor keeps the session state consistent with the document whatever
// changed it (an operation, an undo, a remote change).
void Editor::register_reactions() {
  SideEffects& effects = store_.side_effects();

  auto& shapes = effects.of("shape");
  // A new child marks its parent shape as touched, so the group check at operation end looks at
  // that parent.
  shapes.after_create.push_back([this](const RecordPtr& record, ChangeSource) {
    const auto* shape = as<ShapeRecord>(record);
    if (shape->parentId.starts_with("shape:")) touched_parents_.insert(shape->parentId);
  });
  shapes.after_change.push_back([this](const RecordPtr& before, const RecordPtr& after, ChangeSource) {
    const auto* old_shape = as<ShapeRecord>(before);
    const auto* new_shape = as<ShapeRecord>(after);
    // Bound shapes are told about every change, before the parent comparison and not only on
    // reparenting.
    tell_bound_shapes(*new_shape, &ShapeUtil::on_bound_shape_changed);
    if (old_shape->parentId == new_shape->parentId) return;
    if (old_shape->parentId.starts_with("shape:")) touched_parents_.insert(old_shape->parentId);
    if (new_shape->parentId.starts_with("shape:")) touched_parents_.insert(new_shape->parentId);
    // Moved onto another page: other pages' states forget it and its descendants.
    const std::string* page = index_.page_of(new_shape->id);
    // If the index knows no page for the shape, no page state is pruned.
    if (page == nullptr) return;
    std::vector<std::string> moved = get_descendant_ids(new_shape->id);
    moved.push_back(new_shape->id);
    const std::unordered_set<std::string> moved_set(moved.begin(), moved.end());
    std::vector<Record> updates;
    for (const auto& id : store_.ids_of_type("instance_page_state")) {
      const auto* state = store_.get_as<InstancePageStateRecord>(id);
      // The page the shape now lives on keeps its ids. Only the other pages' selected, hinting and
      // erasing lists drop the moved shape and its descendants.
      if (state->pageId == *page) continue;
      InstancePageStateRecord next = *state;
      auto prune = [&](std::vector<std::string>& list) {
        list.erase(std::remove_if(list.begin(), list.end(), [&](const std::string& s) { return moved_set.contains(s); }),
                   list.end());
      };
      prune(next.selectedShapeIds);
      prune(next.hintingShapeIds);
      prune(next.erasingShapeIds);
      // Only states that actually lost an id are written, all in one put.
      if (!(next == *state)) updates.emplace_back(std::move(next));
    }
    if (!updates.empty()) store_.put(std::move(updates));
  });
  shapes.after_delete.push_back([this](const RecordPtr& record, ChangeSource) {
    const auto* shape = as<ShapeRecord>(record);
    // The id waits until the operation completes, when cleanup_after_shape_deletions clears every
    // reference to it in page states at once.
    deleted_shapes_.insert(shape->id);
    if (shape->parentId.starts_with("shape:")) touched_parents_.insert(shape->parentId);
    tell_bound_shapes(*shape, &ShapeUtil::on_bound_shape_deleted);
    const auto& bindings = index_.bindings_of(shape->id);
    // Bindings touching the deleted shape are removed only after the bound shapes have been told.
    if (!bindings.empty()) store_.remove(std::vector<std::string>(bindings.begin(), bindings.end()));
  });

  auto& pages = effects.of("page");
  pages.after_create.push_back([this](const RecordPtr& record, ChangeSource) {
    const auto& page = std::get<PageRecord>(*record);
    std::vector<Record> missing;
    // Each new page gets a camera and an instance page state; ones already in the store are kept
    // as they are.
    if (!store_.has("camera:" + page.id)) {
      CameraRecord camera;
      camera.id = "camera:" + page.id;
      missing.emplace_back(std::move(camera));
    }
    if (!store_.has(page_state_id(page.id))) {
      InstancePageStateRecord state;
      state.id = page_state_id(page.id);
      state.pageId = page.id;
      missing.emplace_back(std::move(state));
    }
    if (!missing.empty()) store_.put(std::move(missing));
  });
  pages.after_delete.push_back([this](const RecordPtr& record, ChangeSource) {
    const auto& page = std::get<PageRecord>(*record);
    // If the deleted page was current, the first page in page order becomes current. With no pages
    // left, the instance is left alone.
    store_.remove({"camera:" + page.id, page_state_id(page.id)});
    const auto* instance = store_.get_as<InstanceRecord>("instance:instance");
    if (instance != nullptr && instance->currentPageId == page.id) {
      const auto remaining = pages_.all();
      if (!remaining.empty()) {
        InstanceRecord next = *instance;
        next.currentPageId = remaining.front()->id;
        store_.put({next});
      }
    }
  });

  effects.of("instance").after_change.push_back([this](const RecordPtr& before, const RecordPtr& after, ChangeSource) {
    const auto& instance = std::get<InstanceRecord>(*after);
    // A current page that exists is remembered. Otherwise the previous current page is restored if
    // it still exists, or else the first page.
    if (store_.has(instance.currentPageId)) {
      last_current_page_ = instance.currentPageId;
      return;
    }
    InstanceRecord next = instance;
    const auto& previous = std::get<InstanceRecord>(*before).currentPageId;
    if (store_.has(previous)) {
      next.currentPageId = previous;
    } else {
      const auto remaining = pages_.all();
      if (remaining.empty()) return;
      next.currentPageId = remaining.front()->id;
    }
    store_.put({next});
  });

  effects.of("instance_page_state")
      .after_change.push_back([this](const RecordPtr& before, const RecordPtr& after, ChangeSource) {
        const auto& old_state = std::get<InstancePageStateRecord>(*before);
        const auto& new_state = std::get<InstancePageStateRecord>(*after);
        // Only a change to the selected list triggers normalising. Its own put fires this hook
        // again, and that second pass over an already normalised state writes nothing.
        if (old_state.selectedShapeIds != new_state.selectedShapeIds) normalise_selection(new_state);
      });

  effects.operation_complete.push_back([this](ChangeSource) {
    // Deleted-shape cleanup runs before the group pass, which may itself reparent or remove
    // shapes.
    cleanup_after_shape_deletions();
    // Moved out and cleared before any writes, since a moved-from set has unspecified contents.
    // The removals below can add new parents to it through the delete hook.
    auto parents = std::move(touched_parents_);
    touched_parents_.clear();
    // std::exchange reads and resets the replay flag in one step; during history replay, groups
    // are left as they are.
    if (std::exchange(replaying_history_, false)) return;
    for (const auto& parent_id : parents) {
      const ShapeRecord* group = get_shape(parent_id);
      if (group == nullptr || !shape_utils_.of(group->type()).is_group_like(*group)) continue;
      const auto children = get_sorted_child_ids_for_parent(parent_id);
      // A group-like parent left with no children is removed. With one child left, that child
      // moves to the group's parent at the group's index, and the group is removed.
      if (children.empty()) {
        store_.remove({parent_id});
      } else if (children.size() == 1) {
        const std::string grandparent = group->parentId;
        reparent_shapes(children, grandparent, group->index);
        store_.remove({parent_id});
      }
    }
  });
}

// Only bindings that point at target through toId are used. Each bound shape's util hook may
// return a replacement record, and all replacements are written in one put.
void Editor::tell_bound_shapes(const ShapeRecord& target, BoundShapeHook hook) {
  const auto& bindings = index_.bindings_of(target.id);
  if (bindings.empty()) return;
  std::vector<Record> changed;
  for (const auto& binding_id : bindings) {
    const auto* binding = store_.get_as<BindingRecord>(binding_id);
    if (binding == nullptr || binding->toId != target.id) continue;
    const ShapeRecord* bound = get_shape(binding->fromId);
    if (bound == nullptr) continue;
    if (auto next = (shape_utils_.of(bound->type()).*hook)(*this, *bound, target)) changed.emplace_back(std::move(*next));
  }
  if (!changed.empty()) store_.put(std::move(changed));
}

void Editor::cleanup_after_shape_deletions() {
  if (deleted_shapes_.empty()) return;
  // Moved out and cleared so the next operation starts with an empty set, since a moved-from set
  // has unspecified contents.
  auto deleted = std::move(deleted_shapes_);
  deleted_shapes_.clear();
  std::vector<Record> updates;
  for (const auto& id : store_.ids_of_type("instance_page_state")) {
    const auto* state = store_.get_as<InstancePageStateRecord>(id);
    InstancePageStateRecord next = *state;
    auto prune = [&](std::vector<std::string>& list) {
      list.erase(std::remove_if(list.begin(), list.end(), [&](const std::string& s) { return deleted.contains(s); }),
                 list.end());
    };
    auto clear = [&](std::optional<std::string>& ref) {
      if (ref && deleted.contains(*ref)) ref.reset();
    };
    // Lists lose every deleted id. The single-id fields for hovered, editing, focused group and
    // cropping are reset when they name a deleted shape.
    prune(next.selectedShapeIds);
    prune(next.hintingShapeIds);
    prune(next.erasingShapeIds);
    clear(next.hoveredShapeId);
    clear(next.editingShapeId);
    clear(next.focusedGroupId);
    clear(next.croppingShapeId);
    if (!(next == *state)) updates.emplace_back(std::move(next));
  }
  if (!updates.empty()) store_.put(std::move(updates));
}

// Drops each selected shape that has a selected ancestor. It then sets focusedGroupId to the
// nearest group-like ancestor shared by every kept shape, or to none.
void Editor::normalise_selection(const InstancePageStateRecord& state) {
  const std::unordered_set<std::string> selected(state.selectedShapeIds.begin(), state.selectedShapeIds.end());
  InstancePageStateRecord next = state;
  std::vector<std::string> kept;
  for (const auto& id : state.selectedShapeIds) {
    const ShapeRecord* shape = get_shape(id);
    bool ancestor_selected = false;
    for (const ShapeRecord* a = shape ? get_shape(shape->parentId) : nullptr; a != nullptr; a = get_shape(a->parentId)) {
      if (selected.contains(a->id)) {
        ancestor_selected = true;
        break;
      }
    }
    if (!ancestor_selected) kept.push_back(id);
  }
  next.selectedShapeIds = std::move(kept);
  // With an empty selection, focusedGroupId is left untouched.
  if (!next.selectedShapeIds.empty()) {
    // The nearest group that encloses every selected shape.
    std::optional<std::string> common;
    bool first = true;
    for (const auto& id : next.selectedShapeIds) {
      std::vector<std::string> groups;
      const ShapeRecord* shape = get_shape(id);
      for (const ShapeRecord* a = shape ? get_shape(shape->parentId) : nullptr; a != nullptr; a = get_shape(a->parentId)) {
        if (shape_utils_.of(a->type()).is_group_like(*a)) groups.push_back(a->id);
      }
      // Example: A sits inside group G1 inside group G2, and B sits directly in G2. A gives groups
      // [G1, G2], so common starts at G1. B gives [G2], which does not hold G1, so the walk up
      // from G1 reaches G2, and G2 becomes focusedGroupId.
      if (first) {
        common = groups.empty() ? std::nullopt : std::optional<std::string>(groups.front());
        first = false;
        // If the first shape has no group-like ancestor, there is no shared group, and the search
        // stops with common empty.
        if (!common) break;
        continue;
      }
      while (common && std::find(groups.begin(), groups.end(), *common) == groups.end()) {
        const ShapeRecord* c = get_shape(*common);
        std::optional<std::string> up;
        for (const ShapeRecord* a = c ? get_shape(c->parentId) : nullptr; a != nullptr; a = get_shape(a->parentId)) {
          if (shape_utils_.of(a->type()).is_group_like(*a)) {
            up = a->id;
            break;
          }
        }
        common = up;
      }
      if (!common) break;
    }
    next.focusedGroupId = common;
  }
  // Writing only on a difference is what keeps this hook from triggering itself again without end.
  if (!(next == state)) store_.put({next});
}

}  // namespace penvas
