/*
 * Answers which shapes overlap a page area from a uniform grid of cells. Store changes only
 * collect shape ids in dirty_, or set rebuild_ on a reset. Each query first calls refresh, which
 * removes those shapes and their descendants and inserts them again with fresh page bounds. A cell
 * lists pointers to the map nodes holding its entries; shapes spanning more than kMaxCells cells
 * sit in wide_ instead.
 */
#include "editor/spatial_index.hpp"

#include "editor/editor.hpp"

#include <algorithm>
#include <cmath>

namespace penvas {

namespace {

// Above this many cells a shape goes to the wide list instead.
constexpr std::int64_t kMaxCells = 1024;

// Floors, so negative coordinates get their own cells: with 256-unit cells, -1 maps to cell -1 and
// 300 to cell 1.
std::int64_t cell_of(double v) { return static_cast<std::int64_t>(std::floor(v / SpatialIndex::kCellSize)); }

bool overlaps(const Box& a, const Box& b) {
  // Closed test: boxes that only touch along an edge overlap.
  return a.x <= b.x + b.w && b.x <= a.x + a.w && a.y <= b.y + b.h && b.y <= a.y + a.h;
}

}  // namespace

SpatialIndex::SpatialIndex(Editor& editor) : editor_(editor) { editor_.store().add_observer(this); }

SpatialIndex::~SpatialIndex() { editor_.store().remove_observer(this); }

// A deletion has no after record, so the before record supplies the id.
void SpatialIndex::on_record_changed(const RecordPtr& before, const RecordPtr& after) {
  const RecordPtr& any = after ? after : before;
  if (const auto* shape = std::get_if<ShapeRecord>(any.get())) dirty_.insert(shape->id);
}

void SpatialIndex::on_reset() { rebuild_ = true; }

void SpatialIndex::remove(const std::string& id) {
  const auto it = entries_.find(id);
  if (it == entries_.end()) return;
  if (it->second.wide) wide_.erase(id);
  const Node* node = &*it;
  for (const std::int64_t key : it->second.cells) {
    auto cell = cells_.find(key);
    if (cell == cells_.end()) continue;
    auto& nodes = cell->second;
    nodes.erase(std::remove(nodes.begin(), nodes.end(), node), nodes.end());
    if (nodes.empty()) cells_.erase(cell);
  }
  entries_.erase(it);
}

// An id already present is left unchanged, so callers remove first. Example: x 100 with width 300
// spans cells 0 and 1 across; a span of 33 by 32 cells exceeds 1024 and goes to wide_.
void SpatialIndex::insert(const std::string& id, const Box& bounds) {
  const auto [it, inserted] = entries_.emplace(id, Entry{bounds, {}, false});
  if (!inserted) return;
  Entry& entry = it->second;
  const std::int64_t x0 = cell_of(bounds.x), x1 = cell_of(bounds.x + bounds.w);
  const std::int64_t y0 = cell_of(bounds.y), y1 = cell_of(bounds.y + bounds.h);
  if ((x1 - x0 + 1) * (y1 - y0 + 1) > kMaxCells) {
    entry.wide = true;
    wide_.insert(id);
    return;
  }
  for (std::int64_t cx = x0; cx <= x1; ++cx) {
    for (std::int64_t cy = y0; cy <= y1; ++cy) {
      const std::int64_t key = cell_key(cx, cy);
      entry.cells.push_back(key);
      cells_[key].push_back(&*it);
    }
  }
}

void SpatialIndex::refresh() {
  if (rebuild_) {
    rebuild_ = false;
    dirty_.clear();
    entries_.clear();
    cells_.clear();
    wide_.clear();
    for (const auto& id : editor_.store().ids_of_type("shape")) dirty_.insert(id);
  }
  if (dirty_.empty()) return;
  // A moved parent moves every descendant's page bounds.
  std::vector<std::string> stale(dirty_.begin(), dirty_.end());
  dirty_.clear();
  std::unordered_set<std::string> done;
  while (!stale.empty()) {
    std::string id = std::move(stale.back());
    stale.pop_back();
    // An id reached both as dirty and as a child is measured once.
    if (!done.insert(id).second) continue;
    remove(id);
    // A deleted shape is only removed; a shape without page bounds is not reinserted, yet its
    // children are still visited.
    if (editor_.get_shape(id) == nullptr) continue;
    if (const auto bounds = editor_.get_shape_page_bounds(id)) insert(id, *bounds);
    for (const auto& child : editor_.shape_index().children_of(id)) stale.push_back(child.second);
  }
}

std::optional<Box> SpatialIndex::page_bounds(const std::string& id) {
  refresh();
  const auto it = entries_.find(id);
  if (it == entries_.end()) return std::nullopt;
  return it->second.bounds;
}

std::vector<std::string> SpatialIndex::shapes_near(double x, double y, double margin) {
  return shapes_in(Box{x - margin, y - margin, 2 * margin, 2 * margin});
}

std::vector<std::string> SpatialIndex::shapes_in(const Box& box) {
  refresh();
  std::vector<std::string> out;
  const std::int64_t x0 = cell_of(box.x), x1 = cell_of(box.x + box.w);
  const std::int64_t y0 = cell_of(box.y), y1 = cell_of(box.y + box.h);
  // A shape spanning several of the cells is met once per cell.
  std::unordered_set<const Node*> seen;
  const auto consider = [&](const Node* node) {
    if (overlaps(node->second.bounds, box) && seen.insert(node).second) out.push_back(node->first);
  };
  // A box too large for the grid scans every entry, wide ones included.
  if ((x1 - x0 + 1) * (y1 - y0 + 1) > kMaxCells) {
    for (const auto& node : entries_) consider(&node);
    return out;
  }
  for (std::int64_t cx = x0; cx <= x1; ++cx) {
    for (std::int64_t cy = y0; cy <= y1; ++cy) {
      const auto cell = cells_.find(cell_key(cx, cy));
      if (cell == cells_.end()) continue;
      for (const Node* node : cell->second) consider(node);
    }
  }
  // Wide shapes are in no cell, so gridded queries test them here.
  for (const auto& id : wide_) {
    if (const auto it = entries_.find(id); it != entries_.end()) consider(&*it);
  }
  return out;
}

}  // namespace penvas
