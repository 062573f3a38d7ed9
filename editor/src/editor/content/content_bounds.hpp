#pragma once

// Page boxes of pasted shapes: their union, overlap and centre.

#include "geometry/spaces.hpp"
#include "store/records.hpp"

#include <optional>
#include <string>
#include <vector>

namespace penvas {

class Editor;

// The union of the shapes' page bounds; nothing when none has bounds.
[[nodiscard]] std::optional<Box> page_bounds_of(Editor& editor, const std::vector<std::string>& ids);
// Touching counts.
[[nodiscard]] bool overlaps(const Box& a, const Box& b);
[[nodiscard]] PagePoint centre_of(const Box& box);

}  // namespace penvas
