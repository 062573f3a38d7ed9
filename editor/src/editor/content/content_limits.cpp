/*
 * Enforces the paste limits. Nesting is walked with an explicit stack, so deep input never
 * recurses. Text is counted in UTF-8 code points across pasted text, rich-text nodes and shape
 * names, all against one budget. A drawn shape is charged for the points its outline will be built
 * from. For straight segments this depends on their scaled length, not on the points they store.
 * Each refusal throws ContentError, with numbers grouped by commas.
 */
#include "editor/content/content_limits.hpp"

#include "shapes/draw/encoding.hpp"

#include <algorithm>
#include <cmath>
#include <concepts>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace penvas {

namespace {

// 1234567 -> "1,234,567".
std::string grouped(std::size_t n) {
  std::string digits = std::to_string(n);
  // Inserts from the right in steps of three. For "1234567" (length 7), commas go in before index
  // 4 and then index 1. The loop stops at at <= 3, so no comma leads.
  for (std::size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, ",");
  return digits;
}

[[noreturn]] void refuse(const std::string& what) { throw ContentError("Could not put content: " + what); }

// The characters of a rich-text document's text nodes (its nesting is
// already bounded).
std::size_t rich_text_characters(const Json& doc) {
  std::size_t characters = 0;
  // Uses an explicit stack rather than recursion, and only the "text" and "content" keys of object
  // nodes are read.
  std::vector<const Json*> pending{&doc};
  while (!pending.empty()) {
    const Json* node = pending.back();
    pending.pop_back();
    if (!node->is_object()) continue;
    if (const auto text = node->find("text"); text != node->end() && text->is_string()) {
      characters += count_characters(text->get_ref<const std::string&>());
    }
    if (const auto content = node->find("content"); content != node->end() && content->is_array()) {
      for (const auto& child : *content) pending.push_back(&child);
    }
  }
  return characters;
}

// How many points an encoded path holds, from its length alone.
std::size_t encoded_points(const std::string& path) {
  // The first point takes kFirstPointChars characters and each further point
  // kCharsPerFurtherPoint. A partial tail adds nothing, and a path too short for a first point
  // holds none.
  if (path.size() < kFirstPointChars) return 0;
  return 1 + (path.size() - kFirstPointChars) / kCharsPerFurtherPoint;
}

// The points a drawn shape's outline is made from: a straight segment is
// drawn through a run of points, one for every 16 units of its length (as
// scaled), however few points it stores.
double outlined_points(const std::vector<DrawSegment>& segments, double scale_x, double scale_y) {
  constexpr double kUnitsPerStraightPoint = 16;
  constexpr double kLeastStraightRun = 4;
  double total = 0;
  for (const auto& segment : segments) {
    const std::size_t stored = encoded_points(segment.path);
    // Curved segments, and straight ones with fewer than two points, are charged their stored
    // count.
    if (segment.type != "straight" || stored < 2) {
      total += static_cast<double>(stored);
      continue;
    }
    const auto first = decode_first_point(segment.path);
    const auto last = decode_last_point(segment.path);
    // A segment whose endpoints do not decode adds nothing.
    if (!first || !last) continue;
    // Huge scales or coordinates can make this infinite; the caller refuses a non-finite total.
    const double length = std::hypot((last->x - first->x) * scale_x, (last->y - first->y) * scale_y);
    // A scaled length of 100 gives floor(100/16) = 6, which is kept over 4, plus 2, so 8 points. A
    // length of 10 gives 0, raised to 4, so 6 points.
    total += 2 + std::max(kLeastStraightRun, std::floor(length / kUnitsPerStraightPoint));
  }
  return total;
}

std::string too_long(std::size_t characters) {
  return grouped(characters) + " characters, at most " + grouped(ContentLimits::kMaxTextChars) + ".";
}

}  // namespace

std::size_t count_characters(std::string_view text) {
  std::size_t count = 0;
  // Counts every byte that is not a continuation byte (10xxxxxx). Each code point is therefore
  // counted once, by its lead byte.
  for (const char c : text) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1U : 0U;
  return count;
}

void check_content_nesting(const Json& json) {
  // The root is at depth 1 and each child one deeper. Scalars are skipped before the depth test,
  // so only arrays and objects past the limit are refused.
  std::vector<std::pair<const Json*, std::size_t>> pending{{&json, 1}};
  while (!pending.empty()) {
    const auto [node, depth] = pending.back();
    pending.pop_back();
    if (!node->is_structured()) continue;
    if (depth > ContentLimits::kMaxNesting) {
      refuse("it is nested more than " + grouped(ContentLimits::kMaxNesting) + " levels deep.");
    }
    for (const auto& child : *node) pending.emplace_back(&child, depth + 1);
  }
}

void check_pasted_text(std::string_view text, const Json* rich_text) {
  std::size_t characters = count_characters(text);
  if (rich_text != nullptr) {
    check_content_nesting(*rich_text);
    // The larger of the plain and rich counts is checked, not their sum.
    characters = std::max(characters, rich_text_characters(*rich_text));
  }
  if (characters > ContentLimits::kMaxTextChars) throw ContentError("The text is too long to paste: " + too_long(characters));
}

void check_content_limits(const Content& content) {
  std::size_t text = 0;
  for (const auto& shape : content.shapes) {
    std::visit(
        [&](const auto& props) {
          // Chosen at compile time: only prop types that have a segments member are checked as
          // drawn shapes.
          if constexpr (requires { props.segments; }) {
            if (props.segments.size() > ContentLimits::kMaxSegmentsPerShape) {
              refuse("a drawn shape has " + grouped(props.segments.size()) + " segments, at most " +
                     grouped(ContentLimits::kMaxSegmentsPerShape) + ".");
            }
            const double points = outlined_points(props.segments, props.scaleX, props.scaleY);
            // Checked before the comparison, because a NaN total would compare false and pass.
            if (!std::isfinite(points)) refuse("a drawn shape has points out of range.");
            if (points > static_cast<double>(ContentLimits::kMaxPointsPerShape)) {
              refuse("a drawn shape is drawn through " + grouped(static_cast<std::size_t>(points)) + " points, at most " +
                     grouped(ContentLimits::kMaxPointsPerShape) + ".");
            }
          }
          if constexpr (requires { props.richText.value; }) text += rich_text_characters(props.richText.value);
          // A name counts only when it is a std::string.
          if constexpr (requires { requires std::same_as<std::remove_cvref_t<decltype(props.name)>, std::string>; }) {
            text += count_characters(props.name);
          }
        },
        shape.props);
  }
  if (text > ContentLimits::kMaxTextChars) {
    refuse("its text is " + too_long(text));
  }
}

}  // namespace penvas
