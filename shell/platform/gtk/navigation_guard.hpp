// Keeps the web view on the app's page: navigations are judged by
// navigation::judge_navigation, and web links the page opens go to the
// system's default browser through GIO instead of a window of ours.
#pragma once

#include <webkit2/webkit2.h>

#include <string>

namespace markleaf::gtk {

// Call before the view loads anything; `page_url` is the app's page, the one
// document the view may show.
void guard_navigation(WebKitWebView* view, std::string page_url);

}  // namespace markleaf::gtk
