// Measures, for a 3840x2160 capture, the time from the capture tool's exit to
// the command's answer being ready (read the file, remove it and its folder,
// build the JSON byte array), and what encoding that answer as JSON text costs
// the bridge afterwards. Prints medians; run it by hand, it is not a test.

#include "capture_fakes.hpp"
#include "commands/capture/capture_screenshot.hpp"
#include "posix_process_runner.hpp"
#include "scratch_dir.hpp"
#include "system_ports.hpp"

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int width = 3840;
constexpr int height = 2160;
constexpr int rounds = 9;

// Notes when the tool was reaped: the moment the capture could go on.
class TimedRunner final : public markleaf::commands::ProcessRunner {
 public:
  markleaf::commands::ProcessResult run(const markleaf::commands::ProcessRequest& request) override {
    auto result = inner_.run(request);
    exited_at = Clock::now();
    return result;
  }
  Clock::time_point exited_at;

 private:
  markleaf::gtk::PosixProcessRunner inner_;
};

// `noise` true: random pixels, the worst case for PNG size; false: a
// screenshot-like picture of flat panels and a gradient.
std::string make_png(const std::filesystem::path& path, bool noise) {
  GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, width, height);
  const int stride = gdk_pixbuf_get_rowstride(pixbuf);
  guchar* pixels = gdk_pixbuf_get_pixels(pixbuf);
  std::mt19937 random(1);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      guchar* p = pixels + static_cast<std::ptrdiff_t>(y) * stride + x * 3;
      if (noise) {
        const auto value = random();
        p[0] = static_cast<guchar>(value), p[1] = static_cast<guchar>(value >> 8), p[2] = static_cast<guchar>(value >> 16);
      } else {
        const bool panel = (x / 480 + y / 270) % 3 == 0;
        p[0] = panel ? 240 : static_cast<guchar>(x * 255 / width);
        p[1] = panel ? 240 : static_cast<guchar>(y * 255 / height);
        p[2] = panel ? 245 : static_cast<guchar>(((x ^ y) & 8) ? 200 : 120);
      }
    }
  }
  GError* error = nullptr;
  gdk_pixbuf_save(pixbuf, path.c_str(), "png", &error, nullptr);
  g_object_unref(pixbuf);
  if (error != nullptr) {
    std::string message = error->message;
    g_error_free(error);
    return message;
  }
  return {};
}

double median_ms(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main() {
  markleaf::testing::ScratchDir scratch;
  const markleaf::testing::ScopedEnv tmpdir("TMPDIR", scratch.path().string());
  for (const bool noise : {false, true}) {
    const auto fixture = scratch.path() / (noise ? "noise.png" : "panels.png");
    if (const auto error = make_png(fixture, noise); !error.empty()) {
      std::fprintf(stderr, "could not write the PNG: %s\n", error.c_str());
      return 1;
    }
    const markleaf::testing::ScopedEnv command("MARKLEAF_CAPTURE_COMMAND", "/bin/cp '" + fixture.string() + "' {file}");
    std::vector<double> to_answer;
    std::vector<double> to_text;
    for (int round = 0; round < rounds; ++round) {
      markleaf::testing::EventLog log;
      markleaf::testing::FakeWindow window(log, false);  // hidden: no 200 ms settle wait
      TimedRunner runner;
      markleaf::gtk::SystemClock clock;
      markleaf::commands::CapturePorts ports{window, runner, clock, markleaf::gtk::system_process_context()};
      const auto outcome = markleaf::commands::capture_screenshot(ports);
      const auto answered = Clock::now();
      const auto& json = std::get<nlohmann::json>(outcome);
      const std::string text = json.dump();
      const auto encoded = Clock::now();
      to_answer.push_back(std::chrono::duration<double, std::milli>(answered - runner.exited_at).count());
      to_text.push_back(std::chrono::duration<double, std::milli>(encoded - answered).count());
    }
    std::printf("%s %dx%d PNG, %.1f MB: tool exit -> answer ready %.1f ms (median of %d); JSON text for the bridge +%.1f ms\n",
                noise ? "noise " : "panels", width, height,
                static_cast<double>(std::filesystem::file_size(fixture)) / 1e6, median_ms(to_answer), rounds,
                median_ms(to_text));
  }
  return 0;
}
