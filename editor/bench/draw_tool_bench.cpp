// A 600-point mouse stroke fed through the editor as the page feeds it: one
// pointer move per frame, each move recorded, encoded and stored.
#include "builtin/builtin_parts.hpp"
#include "editor/editor.hpp"
#include "support/fake_host.hpp"
#include "input/events.hpp"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace {

using penvas::builtin_parts;
using penvas::Editor;

// Only the event name and point are set here, with pressure fixed at 0.5; the pointer type, target
// and modifiers keep whatever defaults PointerEvent gives them.
penvas::PointerEvent pointer(penvas::PointerEventName name, double x, double y) {
  penvas::PointerEvent event;
  event.name = name;
  event.point = {x, y, 0.5};
  return event;
}

// Each iteration gets a fresh editor with the draw tool, built while timing is paused. Only the
// down, the 599 moves with their 16 ms ticks and the up are timed; the teardown at the end is
// paused too.
void BM_DrawStrokeOf600PointsThroughDispatch(benchmark::State& state) {
  constexpr int kPoints = 600;
  for (auto _ : state) {
    state.PauseTiming();
    penvas::testing::FakeHost host;
    auto editor = std::make_unique<Editor>(host, builtin_parts());
    editor->set_current_tool("draw");
    state.ResumeTiming();
    editor->dispatch(pointer(penvas::PointerEventName::pointer_down, 0, 0));
    for (int i = 1; i < kPoints; ++i) {
      const double t = i * 0.05;
      // x advances 0.8 per point, so the last move lands at 599 × 0.8 = 479.2. t = i × 0.05
      // reaches 29.95, about 4.8 periods of the 40-unit sine.
      editor->dispatch(pointer(penvas::PointerEventName::pointer_move, i * 0.8, std::sin(t) * 40));
      editor->tick(16);
    }
    // The up repeats the last move's x of 479.2, so the stroke ends where the moves stopped.
    editor->dispatch(pointer(penvas::PointerEventName::pointer_up, (kPoints - 1) * 0.8, 0));
    benchmark::DoNotOptimize(editor->get_current_page_shape_ids().size());
    state.PauseTiming();
    editor.reset();
    state.ResumeTiming();
  }
  // 600 counts the down plus the 599 moves, so the items rate reads as points per second.
  state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_DrawStrokeOf600PointsThroughDispatch)->Unit(benchmark::kMillisecond);

}  // namespace
