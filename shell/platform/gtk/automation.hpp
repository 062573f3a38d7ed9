// Lets a WebDriver session (WebKitWebDriver, which starts the program with
// --automation) drive the main web view, for the desktop end-to-end tests.
#pragma once

#include <webkit2/webkit2.h>

namespace markleaf::gtk {

// `view` must have been created with is-controlled-by-automation set.
void allow_automation(WebKitWebContext* context, WebKitWebView* view);

}  // namespace markleaf::gtk
