// Implements the asset scheme: path lookup in the asset table, Brotli
// decompression per request, the extension's content type; 404 otherwise.
#include "asset_scheme.hpp"

#include "app_origin.hpp"
#include "gobject_ptr.hpp"

#include <cstdio>
#include <string>

namespace markleaf::gtk {
namespace {

struct SchemeData {
  std::shared_ptr<const assets::AssetTable> assets;
};

void free_body(gpointer body) { std::unique_ptr<std::string>{static_cast<std::string*>(body)}; }

// The response stream reads the decompressed bytes in place; they are freed
// with the stream.
void answer(WebKitURISchemeRequest* request, std::string body, const std::string& content_type, int status) {
  auto owned = std::make_unique<std::string>(std::move(body));
  const auto size = owned->size();
  const void* data = owned->data();
  GBytes* bytes = g_bytes_new_with_free_func(data, size, free_body, owned.release());
  GObjectPtr<GInputStream> stream{g_memory_input_stream_new_from_bytes(bytes)};
  g_bytes_unref(bytes);
  GObjectPtr<WebKitURISchemeResponse> response{webkit_uri_scheme_response_new(stream.get(), static_cast<gssize>(size))};
  webkit_uri_scheme_response_set_status(response.get(), static_cast<guint>(status), nullptr);
  webkit_uri_scheme_response_set_content_type(response.get(), content_type.c_str());
  // fetch() sees only explicit headers.
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_replace(headers, "Content-Type", content_type.c_str());
  webkit_uri_scheme_response_set_http_headers(response.get(), headers);  // takes ownership
  webkit_uri_scheme_request_finish_with_response(request, response.get());
}

void serve(WebKitURISchemeRequest* request, gpointer data) {
  const auto& scheme = *static_cast<SchemeData*>(data);
  std::string path = webkit_uri_scheme_request_get_path(request);
  if (path.empty() || path == "/") path = "/index.html";
  try {
    if (auto asset = scheme.assets->load(path))
      return answer(request, std::move(asset->bytes), std::string(asset->content_type), 200);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "markleaf: could not serve %s: %s\n", path.c_str(), error.what());
    return answer(request, "could not decode " + path, "text/plain; charset=utf-8", 500);
  }
  answer(request, "not found: " + path, "text/plain; charset=utf-8", 404);
}

void destroy(gpointer data) { std::unique_ptr<SchemeData>{static_cast<SchemeData*>(data)}; }

}  // namespace

void register_asset_scheme(WebKitWebContext* context, std::shared_ptr<const assets::AssetTable> assets) {
  const std::string scheme(kAssetScheme);
  auto data = std::make_unique<SchemeData>(SchemeData{std::move(assets)});
  webkit_web_context_register_uri_scheme(context, scheme.c_str(), serve, data.release(), destroy);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, scheme.c_str());
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme.c_str());
}

}  // namespace markleaf::gtk
