// The web engine's own floor, as a yardstick for tools/bench/startup.sh:
// the smallest program that shows a page the way markleaf does (one GTK
// window, one web view drawn without GPU compositing, caches sized for one
// document, shown once the page has loaded). The page is a grid of coloured
// blocks, which the probe counts as painted content. Run it as the peer:
//   BENCH_PEER="$(tools/bench/engine-floor.sh)" tools/bench/startup.sh
// (engine-floor.sh builds it and prints its path).
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

static const char kPage[] =
    "<!doctype html><body style='margin:0;display:flex;flex-wrap:wrap'>"
    "<div style='width:25%;height:300px;background:#e11'></div><div style='width:25%;height:300px;background:#1e1'></div>"
    "<div style='width:25%;height:300px;background:#11e'></div><div style='width:25%;height:300px;background:#ee1'></div>"
    "<div style='width:25%;height:300px;background:#1ee'></div><div style='width:25%;height:300px;background:#e1e'></div>"
    "<div style='width:25%;height:300px;background:#888'></div><div style='width:25%;height:300px;background:#f80'></div>"
    "</body>";

static void on_load_changed(WebKitWebView* view, WebKitLoadEvent event, gpointer window) {
  (void)view;
  if (event == WEBKIT_LOAD_FINISHED) gtk_widget_show(GTK_WIDGET(window));
}

int main(int argc, char** argv) {
  gtk_init(&argc, &argv);
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window), 1200, 800);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), NULL);
  WebKitWebContext* context = webkit_web_context_new();
  webkit_web_context_set_cache_model(context, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
  GtkWidget* view = webkit_web_view_new_with_context(context);
  WebKitSettings* settings = webkit_web_view_get_settings(WEBKIT_WEB_VIEW(view));
  webkit_settings_set_hardware_acceleration_policy(settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  g_signal_connect(view, "load-changed", G_CALLBACK(on_load_changed), window);
  gtk_container_add(GTK_CONTAINER(window), view);
  gtk_widget_show(view);
  webkit_web_view_load_html(WEBKIT_WEB_VIEW(view), kPage, "about:blank");
  gtk_main();
  g_object_unref(context);
  return 0;
}
