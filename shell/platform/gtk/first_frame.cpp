// Implements present_when_page_ready: one gate per view, attached to the view
// so that it goes with it. The first trigger presents the window, see-through
// when the page has said its first screen is built (or, after a start-up
// capture, that it has framed the picture); the page's word that a frame of
// it has been drawn (or a short wait) makes it opaque and drops the gate,
// disconnecting everything.
#include "first_frame.hpp"

#include "start_trace.hpp"

#include <array>
#include <memory>
#include <string>

namespace markleaf::gtk {
namespace {

// Long enough for a slow first start, short enough that a broken page still
// gets its window.
constexpr guint kLatestShowMs = 4000;
// The load ends before the page's module has run and built its first screen:
// the window waits a little longer for it then, but not the whole time.
constexpr guint kAfterLoadShowMs = 1000;
// A page that never says it has drawn still gets an opaque window.
constexpr guint kLatestOpaqueMs = 500;
// After a start-up capture the page needs its load, mount and import; a page
// that never says it has framed the picture still gets its window.
constexpr guint kLatestAfterCaptureMs = 10000;
constexpr const char* kGateKey = "markleaf-first-frame-gate";

struct Gate {
  GtkWindow* window;
  WebKitWebView* view;
  WebKitUserContentManager* content;
  std::array<gulong, 3> view_handlers{};
  gulong content_handler = 0;
  guint timeout = 0;
  gint64 deadline = 0;  // of `timeout`, on the monotonic clock
  bool presented = false;
  // Shown with the start-up capture's picture, not with the first screen.
  bool after_capture = false;

  // A view being finalised has already dropped its handlers.
  ~Gate() {
    for (const gulong id : view_handlers)
      if (id != 0 && g_signal_handler_is_connected(view, id)) g_signal_handler_disconnect(view, id);
    if (g_signal_handler_is_connected(content, content_handler)) g_signal_handler_disconnect(content, content_handler);
    g_object_unref(content);
    if (timeout != 0) g_source_remove(timeout);
  }
};

void drop_gate(Gate* gate) { g_object_set_data(G_OBJECT(gate->view), kGateKey, nullptr); }

void make_opaque(Gate* gate, const char* why) {
  trace_step(why);
  gtk_widget_set_opacity(GTK_WIDGET(gate->window), 1.0);
  drop_gate(gate);
}

void arm_timer(Gate* gate, guint ms) {
  if (gate->timeout != 0) g_source_remove(gate->timeout);
  gate->deadline = g_get_monotonic_time() + gint64{ms} * 1000;
  gate->timeout = g_timeout_add(ms, +[](gpointer data) -> gboolean {
    auto* g = static_cast<Gate*>(data);
    g->timeout = 0;  // this source ends by returning below
    if (g->presented) {
      make_opaque(g, "window opaque: timeout");
    } else {
      g->presented = true;
      trace_step("window presented: timeout");
      GtkWindow* window = g->window;
      drop_gate(g);
      gtk_window_present(window);
    }
    return G_SOURCE_REMOVE;
  }, gate);
}

// Shows the window within `ms` if nothing else has by then; never later than
// a deadline already set.
void show_at_latest_in(Gate* gate, guint ms) {
  if (gate->presented) return;
  if (gate->timeout != 0 && gate->deadline <= g_get_monotonic_time() + gint64{ms} * 1000) return;
  arm_timer(gate, ms);
}

// Presents the window. With the first screen built, it comes up see-through
// (where a compositor honours that) until a frame has been drawn: a mapped
// window reads as blank until the page paints, and the page paints only
// once its window shows. Otherwise the gate goes at once.
void present(Gate* gate, const char* why, bool first_screen_built) {
  if (gate->presented) return;
  gate->presented = true;
  trace_step(why);
  GtkWindow* window = gate->window;
  if (first_screen_built) {
    gtk_widget_set_opacity(GTK_WIDGET(window), 0.0);
    arm_timer(gate, kLatestOpaqueMs);
    gtk_window_present(window);
  } else {
    drop_gate(gate);
    gtk_window_present(window);
  }
}

void on_page_message(Gate* gate, WebKitJavascriptResult* message) {
  JSCValue* body = webkit_javascript_result_get_js_value(message);
  char* text = jsc_value_is_string(body) ? jsc_value_to_string(body) : nullptr;
  const std::string said = text != nullptr ? text : "";
  g_free(text);
  if (said == "painted") {
    if (gate->presented) make_opaque(gate, "window opaque: painted");
  } else if (said == "framed") {
    // The page has taken its start in hand: the picture framed, the
    // question about a tall one asked, or the capture's failure shown.
    if (gate->after_capture) present(gate, "window presented: screenshot framed", true);
  } else if (!gate->after_capture) {
    present(gate, "window presented: first screen", true);
  }
}

}  // namespace

void present_when_page_ready(GtkWindow* window, WebKitWebView* view, StartCapture capture) {
  auto owned = std::make_unique<Gate>();
  Gate* gate = owned.get();
  gate->window = window;
  gate->view = view;
  gate->after_capture = capture != StartCapture::none;
  gate->content = WEBKIT_USER_CONTENT_MANAGER(g_object_ref(webkit_web_view_get_user_content_manager(view)));
  webkit_user_content_manager_register_script_message_handler(gate->content, kFirstFrameHandler);
  const auto signal = std::string("script-message-received::") + kFirstFrameHandler;
  gate->content_handler =
      g_signal_connect_swapped(gate->content, signal.c_str(), G_CALLBACK(on_page_message), gate);
  gate->view_handlers[0] = g_signal_connect_swapped(
      view, "load-changed", G_CALLBACK(+[](Gate* g, WebKitLoadEvent event) {
        if (event == WEBKIT_LOAD_FINISHED && !g->after_capture) show_at_latest_in(g, kAfterLoadShowMs);
      }),
      gate);
  gate->view_handlers[1] = g_signal_connect_swapped(view, "load-failed", G_CALLBACK(+[](Gate* g) -> gboolean {
                                                      if (g->presented) make_opaque(g, "window opaque: load failed");
                                                      else present(g, "window presented: load failed", false);
                                                      return FALSE;
                                                    }),
                                                    gate);
  gate->view_handlers[2] = g_signal_connect_swapped(view, "web-process-terminated", G_CALLBACK(+[](Gate* g) {
                                                      if (g->presented) make_opaque(g, "window opaque: web process ended");
                                                      else present(g, "window presented: web process ended", false);
                                                    }),
                                                    gate);
  // While the user picks a region, no wait is too long.
  if (capture == StartCapture::none) show_at_latest_in(gate, kLatestShowMs);
  if (capture == StartCapture::ended) show_at_latest_in(gate, kLatestAfterCaptureMs);
  g_object_set_data_full(G_OBJECT(view), kGateKey, owned.release(),
                         +[](gpointer data) { delete static_cast<Gate*>(data); });
}

void start_capture_ended(WebKitWebView* view) {
  auto* gate = static_cast<Gate*>(g_object_get_data(G_OBJECT(view), kGateKey));
  if (gate != nullptr && gate->after_capture) show_at_latest_in(gate, kLatestAfterCaptureMs);
}

}  // namespace markleaf::gtk
