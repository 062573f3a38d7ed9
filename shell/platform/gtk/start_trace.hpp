// Start-up timing for working on how fast the app comes up: with
// MARKLEAF_TRACE=1 the shell writes to stderr, for each step of its start,
// the milliseconds since the process was created, and once the page has
// loaded, the page's own steps (navigation, fetches, marks) on the same clock.
// Without the variable every call costs one test of a flag.
#pragma once

#include <webkit2/webkit2.h>

namespace markleaf::gtk {

bool start_trace_on();

// "markleaf trace <ms> <step>" on stderr.
void trace_step(const char* step);

// Reports the page's timeline a moment after its load has finished.
void trace_page_timeline(WebKitWebView* view);

}  // namespace markleaf::gtk
