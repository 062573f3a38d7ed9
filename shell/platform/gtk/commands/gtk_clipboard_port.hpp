#pragma once

// Implements ClipboardPort on the GTK clipboard (CLIPBOARD selection) with the
// single target "image/png". Main thread only.

#include "commands/clipboard/clipboard_port.hpp"

#include <gtk/gtk.h>

namespace markleaf::gtk {

class GtkClipboardPort final : public commands::ClipboardPort {
 public:
  // The default display's CLIPBOARD, looked up on first use.
  GtkClipboardPort();
  explicit GtkClipboardPort(GtkClipboard* clipboard) : clipboard_(clipboard) {}

  // Waits (running a nested main loop) for the clipboard owner's answer.
  [[nodiscard]] std::optional<std::vector<std::uint8_t>> read_png() override;
  // Takes ownership of the clipboard with image/png as the only target and
  // keeps a copy of the bytes to serve every paste until another owner takes
  // over; a clipboard manager may store them when the app exits.
  [[nodiscard]] bool write_png(std::span<const std::uint8_t> bytes) override;

 private:
  [[nodiscard]] GtkClipboard* clipboard();

  GtkClipboard* clipboard_ = nullptr;  // owned by GTK for the display's lifetime
};

}  // namespace markleaf::gtk
