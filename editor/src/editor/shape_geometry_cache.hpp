#pragma once

#include "geometry/geometry2d.hpp"
#include "store/store.hpp"

#include <string>
#include <unordered_map>

namespace penvas {

// Each shape's geometry from its util, kept until the shape's record changes
// (a rollback counts), so that hit tests, bounds and brushing measure a
// stroke or a text once rather than on every query.
class ShapeGeometryCache final : public RecordObserver {
 public:
  [[nodiscard]] GeometryPtr find(const std::string& id) const {
    const auto it = entries_.find(id);
    return it == entries_.end() ? nullptr : it->second;
  }
  void put(const std::string& id, GeometryPtr geometry) { entries_[id] = std::move(geometry); }
  // Everything goes (what the geometry was measured with changed: fonts).
  void clear() { entries_.clear(); }

  void on_record_changed(const RecordPtr& before, const RecordPtr& after) override {
    if (const auto* shape = as<ShapeRecord>(before ? before : after)) entries_.erase(shape->id);
  }
  // New ids have nothing cached.
  void on_records_added(const std::vector<RecordPtr>&) override {}
  void on_reset() override { entries_.clear(); }

 private:
  std::unordered_map<std::string, GeometryPtr> entries_;
};

}  // namespace penvas
