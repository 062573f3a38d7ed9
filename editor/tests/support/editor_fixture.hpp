/*
 * Test fixture holding a FakeHost and an Editor built with the built-in parts, plus helpers that
 * build geo shape partials and read a shape by id.
 */
#pragma once

#include "builtin/builtin_parts.hpp"
#include "editor/editor.hpp"
#include "support/fake_host.hpp"

#include <gtest/gtest.h>

namespace penvas::testing {

// An editor on the deterministic host, with small helpers for building shapes.
class EditorTest : public ::testing::Test {
 protected:
  FakeHost host;
  Editor editor{host, builtin_parts()};

  static ShapePartial geo(std::string id, double x = 0, double y = 0) {
    ShapePartial p;
    p.id = std::move(id);
    p.type = "geo";
    p.x = x;
    p.y = y;
    return p;
  }
  // Unlike geo, moved never assigns y, so the partial keeps its default y.
  static ShapePartial moved(std::string id, double x) {
    ShapePartial p;
    p.id = std::move(id);
    p.type = "geo";
    p.x = x;
    return p;
  }
  [[nodiscard]] bool has(const std::string& id) const { return editor.get_shape(id) != nullptr; }
  // Dereferences the shape directly, so the shape must exist; check with has first when it may be
  // gone.
  [[nodiscard]] double x_of(const std::string& id) const { return editor.get_shape(id)->x; }
};

}  // namespace penvas::testing
