#pragma once

#include <string_view>

namespace markleaf::navigation {

// Where a navigation would show its document.
enum class Target {
  main_frame,  // replacing the app's page
  new_window,  // a link with target=_blank, window.open
};

struct Navigation {
  Target target = Target::main_frame;
  std::string_view uri;
  // The user clicked a link (or the page clicked one for them); a script
  // setting location, a drop, a reload are not link clicks.
  bool link_click = false;
};

enum class Verdict {
  allow,
  ignore,
  open_in_browser,  // handed to the system's default handler instead
};

// The main window only ever shows the app's own page, `app_page` (and loads
// it again): with it gone, the page's drawing and its bridge are lost; any
// other address of the app's origin is no page at all. Web links the user follows
// open in the system browser; everything else (a dropped file, a script
// sending the page to another address) stays where it is. A link to one of
// the page's own blob: addresses is let through: that is how the page offers
// a download, which the web view turns into one.
[[nodiscard]] Verdict judge_navigation(const Navigation& navigation, std::string_view app_page);

}  // namespace markleaf::navigation
