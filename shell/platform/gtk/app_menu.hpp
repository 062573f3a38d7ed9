// Installs the application's standard menus (Markleaf, File, Edit, View, Help)
// and their actions.
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <functional>

namespace markleaf::gtk {

struct MenuTargets {
  std::function<GtkWindow*()> window;    // the main window, or null
  std::function<WebKitWebView*()> view;  // its web view, or null
  std::function<void()> open_image;      // File > Open Image… (Ctrl+O)
};

// Quit (Ctrl+Q), Open Image… (Ctrl+O) and Close Window (Ctrl+W) are bound as accelerators. The Edit
// items only show their keys: the keys go to the focused web view itself, so
// the page receives real cut, copy and paste events. Choosing Cut, Copy,
// Paste or Select All runs the matching WebKit editing command; Undo and Redo
// step the drawing's history (the page's 'markleaf:menu-history' window
// event), or the focused text field's own.
void install_app_menu(GtkApplication* application, MenuTargets targets);

}  // namespace markleaf::gtk
