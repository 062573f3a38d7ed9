/*
 * Keeps ShapeIndex's maps in step with the store. A snapshot loaded into an empty index is built
 * in one pass. Any other batch goes to the base class's handling. Single changes go to
 * shape_changed or binding_changed by record kind. A reparent makes assign_page carry the new page
 * down the moved subtree. Queries for unknown ids return shared empty sets, so callers always get
 * a reference.
 */
#include "editor/shape_index.hpp"

#include <algorithm>

namespace penvas {

namespace {
// Returned by reference for ids with no entry, so they must live at namespace scope rather than as
// locals.
const ShapeIndex::SortedChildren kNoChildren;
const std::unordered_set<std::string> kNoIds;
}  // namespace

void ShapeIndex::on_reset() {
  children_.clear();
  page_of_.clear();
  page_shapes_.clear();
  bindings_.clear();
  frames_.clear();
}

// A snapshot's shapes into an empty index: each parent's children are sorted
// once, and pages are handed down from the shapes right under each page
// (shapes not under a page, or under a missing parent, get none, as one by
// one).
void ShapeIndex::on_records_added(const std::vector<RecordPtr>& records) {
  // The bulk build assumes nothing is indexed yet; a non-empty index gets the base class's
  // handling instead.
  if (!children_.empty() || !page_of_.empty()) {
    RecordObserver::on_records_added(records);
    return;
  }
  // The views point into the records' parentId strings, which outlive this call, so parent ids are
  // copied only once, when children_ gets its key.
  std::unordered_map<std::string_view, std::vector<const ShapeRecord*>> by_parent;
  for (const auto& record : records) {
    if (const auto* shape = as<ShapeRecord>(record)) {
      by_parent[shape->parentId].push_back(shape);
      // The predicate may be unset, in which case no shape counts as a frame.
      if (is_frame_like_ && is_frame_like_(*shape)) frames_.insert(shape->id);
    } else if (const auto* binding = as<BindingRecord>(record)) {
      // Binding entries do not depend on arrival order, so the incremental path is reused.
      binding_changed(nullptr, binding);
    }
  }
  children_.reserve(by_parent.size());
  for (auto& [parent, shapes] : by_parent) {
    // Sorting by (index, id) gives the same order as the set's pair comparison, so each
    // emplace_hint at end() lands at its hint.
    std::sort(shapes.begin(), shapes.end(), [](const ShapeRecord* a, const ShapeRecord* b) {
      return a->index != b->index ? a->index < b->index : a->id < b->id;
    });
    auto& siblings = children_[std::string(parent)];
    for (const auto* shape : shapes) siblings.emplace_hint(siblings.end(), shape->index, shape->id);
  }
  page_of_.reserve(records.size());
  std::vector<const std::string*> stack;
  for (const auto& [parent, kids] : children_) {
    // Only parents whose id starts with "page:" root a page walk, so subtrees hanging off missing
    // or non-page parents get no page.
    if (!parent.starts_with("page:")) continue;
    auto& on_page = page_shapes_[parent];
    // Pointers into set nodes stay valid: children_ itself is not changed during this walk.
    for (const auto& kid : kids) stack.push_back(&kid.second);
    while (!stack.empty()) {
      const std::string& id = *stack.back();
      stack.pop_back();
      page_of_.emplace(id, parent);
      on_page.insert(id);
      if (const auto grandkids = children_.find(id); grandkids != children_.end()) {
        for (const auto& grandkid : grandkids->second) stack.push_back(&grandkid.second);
      }
    }
  }
}

// For a deletion only before is set, for an insertion only after, so the kind is read from
// whichever exists.
void ShapeIndex::on_record_changed(const RecordPtr& before, const RecordPtr& after) {
  const RecordPtr& any = after ? after : before;
  if (std::holds_alternative<ShapeRecord>(*any)) {
    shape_changed(as<ShapeRecord>(before), as<ShapeRecord>(after));
  } else if (std::holds_alternative<BindingRecord>(*any)) {
    binding_changed(as<BindingRecord>(before), as<BindingRecord>(after));
  }
}

void ShapeIndex::shape_changed(const ShapeRecord* before, const ShapeRecord* after) {
  // Same parent and same index means no set entry or page changes; other fields do not touch this
  // index.
  if (before && after && before->parentId == after->parentId && before->index == after->index) return;
  if (before) {
    if (const auto it = children_.find(before->parentId); it != children_.end()) {
      it->second.erase({before->index, before->id});
      // Empty parents are erased so that children_.contains(id) in assign_page means the shape
      // really has children.
      if (it->second.empty()) children_.erase(it);
    }
  }
  if (after) {
    auto& siblings = children_[after->parentId];
    siblings.emplace_hint(siblings.end(), after->index, after->id);
    if (is_frame_like_ && is_frame_like_(*after)) frames_.insert(after->id);
    // Pages are recomputed only for new shapes or a changed parent; a new index alone keeps the
    // page.
    if (!before || before->parentId != after->parentId) {
      const std::string* page = nullptr;
      if (after->parentId.starts_with("page:")) {
        page = &after->parentId;
      } else {
        // nullptr when the parent is not indexed yet; assign_page then leaves the shape pageless.
        page = page_of(after->parentId);
      }
      assign_page(after->id, page);
    }
  } else {
    frames_.erase(before->id);
    if (const auto it = page_of_.find(before->id); it != page_of_.end()) {
      page_shapes_[it->second].erase(before->id);
      page_of_.erase(it);
    }
  }
}

// Moves a shape and everything under it to a page (or to none while its
// parent is not in the store yet).
void ShapeIndex::assign_page(const std::string& shape_id, const std::string* page_id) {
  // Fast path: a shape with no children and no page entry needs a single insert or nothing.
  if (!children_.contains(shape_id) && !page_of_.contains(shape_id)) {
    // A new shape without children: nothing to move along.
    if (page_id != nullptr && !page_id->empty()) {
      page_of_.emplace(shape_id, *page_id);
      page_shapes_[*page_id].insert(shape_id);
    }
    return;
  }
  // An empty string stands for "no page" through the walk.
  const std::string page = page_id ? *page_id : std::string();
  std::vector<std::string> stack{shape_id};
  // Parent ids may form a loop (nothing in a record forbids it); each shape
  // is visited once.
  std::unordered_set<std::string> seen;
  while (!stack.empty()) {
    const std::string id = std::move(stack.back());
    stack.pop_back();
    if (!seen.insert(id).second) continue;
    if (const auto it = page_of_.find(id); it != page_of_.end()) {
      // Already on the target page: its subtree is taken to be there too, so the walk does not
      // descend further.
      if (it->second == page) continue;
      page_shapes_[it->second].erase(id);
      page_of_.erase(it);
    }
    if (!page.empty()) {
      page_of_[id] = page;
      page_shapes_[page].insert(id);
    }
    if (const auto kids = children_.find(id); kids != children_.end()) {
      for (const auto& [index, child] : kids->second) stack.push_back(child);
    }
  }
}

// A binding is listed under both ends; when fromId equals toId both lines touch one set. Sets
// emptied by removal stay in the map.
void ShapeIndex::binding_changed(const BindingRecord* before, const BindingRecord* after) {
  if (before) {
    bindings_[before->fromId].erase(before->id);
    bindings_[before->toId].erase(before->id);
  }
  if (after) {
    bindings_[after->fromId].insert(after->id);
    bindings_[after->toId].insert(after->id);
  }
}

const ShapeIndex::SortedChildren& ShapeIndex::children_of(const std::string& parent_id) const {
  const auto it = children_.find(parent_id);
  return it == children_.end() ? kNoChildren : it->second;
}

const std::unordered_set<std::string>& ShapeIndex::shapes_on_page(const std::string& page_id) const {
  const auto it = page_shapes_.find(page_id);
  return it == page_shapes_.end() ? kNoIds : it->second;
}

const std::string* ShapeIndex::page_of(const std::string& shape_id) const {
  const auto it = page_of_.find(shape_id);
  return it == page_of_.end() ? nullptr : &it->second;
}

const std::unordered_set<std::string>& ShapeIndex::bindings_of(const std::string& shape_id) const {
  const auto it = bindings_.find(shape_id);
  return it == bindings_.end() ? kNoIds : it->second;
}

}  // namespace penvas
