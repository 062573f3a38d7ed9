// Implements the asset scheme: the bridge's handoff paths first, then path
// lookup in the asset table, Brotli decompression per request, the
// extension's content type; 404 otherwise.
#include "asset_scheme.hpp"

#include "app_origin.hpp"
#include "handoff_scheme.hpp"
#include "scheme_response.hpp"
#include "scheme_route.hpp"
#include "start_trace.hpp"

#include <cstdio>
#include <string>

namespace markleaf::gtk {
namespace {

// Handler data owned by WebKit from registration until destroy runs; the shared_ptr keeps the
// asset table alive for that whole time.
struct SchemeData {
  std::shared_ptr<const assets::AssetTable> assets;
  HandoffRoute handoff;
};

void serve(WebKitURISchemeRequest* request, gpointer data) {
  const auto& scheme = *static_cast<SchemeData*>(data);
  const char* requested = webkit_uri_scheme_request_get_path(request);
  // A missing path is routed as the empty string.
  const auto route = assets::route_scheme_path(requested ? requested : "");
  // Handoff paths are answered by serve_handoff and never reach the asset table.
  if (route.target == assets::SchemeTarget::handoff) return serve_handoff(request, route.key, scheme.handoff);
  const std::string path(route.key);
  if (start_trace_on()) trace_step(("serve " + path).c_str());
  try {
    // load returns nothing for an unknown path, which falls through to the 404 below; an exception
    // thrown while loading becomes a 500 naming the path.
    if (auto asset = scheme.assets->load(path))
      return finish_request(request, std::move(asset->bytes), std::string(asset->content_type).c_str(), 200);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "markleaf: could not serve %s: %s\n", path.c_str(), error.what());
    return finish_request(request, "could not decode " + path, "text/plain; charset=utf-8", 500);
  }
  finish_request(request, "not found: " + path, "text/plain; charset=utf-8", 404);
}

// Deletes the handler data when WebKit drops the scheme handler.
void destroy(gpointer data) { std::unique_ptr<SchemeData>{static_cast<SchemeData*>(data)}; }

}  // namespace

void register_asset_scheme(WebKitWebContext* context, std::shared_ptr<const assets::AssetTable> assets,
                           HandoffRoute handoff) {
  const std::string scheme(kAssetScheme);
  auto data = std::make_unique<SchemeData>(SchemeData{std::move(assets), std::move(handoff)});
  // Ownership of data passes to WebKit here, and destroy releases it.
  webkit_web_context_register_uri_scheme(context, scheme.c_str(), serve, data.release(), destroy);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  // Both flags are set on the context's security manager, so they apply to every view of that
  // context.
  webkit_security_manager_register_uri_scheme_as_secure(security, scheme.c_str());
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme.c_str());
}

}  // namespace markleaf::gtk
