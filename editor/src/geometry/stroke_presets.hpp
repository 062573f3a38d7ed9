#pragma once

#include "geometry/stroke_params.hpp"

namespace penvas {

enum class StrokePreset {
  simulated_pressure,  // hand-drawn style, mouse or touch
  pen,                 // hand-drawn style, pen
  solid,               // every other dash style, and forced solid without a pen
  solid_pen,           // forced solid with a pen
  highlighter,
};

// Streamline for the presets that follow the stroke size: heavier strokes lag more.
[[nodiscard]] double streamline_for_size(double size);

// The parameters of `preset` for a caller-side stroke size `size`.
[[nodiscard]] StrokeParams stroke_params_for(StrokePreset preset, double size, bool last);

}  // namespace penvas
