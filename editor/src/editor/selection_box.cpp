/*
 * Computes a selection box that is axis-aligned in a frame turned about the page origin.
 * shared_page_rotation picks the page rotation all the shapes have in common, or 0 when they
 * differ. rotated_page_bounds maps each shape's four local-bound corners to page space, turns them
 * by −rotation and takes their extremes. RotatedBox::at and to_box convert between that frame and
 * page points. selection_rotated_page_bounds chains the two for the current selection.
 */
#include "editor/selection_box.hpp"

#include "editor/editor.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace penvas {

namespace {

// A rotation about the page origin: turning (1, 0) by π/2 gives (0, 1).
PagePoint turned(PagePoint p, double radians) {
  const double c = std::cos(radians);
  const double s = std::sin(radians);
  return {p.x * c - p.y * s, p.x * s + p.y * c};
}

bool same_angle(double a, double b) {
  const double turn = 2 * std::numbers::pi;
  // Angles are compared modulo a full turn, so 0 and 2π match but 0 and π do not.
  const double r = std::fmod(std::abs(a - b), turn);
  return r < 1e-6 || turn - r < 1e-6;
}

}  // namespace

PagePoint RotatedBox::at(double fx, double fy) const {
  return turned({box.x + fx * box.w, box.y + fy * box.h}, rotation);
}

// The inverse of at: for at(fx, fy) it gives (fx·w, fy·h).
PagePoint RotatedBox::to_box(PagePoint page) const {
  const PagePoint p = turned(page, -rotation);
  return {p.x - box.x, p.y - box.y};
}

double shared_page_rotation(Editor& editor, const std::vector<std::string>& ids) {
  std::optional<double> shared;
  for (const auto& id : ids) {
    // Ids without a shape are skipped, and when none exist the result is 0.
    if (editor.get_shape(id) == nullptr) continue;
    const double r = editor.get_shape_page_transform(id).rotation();
    if (!shared) {
      shared = r;
    } else if (!same_angle(*shared, r)) {
      // The first disagreement returns 0 at once, which makes the box page-aligned.
      return 0;
    }
  }
  return shared.value_or(0);
}

std::optional<RotatedBox> rotated_page_bounds(Editor& editor, const std::vector<std::string>& ids, double rotation) {
  constexpr double kInf = std::numeric_limits<double>::infinity();
  double min_x = kInf, min_y = kInf, max_x = -kInf, max_y = -kInf;
  for (const auto& id : ids) {
    const ShapeRecord* shape = editor.get_shape(id);
    if (shape == nullptr) continue;
    const Box local = editor.get_shape_local_bounds(*shape);
    const Affine m = editor.get_shape_page_transform(id);
    for (const PagePoint corner : {PagePoint{local.x, local.y}, PagePoint{local.x + local.w, local.y},
                                   PagePoint{local.x + local.w, local.y + local.h}, PagePoint{local.x, local.y + local.h}}) {
      const PagePoint p = turned(m.apply(corner), -rotation);
      min_x = std::min(min_x, p.x);
      min_y = std::min(min_y, p.y);
      max_x = std::max(max_x, p.x);
      max_y = std::max(max_y, p.y);
    }
  }
  // min_x stays infinite only when no id named an existing shape.
  if (!std::isfinite(min_x)) return std::nullopt;
  return RotatedBox{{min_x, min_y, max_x - min_x, max_y - min_y}, rotation};
}

std::optional<RotatedBox> selection_rotated_page_bounds(Editor& editor) {
  const auto& ids = editor.get_selected_shape_ids();
  return rotated_page_bounds(editor, ids, shared_page_rotation(editor, ids));
}

}  // namespace penvas
