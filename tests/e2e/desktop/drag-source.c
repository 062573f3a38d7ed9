/* A window near the bottom right of a 1920 × 1080 screen that offers one file as a drag source,
 * for tests that drag a real file onto the app with X input. drag-source FILE
 * prints "ready" once it is on screen, then "drag began", "drag failed N"
 * and "drag ended" as a drag goes. */
#include <gtk/gtk.h>
#include <stdio.h>

static const char *file_uri;

static void on_drag_data_get(GtkWidget *widget, GdkDragContext *context, GtkSelectionData *data, guint info,
                             guint time, gpointer user_data) {
  (void)widget, (void)context, (void)info, (void)time, (void)user_data;
  const char *uris[] = {file_uri, NULL};
  gtk_selection_data_set_uris(data, (gchar **)uris);
}

static void on_drag_end(GtkWidget *widget, GdkDragContext *context, gpointer user_data) {
  (void)widget, (void)context, (void)user_data;
  printf("drag ended\n");
  fflush(stdout);
}

static void on_drag_begin(GtkWidget *widget, GdkDragContext *context, gpointer user_data) {
  (void)widget, (void)context, (void)user_data;
  printf("drag began\n");
  fflush(stdout);
}

static gboolean on_drag_failed(GtkWidget *widget, GdkDragContext *context, GtkDragResult result, gpointer user_data) {
  (void)widget, (void)context, (void)user_data;
  printf("drag failed %d\n", (int)result);
  fflush(stdout);
  return FALSE;
}

static gboolean on_mapped(GtkWidget *widget, GdkEvent *event, gpointer user_data) {
  (void)widget, (void)event, (void)user_data;
  printf("ready\n");
  fflush(stdout);
  return FALSE;
}

int main(int argc, char **argv) {
  gtk_init(&argc, &argv);
  if (argc != 2) return 2;
  GFile *file = g_file_new_for_commandline_arg(argv[1]);
  file_uri = g_file_get_uri(file);
  GtkWidget *window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window), "drag source");
  gtk_window_set_default_size(GTK_WINDOW(window), 200, 200);
  gtk_window_move(GTK_WINDOW(window), 1650, 850);
  GtkWidget *box = gtk_event_box_new();
  gtk_container_add(GTK_CONTAINER(box), gtk_label_new("drag me"));
  gtk_container_add(GTK_CONTAINER(window), box);
  GtkTargetEntry targets[] = {{(gchar *)"text/uri-list", 0, 0}};
  gtk_drag_source_set(box, GDK_BUTTON1_MASK, targets, 1, GDK_ACTION_COPY);
  g_signal_connect(box, "drag-data-get", G_CALLBACK(on_drag_data_get), NULL);
  g_signal_connect(box, "drag-begin", G_CALLBACK(on_drag_begin), NULL);
  g_signal_connect(box, "drag-failed", G_CALLBACK(on_drag_failed), NULL);
  g_signal_connect(box, "drag-end", G_CALLBACK(on_drag_end), NULL);
  g_signal_connect(window, "map-event", G_CALLBACK(on_mapped), NULL);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), NULL);
  gtk_widget_show_all(window);
  gtk_main();
  return 0;
}
