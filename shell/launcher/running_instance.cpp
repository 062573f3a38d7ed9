/*
 * Reaches an already running instance over the session bus by making the same D-Bus calls a remote
 * GApplication makes. A SessionBus opens its connection once, in the constructor. instance_running
 * asks the bus daemon whether anyone owns the application id. hand_over then turns a StartRequest
 * into one call on the application's object path: Open with file URIs, the "capture" action, or
 * Activate. Each call carries platform data from the current folder and any startup or activation
 * token in the environment, and waits at most kCallTimeoutMs.
 */
#include "running_instance.hpp"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace markleaf::launcher {
namespace {

// Long enough for a busy instance, short enough not to hang a shortcut.
constexpr int kCallTimeoutMs = 5000;

// GApplication's object path: "/" and the id with "." as "/" and "-" as "_".
std::string object_path(const std::string& app_id) {
  // Example: the id "a.b-c" becomes "/a/b_c"; the leading "/" is added before the loop, which
  // leaves it unchanged.
  std::string path = "/" + app_id;
  for (char& c : path) {
    if (c == '.') c = '/';
    if (c == '-') c = '_';
  }
  return path;
}

// What a GTK application sends along: its folder, and the token that lets
// the desktop raise the running window for this launch.
GVariant* platform_data() {
  GVariantBuilder builder;
  g_variant_builder_init(&builder, G_VARIANT_TYPE("a{sv}"));
  // The folder is sent only when it can be read, and each token only when it is set and non-empty,
  // so an unset variable adds no key.
  if (char* cwd = g_get_current_dir()) {
    g_variant_builder_add(&builder, "{sv}", "cwd", g_variant_new_bytestring(cwd));
    g_free(cwd);
  }
  if (const char* id = std::getenv("DESKTOP_STARTUP_ID"); id != nullptr && *id != '\0') {
    g_variant_builder_add(&builder, "{sv}", "desktop-startup-id", g_variant_new_string(id));
  }
  if (const char* token = std::getenv("XDG_ACTIVATION_TOKEN"); token != nullptr && *token != '\0') {
    g_variant_builder_add(&builder, "{sv}", "activation-token", g_variant_new_string(token));
  }
  return g_variant_builder_end(&builder);
}

GVariant* open_arguments(const launch::StartRequest& start) {
  GVariantBuilder uris;
  g_variant_builder_init(&uris, G_VARIANT_TYPE("as"));
  for (const auto& file : start.files) {
    GFile* handle = g_file_new_for_path(file.c_str());
    char* uri = g_file_get_uri(handle);
    g_variant_builder_add(&uris, "s", uri);
    g_free(uri);
    g_object_unref(handle);
  }
  // The empty string fills Open's hint argument. With no files the URI array would be empty, but
  // hand_over calls this only when files exist.
  return g_variant_new("(as@s@a{sv})", &uris, g_variant_new_string(""), platform_data());
}

}  // namespace

SessionBus::SessionBus() {
  GError* error = nullptr;
  // On failure the error is dropped and bus_ stays null, which instance_running reads as no
  // instance running.
  bus_ = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
  if (error != nullptr) g_error_free(error);
}

SessionBus::~SessionBus() {
  if (bus_ != nullptr) g_object_unref(bus_);
}

bool SessionBus::instance_running(const std::string& app_id) {
  if (bus_ == nullptr) return false;
  GError* error = nullptr;
  GVariant* reply = g_dbus_connection_call_sync(bus_, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                "org.freedesktop.DBus", "NameHasOwner",
                                                g_variant_new("(s)", app_id.c_str()), G_VARIANT_TYPE("(b)"),
                                                G_DBUS_CALL_FLAGS_NONE, kCallTimeoutMs, nullptr, &error);
  // A failed query, a timeout included, counts as no instance running.
  if (reply == nullptr) {
    g_error_free(error);
    return false;
  }
  gboolean owned = FALSE;
  g_variant_get(reply, "(b)", &owned);
  g_variant_unref(reply);
  return owned != FALSE;
}

bool SessionBus::hand_over(const std::string& app_id, const launch::StartRequest& start) {
  const char* interface = "org.gtk.Application";
  const char* method = "Activate";
  GVariant* arguments = nullptr;
  // Files take precedence over capture, so a request with both is sent as Open alone.
  if (!start.files.empty()) {
    method = "Open";
    arguments = open_arguments(start);
  } else if (start.capture) {
    interface = "org.gtk.Actions";
    // A null builder for "av" gives an empty parameter list, as the capture action takes no
    // parameter.
    arguments = g_variant_new("(sav@a{sv})", "capture", nullptr, platform_data());
  } else {
    arguments = g_variant_new("(@a{sv})", platform_data());
  }
  GError* error = nullptr;
  // NO_AUTO_START keeps the bus from launching a new instance to answer. If the name has gone, the
  // call fails and the branch below reports it.
  GVariant* reply = g_dbus_connection_call_sync(bus_, app_id.c_str(), object_path(app_id).c_str(), interface, method,
                                                arguments, nullptr, G_DBUS_CALL_FLAGS_NO_AUTO_START,
                                                kCallTimeoutMs, nullptr, &error);
  if (reply == nullptr) {
    std::fprintf(stderr, "markleaf: the running Markleaf did not answer: %s\n", error->message);
    g_error_free(error);
    return false;
  }
  g_variant_unref(reply);
  return true;
}

}  // namespace markleaf::launcher
