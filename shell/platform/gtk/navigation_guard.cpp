// Implements guard_navigation over the view's decide-policy and create
// signals; opening a link is g_app_info_launch_default_for_uri_async, its
// failure reported on stderr only.
#include "navigation_guard.hpp"

#include "navigation/navigation_policy.hpp"

#include <gio/gio.h>

#include <cstdio>
#include <memory>
#include <utility>

namespace markleaf::gtk {
namespace {

void on_launched(GObject*, GAsyncResult* result, gpointer data) {
  GError* error = nullptr;
  if (!g_app_info_launch_default_for_uri_finish(result, &error)) {
    std::fprintf(stderr, "markleaf: could not open %.200s in the browser: %s\n", static_cast<char*>(data), error->message);
    g_error_free(error);
  }
  g_free(data);
}

void open_in_browser(const char* uri) {
  g_app_info_launch_default_for_uri_async(uri, nullptr, nullptr, on_launched, g_strdup(uri));
}

gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                          gpointer page) {
  if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION)
    return FALSE;  // responses keep the default handling (downloads among them)
  WebKitNavigationAction* action =
      webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  if (uri == nullptr) uri = "";
  // WebKit does not say which frame navigates; the page has no frames, so
  // every navigation in the view is the page's own.
  const navigation::Navigation request{
      type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION ? navigation::Target::new_window
                                                            : navigation::Target::main_frame,
      uri, webkit_navigation_action_get_navigation_type(action) == WEBKIT_NAVIGATION_TYPE_LINK_CLICKED};
  switch (navigation::judge_navigation(request, *static_cast<const std::string*>(page))) {
    case navigation::Verdict::allow:
      webkit_policy_decision_use(decision);
      break;
    case navigation::Verdict::open_in_browser:
      webkit_policy_decision_ignore(decision);
      open_in_browser(uri);
      break;
    case navigation::Verdict::ignore:
      webkit_policy_decision_ignore(decision);
      std::fprintf(stderr, "markleaf: stayed on the app's page instead of going to %.200s\n", uri);
      break;
  }
  return TRUE;
}

// window.open asks for a view of ours directly, without a new-window policy
// decision; it gets none, and a web address goes to the browser instead.
GtkWidget* on_create(WebKitWebView*, WebKitNavigationAction* action, gpointer page) {
  const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  if (uri == nullptr) uri = "";
  if (navigation::judge_navigation({navigation::Target::new_window, uri, false}, *static_cast<const std::string*>(page)) ==
      navigation::Verdict::open_in_browser)
    open_in_browser(uri);
  else
    std::fprintf(stderr, "markleaf: opened no window for %.200s\n", uri);
  return nullptr;
}

}  // namespace

void guard_navigation(WebKitWebView* view, std::string page_url) {
  // The view owns the address: both handlers go with it.
  std::string* page = std::make_unique<std::string>(std::move(page_url)).release();
  g_object_set_data_full(G_OBJECT(view), "markleaf-page-url", page,
                         +[](gpointer p) { std::unique_ptr<std::string>{static_cast<std::string*>(p)}; });
  g_signal_connect(view, "decide-policy", G_CALLBACK(on_decide_policy), page);
  g_signal_connect(view, "create", G_CALLBACK(on_create), page);
}

}  // namespace markleaf::gtk
