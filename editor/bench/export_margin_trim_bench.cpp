// Margin trimming runs on every default-padded raster export, over the whole
// canvas the browser hands back; 3840 x 2160 is a 4K screen's worth.
#include "export/margin_trim.hpp"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

using namespace penvas;

constexpr int kWidth = 3840;
constexpr int kHeight = 2160;
// Default padding 32 at pixel ratio 2.
constexpr double kThreshold = 64;

// A uniform margin around a block of content, so every side is measured to
// its full threshold (the slowest case).
std::vector<std::uint8_t> padded_drawing(std::uint8_t background_alpha) {
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(kWidth) * kHeight * 4);
  for (std::size_t i = 0; i < bytes.size(); i += 4) {
    bytes[i] = bytes[i + 1] = bytes[i + 2] = 255;
    bytes[i + 3] = background_alpha;
  }
  for (int y = 100; y < kHeight - 100; ++y) {
    for (int x = 100; x < kWidth - 100; x += 7) {
      const std::size_t at = (static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)) * 4;
      bytes[at] = 0;
      bytes[at + 3] = 255;
    }
  }
  return bytes;
}

void BM_MarginTrim(benchmark::State& state) {
  const auto bytes = padded_drawing(static_cast<std::uint8_t>(state.range(0)));
  const RgbaImage image{bytes, kWidth, kHeight};
  for (auto _ : state) {
    auto rect = margin_trim_rect(image, kThreshold);
    benchmark::DoNotOptimize(rect);
  }
}
// 255: opaque background; 0: transparent background.
BENCHMARK(BM_MarginTrim)->Arg(255)->Arg(0)->Unit(benchmark::kMicrosecond);

void BM_MarginTrimAndCrop(benchmark::State& state) {
  const auto bytes = padded_drawing(255);
  const RgbaImage image{bytes, kWidth, kHeight};
  for (auto _ : state) {
    const auto rect = margin_trim_rect(image, kThreshold);
    auto kept = cropped(image, *rect);
    benchmark::DoNotOptimize(kept.data());
  }
}
BENCHMARK(BM_MarginTrimAndCrop)->Unit(benchmark::kMillisecond);

}  // namespace
