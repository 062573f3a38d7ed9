// The select tool's hit test on a full page: the screenshot frame and its
// locked image, then freehand strokes and texts up to the page's 4000-shape
// limit, most inside the frame.
#include "builtin/builtin_parts.hpp"
#include "editor/editor.hpp"
#include "shapes/draw/encoding.hpp"
#include "support/fake_host.hpp"
#include "text/rich_text.hpp"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

using penvas::Json;

// Ids run from s2 to one below kMaxShapesPerPage, after the frame and image. Positions follow a
// 40-column grid at 45-unit spacing, and the row index wraps after 25 rows, so every 1000 ids
// stack on the same spots. For example, s41 and s1041 both sit at (45, 45), and the grid covers x
// 0..1755 and y 0..1080.
void fill_page(penvas::Editor& editor) {
  penvas::ShapePartial frame;
  frame.id = "shape:screenshot-frame";
  frame.type = "frame";
  frame.props = {{"w", 1600}, {"h", 1000}};
  penvas::ShapePartial image;
  image.id = "shape:screenshot-image";
  image.type = "image";
  image.parentId = "shape:screenshot-frame";
  image.isLocked = true;
  image.props = {{"w", 1600}, {"h", 1000}};
  std::vector<penvas::ShapePartial> shapes{frame, image};
  std::vector<penvas::InkPoint> points;
  // The 60 sample points span x 0..236 and swing y by ±30, so each stroke overlaps several of its
  // grid neighbours 45 units apart.
  for (int i = 0; i < 60; ++i) points.push_back({i * 4.0, std::sin(i / 6.0) * 30, 0.5});
  const std::string path = penvas::encode_points(points);
  for (int i = 2; i < static_cast<int>(penvas::Editor::kMaxShapesPerPage); ++i) {
    penvas::ShapePartial shape;
    shape.id = "shape:s" + std::to_string(i);
    shape.x = (i % 40) * 45;
    shape.y = (i / 40 % 25) * 45;
    // Every tenth id becomes a text and the rest become strokes.
    if (i % 10 == 0) {
      shape.type = "text";
      shape.props = {{"size", "xl"}, {"richText", penvas::plain_text_to_rich_text("note " + std::to_string(i))}};
    } else {
      shape.type = "draw";
      shape.props = {{"size", "xl"}, {"isComplete", true}, {"segments", Json::array({{{"type", "free"}, {"path", path}}})}};
    }
    // Ids that are multiples of 4 stay top-level and the other three quarters go into the frame.
    // So texts at multiples of 20 are top-level, while texts such as s10 and s30 are in the frame.
    if (i % 4 != 0) shape.parentId = "shape:screenshot-frame";
    shapes.push_back(std::move(shape));
  }
  editor.create_shapes(shapes);
}

// The same point is queried on every iteration after a warm-up call, so the loop measures the
// steady-state query alone.
void BM_GetShapeAtPoint(benchmark::State& state) {
  penvas::testing::FakeHost host;
  penvas::Editor editor(host, penvas::builtin_parts());
  fill_page(editor);
  const auto options = penvas::HitTestOptions::with_margin(penvas::kHitTestMargin);
  benchmark::DoNotOptimize(editor.hit_testing().get_shape_at_point({812, 433}, options));  // builds the index
  for (auto _ : state) {
    benchmark::DoNotOptimize(editor.hit_testing().get_shape_at_point({812, 433}, options));
  }
}
BENCHMARK(BM_GetShapeAtPoint)->Unit(benchmark::kMicrosecond);

// A drag: one shape moves, then the pointer is tested again.
void BM_GetShapeAtPointAfterMove(benchmark::State& state) {
  penvas::testing::FakeHost host;
  penvas::Editor editor(host, penvas::builtin_parts());
  fill_page(editor);
  const auto options = penvas::HitTestOptions::with_margin(penvas::kHitTestMargin);
  benchmark::DoNotOptimize(editor.hit_testing().get_shape_at_point({812, 433}, options));
  double x = 0;
  for (auto _ : state) {
    penvas::ShapePartial moved;
    // s41 is a stroke inside the frame at (45, 45). x grows by one each iteration, so no two
    // updates give it the same position before the fixed point is tested again.
    moved.id = "shape:s41";
    moved.type = "draw";
    moved.x = x;
    x += 1;
    editor.update_shape(moved);
    benchmark::DoNotOptimize(editor.hit_testing().get_shape_at_point({812, 433}, options));
  }
}
BENCHMARK(BM_GetShapeAtPointAfterMove)->Unit(benchmark::kMicrosecond);

// The pointer wandering over the page: a different point each call, as
// hovering asks, each shape's geometry built once and then kept.
void BM_GetShapeAtPointSweep(benchmark::State& state) {
  penvas::testing::FakeHost host;
  penvas::Editor editor(host, penvas::builtin_parts());
  fill_page(editor);
  const auto options = penvas::HitTestOptions::with_margin(penvas::kHitTestMargin);
  std::vector<penvas::PagePoint> points;
  // There are 256 points scattered by the 37 and 53 strides; for example, i = 1 gives (37.5, 53.5)
  // and i = 50 gives (50.5, 450.5). The half-unit offset keeps them off the 45-unit grid the
  // shapes start on.
  for (int i = 0; i < 256; ++i) points.push_back({(i * 37) % 1800 + 0.5, (i * 53) % 1100 + 0.5});
  // Every point is queried once before timing, so the loop revisits places whose shapes have
  // already been asked about.
  for (const auto& p : points) benchmark::DoNotOptimize(editor.hit_testing().get_shape_at_point(p, options));
  std::size_t i = 0;
  for (auto _ : state) {
    // The modulo cycles through the 256 points in order for as long as the benchmark runs.
    benchmark::DoNotOptimize(editor.hit_testing().get_shape_at_point(points[i++ % points.size()], options));
  }
}
BENCHMARK(BM_GetShapeAtPointSweep)->Unit(benchmark::kMicrosecond);

}  // namespace
