// Shows the main window only once its page has built the whole first screen,
// so that the first thing the user sees is the toolbar, not an empty window
// that fills in bit by bit.
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

namespace markleaf::gtk {

// The name under which the page announces that its first screen is built,
// then that it has been drawn.
inline constexpr const char* kFirstFrameHandler = "markleafFirstFrame";

// Presents `window` when the page in `view` announces its first screen
// ("built"), or when the load fails or its process dies without that, or a
// second after the load has ended (which comes before the page's module has
// run), or after a few seconds at the latest: a page that never says so must
// not leave the app without a window. Only the first of these shows it. After
// "built" the window stays see-through until the page announces "painted"
// (a frame of it drawn), or half a second at the latest.
void present_when_page_ready(GtkWindow* window, WebKitWebView* view);

}  // namespace markleaf::gtk
