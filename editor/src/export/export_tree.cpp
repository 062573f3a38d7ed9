#include "export/export_tree.hpp"

#include "editor/editor.hpp"

namespace penvas {
namespace {

// Frames bound what they hold: the export box snaps to them, and their
// children draw above their background layer.
bool is_frame(const ShapeRecord& shape) { return shape.type() == "frame"; }
bool is_export_bounds_container(const ShapeRecord& shape) {
  return is_frame(shape) || shape.type() == "image";
}

Polygon page_outline(const Box& local, const Mat& m) {
  Polygon outline;
  for (const PagePoint corner : {PagePoint{local.x, local.y}, PagePoint{local.x + local.w, local.y},
                                 PagePoint{local.x + local.w, local.y + local.h},
                                 PagePoint{local.x, local.y + local.h}}) {
    const PagePoint p = m.apply(corner);
    outline.push_back({p.x, p.y});
  }
  return outline;
}

ExportNode node_of(Editor& editor, const ShapeRecord& shape, int depth) {
  ExportNode node;
  node.id = shape.id;
  node.opacity = shape.opacity;
  node.provides_background_for_children = is_frame(shape);
  node.is_export_bounds_container = is_export_bounds_container(shape);
  if (const auto bounds = editor.get_shape_page_bounds(shape.id)) {
    node.page_bounds = PageBox{bounds->x, bounds->y, bounds->w, bounds->h};
  }
  const ShapeUtil& util = editor.shape_utils().of(shape.type());
  if (util.clips_children(shape)) {
    node.clip_outline =
        page_outline(util.local_bounds(editor, shape), editor.get_shape_page_transform(shape.id));
  }
  // A parent cycle in a damaged document must not recurse without end.
  if (depth > 1000) return node;
  for (const std::string& child_id : editor.get_sorted_child_ids_for_parent(shape.id)) {
    if (const ShapeRecord* child = editor.get_shape(child_id)) {
      node.children.push_back(node_of(editor, *child, depth + 1));
    }
  }
  return node;
}

}  // namespace

std::vector<ExportPage> export_pages(Editor& editor) {
  std::vector<ExportPage> pages;
  for (const PageRecord* page : editor.get_pages()) {
    ExportPage nodes;
    for (const std::string& id : editor.get_sorted_child_ids_for_parent(page->id)) {
      if (const ShapeRecord* shape = editor.get_shape(id)) nodes.push_back(node_of(editor, *shape, 0));
    }
    pages.push_back(std::move(nodes));
  }
  return pages;
}

}  // namespace penvas
