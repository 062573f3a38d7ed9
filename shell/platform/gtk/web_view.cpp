// Implements create_web_view: data manager → context (memory pressure felt
// early, document-viewer caches, scheme, automation) → user content manager
// (bridge) → view with its navigation guard, no back-forward cache, no
// developer tools or file:// access and, unless asked for, no GPU
// compositing; keeps the other settings at defaults.
#include "web_view.hpp"

#include "asset_scheme.hpp"
#include "automation.hpp"
#include "gobject_ptr.hpp"
#include "navigation_guard.hpp"

#include <memory>

namespace markleaf::gtk {
namespace {

// MARKLEAF_GPU_COMPOSITING=1 keeps the engine's own choice, for a machine
// whose GL makes composited drawing pay.
bool composited_drawing_wanted() {
  const char* value = g_getenv("MARKLEAF_GPU_COMPOSITING");
  return value != nullptr && g_strcmp0(value, "1") == 0;
}

// MARKLEAF_DEVTOOLS=1 brings back the inspector (and "Inspect Element") for
// working on the page; a user's app has neither.
bool developer_tools_wanted() {
  const char* value = g_getenv("MARKLEAF_DEVTOOLS");
  return value != nullptr && g_strcmp0(value, "1") == 0;
}

// The engine frees decoded images and collects garbage only under memory
// pressure, which it measures against the machine's memory (up to 3 GiB):
// a session of replaced screenshots would grow by hundreds of MiB before it
// felt any. Measured against a limit well above what a page with a large
// screenshot holds (~200 MiB), it lets go once a session has grown, not
// while one screenshot is being drawn on; the process is never killed for it.
struct PressureSettingsFree {
  void operator()(WebKitMemoryPressureSettings* settings) const { webkit_memory_pressure_settings_free(settings); }
};
std::unique_ptr<WebKitMemoryPressureSettings, PressureSettingsFree> page_memory_pressure() {
  constexpr guint kLimitMiB = 768;    // light release above a third, strong above half
  constexpr gdouble kPollSeconds = 5;  // the engine's default is 30
  std::unique_ptr<WebKitMemoryPressureSettings, PressureSettingsFree> settings{webkit_memory_pressure_settings_new()};
  webkit_memory_pressure_settings_set_memory_limit(settings.get(), kLimitMiB);
  webkit_memory_pressure_settings_set_poll_interval(settings.get(), kPollSeconds);
  webkit_memory_pressure_settings_set_kill_threshold(settings.get(), 0);  // never
  return settings;
}

}  // namespace

WebKitWebView* create_web_view(const WebViewSetup& setup) {
  GObjectPtr<WebKitWebsiteDataManager> data{webkit_website_data_manager_new(
      "base-data-directory", setup.data_dir.c_str(), "base-cache-directory", setup.cache_dir.c_str(), nullptr)};
  GObjectPtr<WebKitWebContext> context{WEBKIT_WEB_CONTEXT(g_object_new(WEBKIT_TYPE_WEB_CONTEXT, "website-data-manager",
                                                                       data.get(), "memory-pressure-settings",
                                                                       page_memory_pressure().get(), nullptr))};
  // One page served from memory: a browser's memory and disk caches would
  // only hold second copies of what the asset table already has.
  webkit_web_context_set_cache_model(context.get(), WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
  register_asset_scheme(context.get(), setup.assets, setup.bridge->handoff_route());

  GObjectPtr<WebKitUserContentManager> content{webkit_user_content_manager_new()};
  setup.bridge->install(content.get(), setup.cache_dir / "content-rules");

  auto* view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context.get(), "user-content-manager",
                                            content.get(), "is-controlled-by-automation", setup.automation, nullptr));
  WebKitSettings* settings = webkit_web_view_get_settings(view);
  webkit_settings_set_enable_developer_extras(settings, developer_tools_wanted() ? TRUE : FALSE);
  // The page reads files only through the shell's commands, never by URL.
  webkit_settings_set_allow_file_access_from_file_urls(settings, FALSE);
  webkit_settings_set_allow_universal_access_from_file_urls(settings, FALSE);
  // The page never navigates back, so it needs no back-forward cache.
  webkit_settings_set_enable_page_cache(settings, FALSE);
  // Composited drawing sets up GL in the web process before its first frame:
  // on a software GL stack that alone keeps the window blank for a second and
  // costs a hundred MiB. One page with a 2D canvas draws well without it.
  if (!composited_drawing_wanted()) {
    webkit_settings_set_hardware_acceleration_policy(settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  }
  guard_navigation(view, setup.page_url);
  if (setup.automation) allow_automation(context.get(), view);
  setup.bridge->attach(view);
  return view;
}

}  // namespace markleaf::gtk
