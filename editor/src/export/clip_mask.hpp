#pragma once

// Masks: the page-space polygon a shape is clipped to, the intersection of
// the clip outlines of its clipping ancestors (a frame's is its rectangle,
// rotated with it). Outlines are convex, so their intersection is too.

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "camera/page_box.hpp"
#include "geometry/affine.hpp"
#include "geometry/vec2.hpp"

namespace penvas {

using Polygon = std::vector<Vec2>;

// `subject` cut to the convex polygon `clip` (either winding). Empty when they
// do not overlap or `clip` has fewer than three corners.
[[nodiscard]] Polygon clipped_to_convex(std::span<const Vec2> subject,
                                        std::span<const Vec2> clip);

// The mask under the given clip outlines (page space, any order): absent when
// there are none, an empty polygon when they leave nothing visible.
[[nodiscard]] std::optional<Polygon> mask_of(std::span<const Polygon> clip_outlines);

// The four corners of a box, clockwise on screen from the top left.
[[nodiscard]] Polygon corners_of(const PageBox& box);

// A shape's page bounds cut to its mask: absent when the mask removes it
// entirely; the bounds unchanged when there is no mask.
[[nodiscard]] std::optional<PageBox> masked_page_bounds(const PageBox& page_bounds,
                                                        const std::optional<Polygon>& mask);

// The `d` of the shape's clip-path: the mask taken into the shape's own space
// (through the inverse of its page transform) and divided by the shape's
// `scale` prop, closed. Empty text for an empty mask or a transform that
// cannot be inverted, which clips the shape away.
[[nodiscard]] std::string clip_path_data(std::span<const Vec2> mask,
                                         const Affine& page_transform, double shape_scale);

}  // namespace penvas
