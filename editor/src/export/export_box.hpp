#pragma once

// The exported area in page space, its output size and how much of it may be
// trimmed later. Works on what the rendering list already knows about each
// shape, so it needs no store.

#include <optional>
#include <span>

#include "camera/page_box.hpp"

namespace penvas {

// One shape of the rendering list, in rendering order.
struct ExportBoxItem {
  // The shape's page bounds cut to its mask; absent when the shape has no
  // bounds or is clipped away completely.
  std::optional<PageBox> masked_bounds;
  // Frames and images: a box that holds everything so far becomes the box.
  bool is_container = false;
};

struct ExportBoxRequest {
  std::span<const ExportBoxItem> items;
  std::optional<PageBox> bounds;   // the caller's `bounds` option
  std::optional<double> padding;   // the caller's `padding`; absent = default
  bool single_frame = false;       // exactly one frame-like shape was given
  double scale = 1;
};

struct ExportBox {
  PageBox box;              // page space, padding included
  double width = 0;         // output units: box width x scale
  double height = 0;
  double trim_padding = 0;  // page units the margin trimming may remove; 0 = none

  friend bool operator==(const ExportBox&, const ExportBox&) = default;
};

// Nothing to export (no `bounds` and no item with bounds) gives no box.
[[nodiscard]] std::optional<ExportBox> compute_export_box(const ExportBoxRequest& request);

// Containment with a tolerance for the rounding that page transforms leave
// behind, so a child flush with its frame's edge still counts as inside.
[[nodiscard]] bool approximately_contains(const PageBox& outer, const PageBox& inner) noexcept;

}  // namespace penvas
