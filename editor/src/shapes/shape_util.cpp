#include "shapes/shape_util.hpp"

#include "editor/editor.hpp"
#include "shapes/resize_box.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace penvas {

namespace {

Box points_box(std::initializer_list<RecordPoint> points) {
  double min_x = 1e300, min_y = 1e300, max_x = -1e300, max_y = -1e300;
  for (const auto& p : points) {
    min_x = std::min(min_x, p.x);
    min_y = std::min(min_y, p.y);
    max_x = std::max(max_x, p.x);
    max_y = std::max(max_y, p.y);
  }
  return {min_x, min_y, max_x - min_x, max_y - min_y};
}

}  // namespace

Box ShapeUtil::local_bounds(Editor&, const ShapeRecord& shape) const {
  return std::visit(
      [&](const auto& p) -> Box {
        using P = std::remove_cvref_t<decltype(p)>;
        if constexpr (std::is_same_v<P, GeoProps>) {
          return {0, 0, p.w, p.h + p.growY};
        } else if constexpr (std::is_same_v<P, NoteProps>) {
          return {0, 0, 200 * p.scale, (200 + p.growY) * p.scale};
        } else if constexpr (std::is_same_v<P, ArrowProps>) {
          return points_box({p.start, p.end});
        } else if constexpr (std::is_same_v<P, LineProps>) {
          double min_x = 0, min_y = 0, max_x = 0, max_y = 0;
          bool first = true;
          for (const auto& [key, point] : p.points) {
            if (first) {
              min_x = max_x = point.x;
              min_y = max_y = point.y;
              first = false;
            }
            min_x = std::min(min_x, point.x);
            min_y = std::min(min_y, point.y);
            max_x = std::max(max_x, point.x);
            max_y = std::max(max_y, point.y);
          }
          return {min_x, min_y, max_x - min_x, max_y - min_y};
        } else if constexpr (std::is_same_v<P, DrawProps> || std::is_same_v<P, HighlightProps> ||
                             std::is_same_v<P, TextProps> ||
                             std::is_same_v<P, GroupProps>) {
          return {0, 0, 0, 0};
        } else {
          return {0, 0, p.w, p.h};
        }
      },
      shape.props);
}

std::optional<ShapeRecord> ShapeUtil::on_resize(Editor&, const ShapeRecord& initial,
                                                     const ResizeInfo& info) const {
  const auto* before = std::get_if<GeoProps>(&initial.props);
  if (before == nullptr) return std::nullopt;
  // The grown height (room a label took) becomes part of the new height.
  ShapeRecord out = resized_by_box<GeoProps>(initial, info, before->w, before->h + before->growY);
  std::get<GeoProps>(out.props).growY = 0;
  return out;
}

bool ShapeUtil::can_receive_new_children(const ShapeRecord& shape, std::string_view) const {
  return shape.type() == "frame" && !shape.isLocked;
}

bool ShapeUtil::clips_children(const ShapeRecord& shape) const { return shape.type() == "frame"; }

ShapeUtils::ShapeUtils() {
  for (auto type : registered_shape_types()) by_type_.emplace(std::string(type), std::make_unique<ShapeUtil>());
}

const ShapeUtil& ShapeUtils::of(std::string_view type) const {
  const auto it = by_type_.find(std::string(type));
  if (it == by_type_.end()) throw std::runtime_error("No shape util found for type \"" + std::string(type) + "\"");
  return *it->second;
}

void ShapeUtils::replace(std::string_view type, std::unique_ptr<ShapeUtil> util) {
  by_type_[std::string(type)] = std::move(util);
}

}  // namespace penvas
