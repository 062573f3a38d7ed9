#pragma once

// How much one paste may ask of the editor. Content read from the clipboard
// can come from anywhere; laying out its text and outlining its strokes
// grow with their size (and some of that work faster than linearly), so a
// few kilobytes of crafted content could hold the page for minutes. Beyond
// these bounds, far past what the editor's own tools make, content is
// refused whole, with the reason.

#include "editor/content/content.hpp"

#include <cstddef>
#include <string_view>

#include "store/json.hpp"

namespace penvas {

struct ContentLimits {
  // Segments of one draw or highlight shape; the draw tool starts a new
  // shape long before.
  static constexpr std::size_t kMaxSegmentsPerShape = 600;
  // Points of one such shape, in all its segments.
  static constexpr std::size_t kMaxPointsPerShape = 10'000;
  // Characters of text in all the shapes of one paste, and of a pasted text.
  static constexpr std::size_t kMaxTextChars = 100'000;
  // Levels of JSON nesting in content as it arrives: a record with a
  // rich-text list in a list in a list is about twenty.
  static constexpr std::size_t kMaxNesting = 80;
};

// Throws ContentError when `json` nests deeper than content may. Checked
// before anything copies it: copying and freeing walk the nesting on the
// stack.
void check_content_nesting(const Json& json);

// Throws ContentError naming the first bound the content passes.
void check_content_limits(const Content& content);

// Throws ContentError when a pasted text (or the rich text made for it) is
// more than a paste may lay out.
void check_pasted_text(std::string_view text, const Json* rich_text);

// Code points of UTF-8 text (a broken sequence counts byte by byte).
[[nodiscard]] std::size_t count_characters(std::string_view text);

}  // namespace penvas
