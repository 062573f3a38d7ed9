// Implements DialogPort with the native file chooser (GtkFileChooserNative),
// in folder and file forms, modal to the main window.
#pragma once

#include "dialog/dialog_port.hpp"

#include <gtk/gtk.h>

namespace markleaf::gtk {

class FileChooserPort final : public dialog::DialogPort {
 public:
  void set_parent(GtkWindow* parent) { parent_ = parent; }
  void show_open(const dialog::OpenDialogOptions& options, Done done) override;

 private:
  GtkWindow* parent_ = nullptr;
};

}  // namespace markleaf::gtk
