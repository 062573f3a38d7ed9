#pragma once

// Implements WindowPort for a GtkWindow: every request is run on the main
// thread and waited for, so the capture worker never touches GTK itself.

#include "commands/capture/ports.hpp"

#include <gtk/gtk.h>

namespace markleaf::gtk {

class GtkWindowPort final : public commands::WindowPort {
 public:
  // Holds a reference to `window`. Create and destroy on the main thread;
  // the requests may come from any thread.
  explicit GtkWindowPort(GtkWindow* window);
  GtkWindowPort(const GtkWindowPort&) = delete;
  GtkWindowPort& operator=(const GtkWindowPort&) = delete;
  ~GtkWindowPort() override;

  [[nodiscard]] bool is_visible() override;
  void hide() override;
  void unminimize() override;
  void show() override;
  void focus() override;

 private:
  GtkWindow* window_;
};

}  // namespace markleaf::gtk
