/*
 * Editor::duplicate_shapes copies shapes together with all their descendants. Each root copy goes
 * just above its original in its parent's order and is optionally moved by a page-space offset.
 * Bindings are copied when both their arrow and target were copied. Roots are gathered and sorted,
 * then the copies are built with new ids and remapped parents, and the page limit is checked. The
 * records, bindings and new selection are written in one run.
 */
#include "editor/editor.hpp"

#include <algorithm>
#include <unordered_map>

namespace penvas {

std::vector<std::string> Editor::duplicate_shapes(const std::vector<std::string>& ids, std::optional<Vec2> offset) {
  if (ids.empty() || is_readonly()) return {};
  // The shapes to copy: unlocked ones whose ancestors are not copied already
  // (those come along as descendants), bottom to top within each parent.
  std::vector<const ShapeRecord*> roots;
  for (const auto& id : ids) {
    const ShapeRecord* shape = get_shape(id);
    // Locked shapes, and shapes under a locked ancestor, are skipped even when listed.
    if (shape == nullptr || shape->isLocked || has_locked_ancestor(*shape)) continue;
    bool ancestor_listed = false;
    // The whole ancestry is walked. A listed ancestor at any depth means the shape is copied as
    // that ancestor's descendant instead.
    for (const ShapeRecord* a = get_shape(shape->parentId); a != nullptr; a = get_shape(a->parentId)) {
      if (std::find(ids.begin(), ids.end(), a->id) != ids.end()) ancestor_listed = true;
    }
    // Repeated ids collapse to one root.
    if (!ancestor_listed && std::find(roots.begin(), roots.end(), shape) == roots.end()) roots.push_back(shape);
  }
  if (roots.empty()) return {};
  // Sorting groups roots by parent and copies lower siblings first. The scan of earlier copies
  // below depends on this order.
  std::sort(roots.begin(), roots.end(), [](const ShapeRecord* a, const ShapeRecord* b) {
    return a->parentId != b->parentId ? a->parentId < b->parentId : a->index < b->index;
  });

  std::vector<ShapeRecord> copies;
  std::vector<std::string> root_copies;
  std::unordered_map<std::string, std::string> new_ids;
  std::vector<std::string> copied;  // originals, in the order they were copied
  for (const ShapeRecord* root : roots) {
    // Just above the original: below whatever sat above it, including the
    // copy of a shape further down that was placed there first.
    const auto& siblings = index_.children_of(root->parentId);
    std::optional<std::string> above;
    // The next sibling with a different index is the upper bound for the copy; siblings sharing
    // the root's index are skipped.
    for (auto it = siblings.upper_bound({root->index, root->id}); it != siblings.end(); ++it) {
      if (it->first != root->index) {
        above = it->first;
        break;
      }
    }
    std::string below = root->index;
    for (const auto& c : copies) {
      // Example: roots a and b both at "a1" with a sibling at "a2". a's copy takes a key between
      // "a1" and "a2", say "a1V", and b's copy then goes between "a1V" and "a2".
      if (c.parentId == root->parentId && c.index > below && (!above || c.index < *above)) below = c.index;
    }
    ShapeRecord copy = *root;
    copy.id = create_id("shape");
    copy.index = jittered_key_between(std::string_view(below), above ? KeyBound(std::string_view(*above)) : std::nullopt,
                                      [this] { return random_.bit(); });
    if (offset) {
      // The offset is added in page space at the root's page origin, and the result is mapped back
      // into the parent's space. A parent without the "shape:" prefix uses the identity transform.
      const PagePoint page = get_shape_page_transform(root->id).apply({0, 0});
      const Affine parent_inverse =
          root->parentId.starts_with("shape:") ? get_shape_page_transform(root->parentId).inverted() : Affine{};
      const PagePoint local = parent_inverse.apply({page.x + offset->x, page.y + offset->y});
      copy.x = local.x;
      copy.y = local.y;
    }
    new_ids[root->id] = copy.id;
    copied.push_back(root->id);
    root_copies.push_back(copy.id);
    copies.push_back(std::move(copy));
    // Descendants keep their index and position. Only their id changes here, and their parent is
    // remapped below.
    for (const auto& descendant_id : get_descendant_ids(root->id)) {
      const ShapeRecord* descendant = get_shape(descendant_id);
      if (descendant == nullptr) continue;
      ShapeRecord d = *descendant;
      d.id = create_id("shape");
      new_ids[descendant_id] = d.id;
      copied.push_back(descendant_id);
      copies.push_back(std::move(d));
    }
  }
  // Descendants were listed after their parents, so every parent is mapped.
  for (auto& c : copies) {
    if (const auto it = new_ids.find(c.parentId); it != new_ids.end()) c.parentId = it->second;
  }

  // The limit counts every copy, descendants included.
  if (refuse_past_shape_limit(copies.size())) return {};
  run([&] {
    std::vector<Record> records;
    records.reserve(copies.size());
    for (auto& c : copies) records.emplace_back(std::move(c));
    put_new_shapes(std::move(records));
    // A copied arrow keeps a binding when the shape it points at is copied too.
    std::vector<Record> bindings;
    for (const auto& original : copied) {
      // Sorting the ids makes the order of the binding copies independent of the set's iteration
      // order.
      const auto& of_original = index_.bindings_of(original);
      std::vector<std::string> binding_ids(of_original.begin(), of_original.end());
      std::sort(binding_ids.begin(), binding_ids.end());
      for (const auto& binding_id : binding_ids) {
        const auto* binding = store_.get_as<BindingRecord>(binding_id);
        // Only bindings that start at this original are taken. Because bindings_of lists a binding
        // under both ends, this filter copies each binding once.
        if (binding == nullptr || binding->fromId != original) continue;
        const auto target = new_ids.find(binding->toId);
        if (target == new_ids.end()) continue;
        BindingRecord copy = *binding;
        copy.id = create_id("binding");
        copy.fromId = new_ids.at(original);
        copy.toId = target->second;
        bindings.emplace_back(std::move(copy));
      }
    }
    if (!bindings.empty()) store_.put(std::move(bindings));
    // The copies of the roots replace the selection.
    set_selected_shapes(root_copies);
  });
  return root_copies;
}

}  // namespace penvas
