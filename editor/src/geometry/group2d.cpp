/*
 * Folds its children into one geometry, and every query skips labels. Bounds are their union,
 * built once in the constructor. Vertices are concatenated, nearest point and distance take the
 * closest child, and contains and segment hits take any child. Closed and filled are taken from
 * the first non-label child alone.
 */
#include "geometry/group2d.hpp"

#include <algorithm>
#include <limits>

namespace penvas {

Group2d::Group2d(std::vector<GeometryPtr> children) : Geometry2d(Kind{}), children_(std::move(children)) {
  // The first outline child's bounds seed the union, so the default box at the origin is not
  // merged in; with only labels the bounds stay that empty box.
  bool first = true;
  for (const auto& child : children_) {
    if (child->is_label()) continue;
    bounds_ = first ? child->bounds() : bounds_.united(child->bounds());
    first = false;
  }
}

const Geometry2d* Group2d::first_outline() const {
  for (const auto& child : children_) {
    if (!child->is_label()) return child.get();
  }
  return nullptr;
}

bool Group2d::is_closed() const {
  const Geometry2d* first = first_outline();
  return first != nullptr && first->is_closed();
}

bool Group2d::is_filled() const {
  const Geometry2d* first = first_outline();
  return first != nullptr && first->is_filled();
}

std::vector<Vec2> Group2d::vertices() const {
  std::vector<Vec2> out;
  for (const auto& child : children_) {
    if (child->is_label()) continue;
    const auto more = child->vertices();
    out.insert(out.end(), more.begin(), more.end());
  }
  return out;
}

Vec2 Group2d::nearest_point(Vec2 p) const {
  // With no outline child, p itself is returned.
  Vec2 best = p;
  double best_d2 = std::numeric_limits<double>::infinity();
  for (const auto& child : children_) {
    if (child->is_label()) continue;
    const Vec2 q = child->nearest_point(p);
    if (const double d2 = distance_squared(p, q); d2 < best_d2) {
      best = q;
      best_d2 = d2;
    }
  }
  return best;
}

bool Group2d::contains(Vec2 p) const {
  for (const auto& child : children_) {
    if (!child->is_label() && child->contains(p)) return true;
  }
  return false;
}

double Group2d::distance(Vec2 p, bool inside_counts) const {
  // With no outline child the distance is infinity.
  double best = std::numeric_limits<double>::infinity();
  for (const auto& child : children_) {
    // The minimum of signed distances, so being inside a filled child gives a negative result.
    if (!child->is_label()) best = std::min(best, child->distance(p, inside_counts));
  }
  return best;
}

bool Group2d::hit_test_segment(Vec2 a, Vec2 b, double margin) const {
  for (const auto& child : children_) {
    if (!child->is_label() && child->hit_test_segment(a, b, margin)) return true;
  }
  return false;
}

}  // namespace penvas
