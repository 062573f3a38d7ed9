// Dragging a line's vertex over a page of 500 shapes in view: what one
// pointer move costs the core (the tool's update, the handle snapping with
// the snap key held, the line's new drawing), the part of a frame the page
// does not spend on layout.
#include "builtin/builtin_parts.hpp"
#include "editor/editor.hpp"
#include "input/dispatcher.hpp"
#include "support/fake_host.hpp"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

using penvas::Json;

constexpr int kColumns = 25;
constexpr int kRows = 20;

penvas::PointerEvent pointer(penvas::PointerEventName name, double x, double y, bool accel) {
  penvas::PointerEvent event;
  event.name = name;
  event.point = {x, y, 0.5};
  event.modifiers.ctrl = accel;
  return event;
}

void BM_LineVertexDragMove(benchmark::State& state) {
  const bool snapping = state.range(0) != 0;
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
      p.props = {{"w", 25}, {"h", 20}, {"dash", "draw"}};
      shapes.push_back(std::move(p));
    }
  }
  penvas::ShapePartial line;
  line.id = "shape:line";
  line.type = "line";
  line.x = 100;
  line.y = 100;
  line.props = {{"spline", "cubic"},
                {"points", {{"a1", {{"id", "a1"}, {"index", "a1"}, {"x", 0}, {"y", 0}}},
                            {"a2", {{"id", "a2"}, {"index", "a2"}, {"x", 200}, {"y", 50}}},
                            {"a3", {{"id", "a3"}, {"index", "a3"}, {"x", 400}, {"y", 0}}}}}};
  shapes.push_back(line);
  editor.create_shapes(shapes);
  editor.select({"shape:line"});
  editor.set_current_tool("select");
  editor.dispatch(pointer(penvas::PointerEventName::pointer_down, 300, 150, false));
  double t = 0;
  for (auto _ : state) {
    t += 0.05;
    editor.dispatch(pointer(penvas::PointerEventName::pointer_move, 300 + 200 * std::sin(t), 150 + 150 * std::cos(t), snapping));
    host.advance_clock(16);
    editor.tick(16);
    benchmark::DoNotOptimize(editor.get_shape("shape:line"));
  }
  state.counters["dragging"] = editor.dispatcher().is_in("select.dragging_handle") ? 1 : 0;
}
BENCHMARK(BM_LineVertexDragMove)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
