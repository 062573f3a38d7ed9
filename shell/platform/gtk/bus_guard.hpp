// Keeps oversized hand-overs from other processes on the session bus away
// from the application: calls to its bus object are measured as they arrive
// (launch::handover_refusal) and one past the limits is answered with an
// error and dropped, its memory freed, before GApplication or GTK sees it.
#pragma once

#include <gio/gio.h>

namespace markleaf::gtk {

// Call once `application` is registered as the running instance.
void guard_session_bus(GApplication* application);

}  // namespace markleaf::gtk
