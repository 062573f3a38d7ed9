// Implements the start-up trace: the clock starts at the process's creation
// (from /proc, so the dynamic loading before main is counted); the page's
// entries are on its wall clock and are moved onto the same one.
#include "start_trace.hpp"

#include <cstdio>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace markleaf::gtk {
namespace {

double boot_ms() {
  timespec now{};
  clock_gettime(CLOCK_BOOTTIME, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// The process's creation on CLOCK_BOOTTIME (to the kernel's tick).
double process_start_boot_ms() {
  std::ifstream stat("/proc/self/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  const auto close = text.rfind(')');
  if (close == std::string::npos) return boot_ms();
  std::istringstream fields(text.substr(close + 2));
  std::string field;
  // Field 22 (starttime); the text after ')' begins with field 3.
  for (int index = 3; index <= 22 && fields >> field; ++index) {
  }
  const long ticks = sysconf(_SC_CLK_TCK);
  try {
    return static_cast<double>(std::stoull(field)) * 1e3 / static_cast<double>(ticks > 0 ? ticks : 100);
  } catch (const std::exception&) {
    return boot_ms();
  }
}

struct Clock {
  double start_boot = process_start_boot_ms();
  // The same moment on the wall clock, which the page's timestamps use.
  double start_wall = static_cast<double>(g_get_real_time()) / 1e3 - (boot_ms() - start_boot);
};

const Clock& clock() {
  static const Clock instance;
  return instance;
}

// Entries as "name startMs endMs" lines relative to the wall clock.
constexpr const char* kTimelineScript = R"JS(
(() => {
  const origin = performance.timeOrigin;
  const line = (name, start, end) => `${name} ${(origin + start).toFixed(1)} ${(origin + end).toFixed(1)}`;
  const lines = [];
  for (const entry of performance.getEntries()) {
    if (entry.entryType === 'navigation') {
      for (const key of ['fetchStart', 'responseEnd', 'domInteractive', 'domContentLoadedEventEnd', 'loadEventEnd'])
        lines.push(line(`page ${key}`, entry[key], entry[key]));
    } else if (entry.entryType === 'resource') {
      lines.push(line(`fetch ${new URL(entry.name).pathname}`, entry.startTime, entry.responseEnd));
    } else if (entry.entryType === 'mark' || entry.entryType === 'paint' || entry.entryType === 'measure') {
      lines.push(line(`${entry.entryType} ${entry.name}`, entry.startTime, entry.startTime + entry.duration));
    }
  }
  return lines.join('\n');
})()
)JS";

void print_timeline(GObject* view, GAsyncResult* result, gpointer) {
  GError* error = nullptr;
  JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(view), result, &error);
  if (value == nullptr) {
    std::fprintf(stderr, "markleaf trace: no page timeline: %s\n", error ? error->message : "?");
    if (error) g_error_free(error);
    return;
  }
  char* text = jsc_value_to_string(value);
  std::istringstream lines(text ? text : "");
  std::string entry;
  while (std::getline(lines, entry)) {
    const auto end_at = entry.rfind(' ');
    const auto start_at = entry.rfind(' ', end_at - 1);
    if (end_at == std::string::npos || start_at == std::string::npos) continue;
    try {
      const double start = std::stod(entry.substr(start_at + 1)) - clock().start_wall;
      const double end = std::stod(entry.substr(end_at + 1)) - clock().start_wall;
      std::fprintf(stderr, "markleaf trace %7.1f %s (until %.1f)\n", start, entry.substr(0, start_at).c_str(), end);
    } catch (const std::exception&) {
    }
  }
  g_free(text);
  g_object_unref(value);
}

}  // namespace

bool start_trace_on() {
  static const bool on = g_strcmp0(g_getenv("MARKLEAF_TRACE"), "1") == 0;
  return on;
}

void trace_step(const char* step) {
  if (!start_trace_on()) return;
  std::fprintf(stderr, "markleaf trace %7.1f %s\n", boot_ms() - clock().start_boot, step);
}

void trace_page_timeline(WebKitWebView* view) {
  if (!start_trace_on()) return;
  g_signal_connect(view, "map", G_CALLBACK(+[](GtkWidget*) { trace_step("view mapped"); }), nullptr);
  // The first few draws: the window's first frames show what the view has.
  g_signal_connect_after(view, "draw", G_CALLBACK(+[](GtkWidget*, cairo_t*, gpointer) -> gboolean {
                           static int draws = 0;
                           if (draws < 3) {
                             ++draws;
                             trace_step("view drawn");
                           }
                           return FALSE;
                         }),
                         nullptr);
  g_signal_connect(view, "load-changed", G_CALLBACK(+[](WebKitWebView* v, WebKitLoadEvent event) {
                     if (event == WEBKIT_LOAD_COMMITTED) trace_step("page load committed");
                     if (event != WEBKIT_LOAD_FINISHED) return;
                     trace_step("page load finished");
                     // The core and the faces load after the load event.
                     g_timeout_add_full(
                         G_PRIORITY_DEFAULT, 1500,
                         +[](gpointer data) -> gboolean {
                           webkit_web_view_evaluate_javascript(WEBKIT_WEB_VIEW(data), kTimelineScript, -1, nullptr,
                                                               nullptr, nullptr, print_timeline, nullptr);
                           return G_SOURCE_REMOVE;
                         },
                         g_object_ref(v), g_object_unref);
                   }),
                   nullptr);
}

}  // namespace markleaf::gtk
