// Keeps the page's requests off the bridge's upload route unless they go to
// the one address the bridge script uses. WebKit copies a request's whole
// body into the app's process before a scheme handler sees it, so a refusal
// there comes after the memory is spent (a 600 MiB body without the token
// cost 1.3 GB); a content rule stops the request inside the web process.
#pragma once

#include <webkit2/webkit2.h>

#include <filesystem>
#include <string>

namespace markleaf::gtk {

// Compiles the rule into `rules_dir` (asynchronously: it holds from a moment
// after the call) and adds it to `content`. A failure is logged; the route's
// own checks still refuse what the rule would have stopped.
void keep_requests_off_uploads(WebKitUserContentManager* content, const std::filesystem::path& rules_dir,
                               const std::string& upload_url);

// The rule list's JSON: block every request to the upload route, then let
// the one address (`upload_url`: letters, digits, "/", ":", ".") through.
[[nodiscard]] std::string upload_rule_json(const std::string& upload_url);

}  // namespace markleaf::gtk
