// Finishing a URI scheme request with a body the response owns.
#pragma once

#include <webkit2/webkit2.h>

#include <cstdint>
#include <string>
#include <vector>

namespace markleaf::gtk {

// The response streams `body` in place (no copy) and frees it with the
// stream. `no_store` keeps the web view from caching it.
void finish_request(WebKitURISchemeRequest* request, std::string body, const char* content_type, int status,
                    bool no_store = false);
void finish_request(WebKitURISchemeRequest* request, std::vector<std::uint8_t> body, const char* content_type,
                    int status, bool no_store = false);

}  // namespace markleaf::gtk
