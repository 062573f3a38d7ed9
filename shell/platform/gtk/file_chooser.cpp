// Implements FileChooserPort: options → GtkFileChooserNative; the answer is
// delivered from the "response" signal, cancel giving nullopt.
#include "file_chooser.hpp"

#include "commands/files/expand_tilde.hpp"
#include "gobject_ptr.hpp"

#include <filesystem>
#include <memory>

namespace markleaf::gtk {
namespace {

// Carries the callback from show_open to on_response. It lives on the heap, is handed to the
// signal as raw data, and is reclaimed in on_response.
struct PendingChoice {
  dialog::DialogPort::Done done;
};

// Each extension becomes a "*.ext" pattern, so {"png","jpg"} gives "*.png" and "*.jpg".
void add_filters(GtkFileChooser* chooser, const std::vector<dialog::FileFilter>& filters) {
  for (const auto& entry : filters) {
    GtkFileFilter* filter = gtk_file_filter_new();
    gtk_file_filter_set_name(filter, entry.name.c_str());
    for (const auto& extension : entry.extensions) gtk_file_filter_add_pattern(filter, ("*." + extension).c_str());
    gtk_file_chooser_add_filter(chooser, filter);  // takes the floating reference
  }
}

// A default path names a folder to start in, or a file to preselect.
void apply_default_path(GtkFileChooser* chooser, const std::string& path, bool directory) {
  const std::filesystem::path target = commands::expand_tilde(path);
  // The error_code overload turns a missing or unreadable path into false instead of an exception.
  std::error_code error;
  if (std::filesystem::is_directory(target, error)) {
    gtk_file_chooser_set_current_folder(chooser, target.c_str());
  } else if (!directory && target.has_parent_path()) {
    gtk_file_chooser_set_current_folder(chooser, target.parent_path().c_str());
    gtk_file_chooser_select_filename(chooser, target.c_str());
  }
}

// The caller owns both the list and each string; every string is copied before it is freed.
std::vector<std::string> chosen_paths(GtkFileChooser* chooser) {
  std::vector<std::string> paths;
  GSList* files = gtk_file_chooser_get_filenames(chooser);
  for (GSList* item = files; item != nullptr; item = item->next) {
    paths.emplace_back(static_cast<const char*>(item->data));
    g_free(item->data);
  }
  g_slist_free(files);
  return paths;
}

// unique_ptr reclaims the PendingChoice however this returns. Any response other than ACCEPT, such
// as cancel or close, leaves paths as nullopt. The filenames are read before the unref, which
// drops the dialog's reference from show_open. done() runs last.
void on_response(GtkNativeDialog* native, gint response, gpointer data) {
  std::unique_ptr<PendingChoice> pending{static_cast<PendingChoice*>(data)};
  std::optional<std::vector<std::string>> paths;
  if (response == GTK_RESPONSE_ACCEPT) paths = chosen_paths(GTK_FILE_CHOOSER(native));
  g_object_unref(native);
  pending->done(std::move(paths));
}

}  // namespace

void FileChooserPort::show_open(const dialog::OpenDialogOptions& options, Done done) {
  const auto action = options.directory ? GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER : GTK_FILE_CHOOSER_ACTION_OPEN;
  const char* fallback_title = options.directory ? "Choose a folder" : "Open";
  GtkFileChooserNative* native = gtk_file_chooser_native_new(
      options.title ? options.title->c_str() : fallback_title, parent_, action, "_Open", "_Cancel");
  auto* chooser = GTK_FILE_CHOOSER(native);
  gtk_file_chooser_set_select_multiple(chooser, options.multiple);
  gtk_file_chooser_set_create_folders(chooser, options.can_create_directories);
  gtk_file_chooser_set_local_only(chooser, TRUE);
  // Filters only apply to files, so folder mode skips them.
  if (!options.directory) add_filters(chooser, options.filters);
  if (options.default_path) apply_default_path(chooser, *options.default_path, options.directory);
  gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(native), TRUE);

  auto pending = std::make_unique<PendingChoice>(PendingChoice{std::move(done)});
  // release() hands ownership of the PendingChoice to the signal data; on_response takes it back.
  g_signal_connect(native, "response", G_CALLBACK(on_response), pending.release());
  gtk_native_dialog_show(GTK_NATIVE_DIALOG(native));
}

}  // namespace markleaf::gtk
