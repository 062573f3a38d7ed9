// A selection box dragged over a full page: 4000 freehand strokes in a grid
// inside the screenshot frame. Each iteration is one pointer move and the
// frame that processes it, so the figure is the box query's work per move
// (the candidates from the spatial index, the edge test on the shapes the
// box only overlaps, and the selection update).
#include "builtin/builtin_parts.hpp"
#include "editor/editor.hpp"
#include "shapes/draw/encoding.hpp"
#include "support/fake_host.hpp"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

using penvas::Json;

void fill_page(penvas::Editor& editor) {
  penvas::ShapePartial frame;
  frame.id = "shape:screenshot-frame";
  frame.type = "frame";
  frame.props = {{"w", 1800}, {"h", 1125}};
  std::vector<penvas::ShapePartial> shapes{frame};
  std::vector<penvas::InkPoint> points;
  for (int i = 0; i < 40; ++i) points.push_back({i * 1.0, std::sin(i / 6.0) * 15, 0.5});
  const std::string path = penvas::encode_points(points);
  for (int i = 1; i < static_cast<int>(penvas::Editor::kMaxShapesPerPage); ++i) {
    penvas::ShapePartial shape;
    shape.id = "shape:s" + std::to_string(i);
    shape.type = "draw";
    shape.parentId = "shape:screenshot-frame";
    shape.x = 5 + (i % 80) * 22.0;
    shape.y = 20 + (i / 80) * 22.0;
    shape.props = {{"isComplete", true}, {"segments", Json::array({{{"type", "free"}, {"path", path}}})}};
    shapes.push_back(std::move(shape));
  }
  editor.create_shapes(shapes);
}

penvas::PointerEvent pointer(penvas::PointerEventName name, double x, double y) {
  penvas::PointerEvent event;
  event.name = name;
  event.point = {x, y, 0.5};
  event.pointer_type = penvas::PointerType::mouse;
  event.target.kind = penvas::TargetKind::canvas;
  return event;
}

void BM_BrushingPointerMove(benchmark::State& state) {
  penvas::testing::FakeHost host;
  penvas::Editor editor(host, penvas::builtin_parts());
  fill_page(editor);
  // Press left of the frame, then sweep the box's corner to and fro across
  // the middle of the page: the box holds about a quarter of the shapes and
  // cuts across a few dozen more.
  editor.dispatch(pointer(penvas::PointerEventName::pointer_down, 2, 2));
  const auto step = [&](double x, double y) {
    editor.dispatch(pointer(penvas::PointerEventName::pointer_move, x, y));
    host.advance_clock(16);
    editor.tick(16);
  };
  step(400, 300);
  if (editor.get_path() != "select.brushing") {
    state.SkipWithError("the drag did not start a selection box");
    return;
  }
  // Argument 0: the corner stays put, so the query runs but the selection
  // stays as it is; 1: it wobbles, and the selection changes on every move.
  const bool wobble = state.range(0) != 0;
  bool flip = false;
  for (auto _ : state) {
    step(flip && wobble ? 901.0 : 907.0, flip && wobble ? 563.0 : 557.0);
    flip = !flip;
  }
  state.counters["selected"] = static_cast<double>(editor.get_selected_shape_ids().size());
}
BENCHMARK(BM_BrushingPointerMove)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
