#include "navigation/navigation_policy.hpp"

#include <algorithm>
#include <cctype>
#include <string>

namespace markleaf::navigation {
namespace {

// The scheme, lower-cased; empty when `uri` has none.
std::string scheme_of(std::string_view uri) {
  const auto colon = uri.find(':');
  if (colon == std::string_view::npos || colon == 0) return {};
  std::string scheme(uri.substr(0, colon));
  const bool valid = std::isalpha(static_cast<unsigned char>(scheme[0])) &&
                     std::all_of(scheme.begin(), scheme.end(), [](char c) {
                       return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
                     });
  if (!valid) return {};
  std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                 [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
  return scheme;
}

bool on_origin(std::string_view uri, std::string_view origin) {
  return uri.starts_with(origin) && (uri.size() == origin.size() || uri[origin.size()] == '/');
}

// Addresses a browser is for; anything else (file:, custom schemes) could
// start an arbitrary program through the system's handlers.
bool is_web_address(std::string_view uri) {
  const std::string scheme = scheme_of(uri);
  return scheme == "http" || scheme == "https" || scheme == "mailto";
}

// scheme://host of an absolute address.
std::string_view origin_of(std::string_view uri) {
  const auto authority = uri.find("://");
  if (authority == std::string_view::npos) return uri;
  return uri.substr(0, uri.find('/', authority + 3));
}

// The page itself, or a place within it; a query would be another document.
bool is_page(std::string_view uri, std::string_view page) {
  return uri.starts_with(page) && (uri.size() == page.size() || uri[page.size()] == '#');
}

}  // namespace

Verdict judge_navigation(const Navigation& navigation, std::string_view app_page) {
  const std::string_view uri = navigation.uri;
  if (navigation.target == Target::new_window) return is_web_address(uri) ? Verdict::open_in_browser : Verdict::ignore;
  if (is_page(uri, app_page)) return Verdict::allow;
  const std::string_view app_origin = origin_of(app_page);
  if (!navigation.link_click) return Verdict::ignore;
  if (uri.starts_with("blob:") && on_origin(uri.substr(5), app_origin)) return Verdict::allow;
  return is_web_address(uri) ? Verdict::open_in_browser : Verdict::ignore;
}

}  // namespace markleaf::navigation
