#pragma once

// What a drag of the select tool snaps to, read from the editor: whether
// snapping applies right now, how close counts, and the shapes in view.

#include "tools/select_tool/snapping/bounds_snapping.hpp"

#include <string>
#include <vector>

namespace penvas {

class Editor;
struct ShapeRecord;

// Beyond this pointer speed (screen pixels per millisecond) a drag does not
// snap: the user is travelling, not aiming.
inline constexpr double kMaxSnappingSpeed = 0.5;
// How close counts, in screen pixels.
inline constexpr double kSnapThresholdPx = 8;

// The accelerator key turns snapping on (off while snap mode is on).
[[nodiscard]] bool is_snap_key_on(Editor& editor);
// Moves snap only while the pointer is aiming rather than travelling.
[[nodiscard]] bool is_pointer_slow_for_snapping(const Editor& editor);
[[nodiscard]] double snap_threshold(Editor& editor);

// A shape's snap points in page space, as its util gives them.
[[nodiscard]] std::vector<PagePoint> shape_snap_points(Editor& editor, const ShapeRecord& shape);

// The shapes a selection snaps to: the unselected shapes in view in its
// common parent (groups entered), and that parent when it is a frame.
[[nodiscard]] std::vector<const ShapeRecord*> snappable_shapes(Editor& editor, const std::vector<std::string>& selected);
[[nodiscard]] std::vector<SnapTarget> snap_targets(Editor& editor, const std::vector<std::string>& selected);

}  // namespace penvas
