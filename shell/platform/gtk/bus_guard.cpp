// Implements guard_session_bus with a GDBus connection filter, which runs on
// GDBus's worker thread for every incoming message, before dispatch.
#include "bus_guard.hpp"

#include "launch/handover_limits.hpp"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

namespace markleaf::gtk {
namespace {

// Only the top level of the body is looked at: platform data, file lists,
// hints and action names all sit there.
launch::HandoverSize measure(GVariant* body) {
  launch::HandoverSize size;
  if (body == nullptr) return size;
  size.body_bytes = g_variant_get_size(body);
  GVariantIter top;
  g_variant_iter_init(&top, body);
  while (GVariant* child = g_variant_iter_next_value(&top)) {
    if (g_variant_is_of_type(child, G_VARIANT_TYPE_VARDICT)) {
      size.platform_data_bytes = std::max(size.platform_data_bytes, g_variant_get_size(child));
    } else if (g_variant_is_of_type(child, G_VARIANT_TYPE_STRING_ARRAY)) {
      size.files += g_variant_n_children(child);
      // Counted first: a list past the limit is refused without walking it.
      if (size.files <= launch::kMaxHandoverFiles) {
        GVariantIter entries;
        g_variant_iter_init(&entries, child);
        while (GVariant* entry = g_variant_iter_next_value(&entries)) {
          size.longest_text_bytes = std::max(size.longest_text_bytes, g_variant_get_size(entry));
          g_variant_unref(entry);
        }
      }
    } else if (g_variant_is_of_type(child, G_VARIANT_TYPE_STRING)) {
      size.longest_text_bytes = std::max(size.longest_text_bytes, g_variant_get_size(child));
    }
    g_variant_unref(child);
  }
  return size;
}

bool under(std::string_view path, std::string_view object_path) {
  return path.starts_with(object_path) && (path.size() == object_path.size() || path[object_path.size()] == '/');
}

GDBusMessage* filter(GDBusConnection* connection, GDBusMessage* message, gboolean incoming, gpointer data) {
  if (!incoming || g_dbus_message_get_message_type(message) != G_DBUS_MESSAGE_TYPE_METHOD_CALL) return message;
  const char* path = g_dbus_message_get_path(message);
  if (path == nullptr || !under(path, *static_cast<const std::string*>(data))) return message;
  const auto refusal = launch::handover_refusal(measure(g_dbus_message_get_body(message)));
  if (!refusal) return message;
  const char* member = g_dbus_message_get_member(message);
  std::fprintf(stderr, "markleaf: refused %s from %s on the session bus: %s\n", member ? member : "a call",
               g_dbus_message_get_sender(message) ? g_dbus_message_get_sender(message) : "an unknown sender",
               refusal->c_str());
  if (!(g_dbus_message_get_flags(message) & G_DBUS_MESSAGE_FLAGS_NO_REPLY_EXPECTED)) {
    GDBusMessage* error =
        g_dbus_message_new_method_error_literal(message, "org.freedesktop.DBus.Error.LimitsExceeded", refusal->c_str());
    g_dbus_connection_send_message(connection, error, G_DBUS_SEND_MESSAGE_FLAGS_NONE, nullptr, nullptr);
    g_object_unref(error);
  }
  g_object_unref(message);
  return nullptr;
}

}  // namespace

void guard_session_bus(GApplication* application) {
  GDBusConnection* bus = g_application_get_dbus_connection(application);
  const char* object_path = g_application_get_dbus_object_path(application);
  if (bus == nullptr || object_path == nullptr) return;
  // Lives as long as the connection's filter, i.e. the process.
  std::string* path = std::make_unique<std::string>(object_path).release();
  g_dbus_connection_add_filter(bus, filter, path,
                               +[](gpointer p) { std::unique_ptr<std::string>{static_cast<std::string*>(p)}; });
}

}  // namespace markleaf::gtk
