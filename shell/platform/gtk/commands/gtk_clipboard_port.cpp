#include "gtk_clipboard_port.hpp"

#include <memory>

namespace markleaf::gtk {
namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr char png_type[] = "image/png";

[[nodiscard]] GdkAtom png_atom() { return gdk_atom_intern_static_string(png_type); }

void serve_png(GtkClipboard*, GtkSelectionData* selection, guint, gpointer owned) {
  const auto& bytes = *static_cast<const Bytes*>(owned);
  gtk_selection_data_set(selection, png_atom(), 8, bytes.data(), static_cast<gint>(bytes.size()));
}

void release_png(GtkClipboard*, gpointer owned) { std::unique_ptr<Bytes>(static_cast<Bytes*>(owned)); }

}  // namespace

GtkClipboardPort::GtkClipboardPort() = default;

GtkClipboard* GtkClipboardPort::clipboard() {
  // Looked up on first use: the port may be built before GTK opens the display.
  if (clipboard_ == nullptr) clipboard_ = gtk_clipboard_get(GDK_SELECTION_CLIPBOARD);
  return clipboard_;
}

std::optional<std::vector<std::uint8_t>> GtkClipboardPort::read_png() {
  GtkSelectionData* selection = gtk_clipboard_wait_for_contents(clipboard(), png_atom());
  if (selection == nullptr) return std::nullopt;
  std::optional<Bytes> bytes;
  const gint length = gtk_selection_data_get_length(selection);
  if (length >= 0 && gtk_selection_data_get_data_type(selection) == png_atom()) {
    const guchar* data = gtk_selection_data_get_data(selection);
    bytes.emplace(data, data + length);
  }
  gtk_selection_data_free(selection);
  return bytes;
}

bool GtkClipboardPort::write_png(std::span<const std::uint8_t> bytes) {
  GtkTargetEntry target{const_cast<gchar*>(png_type), 0, 0};
  auto owned = std::make_unique<Bytes>(bytes.begin(), bytes.end());
  // Offering only image/png replaces every earlier item, text included.
  if (!gtk_clipboard_set_with_data(clipboard(), &target, 1, serve_png, release_png, owned.get())) {
    return false;  // GTK did not take the data: it is still ours to free
  }
  owned.release();  // now released by release_png when another owner takes over
  gtk_clipboard_set_can_store(clipboard(), &target, 1);
  return true;
}

}  // namespace markleaf::gtk
