/*
 * Gathers shapes of the current page into Content and gives its plain text. Named ids not on the
 * page are skipped, and each named shape brings its descendants. Shapes are then visited in
 * drawing order. Those whose parent is not copied become roots, rewritten to page position and
 * rotation under the page. Each shape's asset, note user and bindings are added once each through
 * id sets.
 */
#include "editor/content/get_content.hpp"

#include "editor/editor.hpp"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace penvas {

namespace {

std::optional<std::string> asset_id_of(const ShapeProps& props) {
  return std::visit(
      [](const auto& p) -> std::optional<std::string> {
        // Chosen at compile time: only prop types with an assetId member name an asset.
        if constexpr (requires { p.assetId; }) {
          return p.assetId;
        } else {
          return std::nullopt;
        }
      },
      props);
}

std::optional<std::string> user_id_of(const ShapeProps& props) {
  // Only note props name a user.
  if (const auto* note = std::get_if<NoteProps>(&props)) return note->textFirstEditedBy;
  return std::nullopt;
}

}  // namespace

std::optional<Content> get_content_from_current_page(Editor& editor, const std::vector<std::string>& ids) {
  const auto& on_page = editor.get_current_page_shape_ids();
  std::unordered_set<std::string> copied;
  for (const auto& id : ids) {
    // An id already collected as the descendant of an earlier named shape is not walked again.
    if (!on_page.contains(id) || copied.contains(id)) continue;
    copied.insert(id);
    for (auto& descendant : editor.get_descendant_ids(id)) copied.insert(std::move(descendant));
  }
  if (copied.empty()) return std::nullopt;

  Content content;
  content.schema = store_schema();
  const std::string& page = editor.get_current_page_id();
  std::unordered_set<std::string> asset_ids;
  std::unordered_set<std::string> user_ids;
  std::unordered_set<std::string> binding_ids;
  // In drawing order, so that the roots keep their stacking when put back.
  for (const ShapeRecord* shape : editor.get_current_page_shapes_sorted()) {
    if (!copied.contains(shape->id)) continue;
    ShapeRecord record = *shape;
    // A copied child of an uncopied frame becomes a root too, moved out to the page.
    if (!copied.contains(shape->parentId)) {
      // The page transform's translation and rotation keep the root where it appeared, now with
      // the page as its parent.
      const Affine transform = editor.get_shape_page_transform(shape->id);
      record.x = transform.e;
      record.y = transform.f;
      record.rotation = transform.rotation();
      record.parentId = page;
      content.root_shape_ids.push_back(shape->id);
    }
    // An asset missing from the store is skipped, and an asset shared by several shapes is copied
    // once.
    if (auto asset = asset_id_of(shape->props); asset && editor.get_asset(*asset) != nullptr &&
                                                asset_ids.insert(*asset).second) {
      content.assets.push_back(*editor.get_asset(*asset));
    }
    if (auto user = user_id_of(shape->props); user && editor.store().get_as<UserRecord>(*user) != nullptr &&
                                              user_ids.insert(*user).second) {
      content.users.push_back(*editor.store().get_as<UserRecord>(*user));
    }
    // The ids are sorted so the binding order does not depend on the index's set order. A binding
    // between two copied shapes is added once, through binding_ids.
    const auto& bindings = editor.shape_index().bindings_of(shape->id);
    std::vector<std::string> sorted(bindings.begin(), bindings.end());
    std::sort(sorted.begin(), sorted.end());
    for (const auto& binding_id : sorted) {
      const auto* binding = editor.store().get_as<BindingRecord>(binding_id);
      if (binding != nullptr && binding_ids.insert(binding_id).second) content.bindings.push_back(*binding);
    }
    content.shapes.push_back(std::move(record));
  }
  return content;
}

std::string content_plain_text(Editor& editor, const Content& content) {
  std::string out;
  for (const auto& shape : content.shapes) {
    const auto text = editor.shape_utils().of(shape.type()).get_text(shape);
    // Shapes without text, or with empty text, are skipped, so no doubled spaces appear.
    if (!text || text->empty()) continue;
    if (!out.empty()) out += ' ';
    out += *text;
  }
  return out;
}

}  // namespace penvas
