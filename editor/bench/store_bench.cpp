// Hot paths of the store and history with a full page of 4000 shapes.
#include "builtin/builtin_parts.hpp"
#include "editor/editor.hpp"
#include "support/fake_host.hpp"

#include <benchmark/benchmark.h>

namespace {

using penvas::builtin_parts;
using penvas::Editor;
using penvas::ShapePartial;

// This returns kMaxShapesPerPage partials with no ids set, alternating geo and draw. They form a
// grid of 80 columns and 20-unit spacing; for example, i = 81 is a draw at (20, 20). A count of
// 4000 gives 50 rows, with y reaching 980.
std::vector<ShapePartial> page_of_shapes() {
  std::vector<ShapePartial> partials(Editor::kMaxShapesPerPage);
  for (std::size_t i = 0; i < partials.size(); ++i) {
    partials[i].type = i % 2 == 0 ? "geo" : "draw";
    partials[i].x = static_cast<double>(i % 80) * 20;
    partials[i].y = static_cast<double>(i / 80) * 20;
  }
  return partials;
}

// A fresh editor is built and destroyed with timing paused. So each iteration times one
// create_shapes of the whole page into an empty editor, plus the id query.
void BM_Create4000ShapesInOneTransaction(benchmark::State& state) {
  const auto partials = page_of_shapes();
  for (auto _ : state) {
    state.PauseTiming();
    penvas::testing::FakeHost host;
    auto editor = std::make_unique<Editor>(host, builtin_parts());
    state.ResumeTiming();
    editor->create_shapes(partials);
    benchmark::DoNotOptimize(editor->get_current_page_shape_ids().size());
    state.PauseTiming();
    editor.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_Create4000ShapesInOneTransaction)->Unit(benchmark::kMillisecond);

void BM_UpdateOneShapeOnAFullPage(benchmark::State& state) {
  penvas::testing::FakeHost host;
  Editor editor(host, builtin_parts());
  editor.create_shapes(page_of_shapes());
  // The stopping point is marked after the page exists, so the updates that follow are recorded
  // after it rather than joined to the creation.
  editor.mark_history_stopping_point();
  ShapePartial move;
  // This takes whichever id the editor lists first for the current page.
  move.id = *editor.get_current_page_shape_ids().begin();
  move.type = "geo";
  double x = 0;
  for (auto _ : state) {
    // ++x gives x values of 1, 2, 3 and so on, so every update moves the shape.
    move.x = ++x;
    editor.update_shape(move);
  }
}
BENCHMARK(BM_UpdateOneShapeOnAFullPage)->Unit(benchmark::kMicrosecond);

void BM_UndoAndRedoA4000ShapeStep(benchmark::State& state) {
  penvas::testing::FakeHost host;
  Editor editor(host, builtin_parts());
  // The stopping point comes before the creation, so all 4000 creations form one step. Each
  // iteration undoes it and redoes it as a whole.
  editor.mark_history_stopping_point();
  editor.create_shapes(page_of_shapes());
  for (auto _ : state) {
    editor.undo();
    editor.redo();
  }
  benchmark::DoNotOptimize(editor.get_current_page_shape_ids().size());
}
BENCHMARK(BM_UndoAndRedoA4000ShapeStep)->Unit(benchmark::kMillisecond);

void BM_SnapshotOf4000ShapesOut(benchmark::State& state) {
  penvas::testing::FakeHost host;
  Editor editor(host, builtin_parts());
  editor.create_shapes(page_of_shapes());
  // get() returns the snapshot as a tree, while the next benchmark asks for the same snapshot as
  // JSON text.
  for (auto _ : state) benchmark::DoNotOptimize(editor.snapshots().get());
}
BENCHMARK(BM_SnapshotOf4000ShapesOut)->Unit(benchmark::kMillisecond);

// What the page receives: the snapshot as JSON text.
void BM_SnapshotOf4000ShapesOutAsText(benchmark::State& state) {
  penvas::testing::FakeHost host;
  Editor editor(host, builtin_parts());
  editor.create_shapes(page_of_shapes());
  for (auto _ : state) benchmark::DoNotOptimize(editor.snapshots().get_text());
}
BENCHMARK(BM_SnapshotOf4000ShapesOutAsText)->Unit(benchmark::kMillisecond);

// A new editor made from a snapshot tree. Copying the tree in and tearing
// the editor down afterwards are not part of the load.
void BM_SnapshotOf4000ShapesBackIn(benchmark::State& state) {
  penvas::testing::FakeHost host;
  Editor editor(host, builtin_parts());
  editor.create_shapes(page_of_shapes());
  // The tree is taken once. Each iteration copies it into fresh options while timing is paused.
  const auto snapshot = editor.snapshots().get();
  for (auto _ : state) {
    state.PauseTiming();
    penvas::EditorOptions options{snapshot};
    state.ResumeTiming();
    // Only the construction that loads the snapshot, and the id query, are timed.
    auto copy = std::make_unique<Editor>(host, builtin_parts(), std::move(options));
    benchmark::DoNotOptimize(copy->get_current_page_shape_ids().size());
    state.PauseTiming();
    copy.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_SnapshotOf4000ShapesBackIn)->Unit(benchmark::kMillisecond);

// What the page does: make the editor from the snapshot's JSON text.
void BM_SnapshotOf4000ShapesBackInFromText(benchmark::State& state) {
  penvas::testing::FakeHost host;
  Editor editor(host, builtin_parts());
  editor.create_shapes(page_of_shapes());
  const auto text = editor.snapshots().get_text();
  for (auto _ : state) {
    state.PauseTiming();
    penvas::EditorOptions options;
    // The text is copied into the options while timing is paused, so the editor's own text reader
    // is what gets timed.
    options.snapshot_text = text;
    state.ResumeTiming();
    auto copy = std::make_unique<Editor>(host, builtin_parts(), std::move(options));
    benchmark::DoNotOptimize(copy->get_current_page_shape_ids().size());
    state.PauseTiming();
    copy.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_SnapshotOf4000ShapesBackInFromText)->Unit(benchmark::kMillisecond);

// The tree reader, for comparison: parse the text, then load the tree.
void BM_SnapshotOf4000ShapesBackInFromTextThroughTree(benchmark::State& state) {
  penvas::testing::FakeHost host;
  Editor editor(host, builtin_parts());
  editor.create_shapes(page_of_shapes());
  const auto text = editor.snapshots().get_text();
  for (auto _ : state) {
    // Here the parse and the construction are both inside timing; only the teardown is paused.
    auto copy = std::make_unique<Editor>(host, builtin_parts(), penvas::EditorOptions{penvas::Json::parse(text)});
    benchmark::DoNotOptimize(copy->get_current_page_shape_ids().size());
    state.PauseTiming();
    copy.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_SnapshotOf4000ShapesBackInFromTextThroughTree)->Unit(benchmark::kMillisecond);

// A snapshot loaded into a live editor that already holds a page of shapes.
void BM_SnapshotOf4000ShapesIntoALiveEditor(benchmark::State& state) {
  penvas::testing::FakeHost host;
  Editor editor(host, builtin_parts());
  editor.create_shapes(page_of_shapes());
  const auto text = editor.snapshots().get_text();
  for (auto _ : state) {
    // The same text is loaded into the same editor on every iteration, so every load lands on a
    // page already holding the snapshot's shapes.
    editor.snapshots().load_text(text);
    benchmark::DoNotOptimize(editor.get_current_page_shape_ids().size());
  }
}
BENCHMARK(BM_SnapshotOf4000ShapesIntoALiveEditor)->Unit(benchmark::kMillisecond);

}  // namespace
