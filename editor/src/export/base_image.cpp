/*
 * Tries to lift the lowest-index fragment out of a list of shape fragments as a BaseImage, an
 * asset id with a page rectangle. The fragment qualifies only if its shape drew no other fragment,
 * offers a plain picture, is drawn at full opacity and scale with an unrotated, unflipped
 * transform, and lies wholly within its mask. A lifted fragment is erased from the list.
 */
#include "export/base_image.hpp"

#include <algorithm>
#include <array>

#include "editor/editor.hpp"

namespace penvas {
namespace {

// Masks are convex: a point is inside when it is on the same side of every edge.
bool inside_convex(const Polygon& polygon, Vec2 point) {
  constexpr double tolerance = 1e-6;
  bool positive = false;
  bool negative = false;
  for (std::size_t i = 0; i < polygon.size(); ++i) {
    const Vec2 a = polygon[i];
    const Vec2 b = polygon[(i + 1) % polygon.size()];
    // Values within the tolerance count as on the edge, so boundary points are inside. Example:
    // for the square (0,0), (1,0), (1,1), (0,1) the point (0.5, 0.5) gives a positive cross on
    // every edge.
    const double cross = (b.x - a.x) * (point.y - a.y) - (b.y - a.y) * (point.x - a.x);
    if (cross > tolerance) positive = true;
    if (cross < -tolerance) negative = true;
  }
  // Fewer than three vertices enclose nothing.
  return polygon.size() >= 3 && !(positive && negative);
}

bool fully_inside(const std::optional<Polygon>& mask, const PageBox& rect) {
  if (!mask) return true;
  const std::array<Vec2, 4> corners{Vec2{rect.x, rect.y}, Vec2{rect.max_x(), rect.y},
                                    Vec2{rect.max_x(), rect.max_y()}, Vec2{rect.x, rect.max_y()}};
  return std::all_of(corners.begin(), corners.end(), [&](Vec2 corner) { return inside_convex(*mask, corner); });
}

std::optional<BaseImage> qualifying(Editor& editor, const ShapeFragment& fragment) {
  const ShapeRecord* shape = editor.get_shape(fragment.shape_id);
  if (shape == nullptr) return std::nullopt;
  const auto picture = editor.shape_utils().of(shape->type()).get_plain_picture(editor, *shape);
  if (!picture) return std::nullopt;
  const Affine& m = fragment.page_transform;
  if (fragment.opacity != 1 || fragment.shape_scale != 1 || m.b != 0 || m.c != 0 || m.a <= 0 || m.d <= 0) {
    return std::nullopt;
  }
  // With a = 2, d = 2, a 100 by 50 picture and translation (10, 20), the rectangle is 200 by 100
  // at (10, 20).
  const PageBox rect{m.e, m.f, m.a * picture->w, m.d * picture->h};
  if (!fully_inside(fragment.mask, rect)) return std::nullopt;
  return BaseImage{picture->asset_id, rect};
}

}  // namespace

std::optional<BaseImage> lift_base_image(Editor& editor, std::vector<ShapeFragment>& fragments) {
  std::stable_sort(fragments.begin(), fragments.end(),
                   [](const ShapeFragment& a, const ShapeFragment& b) { return a.index < b.index; });
  if (fragments.empty()) return std::nullopt;
  const std::string& id = fragments.front().shape_id;
  // A shape that drew a second layer is not a plain picture.
  const auto layers = std::count_if(fragments.begin(), fragments.end(),
                                    [&](const ShapeFragment& f) { return f.shape_id == id; });
  if (layers != 1) return std::nullopt;
  auto lifted = qualifying(editor, fragments.front());
  if (lifted) fragments.erase(fragments.begin());
  return lifted;
}

}  // namespace penvas
