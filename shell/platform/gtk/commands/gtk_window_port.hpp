#pragma once

// Implements WindowPort for a GtkWindow: every request is run on the main
// thread and waited for, so the capture worker never touches GTK itself.
// Hiding and showing return once the display server has confirmed them, so
// the visibility query never reads a state the server has yet to catch up with.

#include "commands/capture/ports.hpp"

#include <gtk/gtk.h>

#include <atomic>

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
  [[nodiscard]] std::string portal_parent() override;

 private:
  GtkWindow* window_;
  std::atomic<bool> exported_ = false;  // a Wayland handle handed out, to be withdrawn on show
};

}  // namespace markleaf::gtk
