// The byte handoff's two routes on the app's scheme: GET bytes/<token> hands
// a parked payload to the page once; POST upload parks the request body and
// answers with its token. Only the app's own page may use them.
#pragma once

#include "bridge_transport.hpp"

#include <webkit2/webkit2.h>

#include <string_view>

namespace markleaf::gtk {

// `path` lies under bridge::kHandoffPathPrefix.
void serve_handoff(WebKitURISchemeRequest* request, std::string_view path, const HandoffRoute& route);

}  // namespace markleaf::gtk
