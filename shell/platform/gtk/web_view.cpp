// Implements create_web_view: data manager → context (scheme, automation) →
// user content manager (bridge) → view with its navigation guard; keeps the
// other settings at defaults.
#include "web_view.hpp"

#include "asset_scheme.hpp"
#include "automation.hpp"
#include "gobject_ptr.hpp"
#include "navigation_guard.hpp"

namespace markleaf::gtk {

WebKitWebView* create_web_view(const WebViewSetup& setup) {
  GObjectPtr<WebKitWebsiteDataManager> data{webkit_website_data_manager_new(
      "base-data-directory", setup.data_dir.c_str(), "base-cache-directory", setup.cache_dir.c_str(), nullptr)};
  GObjectPtr<WebKitWebContext> context{webkit_web_context_new_with_website_data_manager(data.get())};
  register_asset_scheme(context.get(), setup.assets, setup.bridge->handoff_route());

  GObjectPtr<WebKitUserContentManager> content{webkit_user_content_manager_new()};
  setup.bridge->install(content.get());

  auto* view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context.get(), "user-content-manager",
                                            content.get(), "is-controlled-by-automation", setup.automation, nullptr));
  guard_navigation(view);
  if (setup.automation) allow_automation(context.get(), view);
  setup.bridge->attach(view);
  return view;
}

}  // namespace markleaf::gtk
