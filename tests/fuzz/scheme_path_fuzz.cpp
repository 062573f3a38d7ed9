// Any request path on the app's scheme: an answer comes only from the asset
// table under a key that is exactly the path asked (or the page's start), and
// the handoff hands bytes only to the token they were parked under.
#include "asset_table.hpp"
#include "bridge/byte_handoff.hpp"
#include "scheme_route.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

using namespace markleaf;

namespace {

// Lookup only: the bytes are never decoded here.
constexpr assets::AssetEntry kEntries[] = {
    {"/index.html", "", 0},
    {"/assets/app.js", "", 0},
    {"/fonts/draw.woff2", "", 0},
};

[[noreturn]] void fail(const std::string& what) {
  std::fprintf(stderr, "broken: %s\n", what.c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const assets::AssetTable table(kEntries);
  const std::string_view path(reinterpret_cast<const char*>(data), size);
  const auto route = assets::route_scheme_path(path);
  if (route.target == assets::SchemeTarget::asset) {
    if (const auto* entry = table.find(route.key)) {
      const bool start = path.empty() || path == "/";
      if (std::string_view(entry->key) != route.key || (!start && route.key != path)) {
        fail("served " + std::string(entry->key) + " for " + std::string(path));
      }
    }
    return 0;
  }
  if (!path.starts_with(bridge::kHandoffPathPrefix)) fail("a page path went to the handoff");
  if (path.starts_with(bridge::kHandoffBytesPath)) {
    bridge::ByteHandoff handoff;
    const std::string token = handoff.put({1, 2, 3});
    const auto given = path.substr(bridge::kHandoffBytesPath.size());
    if (handoff.take(given).has_value() != (given == token)) fail("the handoff answered another token");
  }
  return 0;
}
