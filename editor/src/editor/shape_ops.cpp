/*
 * Editor's shape queries and edits, built on ShapeIndex for ordering and pages and on transforms
 * composed up the parent chain. Edits first validate outside run, where refuse_parent_cycles
 * throws before any record changes. Inside run they build complete new records and hand them to
 * store_ in one put or remove, with events emitted just before. New order keys come from
 * jittered_key_between above the highest existing sibling key.
 */
#include "editor/editor.hpp"

#include <algorithm>
#include <stdexcept>
#include <unordered_map>
#include <utility>

namespace penvas {

namespace {

// Sets a string prop by name (used for styles, which are all strings).
void set_string_prop(ShapeProps& props, std::string_view key, const std::string& value) {
  // Props is a variant; fields enumerates the active alternative's members by name. Only
  // std::string members are compared, so a key naming a non-string field changes nothing.
  std::visit(
      [&](auto& p) {
        using P = std::remove_cvref_t<decltype(p)>;
        P::fields(p, [&](const char* name, auto& member, auto...) {
          if constexpr (std::is_same_v<std::remove_cvref_t<decltype(member)>, std::string>) {
            if (key == name) member = value;
          }
        });
      },
      props);
}

// Throws, before anything changes, when one of the new parents (shape id ->
// parent id, in the call's order) would make a shape its own ancestor: every
// later walk up the parents would go round for ever.
void refuse_parent_cycles(const Editor& editor, const std::vector<std::pair<std::string, std::string>>& parents) {
  // Built from the pending moves; if an id appears twice, the map keeps its first parent.
  const std::unordered_map<std::string, std::string> changed(parents.begin(), parents.end());
  // Pending parents take precedence over the store, so two moves in one call that together form a
  // loop are caught. Example: A under B and B under A; checking A, parent_of(B) yields A and the
  // call throws.
  const auto parent_of = [&](const std::string& id) -> const std::string* {
    if (const auto it = changed.find(id); it != changed.end()) return &it->second;
    const ShapeRecord* shape = editor.get_shape(id);
    return shape != nullptr ? &shape->parentId : nullptr;
  };
  for (const auto& [id, parent] : parents) {
    if (parent == id) throw std::runtime_error("Attempted to reparent a shape to itself!");
    std::unordered_set<std::string> seen;
    // The walk stops at an id that is not a shape (a page) or at a shape the store lacks.
    for (const std::string* at = &parent; at != nullptr && at->starts_with("shape:"); at = parent_of(*at)) {
      if (*at == id) {
        throw std::runtime_error("Attempted to reparent " + id + " under its own descendant " + parent + "!");
      }
      // A loop that does not pass through this shape is another's to report.
      if (!seen.insert(*at).second) break;
    }
  }
}

}  // namespace

const std::unordered_set<std::string>& Editor::get_current_page_shape_ids() const {
  return index_.shapes_on_page(get_current_page_id());
}

std::vector<const ShapeRecord*> Editor::get_current_page_shapes() const {
  std::vector<const ShapeRecord*> out;
  for (const auto& id : get_current_page_shape_ids()) out.push_back(get_shape(id));
  return out;
}

// Depth-first pre-order: children are pushed highest key first, so the lowest pops first and each
// parent comes before its children. Example: page children X (a1) and Y (a2), X has Z: out is X,
// Z, Y.
std::vector<const ShapeRecord*> Editor::get_current_page_shapes_sorted() const {
  std::vector<const ShapeRecord*> out;
  std::vector<std::string> stack;
  const auto& top = index_.children_of(get_current_page_id());
  for (auto it = top.rbegin(); it != top.rend(); ++it) stack.push_back(it->second);
  while (!stack.empty()) {
    const std::string id = std::move(stack.back());
    stack.pop_back();
    // An id missing from the store is left out, but its indexed children are still walked.
    if (const auto* shape = get_shape(id)) out.push_back(shape);
    const auto& kids = index_.children_of(id);
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(it->second);
  }
  return out;
}

std::vector<std::string> Editor::get_sorted_child_ids_for_parent(const std::string& parent_id) const {
  std::vector<std::string> out;
  for (const auto& [index, id] : index_.children_of(parent_id)) out.push_back(id);
  return out;
}

std::string Editor::get_highest_index_for_parent(const std::string& parent_id) {
  const auto& kids = index_.children_of(parent_id);
  // With no children, "a0" serves as the lower bound; otherwise the highest sibling key does.
  const std::string below = kids.empty() ? std::string("a0") : kids.rbegin()->first;
  return jittered_key_between(std::string_view(below), std::nullopt, [this] { return random_.bit(); });
}

// Depth-first over the index; the result excludes id itself.
std::vector<std::string> Editor::get_descendant_ids(const std::string& id) const {
  std::vector<std::string> out;
  std::vector<std::string> stack{id};
  while (!stack.empty()) {
    const std::string current = std::move(stack.back());
    stack.pop_back();
    for (const auto& [index, child] : index_.children_of(current)) {
      out.push_back(child);
      stack.push_back(child);
    }
  }
  return out;
}

Affine Editor::get_shape_page_transform(std::string_view id) const {
  Affine result;
  std::vector<const ShapeRecord*> chain;
  // Collected from the shape up to the topmost shape; the cap bounds the walk when parent ids
  // loop.
  for (const ShapeRecord* shape = get_shape(id); shape != nullptr; shape = get_shape(shape->parentId)) {
    chain.push_back(shape);
    if (chain.size() > 1000) break;  // a broken parent cycle must not hang the editor
  }
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    // Applied outermost ancestor first, so the shape's own placement is innermost.
    result = result * Affine::placed((*it)->x, (*it)->y, (*it)->rotation);
  }
  return result;
}

std::optional<Box> Editor::get_shape_page_bounds(std::string_view id) {
  const ShapeRecord* shape = get_shape(id);
  if (shape == nullptr) return std::nullopt;
  const Box local = get_shape_local_bounds(*shape);
  const Affine m = get_shape_page_transform(id);
  // The four local corners go to page space; their min and max give the axis-aligned box around a
  // rotated shape. Example: a 10 by 20 box turned a quarter turn yields a 20 by 10 box.
  const PagePoint corners[4] = {m.apply({local.x, local.y}), m.apply({local.x + local.w, local.y}),
                                m.apply({local.x + local.w, local.y + local.h}), m.apply({local.x, local.y + local.h})};
  double min_x = corners[0].x, max_x = corners[0].x, min_y = corners[0].y, max_y = corners[0].y;
  for (const auto& c : corners) {
    min_x = std::min(min_x, c.x);
    max_x = std::max(max_x, c.x);
    min_y = std::min(min_y, c.y);
    max_y = std::max(max_y, c.y);
  }
  return Box{min_x, min_y, max_x - min_x, max_y - min_y};
}

// Only parents are checked; the shape's own lock is not.
bool Editor::has_locked_ancestor(const ShapeRecord& shape) const {
  for (const ShapeRecord* p = get_shape(shape.parentId); p != nullptr; p = get_shape(p->parentId)) {
    if (p->isLocked) return true;
  }
  return false;
}

bool Editor::point_in_shape(const ShapeRecord& shape, PagePoint point) const {
  // get_shape_local_bounds is non-const because it stores measured geometry.
  const Box local = const_cast<Editor&>(*this).get_shape_local_bounds(shape);  // measuring may ask the host
  // The point is mapped into the shape's own space, so rotation is handled by testing against the
  // unrotated local box; edges count as inside.
  const PagePoint p = get_shape_page_transform(shape.id).inverted().apply(point);
  return p.x >= local.x && p.x <= local.x + local.w && p.y >= local.y && p.y <= local.y + local.h;
}

// Among frame-like shapes on the current page that accept child_type and contain the point, not
// hidden by a clipping ancestor, returns the one drawn last.
const ShapeRecord* Editor::topmost_container_at(PagePoint point, std::string_view child_type) const {
  const std::string& page = get_current_page_id();
  const ShapeRecord* best = nullptr;
  std::vector<std::string> best_path;
  for (const auto& id : index_.frames()) {
    const std::string* on = index_.page_of(id);
    if (on == nullptr || *on != page) continue;
    const ShapeRecord* shape = get_shape(id);
    if (shape == nullptr || !shape_utils_.of(shape->type()).can_receive_new_children_of_type(*shape, child_type)) continue;
    if (!point_in_shape(*shape, point)) continue;
    // Ancestors that clip their children hide the parts of it outside them.
    std::vector<std::string> path{shape->index};
    bool clipped = false;
    for (const ShapeRecord* a = get_shape(shape->parentId); a != nullptr; a = get_shape(a->parentId)) {
      path.push_back(a->index);
      if (const_cast<Editor&>(*this).clips_children(*a) && !point_in_shape(*a, point)) clipped = true;
    }
    if (clipped) continue;
    std::reverse(path.begin(), path.end());
    // Paths are index keys from the top down, compared lexicographically. Example: frame G inside
    // F has path [a1, a1], above F's [a1], so the nested one wins; a frame at [a2] beats one at
    // [a1, a5].
    if (best == nullptr || best_path < path) {
      best = shape;
      best_path = std::move(path);
    }
  }
  return best;
}

std::string Editor::choose_parent(const ShapePartial& partial, const std::unordered_set<std::string>& batch_ids) const {
  // An explicit parent counts only if it already exists or is created in the same batch; otherwise
  // placement falls back below.
  if (partial.parentId && (store_.has(*partial.parentId) || batch_ids.contains(*partial.parentId))) {
    return *partial.parentId;
  }
  const auto& state = get_current_page_state();
  // Default parent: the focused group, else the current page.
  std::string parent = state.focusedGroupId.value_or(get_current_page_id());
  if (partial.x && partial.y) {
    if (const ShapeRecord* container = topmost_container_at({*partial.x, *partial.y}, partial.type)) {
      // A shape is never placed inside itself when the partial carries its own id.
      if (!partial.id || container->id != *partial.id) parent = container->id;
    }
  }
  return parent;
}

Editor& Editor::create_shapes(const std::vector<ShapePartial>& partials) {
  if (partials.empty() || is_readonly()) return *this;
  // The limit counts current-page shapes, whichever page the new shapes end up under.
  if (refuse_past_shape_limit(partials.size())) return *this;
  std::vector<std::string> ids;
  ids.reserve(partials.size());
  std::unordered_set<std::string> batch_ids;
  for (const auto& p : partials) {
    // All ids exist before parents are chosen, so partials can name each other as parents.
    ids.push_back(p.id ? *p.id : create_id("shape"));
    batch_ids.insert(ids.back());
  }
  // Parents are chosen against the store as it is before the call, which
  // is also what the records are put into at its end.
  std::vector<std::pair<std::string, std::string>> parents;
  parents.reserve(partials.size());
  for (std::size_t i = 0; i < partials.size(); ++i) parents.emplace_back(ids[i], choose_parent(partials[i], batch_ids));
  // Throws before run, so a refused batch writes nothing.
  refuse_parent_cycles(*this, parents);
  run([&] {
    const InstanceRecord& instance = get_instance_state();
    std::unordered_map<std::string, std::string> last_index;
    std::vector<Record> records;
    records.reserve(partials.size());
    for (std::size_t i = 0; i < partials.size(); ++i) {
      const ShapePartial& p = partials[i];
      const ShapeUtil& util = shape_utils_.of(p.type);
      ShapeRecord shape;
      shape.id = ids[i];
      shape.x = p.x.value_or(0);
      shape.y = p.y.value_or(0);
      shape.rotation = p.rotation.value_or(0);
      const std::string& parent = parents[i].second;
      // Coordinates are converted only for a parent chosen here (not the explicit one) that is a
      // shape already in the store. Example: unrotated parent at page (100, 50), shape given at
      // (130, 70) gives local (30, 20).
      if (parent != p.parentId.value_or("") && parent.starts_with("shape:") && store_.has(parent)) {
        const Affine inverse = get_shape_page_transform(parent).inverted();
        const PagePoint local = inverse.apply({shape.x, shape.y});
        shape.x = local.x;
        shape.y = local.y;
        shape.rotation -= get_shape_page_transform(parent).rotation();
      }
      shape.parentId = parent;
      if (p.index) {
        shape.index = *p.index;
      } else if (const auto it = last_index.find(parent); it != last_index.end()) {
        shape.index = jittered_key_between(std::string_view(it->second), std::nullopt, [this] { return random_.bit(); });
      } else {
        shape.index = get_highest_index_for_parent(parent);
      }
      // An explicit index is recorded too, so later new siblings in the call go above it.
      last_index[parent] = shape.index;
      if (shape.index.empty()) throw std::runtime_error("no index!");
      // Layers, later ones overriding earlier: type defaults, the util's defaults, the styles
      // chosen for the next shape, then the partial's own props.
      shape.props = *default_shape_props(p.type);
      if (const auto defaults = util.get_default_props()) apply_props_patch(shape.props, *defaults, p.type);
      for (const auto& binding : util.get_style_props()) {
        const auto it = instance.stylesForNextShape.find(std::string(style::id_of(binding.property)));
        if (it != instance.stylesForNextShape.end()) set_string_prop(shape.props, binding.key, it->second);
      }
      apply_props_patch(shape.props, p.props, p.type);
      shape.opacity = p.opacity.value_or(instance.opacityForNextShape);
      shape.isLocked = p.isLocked.value_or(false);
      // Meta that is not a JSON object is replaced by an empty object.
      shape.meta.value = p.meta.is_object() ? p.meta : Json::object();
      if (auto replaced = util.on_before_create(*this, shape)) shape = std::move(*replaced);
      records.emplace_back(std::move(shape));
    }
    put_new_shapes(std::move(records));
  });
  return *this;
}

bool Editor::refuse_past_shape_limit(std::size_t adding) {
  // The limit is inclusive: reaching exactly kMaxShapesPerPage is allowed.
  if (adding + get_current_page_shape_ids().size() <= kMaxShapesPerPage) return false;
  const auto* page = store_.get_as<PageRecord>(get_current_page_id());
  events_.emit("max-shapes", Json{{"name", page ? page->name : ""}, {"pageId", get_current_page_id()},
                          {"count", kMaxShapesPerPage}});
  return true;
}

void Editor::put_new_shapes(std::vector<Record> records) {
  // The JSON copy is built only when someone listens.
  if (events_.has_listeners("created-shapes")) {
    Json created = Json::array();
    for (const auto& r : records) created.push_back(record_to_json(r));
    events_.emit("created-shapes", created);
  }
  events_.emit("edit", Json::object());
  // Events go out before the records are stored.
  store_.put(std::move(records));
}

Editor& Editor::update_shapes(const std::vector<ShapePartial>& partials) {
  if (partials.empty() || is_readonly()) return *this;
  std::vector<std::pair<std::string, std::string>> parents;
  for (const auto& p : partials) {
    // Only existing shapes with a new parentId are cycle-checked; unknown ids are skipped later as
    // well.
    if (p.id && p.parentId && get_shape(*p.id) != nullptr) parents.emplace_back(*p.id, *p.parentId);
  }
  refuse_parent_cycles(*this, parents);
  run([&] {
    std::vector<Record> updates;
    for (const auto& p : partials) {
      if (!p.id) continue;
      const ShapeRecord* current = get_shape(*p.id);
      if (current == nullptr) continue;
      if (!ignore_shape_lock_) {
        // The optional compares unequal to false when unset, so a locked shape is updated only
        // when the partial explicitly sets isLocked to false.
        if (current->isLocked && p.isLocked != false) continue;
        // A locked ancestor blocks every update, including unlocking.
        if (has_locked_ancestor(*current)) continue;
      }
      ShapeRecord next = *current;
      if (p.x) next.x = *p.x;
      if (p.y) next.y = *p.y;
      if (p.rotation) next.rotation = *p.rotation;
      if (p.index) next.index = *p.index;
      // The parent changes without converting x, y or rotation, so they are taken as local to the
      // new parent.
      if (p.parentId) next.parentId = *p.parentId;
      if (p.isLocked) next.isLocked = *p.isLocked;
      if (p.opacity) next.opacity = *p.opacity;
      apply_props_patch(next.props, p.props, std::string(current->type()));
      // Meta is merged one top-level key at a time; keys absent from the partial keep their
      // values.
      for (const auto& [key, value] : p.meta.items()) next.meta.value[key] = value;
      // Unchanged records are dropped before on_before_update is asked, and emit no events.
      if (next == *current) continue;
      if (auto adjusted = shape_utils_.of(next.type()).on_before_update(*this, *current, next)) {
        next = std::move(*adjusted);
      }
      updates.emplace_back(std::move(next));
    }
    if (updates.empty()) return;
    if (events_.has_listeners("edited-shapes")) {
      Json edited = Json::array();
      for (const auto& r : updates) edited.push_back(record_to_json(r));
      events_.emit("edited-shapes", edited);
    }
    events_.emit("edit", Json::object());
    store_.put(std::move(updates));
  });
  return *this;
}

Editor& Editor::delete_shapes(const std::vector<std::string>& ids) {
  if (ids.empty() || is_readonly()) return *this;
  std::vector<std::string> doomed;
  std::unordered_set<std::string> seen;
  for (const auto& id : ids) {
    const ShapeRecord* shape = get_shape(id);
    if (shape == nullptr) continue;
    // A locked shape is skipped with its subtree; descendants of an unlocked shape are deleted
    // whether locked or not.
    if (!ignore_shape_lock_ && shape->isLocked) continue;
    // seen removes duplicates when both a shape and its descendant are listed.
    if (seen.insert(id).second) doomed.push_back(id);
    for (auto& descendant : get_descendant_ids(id)) {
      if (seen.insert(descendant).second) doomed.push_back(std::move(descendant));
    }
  }
  if (doomed.empty()) return *this;
  run([&] {
    events_.emit("deleted-shapes", Json(doomed));
    events_.emit("edit", Json::object());
    store_.remove(doomed);
  });
  return *this;
}

Editor& Editor::nudge_shapes(const std::vector<std::string>& ids, Vec2 offset) {
  // A zero offset changes nothing, so no update is run.
  if (ids.empty() || (offset.x == 0 && offset.y == 0)) return *this;
  std::vector<ShapePartial> updates;
  for (const auto& id : ids) {
    const ShapeRecord* shape = get_shape(id);
    // Locks here are checked regardless of ignore_shape_lock_.
    if (shape == nullptr || shape->isLocked || has_locked_ancestor(*shape)) continue;
    const Affine parent = shape->parentId.starts_with("shape:") ? get_shape_page_transform(shape->parentId) : Affine{};
    // The page-space offset becomes a parent-space offset by mapping two points and taking their
    // difference, which cancels the translation. Example: under a parent turned a quarter turn, a
    // page offset of (10, 0) lies along the parent's y axis.
    const Affine inverse = parent.inverted();
    const PagePoint a = inverse.apply({0, 0});
    const PagePoint b = inverse.apply({offset.x, offset.y});
    ShapePartial partial;
    partial.id = id;
    partial.type = std::string(shape->type());
    partial.x = shape->x + (b.x - a.x);
    partial.y = shape->y + (b.y - a.y);
    updates.push_back(std::move(partial));
  }
  // Going through update_shapes applies its readonly and lock checks as well.
  if (!updates.empty()) update_shapes(updates);
  return *this;
}

Editor& Editor::reparent_shapes(const std::vector<std::string>& ids, const std::string& parent_id,
                                std::optional<std::string> insert_after) {
  std::vector<std::pair<std::string, std::string>> parents;
  for (const auto& id : ids) {
    if (get_shape(id) != nullptr) parents.emplace_back(id, parent_id);
  }
  refuse_parent_cycles(*this, parents);
  run(
      [&] {
        std::vector<const ShapeRecord*> moving;
        for (const auto& id : ids) {
          if (const ShapeRecord* shape = get_shape(id)) moving.push_back(shape);
        }
        if (moving.empty()) return;
        // Sorting by current key keeps the shapes' relative order in the new keys.
        std::sort(moving.begin(), moving.end(), [](const ShapeRecord* a, const ShapeRecord* b) {
          return a->index != b->index ? a->index < b->index : a->id < b->id;
        });
        const auto& siblings = index_.children_of(parent_id);
        std::vector<std::string> keys;
        auto bit = [this] { return random_.bit(); };
        if (insert_after) {
          std::optional<std::string> above;
          // The first sibling key above insert_after bounds the new keys from above; with none,
          // they are open-ended.
          for (const auto& [index, id] : siblings) {
            if (index > *insert_after) {
              above = index;
              break;
            }
          }
          keys = jittered_keys_between(std::string_view(*insert_after),
                                       above ? KeyBound(std::string_view(*above)) : std::nullopt, moving.size(), bit);
        } else if (!siblings.empty()) {
          keys = jittered_keys_between(std::string_view(siblings.rbegin()->first), std::nullopt, moving.size(), bit);
        } else {
          // An empty parent gets plain keys starting after "a0".
          keys = plain_keys_between(std::string_view("a0"), std::nullopt, moving.size());
        }
        const bool to_shape = parent_id.starts_with("shape:");
        const Affine parent_transform = to_shape ? get_shape_page_transform(parent_id) : Affine{};
        const Affine parent_inverse = parent_transform.inverted();
        std::vector<Record> updates;
        for (std::size_t i = 0; i < moving.size(); ++i) {
          ShapeRecord next = *moving[i];
          const Affine page = get_shape_page_transform(next.id);
          // page.e and page.f are the shape's page-space origin; mapping it into the new parent's
          // space and subtracting rotations keeps its page position and angle.
          const PagePoint local = parent_inverse.apply({page.e, page.f});
          next.x = local.x;
          next.y = local.y;
          next.rotation = page.rotation() - parent_transform.rotation();
          next.parentId = parent_id;
          next.index = keys[i];
          updates.emplace_back(std::move(next));
        }
        store_.put(std::move(updates));
      },
      {std::nullopt, true});
  return *this;
}

}  // namespace penvas
