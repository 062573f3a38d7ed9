// Implements present_when_page_ready: one gate per view, attached to the view
// so that it goes with it; the first trigger presents the window and
// disconnects the others.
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
constexpr const char* kGateKey = "markleaf-first-frame-gate";

struct Gate {
  GtkWindow* window;
  WebKitWebView* view;
  WebKitUserContentManager* content;
  std::array<gulong, 3> view_handlers{};
  gulong content_handler = 0;
  guint timeout = 0;
  gint64 deadline = 0;  // of `timeout`, on the monotonic clock

  // A view being finalised has already dropped its handlers.
  ~Gate() {
    for (const gulong id : view_handlers)
      if (id != 0 && g_signal_handler_is_connected(view, id)) g_signal_handler_disconnect(view, id);
    if (g_signal_handler_is_connected(content, content_handler)) g_signal_handler_disconnect(content, content_handler);
    g_object_unref(content);
    if (timeout != 0) g_source_remove(timeout);
  }
};

// Drops the gate (disconnecting everything) and shows the window.
void open_gate(Gate* gate, const char* why) {
  GtkWindow* window = gate->window;
  g_object_set_data(G_OBJECT(gate->view), kGateKey, nullptr);
  trace_step(why);
  gtk_window_present(window);
}

// Shows the window within `ms` if nothing else has by then; never later than
// a deadline already set.
void show_at_latest_in(Gate* gate, guint ms) {
  const gint64 deadline = g_get_monotonic_time() + gint64{ms} * 1000;
  if (gate->timeout != 0 && gate->deadline <= deadline) return;
  if (gate->timeout != 0) g_source_remove(gate->timeout);
  gate->deadline = deadline;
  gate->timeout = g_timeout_add(ms, +[](gpointer data) -> gboolean {
    auto* g = static_cast<Gate*>(data);
    g->timeout = 0;  // this source ends by returning below
    open_gate(g, "window presented: timeout");
    return G_SOURCE_REMOVE;
  }, gate);
}

}  // namespace

void present_when_page_ready(GtkWindow* window, WebKitWebView* view) {
  auto owned = std::make_unique<Gate>();
  Gate* gate = owned.get();
  gate->window = window;
  gate->view = view;
  gate->content = WEBKIT_USER_CONTENT_MANAGER(g_object_ref(webkit_web_view_get_user_content_manager(view)));
  webkit_user_content_manager_register_script_message_handler(gate->content, kFirstFrameHandler);
  const auto signal = std::string("script-message-received::") + kFirstFrameHandler;
  gate->content_handler = g_signal_connect_swapped(
      gate->content, signal.c_str(), G_CALLBACK(+[](Gate* g) { open_gate(g, "window presented: first screen"); }),
      gate);
  gate->view_handlers[0] = g_signal_connect_swapped(
      view, "load-changed", G_CALLBACK(+[](Gate* g, WebKitLoadEvent event) {
        if (event == WEBKIT_LOAD_FINISHED) show_at_latest_in(g, kAfterLoadShowMs);
      }),
      gate);
  gate->view_handlers[1] = g_signal_connect_swapped(view, "load-failed", G_CALLBACK(+[](Gate* g) -> gboolean {
                                                      open_gate(g, "window presented: load failed");
                                                      return FALSE;
                                                    }),
                                                    gate);
  gate->view_handlers[2] = g_signal_connect_swapped(
      view, "web-process-terminated",
      G_CALLBACK(+[](Gate* g) { open_gate(g, "window presented: web process ended"); }), gate);
  show_at_latest_in(gate, kLatestShowMs);
  g_object_set_data_full(G_OBJECT(view), kGateKey, owned.release(),
                         +[](gpointer data) { delete static_cast<Gate*>(data); });
}

}  // namespace markleaf::gtk
