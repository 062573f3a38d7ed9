// Another clipboard client for the display tests, so that what the shell puts
// on the clipboard is checked the way a different application sees it.
//   clipboard_peer hold-text TEXT   own the clipboard with TEXT; print "ready"; exit when stdin closes
//   clipboard_peer read-png         print the image/png data as hex, or "none"
//   clipboard_peer targets          print the offered targets, one per line

#include <glib-unix.h>
#include <gtk/gtk.h>

#include <cstdio>
#include <cstring>

namespace {

gboolean quit_on_stdin(gint, GIOCondition, gpointer) {
  char buffer[64];
  if (read(0, buffer, sizeof buffer) <= 0) {
    gtk_main_quit();
    return G_SOURCE_REMOVE;
  }
  return G_SOURCE_CONTINUE;
}

int hold_text(GtkClipboard* clipboard, const char* text) {
  gtk_clipboard_set_text(clipboard, text, -1);
  std::puts("ready");
  std::fflush(stdout);
  g_unix_fd_add(0, static_cast<GIOCondition>(G_IO_IN | G_IO_HUP), quit_on_stdin, nullptr);
  gtk_main();
  return 0;
}

int read_png(GtkClipboard* clipboard) {
  GtkSelectionData* data = gtk_clipboard_wait_for_contents(clipboard, gdk_atom_intern_static_string("image/png"));
  const gint length = data ? gtk_selection_data_get_length(data) : -1;
  if (length < 0) {
    std::puts("none");
  } else {
    const guchar* bytes = gtk_selection_data_get_data(data);
    for (gint i = 0; i < length; ++i) std::printf("%02x", bytes[i]);
    std::puts("");
  }
  if (data) gtk_selection_data_free(data);
  return 0;
}

int list_targets(GtkClipboard* clipboard) {
  GdkAtom* targets = nullptr;
  gint count = 0;
  if (gtk_clipboard_wait_for_targets(clipboard, &targets, &count)) {
    for (gint i = 0; i < count; ++i) {
      gchar* name = gdk_atom_name(targets[i]);
      std::puts(name);
      g_free(name);
    }
    g_free(targets);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (!gtk_init_check(&argc, &argv) || argc < 2) return 2;
  GtkClipboard* clipboard = gtk_clipboard_get(GDK_SELECTION_CLIPBOARD);
  if (std::strcmp(argv[1], "hold-text") == 0 && argc == 3) return hold_text(clipboard, argv[2]);
  if (std::strcmp(argv[1], "read-png") == 0) return read_png(clipboard);
  if (std::strcmp(argv[1], "targets") == 0) return list_targets(clipboard);
  return 2;
}
