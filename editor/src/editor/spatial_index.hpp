#pragma once

// Which shapes lie near a page point, without measuring every shape: each
// shape's page bounds sit in the cells of a uniform grid. Changes only mark
// shapes stale; bounds are measured again at the next query, together with
// the descendants of a moved shape, whose page positions moved with it.

#include "store/store.hpp"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace penvas {

class Editor;

class SpatialIndex final : public RecordObserver {
 public:
  static constexpr double kCellSize = 256;

  explicit SpatialIndex(Editor& editor);
  ~SpatialIndex() override;
  SpatialIndex(const SpatialIndex&) = delete;
  SpatialIndex& operator=(const SpatialIndex&) = delete;

  void on_record_changed(const RecordPtr& before, const RecordPtr& after) override;
  void on_reset() override;

  // Ids (any page) whose page bounds grown by `margin` contain the point.
  [[nodiscard]] std::vector<std::string> shapes_near(double x, double y, double margin);
  // Ids (any page) whose page bounds overlap the box.
  [[nodiscard]] std::vector<std::string> shapes_in(const Box& box);
  // The cached page bounds, or nullopt for a shape that does not exist.
  [[nodiscard]] std::optional<Box> page_bounds(const std::string& id);

 private:
  struct Entry {
    Box bounds;
    std::vector<std::int64_t> cells;
    bool wide = false;
  };
  void refresh();
  void insert(const std::string& id, const Box& bounds);
  void remove(const std::string& id);
  [[nodiscard]] static std::int64_t cell_key(std::int64_t cx, std::int64_t cy) { return (cx << 32) ^ (cy & 0xffffffff); }

  // The map's nodes stay put until erased, so the cells can point at them
  // and a query reads each candidate's bounds without looking its id up.
  using Node = std::pair<const std::string, Entry>;

  Editor& editor_;
  std::unordered_map<std::string, Entry> entries_;
  std::unordered_map<std::int64_t, std::vector<const Node*>> cells_;
  // Shapes too large for the grid: tested one by one.
  std::unordered_set<std::string> wide_;
  std::unordered_set<std::string> dirty_;
  bool rebuild_ = true;
};

}  // namespace penvas
