// A geo shape's outline as the canvas draws it: the path built for its kind,
// then stroked in the hand-drawn style (two jittered passes) at size m.
#include "geometry/path_builder.hpp"
#include "shapes/geo/geo_outline.hpp"

#include <benchmark/benchmark.h>

#include <array>
#include <string_view>

namespace {

void BM_GeoOutlineHandDrawn(benchmark::State& state, std::string_view kind) {
  for (auto _ : state) {
    const penvas::PathBuilder path =
        penvas::build_geo_outline({.kind = kind, .w = 300, .h = 180, .filled = true, .stroke_width = 3.5, .id = "shape:bench"});
    penvas::PathDrawOptions options;
    options.style = penvas::DashStyle::draw;
    options.stroke_width = 3.5;
    options.seed = "shape:bench";
    std::string svg = path.to_svg(options, "#1d1d1d");
    benchmark::DoNotOptimize(svg);
  }
}

BENCHMARK_CAPTURE(BM_GeoOutlineHandDrawn, rectangle, "rectangle");
BENCHMARK_CAPTURE(BM_GeoOutlineHandDrawn, ellipse, "ellipse");
BENCHMARK_CAPTURE(BM_GeoOutlineHandDrawn, star, "star");
BENCHMARK_CAPTURE(BM_GeoOutlineHandDrawn, cloud, "cloud");

void BM_GeoOutlineGeometry(benchmark::State& state) {
  for (auto _ : state) {
    auto geometry = penvas::build_geo_outline({.kind = "cloud", .w = 300, .h = 180, .id = "shape:bench"}).to_geometry();
    benchmark::DoNotOptimize(geometry);
  }
}
BENCHMARK(BM_GeoOutlineGeometry);

}  // namespace
