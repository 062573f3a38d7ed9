// Brings the page back when its web process dies (a crash, the system
// killing it for memory): the view loads the app's page again, which takes
// the drawing the old page last handed over (recovery::RecoveryCopy) and says
// what happened in its status line. A page that dies again soon after is not
// reloaded in a loop: a message tells the user, who may reload or quit.
#pragma once

#include "recovery/recovery_copy.hpp"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <functional>
#include <string>

namespace markleaf::gtk {

// `copy` must outlive `view`; `window` is the message's parent, or null.
void recover_page_after_crashes(WebKitWebView* view, std::function<GtkWindow*()> window, recovery::RecoveryCopy& copy,
                                std::string page_url);

}  // namespace markleaf::gtk
