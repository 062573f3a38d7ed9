/*
 * Turns per-page export trees into a flat rendering list with one depth-first Walk. The walk
 * carries set membership, inherited opacity and the clip mask downward, and hands out stacking
 * indices from two counters. rendering_list feeds every top-level node of every page to the same
 * Walk, so the indices keep rising across pages. export_box_items maps the list one to one into
 * export box items.
 */
#include "export/rendering_list.hpp"

#include <string_view>
#include <unordered_set>

namespace penvas {
namespace {

class Walk {
 public:
  // The set holds views of the given strings, so those strings must outlive the Walk; inside
  // rendering_list they do.
  explicit Walk(std::span<const std::string> given) : given_(given.begin(), given.end()) {}

  void visit(const ExportNode& node, bool in_set, double inherited_opacity,
             const std::optional<Polygon>& mask) {
    in_set = in_set || given_.contains(node.id);
    const double opacity = inherited_opacity * node.opacity;
    const bool kept = in_set && !node.hidden;
    if (kept) {
      list_.push_back({node.id, opacity, foreground_, background_, mask,
                       node.page_bounds ? masked_page_bounds(*node.page_bounds, mask)
                                        : std::nullopt,
                       node.is_export_bounds_container});
      ++foreground_;
      ++background_;
    }
    if (node.children.empty()) return;

    const std::optional<Polygon> child_mask = node.clip_outline ? narrowed(mask, *node.clip_outline)
                                                                : mask;
    const double child_opacity = node.hidden ? inherited_opacity : opacity;
    const bool backs_children = kept && node.provides_background_for_children;
    const int background_to_restore = background_;
    // A kept frame's children get background indices above the frame's own foreground. For
    // example, a first frame takes 8000 and 4000, and its children then start at 12001 and 8001.
    // Only the background counter is restored afterwards, so later siblings stay above the frame's
    // children.
    if (backs_children) {
      background_ = foreground_;
      foreground_ += max_shapes_per_page;
    }
    for (const ExportNode& child : node.children) visit(child, in_set, child_opacity, child_mask);
    if (backs_children) background_ = background_to_restore;
  }

  [[nodiscard]] std::vector<RenderingEntry> take() { return std::move(list_); }

 private:
  static Polygon narrowed(const std::optional<Polygon>& mask, const Polygon& outline) {
    if (!mask) return outline;
    // An empty mask means the shape is already clipped away, and narrowing it further cannot bring
    // anything back.
    if (mask->empty()) return {};
    return clipped_to_convex(*mask, outline);
  }

  std::unordered_set<std::string_view> given_;
  std::vector<RenderingEntry> list_;
  int foreground_ = 2 * max_shapes_per_page;
  int background_ = max_shapes_per_page;
};

}  // namespace

std::vector<RenderingEntry> rendering_list(std::span<const ExportPage> pages,
                                           std::span<const std::string> given) {
  Walk walk(given);
  for (const ExportPage& page : pages) {
    for (const ExportNode& node : page) walk.visit(node, false, 1, std::nullopt);
  }
  return walk.take();
}

std::vector<ExportBoxItem> export_box_items(std::span<const RenderingEntry> list) {
  std::vector<ExportBoxItem> items;
  items.reserve(list.size());
  for (const RenderingEntry& entry : list) {
    items.push_back({entry.masked_bounds, entry.is_export_bounds_container});
  }
  return items;
}

}  // namespace penvas
