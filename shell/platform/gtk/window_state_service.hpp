// Implements the window-state service for GTK windows: reads the state file at
// start, restores a created (hidden) window and has it shown, follows its configure,
// state and close events, and writes the file at exit.
#pragma once

#include "window_state/window_state_store.hpp"

#include <gtk/gtk.h>

#include <filesystem>
#include <functional>
#include <string>

namespace markleaf::gtk {

class WindowStateService {
 public:
  explicit WindowStateService(std::filesystem::path file);
  WindowStateService(const WindowStateService&) = delete;
  WindowStateService& operator=(const WindowStateService&) = delete;

  // Applies the saved state to the hidden `window`, has `show` show it when
  // it is to be seen, and starts following it. The service must outlive the
  // window.
  void restore_and_track(GtkWindow* window, std::string label, const std::function<void()>& show);
  // Refreshes the tracked window (when still open) and writes the file;
  // failures are ignored.
  void save();

 private:
  static gboolean on_configure(GtkWidget* widget, GdkEventConfigure* event, gpointer self);
  static gboolean on_window_state(GtkWidget* widget, GdkEventWindowState* event, gpointer self);
  static gboolean on_delete(GtkWidget* widget, GdkEvent* event, gpointer self);
  [[nodiscard]] window_state::WindowSnapshot snapshot() const;
  [[nodiscard]] int scale() const;

  std::filesystem::path file_;
  window_state::WindowStateStore store_;
  GtkWindow* window_ = nullptr;
  std::string label_;
  GdkWindowState state_ = GdkWindowState{};
};

}  // namespace markleaf::gtk
