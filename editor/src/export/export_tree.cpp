/*
 * Builds the export tree from the editor, page by page, walking each page's sorted child ids.
 * node_of copies a shape's id, opacity, page bounds and page-space clip outline. It also asks the
 * shape's util whether the shape provides a background for its children and whether it is an
 * export bounds container, then recurses into the shape's sorted children.
 */
#include "export/export_tree.hpp"

#include "editor/editor.hpp"

namespace penvas {
namespace {

// Maps the util's local clip corners through the shape's page transform, converting between Vec2
// and PagePoint on the way.
Polygon page_outline(const std::vector<Vec2>& local, const Affine& m) {
  Polygon outline;
  for (const Vec2 corner : local) {
    const PagePoint p = m.apply({corner.x, corner.y});
    outline.push_back({p.x, p.y});
  }
  return outline;
}

ExportNode node_of(Editor& editor, const ShapeRecord& shape, int depth) {
  ExportNode node;
  node.id = shape.id;
  node.opacity = shape.opacity;
  const ShapeUtil& util = editor.shape_utils().of(shape.type());
  node.provides_background_for_children = util.provides_background_for_children(shape);
  node.is_export_bounds_container = util.is_export_bounds_container(shape);
  // page_bounds is left unset when the editor gives no page bounds for the shape.
  if (const auto bounds = editor.get_shape_page_bounds(shape.id)) {
    node.page_bounds = PageBox{bounds->x, bounds->y, bounds->w, bounds->h};
  }
  if (const auto clip = util.get_clip_path(editor, shape)) {
    node.clip_outline = page_outline(*clip, editor.get_shape_page_transform(shape.id));
  }
  // A parent cycle in a damaged document must not recurse without end.
  if (depth > 1000) return node;
  for (const std::string& child_id : editor.get_sorted_child_ids_for_parent(shape.id)) {
    // Child ids with no shape in the store are skipped.
    if (const ShapeRecord* child = editor.get_shape(child_id)) {
      node.children.push_back(node_of(editor, *child, depth + 1));
    }
  }
  return node;
}

}  // namespace

std::vector<ExportPage> export_pages(Editor& editor) {
  std::vector<ExportPage> pages;
  for (const PageRecord* page : editor.pages().all()) {
    ExportPage nodes;
    for (const std::string& id : editor.get_sorted_child_ids_for_parent(page->id)) {
      // Top-level shapes of a page start the recursion at depth 0.
      if (const ShapeRecord* shape = editor.get_shape(id)) nodes.push_back(node_of(editor, *shape, 0));
    }
    pages.push_back(std::move(nodes));
  }
  return pages;
}

}  // namespace penvas
