#pragma once

// Where pasted content goes: the shape that takes its roots, and the frame
// a root put onto the page falls into.

#include "editor/content/content.hpp"
#include "editor/content/put_content.hpp"

#include <string>
#include <string_view>
#include <unordered_set>

namespace penvas {

class Editor;

class PasteTarget {
 public:
  PasteTarget(Editor& editor, const Content& content);

  // With a point, the topmost shape showing it (its inside, a frame's
  // interior and locked shapes count) that can take every root; without
  // one (and positions not preserved), the selection's common container
  // that can; else the page. Never one of the pasted shapes.
  [[nodiscard]] std::string parent(const PutContentOptions& options) const;

  // The topmost frame showing `point` that takes a shape of `type`, other
  // than the shapes `put` and their descendants.
  [[nodiscard]] const ShapeRecord* frame_at(PagePoint point, std::string_view type,
                                            const std::unordered_set<std::string>& put) const;

 private:
  [[nodiscard]] bool takes_roots(const ShapeRecord& shape) const;
  [[nodiscard]] bool is_inside(const ShapeRecord& shape, const std::unordered_set<std::string>& ids) const;
  [[nodiscard]] bool is_pasted_or_inside(const ShapeRecord& shape) const;

  Editor& editor_;
  std::unordered_set<std::string> pasted_;
  std::unordered_set<std::string> root_types_;
};

}  // namespace penvas
