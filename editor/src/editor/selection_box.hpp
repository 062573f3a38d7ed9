#pragma once

// The box drawn around the selection: axis-aligned in a frame turned by the
// selection's rotation, so that one rotated shape (or several turned alike)
// gets a box that hugs it.

#include "geometry/spaces.hpp"
#include "store/records.hpp"

#include <optional>
#include <string>
#include <vector>

namespace penvas {

class Editor;

struct RotatedBox {
  // In the turned frame: page points turned by −rotation about the page origin.
  Box box;
  double rotation = 0;

  // The page point at fractions (fx, fy) of the box: (0, 0) its top-left
  // corner, (1, 1) its bottom-right one.
  [[nodiscard]] PagePoint at(double fx, double fy) const;
  [[nodiscard]] PagePoint centre() const { return at(0.5, 0.5); }
  // A page point in the box's frame, relative to its top-left corner.
  [[nodiscard]] PagePoint to_box(PagePoint page) const;
};

// The page rotation all the shapes share, else 0.
[[nodiscard]] double shared_page_rotation(Editor& editor, const std::vector<std::string>& ids);
// The shapes' geometry, turned by `rotation`, boxed; nullopt without shapes.
[[nodiscard]] std::optional<RotatedBox> rotated_page_bounds(Editor& editor, const std::vector<std::string>& ids,
                                                            double rotation);
// Both of the above for the current selection.
[[nodiscard]] std::optional<RotatedBox> selection_rotated_page_bounds(Editor& editor);

}  // namespace penvas
