#pragma once

// Double-clicking a frame's selection corner or edge shrinks (or grows) it
// around its children, keeping a 10-unit margin.

#include <string>

namespace penvas {

class ShapeContext;

enum class FrameFit {
  both,        // a corner: size and position; children keep their page positions
  horizontal,  // a left or right edge: width only; children move horizontally
  vertical,    // a top or bottom edge: height only; children move vertically
};

// Does nothing for a missing frame, a frame without children, or when
// nothing would change. One `run`; locked children stay where they are.
void fit_frame_to_content(ShapeContext& editor, const std::string& frame_id, FrameFit fit);

}  // namespace penvas
