#pragma once

// The video: a w x h box whose playback controls run along its top edge.

#include "shapes/shape_util.hpp"

namespace penvas {

class VideoShapeUtil final : public ShapeUtil {
 public:
  [[nodiscard]] bool has_top_controls(const ShapeRecord&) const override { return true; }
};

}  // namespace penvas
