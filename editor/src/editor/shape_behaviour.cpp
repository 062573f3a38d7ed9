/*
 * Provides the default per-type shape behaviour and the registry that looks it up. ShapeBehaviours
 * gives each registered type a default ShapeBehaviour at construction; replace installs or swaps
 * one, and of throws for an unknown type. local_bounds dispatches on the props variant. Geo shapes
 * and notes use their sizes. Text is turned into one paragraph per line of HTML and measured by
 * the host. Arrows and lines use their points, draw, highlight and group shapes give an empty box,
 * and every other type uses its w and h.
 */
#include "editor/shape_behaviour.hpp"

#include "editor/editor.hpp"

#include <algorithm>
#include <stdexcept>

namespace penvas {

namespace {

// Maps size keys to font sizes; any other key gives 24.
double text_font_size(std::string_view size) {
  if (size == "s") return 18;
  if (size == "l") return 36;
  if (size == "xl") return 44;
  return 24;
}

// The text of a rich-text document, blocks separated by line feeds.
void collect_text(const Json& node, std::string& out, bool& first_block) {
  // Non-object nodes contribute nothing.
  if (!node.is_object()) return;
  const auto type = node.value("type", std::string());
  if (type == "text") {
    out += node.value("text", std::string());
    return;
  }
  if (type == "hardBreak") {
    out += "\n";
    return;
  }
  // Every paragraph or heading except the first adds a line feed before its text, so two
  // paragraphs "a" and "b" give "a\nb".
  if (type == "paragraph" || type == "heading") {
    if (!first_block) out += "\n";
    first_block = false;
  }
  if (const auto content = node.find("content"); content != node.end() && content->is_array()) {
    for (const auto& child : *content) collect_text(child, out, first_block);
  }
}

// Escapes only <, > and &; all other characters pass through unchanged.
std::string escape_markup(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '<') {
      out += "&lt;";
    } else if (c == '>') {
      out += "&gt;";
    } else if (c == '&') {
      out += "&amp;";
    } else {
      out += c;
    }
  }
  return out;
}

Box points_box(std::initializer_list<RecordPoint> points) {
  // Called here only with an arrow's start and end, so the box spans exactly those two points.
  double min_x = 1e300, min_y = 1e300, max_x = -1e300, max_y = -1e300;
  for (const auto& p : points) {
    min_x = std::min(min_x, p.x);
    min_y = std::min(min_y, p.y);
    max_x = std::max(max_x, p.x);
    max_y = std::max(max_y, p.y);
  }
  return {min_x, min_y, max_x - min_x, max_y - min_y};
}

}  // namespace

Box ShapeBehaviour::local_bounds(Editor& editor, const ShapeRecord& shape) const {
  return std::visit(
      [&](const auto& p) -> Box {
        using P = std::remove_cvref_t<decltype(p)>;
        if constexpr (std::is_same_v<P, GeoProps>) {
          // The height includes growY.
          return {0, 0, p.w, p.h + p.growY};
        } else if constexpr (std::is_same_v<P, NoteProps>) {
          // A note starts from a 200-unit square that grows in height by growY, all times scale:
          // scale 2 and growY 10 give 400 × 420.
          return {0, 0, 200 * p.scale, (200 + p.growY) * p.scale};
        } else if constexpr (std::is_same_v<P, TextProps>) {
          // Measured by the host as a plain paragraph per line; the text shape's
          // own util lays out the full rich text.
          std::string text;
          bool first = true;
          collect_text(p.richText.value, text, first);
          std::string html;
          std::size_t start = 0;
          // Each line becomes its own paragraph, so "a\nb" gives "<p>a</p><p>b</p>" and empty text
          // gives "<p></p>"; when end is npos, substr takes the rest of the text.
          while (true) {
            const auto end = text.find('\n', start);
            html += "<p>" + escape_markup(text.substr(start, end - start)) + "</p>";
            if (end == std::string::npos) break;
            start = end + 1;
          }
          TextMeasureRequest request;
          request.html = html;
          request.font_family = "penvas_" + p.font;
          request.font_size = text_font_size(p.size);
          request.line_height = 1.35;
          // At a fixed width, w is floored, kept at least 16 and passed as max_width so the text
          // wraps: w = 10.7 gives 16.
          if (!p.autoSize) request.max_width = std::max(16.0, std::floor(p.w));
          const MeasuredSize measured = editor.host().measure_text(request);
          // An auto-sized text takes the measured width plus 1, at least 16. The height is never
          // less than one font size, and both are multiplied by scale.
          const double w = p.autoSize ? std::max(16.0, measured.w + 1) : std::max(16.0, std::floor(p.w));
          const double h = std::max(request.font_size, measured.h);
          return {0, 0, w * p.scale, h * p.scale};
        } else if constexpr (std::is_same_v<P, ArrowProps>) {
          return points_box({p.start, p.end});
        } else if constexpr (std::is_same_v<P, LineProps>) {
          // Starts at the first point so the box is not anchored at 0; with no points it is an
          // empty box at the origin.
          double min_x = 0, min_y = 0, max_x = 0, max_y = 0;
          bool first = true;
          for (const auto& [key, point] : p.points) {
            if (first) {
              min_x = max_x = point.x;
              min_y = max_y = point.y;
              first = false;
            }
            min_x = std::min(min_x, point.x);
            min_y = std::min(min_y, point.y);
            max_x = std::max(max_x, point.x);
            max_y = std::max(max_y, point.y);
          }
          return {min_x, min_y, max_x - min_x, max_y - min_y};
        } else if constexpr (std::is_same_v<P, DrawProps> || std::is_same_v<P, HighlightProps> ||
                             std::is_same_v<P, GroupProps>) {
          return {0, 0, 0, 0};
        } else {
          return {0, 0, p.w, p.h};
        }
      },
      shape.props);
}

bool ShapeBehaviour::can_receive_new_children(const ShapeRecord& shape, std::string_view) const {
  // Only unlocked frames accept new children, whatever the child's type.
  return shape.type() == "frame" && !shape.isLocked;
}

bool ShapeBehaviour::clips_children(const ShapeRecord& shape) const { return shape.type() == "frame"; }

ShapeBehaviours::ShapeBehaviours() {
  // Every registered type starts with the same default behaviour.
  for (auto type : registered_shape_types()) by_type_.emplace(std::string(type), std::make_unique<ShapeBehaviour>());
}

const ShapeBehaviour& ShapeBehaviours::of(std::string_view type) const {
  const auto it = by_type_.find(std::string(type));
  if (it == by_type_.end()) throw std::runtime_error("No shape util found for type \"" + std::string(type) + "\"");
  return *it->second;
}

void ShapeBehaviours::replace(std::string_view type, std::unique_ptr<ShapeBehaviour> behaviour) {
  // Adds the type when it is missing and replaces its behaviour otherwise.
  by_type_[std::string(type)] = std::move(behaviour);
}

}  // namespace penvas
