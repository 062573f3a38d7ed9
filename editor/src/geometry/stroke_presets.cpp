/*
 * Maps a preset and a caller size to stroke parameters. Only simulated_pressure and solid take
 * their streamline from the size; the ends keep StrokeParams' defaults.
 */
#include "geometry/stroke_presets.hpp"

#include <algorithm>

namespace penvas {

double streamline_for_size(double size) {
  constexpr double thin_size = 9;
  constexpr double thick_size = 16;
  constexpr double thin_streamline = 0.64;
  constexpr double thick_streamline = 0.74;
  // Linear between the two sizes and clamped outside them. Example: size 12.5 gives t=0.5 and
  // 0.69; sizes up to 9 give 0.64, and sizes from 16 up give 0.74.
  const double t = std::clamp((size - thin_size) / (thick_size - thin_size), 0.0, 1.0);
  return thin_streamline + (thick_streamline - thin_streamline) * t;
}

StrokeParams stroke_params_for(StrokePreset preset, double size, bool last) {
  StrokeParams p;
  p.last = last;
  switch (preset) {
    case StrokePreset::simulated_pressure:
      p.size = size;
      p.thinning = 0.5;
      p.streamline = streamline_for_size(size);
      p.smoothing = 0.62;
      p.simulate_pressure = true;
      p.easing = easing::ease_out_sine;
      break;
    case StrokePreset::pen:
      // The pen widens the caller size: size 2 gives 3.4.
      p.size = 1 + size * 1.2;
      p.thinning = 0.62;
      p.streamline = 0.62;
      p.smoothing = 0.62;
      p.simulate_pressure = false;
      p.easing = easing::pen;
      break;
    case StrokePreset::solid:
      p.size = size;
      p.thinning = 0;
      p.streamline = streamline_for_size(size);
      p.smoothing = 0.62;
      p.simulate_pressure = false;
      p.easing = easing::linear;
      break;
    case StrokePreset::solid_pen:
      p.size = size;
      // Zero thinning makes assign_sample_radii give every sample half the size as its radius.
      p.thinning = 0;
      p.streamline = 0.62;
      p.smoothing = 0.62;
      p.simulate_pressure = false;
      p.easing = easing::linear;
      break;
    case StrokePreset::highlighter:
      p.size = 1 + size;
      // The highlighter is one unit wider than the caller size and keeps a constant width.
      p.thinning = 0;
      p.streamline = 0.5;
      p.smoothing = 0.5;
      p.simulate_pressure = false;
      p.easing = easing::ease_out_sine;
      break;
  }
  return p;
}

}  // namespace penvas
