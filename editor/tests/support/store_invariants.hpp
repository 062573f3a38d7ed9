#pragma once

// The rules every store must keep whatever was done to it: each shape's
// parent exists (a page or a shape on the same page), no parent chain loops,
// bindings join live shapes, and the spatial index holds every shape's
// current page bounds. Used by the random-edit property test and the fuzzers.

#include "editor/editor.hpp"
#include "editor/spatial_index.hpp"

#include <cmath>
#include <optional>
#include <set>
#include <string>
#include <variant>

namespace penvas::testing {

// The first broken rule, or nullopt when the store is sound.
inline std::optional<std::string> broken_store_invariant(Editor& editor) {
  const Store& store = editor.store();
  for (const auto& record : store.all_records()) {
    if (const auto* shape = std::get_if<ShapeRecord>(record.get())) {
      std::set<std::string> seen{shape->id};
      std::string parent = shape->parentId;
      while (const auto* up = store.get_as<ShapeRecord>(parent)) {
        if (!seen.insert(up->id).second) return "the parents of " + shape->id + " form a cycle";
        parent = up->parentId;
      }
      if (store.get_as<PageRecord>(parent) == nullptr) {
        return shape->id + " hangs from " + parent + ", which is neither a shape nor a page";
      }
    } else if (const auto* binding = std::get_if<BindingRecord>(record.get())) {
      if (store.get_as<ShapeRecord>(binding->fromId) == nullptr || store.get_as<ShapeRecord>(binding->toId) == nullptr) {
        return binding->id + " binds a shape that is gone";
      }
    }
  }
  SpatialIndex& index = editor.hit_testing().spatial_index();
  const auto near = [](double a, double b) {
    return (std::isnan(a) && std::isnan(b)) || a == b || std::abs(a - b) <= 1e-6 * std::max(1.0, std::abs(a));
  };
  for (const auto& record : store.all_records()) {
    const auto* shape = std::get_if<ShapeRecord>(record.get());
    if (shape == nullptr) continue;
    const auto cached = index.page_bounds(shape->id);
    const auto measured = editor.get_shape_page_bounds(shape->id);
    if (!cached || !measured) return "the spatial index does not know " + shape->id;
    if (!near(cached->x, measured->x) || !near(cached->y, measured->y) || !near(cached->w, measured->w) ||
        !near(cached->h, measured->h)) {
      return "the spatial index holds stale bounds for " + shape->id;
    }
  }
  return std::nullopt;
}

}  // namespace penvas::testing
