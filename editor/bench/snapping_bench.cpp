// Bounds snapping while moving a shape over a page of ~500 boxes in view:
// what every pointer move costs (the scene is built once per drag), and
// what building that scene from the editor costs.
#include "builtin/builtin_parts.hpp"
#include "editor/editor.hpp"
#include "support/fake_host.hpp"
#include "tools/select_tool/snapping/bounds_snapping.hpp"
#include "tools/select_tool/snapping/snap_targets.hpp"

#include <benchmark/benchmark.h>

namespace {

// 25 columns × 20 rows of 40 × 30 boxes, 60 apart: rows and columns give
// many side-by-side pairs, so plenty of gaps to test.
constexpr int kColumns = 25;
constexpr int kRows = 20;

std::vector<penvas::SnapTarget> grid_targets() {
  std::vector<penvas::SnapTarget> targets;
  for (int r = 0; r < kRows; ++r) {
    for (int c = 0; c < kColumns; ++c) {
      const penvas::Box b{c * 60.0, r * 60.0, 40, 30};
      targets.push_back({b, penvas::box_snap_points(b)});
    }
  }
  return targets;
}

void BM_TranslateSnapOneMove(benchmark::State& state) {
  const auto targets = grid_targets();
  const penvas::SnapScene scene(targets);
  state.counters["gaps"] = static_cast<double>(scene.gap_count());
  double dx = 0;
  for (auto _ : state) {
    // A little further each move, like a drag.
    dx = dx > 50 ? 0 : dx + 0.7;
    const penvas::Box selection{703 + dx, 517, 45, 33};
    const auto points = penvas::box_snap_points(selection);
    benchmark::DoNotOptimize(penvas::snap_translation(scene, selection, points, 8));
  }
}
BENCHMARK(BM_TranslateSnapOneMove)->Unit(benchmark::kMicrosecond);

void BM_SnapSceneFromEditor(benchmark::State& state) {
  penvas::testing::FakeHost host;
  penvas::Editor editor(host, penvas::builtin_parts());
  std::vector<penvas::ShapePartial> shapes;
  for (int r = 0; r < kRows; ++r) {
    for (int c = 0; c < kColumns; ++c) {
      penvas::ShapePartial p;
      p.id = "shape:g" + std::to_string(r * kColumns + c);
      p.type = "geo";
      p.x = c * 40.0;
      p.y = r * 30.0;
      p.props = {{"w", 25}, {"h", 20}};
      shapes.push_back(std::move(p));
    }
  }
  editor.create_shapes(shapes);
  const std::vector<std::string> selected{"shape:g0"};
  for (auto _ : state) {
    const auto targets = penvas::snap_targets(editor, selected);
    benchmark::DoNotOptimize(penvas::SnapScene(targets));
  }
}
BENCHMARK(BM_SnapSceneFromEditor)->Unit(benchmark::kMicrosecond);

}  // namespace
