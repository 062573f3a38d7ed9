/*
 * Gives each stroke sample a radius in up to three passes: a warm-up of a running pressure over
 * the stroke's start, a per-sample radius from that pressure eased through thinning, then scaling
 * near tapered ends. Pressure is either the input's, or simulated from how far apart samples are.
 */
#include "geometry/sample_radii.hpp"

#include <algorithm>

namespace penvas {
namespace {

// How quickly the running pressure follows a sample's pressure.
constexpr double kPressureRate = 0.275;

// Fast movement leaves long gaps between samples: a low simulated pressure, thin ink.
double simulated_pressure(double running, double distance_fraction) {
  // Example: running 0.5 and fraction 1 give target 0 and a result of 0.5 + (0 - 0.5) * 1 * 0.275
  // = 0.3625.
  const double target = std::min(1.0, 1 - distance_fraction);
  return std::min(1.0, running + (target - running) * distance_fraction * kPressureRate);
}

}  // namespace

void assign_sample_radii(std::span<StrokeSample> samples, const StrokeParams& params) {
  if (samples.empty()) return;
  // Here an absent flag means simulated.
  const bool simulate = params.simulate_pressure.value_or(true);
  const double size = params.size;
  const double thinning = params.thinning;
  const Easing ease = params.easing != nullptr ? params.easing : easing::linear;
  const double total = samples.back().running_length;

  // A non-positive size zeroes every radius and skips the rest.
  if (size <= 0) {
    for (StrokeSample& s : samples) s.radius = 0;
    return;
  }

  // A stroke with real pressure that is shorter than its size gets one radius from its highest
  // pressure, at least 0.5, and every pressure is rewritten to it.
  if (!simulate && total < size) {
    double highest = 0.5;
    for (const StrokeSample& s : samples) highest = std::max(highest, s.pressure);
    const double radius = size * ease(0.5 - thinning * (0.5 - highest));
    for (StrokeSample& s : samples) {
      s.pressure = highest;
      s.radius = radius;
    }
    return;
  }

  // Warm the running pressure up over the stroke's start so that the first
  // samples do not all begin at the same width.
  double running = samples.front().pressure;
  for (const StrokeSample& s : samples) {
    // Only samples within five sizes of the start warm up the running pressure; no radius is
    // written in this pass.
    if (s.running_length > size * 5) break;
    const double fraction = std::min(1.0, s.distance / size);
    const double v = simulate ? simulated_pressure(running, fraction)
                              : std::min(1.0, running + (s.pressure - running) * 0.5);
    running += (v - running) * 0.5;
  }

  for (StrokeSample& s : samples) {
    // With no thinning every radius is half the size and the running pressure is left as it is.
    if (thinning == 0) {
      s.radius = size / 2;
      continue;
    }
    const double fraction = std::min(1.0, s.distance / size);
    const double v = simulate ? simulated_pressure(running, fraction)
                              : std::min(1.0, running + (s.pressure - running) * fraction * kPressureRate);
    // Example: thinning 0.5 with v=1 gives ease(0.75), and with v=0 gives ease(0.25); with linear
    // easing and size 16 that is radius 12 or 4.
    s.radius = size * ease(0.5 - thinning * (0.5 - v));
    running = v;
  }

  const double start_taper = params.start.taper.length_for(size, total);
  const double end_taper = params.end.taper.length_for(size, total);
  if (start_taper == 0 && end_taper == 0) return;
  const Easing ease_start = start_easing(params);
  const Easing ease_end = end_easing(params);
  for (StrokeSample& s : samples) {
    const double to_end = total - s.running_length;
    const double a = s.running_length < start_taper ? ease_start(s.running_length / start_taper) : 1.0;
    const double b = to_end < end_taper ? ease_end(to_end / end_taper) : 1.0;
    // Each end's factor scales the radius and the smaller one applies; the 0.01 floor keeps radii
    // positive at the tips.
    s.radius = std::max(0.01, s.radius * std::min(a, b));
  }
}

}  // namespace penvas
