// Implements recover_page_after_crashes over the view's
// web-process-terminated signal; the message is a GtkMessageDialog.
#include "page_recovery.hpp"

#include "recovery/page_deaths.hpp"

#include <cstdio>
#include <memory>

namespace markleaf::gtk {
namespace {

// Per-view state, owned by the view's object data under "markleaf-recovery" and freed with the
// view. The dialog's response callback looks it up by that key instead of holding this pointer, so
// it gets null once the data has been removed.
struct Recovery {
  std::function<GtkWindow*()> window;
  // Held by reference, so the caller keeps it alive for as long as the view. Reload tells it the
  // page was lost before the page is loaded again.
  recovery::RecoveryCopy& copy;
  std::string page_url;
  recovery::PageDeaths deaths;
  // Non-null while a dialog is up, which lets ask turn away a second death instead of stacking
  // dialogs; the response callback clears it.
  GtkWidget* question = nullptr;  // the message while it shows
};

// page_lost is called before the load starts, so the copy hears of the loss before anything the
// new page does.
void reload(WebKitWebView* view, Recovery& recovery) {
  recovery.copy.page_lost();
  webkit_web_view_load_uri(view, recovery.page_url.c_str());
}

// Positive ids keep clear of GTK's negative GtkResponseType values. Closing the dialog
// (GTK_RESPONSE_DELETE_EVENT, -4) matches neither, so the page is neither reloaded nor the app
// quit.
enum Choice { kQuit = 1, kReload = 2 };

void ask(WebKitWebView* view, Recovery& recovery) {
  if (recovery.question != nullptr) return;
  GtkWindow* parent = recovery.window();
  const auto flags = static_cast<GtkDialogFlags>(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT);
  GtkWidget* dialog = gtk_message_dialog_new(parent, flags, GTK_MESSAGE_ERROR, GTK_BUTTONS_NONE,
                                             "The page stopped working again");
  gtk_message_dialog_format_secondary_text(
      GTK_MESSAGE_DIALOG(dialog),
      "It stopped twice within a short time. Markleaf still holds your drawing as it was last changed: "
      "reload the page to get it back, or quit.");
  gtk_dialog_add_buttons(GTK_DIALOG(dialog), "_Quit", kQuit, "_Reload", kReload, nullptr);
  gtk_dialog_set_default_response(GTK_DIALOG(dialog), kReload);
  recovery.question = dialog;
  // Destroys the dialog first, then clears question, so a later death can ask again; any other
  // answer only does that.
  g_signal_connect(dialog, "response", G_CALLBACK(+[](GtkDialog* d, gint choice, gpointer v) {
                     auto* view_ = WEBKIT_WEB_VIEW(v);
                     auto* state = static_cast<Recovery*>(g_object_get_data(G_OBJECT(view_), "markleaf-recovery"));
                     gtk_widget_destroy(GTK_WIDGET(d));
                     if (state == nullptr) return;
                     state->question = nullptr;
                     if (choice == kReload) {
                       reload(view_, *state);
                     } else if (choice == kQuit) {
                       g_application_quit(g_application_get_default());
                     }
                   }),
                   view);
  gtk_widget_show(dialog);
}

void on_terminated(WebKitWebView* view, WebKitWebProcessTerminationReason reason, gpointer data) {
  auto& recovery = *static_cast<Recovery*>(data);
  // Ended on purpose (the app going away): nothing to bring back.
  if (reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API) return;
  // PageDeaths judges this death against the time of the earlier ones; Answer::ask means the page
  // is not reloaded on its own.
  const bool again = recovery.deaths.on_death(recovery::PageDeaths::Clock::now()) == recovery::PageDeaths::Answer::ask;
  std::fprintf(stderr, "markleaf: the page's web process %s; %s\n",
               reason == WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT ? "ran out of memory" : "died",
               again ? "it died soon after the last time, so the user is asked" : "loading the page again");
  again ? ask(view, recovery) : reload(view, recovery);
}

}  // namespace

void recover_page_after_crashes(WebKitWebView* view, std::function<GtkWindow*()> window, recovery::RecoveryCopy& copy,
                                std::string page_url) {
  // Ownership passes from the unique_ptr to the view's data. The destroy notify wraps the pointer
  // back into a unique_ptr, which deletes it when the data is dropped.
  Recovery* recovery = std::make_unique<Recovery>(Recovery{std::move(window), copy, std::move(page_url), {}, nullptr})
                           .release();
  g_object_set_data_full(G_OBJECT(view), "markleaf-recovery", recovery,
                         +[](gpointer p) { std::unique_ptr<Recovery>{static_cast<Recovery*>(p)}; });
  // The raw pointer stays valid for as long as the view's data holds it.
  g_signal_connect(view, "web-process-terminated", G_CALLBACK(on_terminated), recovery);
}

}  // namespace markleaf::gtk
