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

// What the window waits for: the page's first screen, or, after a start-up
// capture (still running or already ended), the page's word that it has
// framed the capture's picture (or shown its failure).
enum class StartCapture { none, running, ended };

// Presents `window` when the page in `view` announces its first screen
// ("built"), or when the load fails or its process dies without that, or a
// second after the load has ended (which comes before the page's module has
// run), or after a few seconds at the latest: a page that never says so must
// not leave the app without a window. Only the first of these shows it. After
// "built" the window stays see-through until the page announces "painted"
// (a frame of it drawn), or half a second at the latest.
// With a start-up capture, "built" and the end of the load do not show it:
// the page's "framed" does, or a load failure or the web process's death;
// the few seconds' deadline runs only once the capture has ended.
void present_when_page_ready(GtkWindow* window, WebKitWebView* view, StartCapture capture = StartCapture::none);

// The start-up capture that `view`'s window waits for has ended.
void start_capture_ended(WebKitWebView* view);

}  // namespace markleaf::gtk
