/*
 * Picks the page area to export. Bounds given by the caller win outright; otherwise the masked
 * bounds of the items are merged in rendering order, and a container that encloses everything so
 * far replaces the box. Whether padding is added, and how much of it a later trim may remove,
 * depends on whether the padding was explicit and whether a container or single frame decided the
 * box.
 */
#include "export/export_box.hpp"

#include "export/export_options.hpp"

namespace penvas {
namespace {

// Page units added around the outer box before the containment test.
constexpr double containment_tolerance = 1e-6;

ExportBox sized(PageBox box, double scale, double trim_padding) {
  return {box, box.w * scale, box.h * scale, trim_padding};
}

}  // namespace

bool approximately_contains(const PageBox& outer, const PageBox& inner) noexcept {
  return contains(expanded_by(outer, containment_tolerance), inner);
}

std::optional<ExportBox> compute_export_box(const ExportBoxRequest& request) {
  const bool explicit_padding = request.padding.has_value();
  const double padding = request.padding.value_or(default_svg_padding);

  if (request.bounds) {
    // Only an explicit padding grows given bounds; the default never applies
    // to them and so is never trimmed.
    return sized(explicit_padding ? expanded_by(*request.bounds, padding) : *request.bounds,
                 request.scale, 0);
  }

  std::optional<PageBox> box;
  bool container_mode = false;
  for (const ExportBoxItem& item : request.items) {
    // Items with no bounds, or clipped away entirely, do not affect the box.
    if (!item.masked_bounds) continue;
    const PageBox& shape = *item.masked_bounds;
    if (!box) {
      box = shape;
      container_mode = item.is_container;
      continue;
    }
    // A container enclosing the box so far takes it over: shapes followed by the frame that holds
    // them give exactly the frame.
    if (item.is_container && approximately_contains(shape, *box)) {
      box = shape;
      container_mode = true;
      continue;
    }
    // Content sticking out of the container ends container mode, which brings the padding back.
    if (container_mode && !approximately_contains(*box, shape)) container_mode = false;
    box = united(*box, shape);
  }
  if (!box) return std::nullopt;

  const bool add_padding = !request.single_frame && !container_mode;
  if (!add_padding) return sized(*box, request.scale, 0);
  // Only the default padding is recorded as trimmable; explicit padding gives a trim_padding of 0.
  return sized(expanded_by(*box, padding), request.scale, explicit_padding ? 0 : padding);
}

}  // namespace penvas
