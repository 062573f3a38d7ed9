// What the web host asks on every flush: the page's rendering list, and the
// drawings of the shapes that changed. A page like the annotator's: the
// screenshot frame and image, then freehand strokes (most inside the frame)
// and some texts.
#include "penvas/editor_api.hpp"
#include "shapes/draw/encoding.hpp"
#include "support/fake_host.hpp"
#include "text/rich_text.hpp"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <stdexcept>

namespace {

using penvas::Json;

// The page built here matches the hit-test page: frame, locked image, then ids s2 up to count − 1,
// so count shapes in all. The layout, text and parenting rules are the same, but these strokes
// carry an orange colour. Any error in the createShapes reply is thrown, which stops the benchmark
// instead of timing a partly built page.
std::unique_ptr<penvas::EditorApi> page_with(penvas::Host& host, int count) {
  auto api = std::make_unique<penvas::EditorApi>(
      host, R"({"customDisplayValues":{"draw":{"strokeWidth":{"s":2,"m":7,"l":10,"xl":20}}}})", nullptr, nullptr);
  Json shapes = Json::parse(R"([
    {"id":"shape:screenshot-frame","type":"frame","props":{"w":1600,"h":1000}},
    {"id":"shape:screenshot-image","type":"image","parentId":"shape:screenshot-frame","isLocked":true,
     "props":{"w":1600,"h":1000}}])");
  std::vector<penvas::InkPoint> points;
  for (int i = 0; i < 60; ++i) {
    points.push_back({i * 4.0, std::sin(i / 6.0) * 30, 0.5});
  }
  const std::string path = penvas::encode_points(points);
  // With count 500 the rows only reach i / 40 = 12, so nothing wraps. With 4000 the 25-row wrap
  // stacks the grid four layers deep.
  for (int i = 2; i < count; ++i) {
    Json shape{{"id", "shape:s" + std::to_string(i)},
               {"x", (i % 40) * 45},
               {"y", (i / 40 % 25) * 45}};
    if (i % 10 == 0) {
      shape["type"] = "text";
      shape["props"] = {{"size", "xl"}, {"richText", penvas::plain_text_to_rich_text("note " + std::to_string(i))}};
    } else {
      shape["type"] = "draw";
      shape["props"] = {{"size", "xl"},
                        {"color", "orange"},
                        {"isComplete", true},
                        {"segments", Json::array({{{"type", "free"}, {"path", path}}})}};
    }
    if (i % 4 != 0) shape["parentId"] = "shape:screenshot-frame";
    shapes.push_back(std::move(shape));
  }
  // The shapes go through the same text call interface the host uses: one JSON string in, one JSON
  // string out.
  const Json created = Json::parse(api->call("createShapes", Json{{"shapes", shapes}}.dump()));
  if (created.contains("error")) throw std::runtime_error(created["error"].get<std::string>());
  return api;
}

void BM_GetRenderingShapes(benchmark::State& state) {
  penvas::testing::FakeHost host;
  // range(0) is the total shape count, 500 or 4000.
  auto api = page_with(host, static_cast<int>(state.range(0)));
  // Measurements and geometry are cached after the first call.
  benchmark::DoNotOptimize(api->call("getRenderingShapes", "{}"));
  for (auto _ : state) {
    benchmark::DoNotOptimize(api->call("getRenderingShapes", "{}"));
  }
  // Items are shapes, so the rate reads as shapes listed per second.
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_GetRenderingShapes)->Arg(500)->Arg(4000)->Unit(benchmark::kMillisecond);

// A flush after one stroke changed: its drawing only.
void BM_GetShapeSvgOneStroke(benchmark::State& state) {
  penvas::testing::FakeHost host;
  auto api = page_with(host, static_cast<int>(state.range(0)));
  // s3 is a stroke inside the frame at (135, 0). Nothing changes between calls, so this repeats
  // the drawing of one unchanged stroke.
  const std::string args = R"({"ids":["shape:s3"],"zoom":1})";
  for (auto _ : state) {
    benchmark::DoNotOptimize(api->call("getShapeSvg", args));
  }
}
BENCHMARK(BM_GetShapeSvgOneStroke)->Arg(500)->Arg(4000)->Unit(benchmark::kMicrosecond);

// The first render: every shape's drawing.
void BM_GetShapeSvgWholePage(benchmark::State& state) {
  penvas::testing::FakeHost host;
  const int count = static_cast<int>(state.range(0));
  auto api = page_with(host, count);
  Json ids = Json::array();
  // Only s2 and above are listed; the frame and image are left out. So 500 asks for 498 drawings
  // and 4000 asks for 3998.
  for (int i = 2; i < count; ++i) ids.push_back("shape:s" + std::to_string(i));
  const std::string args = Json{{"ids", ids}, {"zoom", 1}}.dump();
  for (auto _ : state) {
    benchmark::DoNotOptimize(api->call("getShapeSvg", args));
  }
}
BENCHMARK(BM_GetShapeSvgWholePage)->Arg(500)->Arg(4000)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// One 600-point stroke whose points change before every drawing, so each
// call decodes the points and traces the outline afresh: the same calls the
// browser measurement makes against the WebAssembly build.
void BM_StrokeOf600PointsRedrawn(benchmark::State& state) {
  penvas::testing::FakeHost host;
  penvas::EditorApi api(host, "{}", nullptr, nullptr);
  std::array<std::string, 2> updates;
  // Both update payloads are built before timing. The second shifts the sine by one radian, so
  // alternating them means every update really changes the 600 points, which span x 0..1198.
  for (std::size_t phase = 0; phase < updates.size(); ++phase) {
    std::vector<penvas::InkPoint> points;
    for (int i = 0; i < 600; ++i) {
      points.push_back({i * 2.0, std::sin(i / 20.0 + static_cast<double>(phase)) * 40, 0.5});
    }
    const Json segments = Json::array({{{"type", "free"}, {"path", penvas::encode_points(points)}}});
    updates[phase] =
        Json{{"shapes", Json::array({{{"id", "shape:bench"}, {"type", "draw"}, {"props", {{"segments", segments}}}}})}}
            .dump();
  }
  // The stroke is created with size and completion only; its segments arrive with the first update
  // in the loop.
  const Json created = Json::parse(api.call(
      "createShapes",
      R"({"shapes":[{"id":"shape:bench","type":"draw","props":{"size":"xl","isComplete":true}}]})"));
  if (created.contains("error")) throw std::runtime_error(created["error"].get<std::string>());
  std::size_t round = 0;
  for (auto _ : state) {
    // round++ % 2 alternates between the two payloads, so each update is followed by a drawing of
    // the new points.
    benchmark::DoNotOptimize(api.call("updateShapes", updates[round++ % 2]));
    benchmark::DoNotOptimize(api.call("getShapeSvg", R"({"ids":["shape:bench"],"zoom":1})"));
  }
  // Items are the 600 points of each redrawn stroke.
  state.SetItemsProcessed(state.iterations() * 600);
}
BENCHMARK(BM_StrokeOf600PointsRedrawn)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// The import's one transaction for a 4K screenshot: its asset carries the
// PNG as a data URL of about 9 MB, and the host listens for changes.
void BM_ImportScreenshotAsset(benchmark::State& state) {
  penvas::testing::FakeHost host;
  std::size_t diff_bytes = 0;
  // Every diff string passed to the callback adds its length to diff_bytes, which feeds the
  // diff_MB counter. Subscription is switched on before any timing.
  penvas::EditorApi api(host, "{}", [&](const std::string& diff) { diff_bytes += diff.size(); }, nullptr);
  (void)api.call("setSubscribed", R"({"on":true})");
  std::string src = "data:image/png;base64,";
  // The source is built once, outside the loop: 9.4 million characters after the prefix, each
  // index taken modulo 64 so it stays inside the 64-character alphabet.
  for (std::size_t i = 0; i < 9'400'000; ++i) src += "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/"[(i * 2654435761U) % 64];
  std::size_t round = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // round gives each iteration its own asset id. The JSON, including its copy of the 9 MB
    // source, is built while timing is paused, so only the run call is measured.
    const std::string id = "asset:screenshot" + std::to_string(round++);
    const Json assets = Json::array({{{"id", id},
                                      {"type", "image"},
                                      {"typeName", "asset"},
                                      {"props", {{"name", "screenshot.png"}, {"src", src}, {"w", 3840}, {"h", 2160},
                                                 {"mimeType", "image/png"}, {"isAnimated", false}}},
                                      {"meta", Json::object()}}});
    const Json calls = Json::array({{{"method", "createAssets"}, {"args", {{"assets", assets}}}}});
    // The single createAssets call is wrapped in a run with history set to ignore, making it the
    // one transaction described above.
    const std::string args = Json{{"history", "ignore"}, {"calls", calls}}.dump();
    const std::string removal = Json{{"ids", Json::array({id})}}.dump();
    state.ResumeTiming();
    benchmark::DoNotOptimize(api.call("run", args));
    state.PauseTiming();
    // The byte count is saved before the deletion and restored after it, so diffs from
    // deleteAssets never reach diff_MB.
    const std::size_t counted = diff_bytes;
    benchmark::DoNotOptimize(api.call("deleteAssets", removal));
    diff_bytes = counted;
    state.ResumeTiming();
  }
  // Total diff bytes are divided by 1e6 and by the iteration count, giving megabytes per import.
  state.counters["diff_MB"] = static_cast<double>(diff_bytes) / 1e6 / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ImportScreenshotAsset)->Unit(benchmark::kMillisecond);

}  // namespace
