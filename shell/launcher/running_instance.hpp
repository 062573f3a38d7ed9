// Reaches a running Markleaf over the session bus without the toolkit: the
// same calls a GApplication makes when it finds itself remote (the
// application's Open and Activate, the "capture" action), so the running
// instance takes them exactly as before.
#pragma once

#include "launch/command_line.hpp"

#include <gio/gio.h>

#include <string>

namespace markleaf::launcher {

class SessionBus {
 public:
  // No session bus (none running, or DBUS_SESSION_BUS_ADDRESS disabled):
  // no instance can be running either.
  SessionBus();
  ~SessionBus();
  SessionBus(const SessionBus&) = delete;
  SessionBus& operator=(const SessionBus&) = delete;

  // An instance owns the application id's name.
  [[nodiscard]] bool instance_running(const std::string& app_id);

  // Hands `start` to the running instance: its files to open, its capture,
  // or plain activation (the window brought forward). False with a message
  // on stderr when the instance did not take it.
  [[nodiscard]] bool hand_over(const std::string& app_id, const launch::StartRequest& start);

 private:
  GDBusConnection* bus_ = nullptr;
};

}  // namespace markleaf::launcher
