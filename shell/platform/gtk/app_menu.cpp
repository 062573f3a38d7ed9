// Implements install_app_menu with a GMenu model and GSimpleActions.
#include "app_menu.hpp"

#include "gobject_ptr.hpp"

#include <array>
#include <memory>
#include <string>

namespace markleaf::gtk {
namespace {

// One Edit menu entry: the action name it registers under app., its mnemonic label, the
// accelerator shown beside it, and the WebKit editing command it runs.
struct EditItem {
  const char* action;
  const char* label;
  const char* accel;
  const char* command;
};

// Order matters: the first two entries, undo and redo, go into the history section and are routed
// to run_history_step; the rest form the clipboard section.
constexpr std::array<EditItem, 6> kEditItems{{
    {"undo", "_Undo", "<Primary>z", WEBKIT_EDITING_COMMAND_UNDO},
    {"redo", "_Redo", "<Primary><Shift>z", WEBKIT_EDITING_COMMAND_REDO},
    {"cut", "Cu_t", "<Primary>x", WEBKIT_EDITING_COMMAND_CUT},
    {"copy", "_Copy", "<Primary>c", WEBKIT_EDITING_COMMAND_COPY},
    {"paste", "_Paste", "<Primary>v", WEBKIT_EDITING_COMMAND_PASTE},
    {"select-all", "Select _All", "<Primary>a", WEBKIT_EDITING_COMMAND_SELECT_ALL},
}};

// Heap-held copy of the targets, shared by pointer with the action callbacks and freed only when
// the application's data is released.
struct MenuState {
  MenuTargets targets;
};

void add_action(GtkApplication* application, const char* name, GCallback activate, gpointer data) {
  // The action map takes its own reference, so the GObjectPtr's reference can be dropped on
  // return.
  GObjectPtr<GSimpleAction> action{g_simple_action_new(name, nullptr)};
  g_signal_connect(action.get(), "activate", activate, data);
  g_action_map_add_action(G_ACTION_MAP(application), G_ACTION(action.get()));
}

void append_item(GMenu* menu, const char* label, const char* action, const char* accel) {
  GObjectPtr<GMenuItem> item{g_menu_item_new(label, action)};
  if (accel != nullptr) g_menu_item_set_attribute(item.get(), "accel", "s", accel);
  g_menu_append_item(menu, item.get());
}

// Returns a borrowed pointer: after the unref the only reference is the parent's, so the section
// lives as long as menu does.
GMenu* section(GMenu* menu) {
  GMenu* part = g_menu_new();
  g_menu_append_section(menu, nullptr, G_MENU_MODEL(part));
  g_object_unref(part);  // the parent menu holds it
  return part;
}

void show_about(GSimpleAction*, GVariant*, gpointer data) {
  const auto& state = *static_cast<MenuState*>(data);
  gtk_show_about_dialog(state.targets.window(), "program-name", "Markleaf", "version", MARKLEAF_VERSION, "comments",
                        "Turns a screenshot into an annotated image.", "logo-icon-name", "image-x-generic", nullptr);
}

void quit(GSimpleAction*, GVariant*, gpointer application) { g_application_quit(G_APPLICATION(application)); }

void close_window(GSimpleAction*, GVariant*, gpointer data) {
  if (GtkWindow* window = static_cast<MenuState*>(data)->targets.window()) gtk_window_close(window);
}

void toggle_fullscreen(GSimpleAction*, GVariant*, gpointer data) {
  GtkWindow* window = static_cast<MenuState*>(data)->targets.window();
  if (window == nullptr) return;
  GdkWindow* surface = gtk_widget_get_window(GTK_WIDGET(window));
  // With no GdkWindow yet, the window counts as not fullscreen and is made fullscreen.
  const bool full = surface && (gdk_window_get_state(surface) & GDK_WINDOW_STATE_FULLSCREEN);
  full ? gtk_window_unfullscreen(window) : gtk_window_fullscreen(window);
}

void open_image(GSimpleAction*, GVariant*, gpointer data) {
  // An empty std::function tests false, so an unset open_image makes the action do nothing.
  if (const auto& open = static_cast<MenuState*>(data)->targets.open_image) open();
}

void run_edit_command(GSimpleAction* action, GVariant*, gpointer data) {
  WebKitWebView* view = static_cast<MenuState*>(data)->targets.view();
  if (view == nullptr) return;
  const char* name = g_action_get_name(G_ACTION(action));
  // Several edit items share this callback, and the action's own name picks the command from the
  // table.
  for (const EditItem& item : kEditItems)
    if (g_str_equal(item.action, name)) webkit_web_view_execute_editing_command(view, item.command);
}

// Undo and Redo belong to the drawing's history: the page is asked to step
// it, unless a text field has focus, whose own typing they then undo. The
// script answers whether a text field had it.
constexpr const char* kHistoryScript = R"JS((() => {
  const focused = document.activeElement;
  const notText = ['button', 'checkbox', 'color', 'file', 'hidden', 'image', 'radio', 'range', 'reset', 'submit'];
  const field = !!focused && (focused.isContentEditable || focused.tagName === 'TEXTAREA' ||
    (focused.tagName === 'INPUT' && !notText.includes(focused.type)));
  if (!field) window.dispatchEvent(new CustomEvent('markleaf:menu-history', { detail: '@STEP@' }));
  return field;
})())JS";

// undo carries the flag packed by GINT_TO_POINTER. The script answers true only when a text field
// had focus, and WebKit's own undo or redo then runs on that field. False means the page has
// already received the history event.
void on_history_answered(GObject* view, GAsyncResult* result, gpointer undo) {
  GError* error = nullptr;
  GObjectPtr<JSCValue> field{webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(view), result, &error)};
  if (!field) {
    // No page to ask (it is loading, or its process died): nothing to undo.
    g_error_free(error);
    return;
  }
  if (jsc_value_to_boolean(field.get()))
    webkit_web_view_execute_editing_command(WEBKIT_WEB_VIEW(view), GPOINTER_TO_INT(undo) ? WEBKIT_EDITING_COMMAND_UNDO
                                                                                         : WEBKIT_EDITING_COMMAND_REDO);
}

// Each press copies the template, so kHistoryScript stays unchanged. The 6 below is the length of
// "@STEP@", which appears once in it.
void run_history_step(GSimpleAction* action, GVariant*, gpointer data) {
  WebKitWebView* view = static_cast<MenuState*>(data)->targets.view();
  if (view == nullptr) return;
  const bool undo = g_str_equal(g_action_get_name(G_ACTION(action)), "undo");
  std::string script = kHistoryScript;
  script.replace(script.find("@STEP@"), 6, undo ? "undo" : "redo");
  // The flag travels as a pointer-sized integer, 1 for undo and 0 for redo, so no heap data has to
  // outlive the call.
  webkit_web_view_evaluate_javascript(view, script.c_str(), static_cast<gssize>(script.size()), nullptr, nullptr,
                                      nullptr, on_history_answered, GINT_TO_POINTER(undo ? 1 : 0));
}

}  // namespace

void install_app_menu(GtkApplication* application, MenuTargets targets) {
  // The state is released from its unique_ptr into the application's data. The destroy lambda
  // wraps it back in a temporary unique_ptr, which deletes it when the application is finalized or
  // the key is replaced.
  MenuState* state = std::make_unique<MenuState>(MenuState{std::move(targets)}).release();  // freed with the application
  g_object_set_data_full(G_OBJECT(application), "markleaf-menu-state", state,
                         +[](gpointer p) { std::unique_ptr<MenuState>{static_cast<MenuState*>(p)}; });

  add_action(application, "about", G_CALLBACK(show_about), state);
  // quit needs only the application, so it receives that instead of the state.
  add_action(application, "quit", G_CALLBACK(quit), application);
  add_action(application, "close-window", G_CALLBACK(close_window), state);
  add_action(application, "open-image", G_CALLBACK(open_image), state);
  add_action(application, "fullscreen", G_CALLBACK(toggle_fullscreen), state);
  for (const EditItem& item : kEditItems) {
    const bool history = g_str_equal(item.action, "undo") || g_str_equal(item.action, "redo");
    // undo and redo go to run_history_step; every other edit item goes to run_edit_command.
    add_action(application, item.action, history ? G_CALLBACK(run_history_step) : G_CALLBACK(run_edit_command), state);
  }

  // gtk_application_set_accels_for_action reads each list up to its null entry. Only these four
  // actions get bound accelerators; the edit keys appear only through each menu item's accel
  // attribute.
  const char* quit_keys[] = {"<Primary>q", nullptr};
  const char* close_keys[] = {"<Primary>w", nullptr};
  const char* open_keys[] = {"<Primary>o", nullptr};
  const char* fullscreen_keys[] = {"F11", nullptr};
  gtk_application_set_accels_for_action(application, "app.quit", quit_keys);
  gtk_application_set_accels_for_action(application, "app.close-window", close_keys);
  gtk_application_set_accels_for_action(application, "app.open-image", open_keys);
  gtk_application_set_accels_for_action(application, "app.fullscreen", fullscreen_keys);

  GObjectPtr<GMenu> bar{g_menu_new()};
  GObjectPtr<GMenu> app_menu{g_menu_new()};
  append_item(section(app_menu.get()), "_About Markleaf", "app.about", nullptr);
  append_item(section(app_menu.get()), "_Quit", "app.quit", nullptr);
  GObjectPtr<GMenu> file_menu{g_menu_new()};
  append_item(section(file_menu.get()), "_Open Image…", "app.open-image", nullptr);
  append_item(section(file_menu.get()), "_Close Window", "app.close-window", nullptr);
  GObjectPtr<GMenu> edit_menu{g_menu_new()};
  GMenu* history = section(edit_menu.get());
  GMenu* clipboard = section(edit_menu.get());
  for (std::size_t i = 0; i < kEditItems.size(); ++i) {
    const EditItem& item = kEditItems[i];
    const std::string action = std::string("app.") + item.action;
    // Example: i 0 and 1 (undo, redo) go to history, and i 2 to 5 go to clipboard, each with its
    // accel attribute shown.
    append_item(i < 2 ? history : clipboard, item.label, action.c_str(), item.accel);
  }
  GObjectPtr<GMenu> view_menu{g_menu_new()};
  append_item(view_menu.get(), "_Full Screen", "app.fullscreen", nullptr);
  GObjectPtr<GMenu> help_menu{g_menu_new()};
  // About appears twice, under Markleaf and under Help, both bound to the same app.about action.
  append_item(help_menu.get(), "_About Markleaf", "app.about", nullptr);

  g_menu_append_submenu(bar.get(), "_Markleaf", G_MENU_MODEL(app_menu.get()));
  g_menu_append_submenu(bar.get(), "_File", G_MENU_MODEL(file_menu.get()));
  g_menu_append_submenu(bar.get(), "_Edit", G_MENU_MODEL(edit_menu.get()));
  g_menu_append_submenu(bar.get(), "_View", G_MENU_MODEL(view_menu.get()));
  g_menu_append_submenu(bar.get(), "_Help", G_MENU_MODEL(help_menu.get()));
  // The menu bar keeps references to its submenus, so the GObjectPtrs can release theirs when this
  // function returns.
  gtk_application_set_menubar(application, G_MENU_MODEL(bar.get()));
}

}  // namespace markleaf::gtk
