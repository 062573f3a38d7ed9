/*
 * Asks the desktop portal for a screenshot over a session-bus connection of its own, and waits for
 * the outcome without the application's main loop. connection() opens the bus on first use and
 * keeps any failure, so later calls get the same error without trying again. Each public call
 * pushes the private context_ as thread default, so GDBus delivers signals and callbacks there.
 * take_screenshot then runs that context until a shared Waiting record holds an answer from the
 * Response signal, the portal leaving the bus, or the connection closing. Whichever arrives first
 * wins; the later ones find the answer set and leave it.
 */
#include "dbus_screenshot_portal.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <memory>
#include <utility>

namespace markleaf::gtk {
namespace {

constexpr const char* portal_name = "org.freedesktop.portal.Desktop";
constexpr const char* portal_path = "/org/freedesktop/portal/desktop";
constexpr const char* screenshot_interface = "org.freedesktop.portal.Screenshot";
// A portal that is started on demand may take a moment; a bus without one answers at once.
constexpr int version_timeout_ms = 10000;

// Lets unique_ptr free the GError on every return path.
struct ErrorFree {
  void operator()(GError* error) const { g_error_free(error); }
};
using Error = std::unique_ptr<GError, ErrorFree>;

// Lets unique_ptr drop the GVariant reference on every return path.
struct VariantUnref {
  void operator()(GVariant* value) const { g_variant_unref(value); }
};
using Variant = std::unique_ptr<GVariant, VariantUnref>;

// The error's own text, without the "GDBus.Error:name: " prefix GIO adds.
[[nodiscard]] std::string message_of(GError* error) {
  // Strips the remote-error prefix in place before the message is copied out.
  g_dbus_error_strip_remote_error(error);
  return error->message;
}

// Makes this thread's default context `context` while in scope, so GIO
// delivers signals there and not to the main loop.
class ContextScope {
 public:
  // Push and pop must pair on the same thread; each public method holds one of these for its whole
  // body.
  explicit ContextScope(GMainContext* context) : context_(context) { g_main_context_push_thread_default(context_); }
  ContextScope(const ContextScope&) = delete;
  ContextScope& operator=(const ContextScope&) = delete;
  ~ContextScope() { g_main_context_pop_thread_default(context_); }

 private:
  GMainContext* context_;
};

// Request handles must be unique per connection; a counter also keeps them
// unique across portal objects in one process.
[[nodiscard]] std::string next_token() {
  static std::atomic<unsigned> counter = 0;
  // Example: process 4242 on its second request gets "markleaf4242_2".
  return "markleaf" + std::to_string(::getpid()) + "_" + std::to_string(++counter);
}

// Where the portal will put its Request object for `token`.
[[nodiscard]] std::string request_path(GDBusConnection* connection, const std::string& token) {
  // Example: unique name ":1.42" becomes "1_42", giving
  // /org/freedesktop/portal/desktop/request/1_42/markleaf4242_2.
  std::string sender = g_dbus_connection_get_unique_name(connection);
  sender.erase(0, 1);  // the leading ':'
  for (char& c : sender) {
    if (c == '.') c = '_';
  }
  return std::string(portal_path) + "/request/" + sender + "/" + token;
}

// The first answer from any callback is kept; callbacks get a pointer to a stack instance, so
// every subscription and handler must end before it goes out of scope.
struct Waiting {
  std::optional<commands::PortalAnswer> answer;
};

void on_response(GDBusConnection*, const char*, const char*, const char*, const char*, GVariant* parameters,
                 gpointer data) {
  auto& waiting = *static_cast<Waiting*>(data);
  if (waiting.answer) return;
  guint32 code = 2;
  GVariant* results = nullptr;
  g_variant_get(parameters, "(u@a{sv})", &code, &results);
  // Owned for the rest of the function, so the uri borrowed by "&s" stays valid while the answer
  // is built.
  const Variant owned(results);
  // Response code 0 is success, 1 is cancelled by the user, and any other value is an error.
  if (code == 1) {
    waiting.answer = commands::PortalCancelled{};
  } else if (code != 0) {
    waiting.answer = commands::PortalFailure{"the desktop could not take the screenshot (response " +
                                             std::to_string(code) + ")"};
  } else if (const char* uri = nullptr; g_variant_lookup(results, "uri", "&s", &uri)) {
    waiting.answer = commands::PortalPicture{uri};
  } else {
    waiting.answer = commands::PortalFailure{"the portal answered without a picture"};
  }
}

void on_owner_changed(GDBusConnection*, const char*, const char*, const char*, const char*, GVariant* parameters,
                      gpointer data) {
  auto& waiting = *static_cast<Waiting*>(data);
  const char* new_owner = "";
  // NameOwnerChanged carries name, old owner and new owner; the subscription already filters arg0
  // to the portal's name, and an empty new owner means the portal left the bus.
  g_variant_get(parameters, "(&s&s&s)", nullptr, nullptr, &new_owner);
  if (!waiting.answer && *new_owner == '\0') {
    waiting.answer = commands::PortalFailure{"the desktop portal stopped before answering"};
  }
}

// Fires when the connection drops; exit_on_close is off, so this records a failure and the process
// keeps running.
void on_closed(GDBusConnection*, gboolean, GError*, gpointer data) {
  auto& waiting = *static_cast<Waiting*>(data);
  if (!waiting.answer) waiting.answer = commands::PortalFailure{"the session bus closed before the portal answered"};
}

// One signal subscription, dropped with its scope.
class Subscription {
 public:
  // Waiting is passed as user data with no destroy notify, so it must outlive the Subscription.
  Subscription(GDBusConnection* connection, const char* sender, const char* interface, const char* member,
               const char* path, const char* arg0, GDBusSignalCallback callback, Waiting& waiting)
      : connection_(connection),
        id_(g_dbus_connection_signal_subscribe(connection, sender, interface, member, path, arg0,
                                               G_DBUS_SIGNAL_FLAGS_NONE, callback, &waiting, nullptr)) {}
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;
  ~Subscription() { g_dbus_connection_signal_unsubscribe(connection_, id_); }

 private:
  GDBusConnection* connection_;
  guint id_;
};

// Order: a non-empty DBUS_SESSION_BUS_ADDRESS, then $XDG_RUNTIME_DIR/bus if it is a socket, else
// nothing; for /run/user/1000 this yields "unix:path=/run/user/1000/bus".
[[nodiscard]] std::optional<std::string> session_bus_address(const commands::EnvironmentLookup& variable) {
  if (auto address = variable("DBUS_SESSION_BUS_ADDRESS"); address && !address->empty()) return address;
  // The bus a systemd user session keeps at a fixed place.
  if (const auto runtime = variable("XDG_RUNTIME_DIR"); runtime && !runtime->empty()) {
    const std::string socket = *runtime + "/bus";
    struct stat status {};
    if (::stat(socket.c_str(), &status) == 0 && S_ISSOCK(status.st_mode)) return "unix:path=" + socket;
  }
  return std::nullopt;
}

}  // namespace

DbusScreenshotPortal::DbusScreenshotPortal(commands::EnvironmentLookup variable)
    : variable_(std::move(variable)), context_(g_main_context_new()) {}

DbusScreenshotPortal::~DbusScreenshotPortal() {
  if (connection_ != nullptr) {
    const ContextScope scope(context_);
    // Closed with context_ pushed, so work caused by closing lands on this context; the context is
    // unreffed last because the connection used it.
    g_dbus_connection_close_sync(connection_, nullptr, nullptr);
    g_object_unref(connection_);
  }
  g_main_context_unref(context_);
}

GDBusConnection* DbusScreenshotPortal::connection(std::string& error) {
  // Only one attempt is made: once connect_error_ is set, every later call returns null with that
  // error.
  if (connection_ == nullptr && !connect_error_) {
    const auto address = session_bus_address(variable_);
    if (!address) {
      connect_error_ = "no session bus to reach the desktop portal";
    } else {
      GError* failure = nullptr;
      // Authenticates and registers on the message bus, which gives the unique name that
      // request_path needs.
      connection_ = g_dbus_connection_new_for_address_sync(
          address->c_str(),
          static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                            G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
          nullptr, nullptr, &failure);
      if (connection_ == nullptr) connect_error_ = message_of(Error(failure).get());
      else g_dbus_connection_set_exit_on_close(connection_, FALSE);
    }
  }
  if (connect_error_) error = *connect_error_;
  return connection_;
}

unsigned DbusScreenshotPortal::screenshot_version() {
  const ContextScope scope(context_);
  std::string ignored;
  GDBusConnection* bus = connection(ignored);
  // Returns 0 when there is no bus, no portal, or a version that is not a uint32, so 0 means the
  // interface is not usable.
  if (bus == nullptr) return 0;
  GError* failure = nullptr;
  const Variant reply(g_dbus_connection_call_sync(bus, portal_name, portal_path, "org.freedesktop.DBus.Properties",
                                                  "Get", g_variant_new("(ss)", screenshot_interface, "version"),
                                                  G_VARIANT_TYPE("(v)"), G_DBUS_CALL_FLAGS_NONE, version_timeout_ms,
                                                  nullptr, &failure));
  if (!reply) {
    g_error_free(failure);  // no portal, or one without the Screenshot interface
    return 0;
  }
  GVariant* boxed = nullptr;
  g_variant_get(reply.get(), "(v)", &boxed);
  const Variant value(boxed);
  return g_variant_is_of_type(value.get(), G_VARIANT_TYPE_UINT32) ? g_variant_get_uint32(value.get()) : 0;
}

commands::PortalAnswer DbusScreenshotPortal::take_screenshot(const std::string& parent_window) {
  const ContextScope scope(context_);
  std::string error;
  GDBusConnection* bus = connection(error);
  if (bus == nullptr) return commands::PortalFailure{error, false};

  Waiting waiting;
  // Both watchers are in place before the call, so a portal that stops or a bus that closes
  // mid-request ends the wait instead of hanging it.
  const gulong closed = g_signal_connect(bus, "closed", G_CALLBACK(on_closed), &waiting);
  const Subscription owner(bus, "org.freedesktop.DBus", "org.freedesktop.DBus", "NameOwnerChanged",
                           "/org/freedesktop/DBus", portal_name, on_owner_changed, waiting);
  // Listening before asking: the answer may come as soon as the call returns.
  const std::string token = next_token();
  const std::string expected = request_path(bus, token);
  // Held by unique_ptr so it can be replaced below; replacing it unsubscribes the old path.
  auto response = std::make_unique<Subscription>(bus, portal_name, "org.freedesktop.portal.Request", "Response",
                                                 expected.c_str(), nullptr, on_response, waiting);

  GVariantBuilder options;
  g_variant_builder_init(&options, G_VARIANT_TYPE_VARDICT);
  // handle_token lets the portal build its request path from our token, so it matches `expected`.
  g_variant_builder_add(&options, "{sv}", "handle_token", g_variant_new_string(token.c_str()));
  g_variant_builder_add(&options, "{sv}", "interactive", g_variant_new_boolean(TRUE));
  g_variant_builder_add(&options, "{sv}", "modal", g_variant_new_boolean(TRUE));
  GError* failure = nullptr;
  const Variant reply(g_dbus_connection_call_sync(bus, portal_name, portal_path, screenshot_interface, "Screenshot",
                                                  g_variant_new("(sa{sv})", parent_window.c_str(), &options),
                                                  G_VARIANT_TYPE("(o)"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr,
                                                  &failure));
  if (!reply) {
    // The subscriptions end with the scope, but the signal handler has to be disconnected by hand
    // before `waiting` goes away.
    g_signal_handler_disconnect(bus, closed);
    return commands::PortalFailure{message_of(Error(failure).get()), false};
  }
  const char* handle = nullptr;
  g_variant_get(reply.get(), "(&o)", &handle);
  // With an older portal the Response on the original path never arrives, so only the returned
  // handle is watched.
  if (expected != handle) {
    // A portal older than handle tokens picks its own path.
    response = std::make_unique<Subscription>(bus, portal_name, "org.freedesktop.portal.Request", "Response", handle,
                                              nullptr, on_response, waiting);
  }
  while (!waiting.answer) g_main_context_iteration(context_, TRUE);
  // Runs once an answer is set, before `waiting` leaves scope; the subscriptions end with the
  // scope.
  g_signal_handler_disconnect(bus, closed);
  return *std::move(waiting.answer);
}

}  // namespace markleaf::gtk
