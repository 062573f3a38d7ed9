/*
 * Keeps page-numbered shape types renumbered by hooking shape side effects in the store. The hooks
 * fire after a create or a delete, and after a change of parent, for a shape whose util reports
 * is_numbered_on_page. renumber then collects every shape of that type and groups them by the page
 * they end up on. The util rewrites their numbers page by page, and the records it returns are
 * written together in one put. Nothing is written when the util returns none.
 */
#include "editor/numbering.hpp"

#include "editor/editor.hpp"

#include <map>

namespace penvas {

namespace {

// The page a stored shape is on (its topmost ancestor's parent).
std::string page_of(const Store& store, const ShapeRecord& shape) {
  const ShapeRecord* at = &shape;
  // Walks up while the parent id is a shape id. The 1024-step cap bounds the walk if parents form
  // a loop, and a missing parent ends the walk at the last shape found.
  for (int depth = 0; depth < 1024 && at->parentId.starts_with("shape:"); ++depth) {
    const ShapeRecord* parent = store.get_as<ShapeRecord>(at->parentId);
    if (parent == nullptr) break;
    at = parent;
  }
  return at->parentId;
}

void renumber(Editor& editor, const std::string& type) {
  Store& store = editor.store();
  const ShapeUtil& util = editor.shape_utils().of(type);
  // std::map keeps pages in id order, so pages are always renumbered in the same order.
  std::map<std::string, std::vector<const ShapeRecord*>> by_page;
  for (const auto& id : store.ids_of_type("shape")) {
    const auto* shape = store.get_as<ShapeRecord>(id);
    if (shape != nullptr && shape->type() == type) by_page[page_of(store, *shape)].push_back(shape);
  }
  std::vector<Record> updates;
  for (const auto& [page, shapes] : by_page) {
    for (ShapeRecord& changed : util.renumbered(shapes)) updates.emplace_back(std::move(changed));
  }
  if (!updates.empty()) store.put(std::move(updates));
}

}  // namespace

void keep_shapes_numbered(Editor& editor) {
  auto& shapes = editor.store().side_effects().of("shape");
  const auto numbered = [&editor](const ShapeRecord& shape) {
    return editor.shape_utils().of(shape.type()).is_numbered_on_page();
  };
  // Create and delete react alike; the record's own type picks which shapes are renumbered.
  shapes.after_create.push_back([&editor, numbered](const RecordPtr& record, ChangeSource) {
    const auto* shape = as<ShapeRecord>(record);
    if (numbered(*shape)) renumber(editor, std::string(shape->type()));
  });
  shapes.after_delete.push_back([&editor, numbered](const RecordPtr& record, ChangeSource) {
    const auto* shape = as<ShapeRecord>(record);
    if (numbered(*shape)) renumber(editor, std::string(shape->type()));
  });
  shapes.after_change.push_back([&editor, numbered](const RecordPtr& before, const RecordPtr& after, ChangeSource) {
    const auto* old_shape = as<ShapeRecord>(before);
    const auto* new_shape = as<ShapeRecord>(after);
    // Only a parent change is acted on; other edits do not change which page a shape is on.
    if (old_shape->parentId != new_shape->parentId && numbered(*new_shape)) {
      renumber(editor, std::string(new_shape->type()));
    }
  });
}

}  // namespace penvas
