#pragma once

#include "store/store.hpp"

#include <functional>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace penvas {

// Derived data about shapes, kept current from every record change (also the
// ones a failed transaction takes back) instead of being recomputed per query:
// each parent's children sorted by index, the page each shape is on, the
// shapes of each page, and the bindings attached to each shape.
class ShapeIndex final : public RecordObserver {
 public:
  // (index, id) in drawing order; a tree so that removing or inserting any
  // child of a large parent stays logarithmic.
  using SortedChildren = std::set<std::pair<std::string, std::string>>;

  ShapeIndex() = default;

  void on_record_changed(const RecordPtr& before, const RecordPtr& after) override;
  void on_records_added(const std::vector<RecordPtr>& records) override;
  void on_reset() override;

  [[nodiscard]] const SortedChildren& children_of(const std::string& parent_id) const;
  [[nodiscard]] const std::unordered_set<std::string>& shapes_on_page(const std::string& page_id) const;
  [[nodiscard]] const std::string* page_of(const std::string& shape_id) const;
  [[nodiscard]] const std::unordered_set<std::string>& bindings_of(const std::string& shape_id) const;
  // The frame-like shapes (the predicate's answer, asked when a shape arrives).
  [[nodiscard]] const std::unordered_set<std::string>& frames() const { return frames_; }
  void set_frame_like(std::function<bool(const ShapeRecord&)> is_frame_like) { is_frame_like_ = std::move(is_frame_like); }

 private:
  void shape_changed(const ShapeRecord* before, const ShapeRecord* after);
  void binding_changed(const BindingRecord* before, const BindingRecord* after);
  void assign_page(const std::string& shape_id, const std::string* page_id);

  std::unordered_map<std::string, SortedChildren> children_;
  std::unordered_map<std::string, std::string> page_of_;
  std::unordered_map<std::string, std::unordered_set<std::string>> page_shapes_;
  std::unordered_map<std::string, std::unordered_set<std::string>> bindings_;
  std::unordered_set<std::string> frames_;
  std::function<bool(const ShapeRecord&)> is_frame_like_;
};

}  // namespace penvas
