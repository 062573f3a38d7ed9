// Keeps the web view on the app's page: navigations are judged by
// navigation::judge_navigation, and web links the page opens go to the
// system's default browser through GIO instead of a window of ours.
#pragma once

#include <webkit2/webkit2.h>

namespace markleaf::gtk {

// Call before the view loads anything.
void guard_navigation(WebKitWebView* view);

}  // namespace markleaf::gtk
