// The 600-point stroke outline timed with nothing but the standard clock, so
// the same program runs natively and as WebAssembly under node and the two
// builds can be compared directly:
//   ninja -C build/native penvas_outline_timing && build/native/editor/bench/timing/penvas_outline_timing
//   ninja -C build/wasm penvas_outline_timing && node build/wasm/editor/bench/timing/penvas_outline_timing.cjs
#include "geometry/partitioned_outline.hpp"
#include "geometry/stroke_presets.hpp"
#include "geometry/stroke_samples.hpp"
#include "../scribble.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace penvas;

using bench::kStrokePoints;
using bench::kStrokeSize;
using bench::scribble;

// The best of several rounds: the least disturbed by whatever else runs.
double nanoseconds_per_point(StrokePreset preset) {
  const auto pts = scribble();
  const StrokeParams params = stroke_params_for(preset, kStrokeSize, true);
  StrokeWorkspace workspace;
  std::string path;
  constexpr int kRuns = 400;
  double best = 1e300;
  for (int round = 0; round < 7; ++round) {
    const auto start = std::chrono::steady_clock::now();
    for (int run = 0; run < kRuns; ++run) {
      path.clear();
      build_partitioned_outline(pts, params, workspace, path);
    }
    const std::chrono::duration<double, std::nano> took = std::chrono::steady_clock::now() - start;
    best = std::min(best, took.count() / (kRuns * kStrokePoints));
  }
  return best;
}

}  // namespace

int main() {
  std::printf("600-point outline, simulated pressure: %.1f ns per point\n",
              nanoseconds_per_point(StrokePreset::simulated_pressure));
  std::printf("600-point outline, pen: %.1f ns per point\n", nanoseconds_per_point(StrokePreset::pen));
  return 0;
}
