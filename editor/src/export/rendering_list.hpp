#pragma once

// Which shapes an export draws, in what order, how opaque and clipped to what.
// Works on a plain tree of what the export needs to know about each shape, so
// the walk is the same whoever builds the tree (the editor from its store,
// tests by hand).

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "camera/page_box.hpp"
#include "export/clip_mask.hpp"
#include "export/export_box.hpp"

namespace penvas {

// The editor's limit of shapes per page; stacking indices are spaced by it.
inline constexpr int max_shapes_per_page = 4000;

struct ExportNode {
  std::string id;
  double opacity = 1;
  bool hidden = false;
  // Frames: their children draw above them, background layers included.
  bool provides_background_for_children = false;
  bool is_export_bounds_container = false;
  std::optional<PageBox> page_bounds;  // absent: the shape has no bounds
  // Page-space outline the children are clipped to (frames), if any.
  std::optional<Polygon> clip_outline;
  std::vector<ExportNode> children;  // in stacking order
};

// The shapes of one page, top level first, in stacking order.
using ExportPage = std::vector<ExportNode>;

struct RenderingEntry {
  std::string id;
  double opacity = 1;         // own x every non-hidden ancestor's
  int foreground_index = 0;
  int background_index = 0;
  std::optional<Polygon> mask;  // page space; empty: clipped away entirely
  std::optional<PageBox> masked_bounds;
  bool is_export_bounds_container = false;

  friend bool operator==(const RenderingEntry&, const RenderingEntry&) = default;
};

// Walks every page in order, depth first, keeping the shapes in the shape set
// (the `given` ids and all their descendants) that are not hidden; hidden
// shapes' children are still visited. Opacity and clipping come from every
// ancestor, in the set or not.
[[nodiscard]] std::vector<RenderingEntry> rendering_list(std::span<const ExportPage> pages,
                                                         std::span<const std::string> given);

// The rendering list as the export box sees it.
[[nodiscard]] std::vector<ExportBoxItem> export_box_items(std::span<const RenderingEntry> list);

}  // namespace penvas
