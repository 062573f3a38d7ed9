#pragma once

// The editor the core's fuzz targets start from: a framed screenshot with its
// stamps, plus a box, an arrow bound to it, a text and a line inside a group,
// so that calls meet bindings, groups, frames and locked shapes.

#include "editor/editor.hpp"
#include "support/screenshot_import.hpp"

#include <cstdlib>
#include <cstdio>
#include <optional>
#include <string>

namespace markleaf::fuzz {

inline void add_sample_shapes(penvas::Editor& editor) {
  using penvas::ShapePartial;
  penvas::testing::import_screenshot(editor, 800, 600);
  const auto shape = [](std::string id, std::string type, double x, double y, penvas::Json props) {
    ShapePartial p;
    p.id = std::move(id);
    p.type = std::move(type);
    p.x = x;
    p.y = y;
    p.props = std::move(props);
    return p;
  };
  editor.create_shapes({
      shape("shape:box", "geo", 100, 100, {{"w", 120}, {"h", 80}}),
      shape("shape:label", "text", 300, 100,
            {{"richText",
              {{"type", "doc"},
               {"content", penvas::Json::array({{{"type", "paragraph"},
                                                 {"content", penvas::Json::array({{{"type", "text"}, {"text", "hi"}}})}}})}}}}),
      shape("shape:arrow", "arrow", 400, 300, {{"start", {{"x", 0}, {"y", 0}}}, {"end", {{"x", -200}, {"y", -150}}}}),
  });
  ShapePartial boxed = shape("shape:inner", "geo", 20, 20, {{"w", 40}, {"h", 40}});
  boxed.parentId = "shape:screenshot-frame";
  editor.create_shapes({boxed});
  editor.mark_history_stopping_point("fixture");
}

// Aborts with the broken rule, so the fuzzer keeps the input that broke it.
[[noreturn]] inline void fail(const std::string& what) {
  std::fprintf(stderr, "invariant broken: %s\n", what.c_str());
  std::abort();
}

}  // namespace markleaf::fuzz
