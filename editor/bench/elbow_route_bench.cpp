// One elbow route between two bound boxes, the work every frame does for
// each elbow arrow whose shapes move; and moving a box that 50 bound arrows
// follow, as one pointer move of a drag.
#include "builtin/builtin_parts.hpp"
#include "editor/bindings/arrow_bindings.hpp"
#include "editor/editor.hpp"
#include "shapes/arrow/elbow/elbow_route.hpp"
#include "support/fake_host.hpp"

#include <benchmark/benchmark.h>

namespace {

penvas::ElbowEnd bound_box(double x, double y, std::string id) {
  penvas::ElbowEnd end;
  end.is_point = false;
  end.bounds = {x, y, 100, 80};
  end.outline = {{x, y}, {x + 100, y}, {x + 100, y + 80}, {x, y + 80}};
  end.closed = true;
  end.target = {x + 50, y + 40};
  end.target_id = std::move(id);
  end.min_end_segment = 3 * 1.75;
  return end;
}

void BM_ElbowRouteBetweenBoxes(benchmark::State& state) {
  penvas::ElbowEnd start = bound_box(0, 0, "shape:a");
  double dy = 0;
  for (auto _ : state) {
    // The end box moves a little each time, like a drag, through several
    // route families.
    dy = dy > 300 ? -300 : dy + 7;
    penvas::ElbowEnd end = bound_box(260, dy, "shape:b");
    end.arrowhead_offset = 13.5;
    benchmark::DoNotOptimize(penvas::route_elbow(start, end, penvas::ElbowOptions{}));
  }
}
BENCHMARK(BM_ElbowRouteBetweenBoxes)->Unit(benchmark::kMicrosecond);

void BM_MoveBoxWith50BoundArrows(benchmark::State& state) {
  penvas::testing::FakeHost host;
  penvas::Editor editor(host, penvas::builtin_parts());
  std::vector<penvas::ShapePartial> shapes;
  penvas::ShapePartial hub;
  hub.id = "shape:hub";
  hub.type = "geo";
  hub.x = 0;
  hub.y = 0;
  hub.props = {{"w", 100}, {"h", 100}};
  shapes.push_back(hub);
  for (int i = 0; i < 50; ++i) {
    penvas::ShapePartial arrow;
    arrow.id = "shape:arrow" + std::to_string(i);
    arrow.type = "arrow";
    arrow.x = 50;
    arrow.y = 50;
    arrow.props = {{"end", {{"x", 400}, {"y", i * 20 - 500}}}};
    shapes.push_back(arrow);
  }
  editor.create_shapes(shapes);
  for (int i = 0; i < 50; ++i) {
    penvas::ArrowBindingProps props;
    props.terminal = "start";
    penvas::arrow_bindings(editor).bind("shape:arrow" + std::to_string(i), "shape:hub", props);
  }
  double x = 0;
  for (auto _ : state) {
    x = x > 500 ? 0 : x + 3;
    penvas::ShapePartial move;
    move.id = "shape:hub";
    move.type = "geo";
    move.x = x;
    editor.update_shape(move);
  }
}
BENCHMARK(BM_MoveBoxWith50BoundArrows)->Unit(benchmark::kMicrosecond);

}  // namespace
