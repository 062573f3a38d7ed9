#include "editor/editor.hpp"

namespace penvas {

namespace {

// Sets only the named props, each decoded and checked like the whole record
// would be, without a round trip of the other props through JSON.
template <class P>
void patch_fields(P& props, const Json& patch, const Path& path) {
  for (const auto& [key, value] : patch.items()) {
    bool found = false;
    P::fields(props, [&, &k = key, &val = value](const char* name, auto& member, auto... checks) {
      if (found || k != name) return;
      found = true;
      using M = std::remove_cvref_t<decltype(member)>;
      const Path here(path, k);
      Codec<P>::template decode_member<M>(&val, member, here);
      (Codec<P>::run_check(checks, member, here), ...);
    });
    if (!found) Path(path, key).fail("Unexpected property");
  }
}

}  // namespace

void Editor::apply_props_patch(ShapeProps& props, const Json& patch, const std::string& type) const {
  if (patch.empty()) return;
  const std::string root_text = "shape(type = " + type + ")";
  const Path root(root_text);
  const Path path(root, "props");
  std::visit([&](auto& p) { patch_fields(p, patch, path); }, props);
}

}  // namespace penvas
