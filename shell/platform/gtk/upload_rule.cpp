// Implements keep_requests_off_uploads with a WebKitUserContentFilterStore.
#include "upload_rule.hpp"

#include "app_origin.hpp"
#include "bridge/byte_handoff.hpp"
#include "gobject_ptr.hpp"

#include <nlohmann/json.hpp>

#include <cstdio>

namespace markleaf::gtk {
namespace {

// Escapes only '.' and '\', the only regex metacharacters the allowed upload URLs can hold. For
// example, "a.b" becomes "a\.b".
std::string regex_escaped(std::string_view text) {
  std::string escaped;
  for (const char c : text) {
    if (c == '.' || c == '\\') escaped += '\\';
    escaped += c;
  }
  return escaped;
}

// Adopts the reference taken at save time, so every path, failure included, drops it.
void on_compiled(GObject* store, GAsyncResult* result, gpointer data) {
  GObjectPtr<WebKitUserContentManager> content{static_cast<WebKitUserContentManager*>(data)};
  GError* error = nullptr;
  WebKitUserContentFilter* filter =
      webkit_user_content_filter_store_save_finish(WEBKIT_USER_CONTENT_FILTER_STORE(store), result, &error);
  if (filter == nullptr) {
    std::fprintf(stderr, "markleaf: the rule guarding uploads did not compile: %s\n", error->message);
    g_error_free(error);
    return;
  }
  webkit_user_content_manager_add_filter(content.get(), filter);
  webkit_user_content_filter_unref(filter);
}

}  // namespace

// Order matters: ignore-previous-rules cancels only rules listed before it, so the block comes
// first. The block has no "$", so it catches every URL that starts with the route. The exception
// is anchored at both ends and case-sensitive, so only the exact upload address passes.
std::string upload_rule_json(const std::string& upload_url) {
  using nlohmann::json;
  const json block_route = {{"trigger", {{"url-filter", "^" + regex_escaped(app_url(bridge::kHandoffUploadPath))}}},
                            {"action", {{"type", "block"}}}};
  const json let_own_through = {
      {"trigger", {{"url-filter", "^" + regex_escaped(upload_url) + "$"}, {"url-filter-is-case-sensitive", true}}},
      {"action", {{"type", "ignore-previous-rules"}}}};
  return json::array({block_route, let_own_through}).dump();
}

void keep_requests_off_uploads(WebKitUserContentManager* content, const std::filesystem::path& rules_dir,
                               const std::string& upload_url) {
  GObjectPtr<WebKitUserContentFilterStore> store{webkit_user_content_filter_store_new(rules_dir.c_str())};
  const std::string rules = upload_rule_json(upload_url);
  GBytes* source = g_bytes_new(rules.data(), rules.size());
  // "bridge-uploads" names the compiled rule in the store. The content manager is referenced until
  // on_compiled takes the reference over.
  webkit_user_content_filter_store_save(store.get(), "bridge-uploads", source, nullptr, on_compiled,
                                       g_object_ref(content));
  g_bytes_unref(source);
}

}  // namespace markleaf::gtk
