#include "editor/editor.hpp"

#include <algorithm>

namespace penvas {

Editor& Editor::deselect(const std::vector<std::string>& ids) {
  std::vector<std::string> next = get_selected_shape_ids();
  std::erase_if(next, [&](const std::string& id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); });
  return set_selected_shapes(next);
}

Editor& Editor::select_none() {
  if (get_selected_shape_ids().empty()) return *this;
  return set_selected_shapes({});
}

Editor& Editor::select_all() {
  const auto& selected = get_selected_shape_ids();
  std::string parent = get_current_page_id();
  if (!selected.empty()) {
    const ShapeRecord* first = get_shape(selected.front());
    if (first == nullptr) return *this;
    parent = first->parentId;
    for (const auto& id : selected) {
      const ShapeRecord* shape = get_shape(id);
      if (shape == nullptr || shape->parentId != parent) return *this;
    }
  }
  std::vector<std::string> ids;
  for (const auto& id : get_sorted_child_ids_for_parent(parent)) {
    const ShapeRecord* shape = get_shape(id);
    if (shape != nullptr && !shape->isLocked && !has_locked_ancestor(*shape)) ids.push_back(id);
  }
  return set_selected_shapes(ids);
}

}  // namespace penvas
