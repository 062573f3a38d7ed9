#include "editor/shape_index.hpp"

#include <algorithm>

namespace penvas {

namespace {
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

void ShapeIndex::on_record_changed(const RecordPtr& before, const RecordPtr& after) {
  const RecordPtr& any = after ? after : before;
  if (std::holds_alternative<ShapeRecord>(*any)) {
    shape_changed(as<ShapeRecord>(before), as<ShapeRecord>(after));
  } else if (std::holds_alternative<BindingRecord>(*any)) {
    binding_changed(as<BindingRecord>(before), as<BindingRecord>(after));
  }
}

void ShapeIndex::shape_changed(const ShapeRecord* before, const ShapeRecord* after) {
  if (before && after && before->parentId == after->parentId && before->index == after->index) return;
  if (before) {
    if (const auto it = children_.find(before->parentId); it != children_.end()) {
      it->second.erase({before->index, before->id});
      if (it->second.empty()) children_.erase(it);
    }
  }
  if (after) {
    auto& siblings = children_[after->parentId];
    siblings.emplace_hint(siblings.end(), after->index, after->id);
    if (after->type() == "frame") frames_.insert(after->id);
    if (!before || before->parentId != after->parentId) {
      const std::string* page = nullptr;
      if (after->parentId.starts_with("page:")) {
        page = &after->parentId;
      } else {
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
  const std::string page = page_id ? *page_id : std::string();
  std::vector<std::string> stack{shape_id};
  while (!stack.empty()) {
    const std::string id = std::move(stack.back());
    stack.pop_back();
    if (const auto it = page_of_.find(id); it != page_of_.end()) {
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
