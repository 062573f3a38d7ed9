// The draw tool re-renders the stroke on every pointer move, and a stroke is
// split at 600 points, so a 600-point outline is the worst case per move.
#include "geometry/capped_outline.hpp"
#include "geometry/partitioned_outline.hpp"
#include "geometry/smooth_path.hpp"
#include "geometry/stroke_presets.hpp"
#include "geometry/stroke_samples.hpp"
#include "shapes/draw/encoding.hpp"

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace penvas;

constexpr int kStrokePoints = 600;
// Extra-large ink: display stroke width 10, plus one.
constexpr double kStrokeSize = 11;

// A looping scribble sampled about 3 units apart, like a mouse at a steady pace,
// with a real-pressure curve for the pen cases.
std::vector<InkPoint> scribble() {
  std::vector<InkPoint> pts;
  pts.reserve(kStrokePoints);
  for (int i = 0; i < kStrokePoints; ++i) {
    const double t = i * 0.04;
    pts.push_back({3 * i * 0.4 + 60 * std::sin(t), 80 * std::cos(t * 0.7) + 15 * std::sin(t * 3.1),
                   0.4 + 0.3 * std::sin(t * 0.5)});
  }
  return pts;
}

void per_point(benchmark::State& state) {
  state.SetItemsProcessed(state.iterations() * kStrokePoints);
}

void BM_PartitionedOutline(benchmark::State& state, StrokePreset preset) {
  const auto pts = scribble();
  const StrokeParams params = stroke_params_for(preset, kStrokeSize, true);
  StrokeWorkspace workspace;
  std::string path;
  for (auto _ : state) {
    path.clear();
    build_partitioned_outline(pts, params, workspace, path);
    benchmark::DoNotOptimize(path.data());
  }
  per_point(state);
}
BENCHMARK_CAPTURE(BM_PartitionedOutline, simulated_pressure, StrokePreset::simulated_pressure);
BENCHMARK_CAPTURE(BM_PartitionedOutline, pen, StrokePreset::pen);

void BM_CappedOutline(benchmark::State& state) {
  const auto pts = scribble();
  const StrokeParams params = stroke_params_for(StrokePreset::highlighter, kStrokeSize, true);
  StrokeWorkspace workspace;
  for (auto _ : state) {
    const auto outline = stroke_outline(pts, params, workspace);
    benchmark::DoNotOptimize(outline.data());
  }
  per_point(state);
}
BENCHMARK(BM_CappedOutline);

// Samples only: the centre line of solid, dashed and dotted strokes.
void BM_SolidCentreLine(benchmark::State& state) {
  const auto pts = scribble();
  const StrokeParams params = stroke_params_for(StrokePreset::solid, kStrokeSize, true);
  StrokeWorkspace workspace;
  std::string path;
  for (auto _ : state) {
    path.clear();
    smooth_path_through_points(compute_stroke_samples(pts, params, workspace), false, path);
    benchmark::DoNotOptimize(path.data());
  }
  per_point(state);
}
BENCHMARK(BM_SolidCentreLine);

void BM_EncodeSegment(benchmark::State& state) {
  const auto pts = scribble();
  std::string text;
  for (auto _ : state) {
    encode_points(pts, text);
    benchmark::DoNotOptimize(text.data());
  }
  per_point(state);
}
BENCHMARK(BM_EncodeSegment);

void BM_DecodeSegment(benchmark::State& state) {
  const std::string text = encode_points(scribble());
  std::vector<InkPoint> pts;
  for (auto _ : state) {
    decode_points(text, pts);
    benchmark::DoNotOptimize(pts.data());
  }
  per_point(state);
}
BENCHMARK(BM_DecodeSegment);

}  // namespace
