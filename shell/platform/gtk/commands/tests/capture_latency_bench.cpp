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
#include <array>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iterator>
#include <random>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int width = 3840;
constexpr int height = 2160;
constexpr int rounds = 5;

double thread_cpu_ms() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Notes when the tool was reaped: the moment the capture could go on.
class TimedRunner final : public markleaf::commands::ProcessRunner {
 public:
  markleaf::commands::ProcessResult run(const markleaf::commands::ProcessRequest& request) override {
    auto result = inner_.run(request);
    exited_at = Clock::now();
    cpu_at_exit = thread_cpu_ms();
    return result;
  }
  Clock::time_point exited_at;
  double cpu_at_exit = 0;

 private:
  markleaf::gtk::PosixProcessRunner inner_;
};

// `noise` true: random pixels, the worst case for PNG size; false: a
// screenshot-like picture: flat panels crossed by lines of text-like speckle.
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
        const bool text_line = y % 24 < 14 && x % 960 > 40 && x % 960 < 900;
        const bool ink = text_line && random() % 10 < 3;
        const guchar shade = ink ? 30 : panel ? 240 : 250;
        p[0] = shade, p[1] = shade, p[2] = static_cast<guchar>(panel && !ink ? 245 : shade);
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

// For comparison: the same JSON text written straight from the bytes, as a
// transport could do if bytes results reached it as bytes.
std::string direct_json_text(const std::string& bytes) {
  static const auto numbers = [] {
    std::array<std::string, 256> table;
    for (std::size_t value = 0; value < table.size(); ++value) table[value] = std::to_string(value) + ',';
    return table;
  }();
  std::string text;
  text.reserve(bytes.size() * 4 + 2);
  text += '[';
  for (const char byte : bytes) text += numbers[static_cast<unsigned char>(byte)];
  if (!bytes.empty()) text.pop_back();
  text += ']';
  return text;
}

double median_ms(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

struct Fixture {
  std::string name;
  std::filesystem::path path;
};

}  // namespace

// Extra PNG files to measure may be named on the command line.
int main(int argc, char** argv) {
  markleaf::testing::ScratchDir scratch;
  const markleaf::testing::ScopedEnv tmpdir("TMPDIR", scratch.path().string());
  std::vector<Fixture> fixtures;
  for (const bool noise : {false, true}) {
    const auto path = scratch.path() / (noise ? "noise.png" : "screen.png");
    if (const auto error = make_png(path, noise); !error.empty()) {
      std::fprintf(stderr, "could not write the PNG: %s\n", error.c_str());
      return 1;
    }
    fixtures.push_back({noise ? "noise" : "screen-like", path});
  }
  for (int i = 1; i < argc; ++i) fixtures.push_back({std::filesystem::path(argv[i]).filename().string(), argv[i]});

  for (const auto& fixture : fixtures) {
    const markleaf::testing::ScopedEnv command("MARKLEAF_CAPTURE_COMMAND",
                                               "/bin/cp '" + fixture.path.string() + "' {file}");
    std::vector<double> to_answer;
    std::vector<double> cpu_to_answer;
    std::vector<double> to_text;
    for (int round = 0; round < rounds; ++round) {
      markleaf::testing::EventLog log;
      markleaf::testing::FakeWindow window(log, false);  // hidden: no 200 ms settle wait
      TimedRunner runner;
      markleaf::gtk::SystemClock clock;
      markleaf::commands::CapturePorts ports{window, runner, clock, markleaf::gtk::system_process_context()};
      const auto outcome = markleaf::commands::capture_screenshot(ports);
      const auto answered = Clock::now();
      const double cpu_answered = thread_cpu_ms();
      const std::string text = std::get<nlohmann::json>(outcome).dump();
      const double cpu_encoded = thread_cpu_ms();
      to_answer.push_back(std::chrono::duration<double, std::milli>(answered - runner.exited_at).count());
      cpu_to_answer.push_back(cpu_answered - runner.cpu_at_exit);
      to_text.push_back(cpu_encoded - cpu_answered);
    }
    std::ifstream in(fixture.path, std::ios::binary);
    const std::string raw{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const double cpu_before_direct = thread_cpu_ms();
    const auto direct = direct_json_text(raw);
    const double direct_ms = thread_cpu_ms() - cpu_before_direct;
    std::printf("%-12s %.1f MB: tool exit -> answer ready %.0f ms wall, %.0f ms CPU; JSON text +%.0f ms CPU "
                "(medians of %d); bytes straight to JSON text %.0f ms CPU (%zu chars)\n",
                fixture.name.c_str(), static_cast<double>(std::filesystem::file_size(fixture.path)) / 1e6,
                median_ms(to_answer), median_ms(cpu_to_answer), median_ms(to_text), rounds, direct_ms, direct.size());
  }
  return 0;
}
