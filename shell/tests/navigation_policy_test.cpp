// What may replace the app's page, and where other addresses go.
#include "navigation/navigation_policy.hpp"

#include <gtest/gtest.h>

using namespace markleaf::navigation;

// judge_navigation takes the target, the address and whether a link was clicked. In the main frame
// only the exact page address, with or without a fragment, may stay; a query, a longer name,
// another host or another path of the app's origin is ignored. A blob of the app's own origin is
// allowed only from a link click. A clicked web link goes to the browser, with the scheme compared
// regardless of case. A new window sends web and mailto addresses to the browser even without a
// click; app, file, about, javascript and empty addresses are ignored.
TEST(NavigationPolicy, OnlyTheAppsOwnPageStaysInTheWindow) {
  // The page address is passed to judge_navigation as an argument, so every exact-match row
  // depends on this value.
  constexpr std::string_view page = "markleaf://app/index.html";
  struct Case {
    Target target;
    const char* uri;
    bool link_click;
    Verdict verdict;
  };
  const Case cases[] = {
      {Target::main_frame, "markleaf://app/index.html", false, Verdict::allow},
      {Target::main_frame, "markleaf://app/index.html#top", false, Verdict::allow},
      // Other addresses of the app's own origin would replace the page with
      // a blank or raw one.
      {Target::main_frame, "markleaf://app", false, Verdict::ignore},
      {Target::main_frame, "markleaf://app/no-such-page", false, Verdict::ignore},
      {Target::main_frame, "markleaf://app/app.css", true, Verdict::ignore},
      {Target::main_frame, "markleaf://app/.bridge/upload", false, Verdict::ignore},
      {Target::main_frame, "markleaf://app/index.html?x", false, Verdict::ignore},
      {Target::main_frame, "markleaf://app/index.htmlx", false, Verdict::ignore},
      {Target::main_frame, "markleaf://apple/index.html", false, Verdict::ignore},
      {Target::main_frame, "file:///home/u/small.png", false, Verdict::ignore},  // a dropped file
      {Target::main_frame, "about:blank", false, Verdict::ignore},
      {Target::main_frame, "https://example.org/", false, Verdict::ignore},  // location.href from a script
      {Target::main_frame, "blob:markleaf://app/5a0c", false, Verdict::ignore},
      {Target::main_frame, "blob:markleaf://app/5a0c", true, Verdict::allow},  // the page's download link
      {Target::main_frame, "blob:https://example.org/5a0c", true, Verdict::ignore},
      {Target::main_frame, "HTTPS://example.org/", true, Verdict::open_in_browser},
      {Target::main_frame, "file:///usr/bin/xterm", true, Verdict::ignore},
      {Target::new_window, "https://example.org/download", false, Verdict::open_in_browser},
      {Target::new_window, "http://example.org/", true, Verdict::open_in_browser},
      {Target::new_window, "mailto:someone@example.org", true, Verdict::open_in_browser},
      {Target::new_window, "markleaf://app/index.html", true, Verdict::ignore},
      {Target::new_window, "about:blank", false, Verdict::ignore},
      {Target::new_window, "file:///etc/passwd", true, Verdict::ignore},
      {Target::new_window, "javascript:alert(1)", true, Verdict::ignore},
      {Target::new_window, "", true, Verdict::ignore},
  };
  for (const auto& c : cases) {
    // The message shows the target, the address and the click flag, so a failing row can be
    // identified.
    EXPECT_EQ(judge_navigation({c.target, c.uri, c.link_click}, page), c.verdict)
        << (c.target == Target::main_frame ? "main frame " : "new window ") << c.uri << (c.link_click ? " (link)" : "");
  }
}
