// The draw tool re-renders the stroke on every pointer move: the outline of
// the 600-point scribble is the worst case per move.
#include "geometry/capped_outline.hpp"
#include "geometry/partitioned_outline.hpp"
#include "geometry/smooth_path.hpp"
#include "geometry/stroke_presets.hpp"
#include "geometry/stroke_samples.hpp"
#include "scribble.hpp"
#include "shapes/draw/encoding.hpp"

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace penvas;

using bench::kStrokePoints;
using bench::kStrokeSize;
using bench::scribble;

// This is called after the loop, when iterations() is final. It makes each benchmark report points
// per second for the 600-point scribble, so the outline, sample and codec figures compare per
// point.
void per_point(benchmark::State& state) {
  state.SetItemsProcessed(state.iterations() * kStrokePoints);
}

// The workspace and output string live outside the loop, so their buffers carry over between
// passes. path is cleared each time so it holds just one outline.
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
// Both presets run through the same partitioned builder; only the parameters from
// stroke_params_for differ.
BENCHMARK_CAPTURE(BM_PartitionedOutline, simulated_pressure, StrokePreset::simulated_pressure);
BENCHMARK_CAPTURE(BM_PartitionedOutline, pen, StrokePreset::pen);

void BM_CappedOutline(benchmark::State& state) {
  const auto pts = scribble();
  // The highlighter preset goes through stroke_outline instead of the partitioned builder and
  // returns its outline rather than appending to a string.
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
    // The samples from compute_stroke_samples feed straight into the smoothed path, so no outline
    // is traced in this case.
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
    // text is reused across passes, so after the first pass the encoder writes into an existing
    // buffer.
    encode_points(pts, text);
    benchmark::DoNotOptimize(text.data());
  }
  per_point(state);
}
BENCHMARK(BM_EncodeSegment);

void BM_DecodeSegment(benchmark::State& state) {
  // The text is encoded once outside timing, so only decoding into the reused pts vector is
  // measured.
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
