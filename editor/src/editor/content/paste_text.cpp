/*
 * Turns pasted text or rich text into one text shape on the current page. The text is cleaned and
 * converted to rich text when none came with it. It is then measured through the text shape util's
 * geometry, using an unstored probe record that carries the next shape's size and font, and
 * measured again at a fixed width when it passes the width limit. The box is pushed below the
 * viewport's top margin and snapped to the grid in grid mode. The shape is created after a "paste"
 * history mark, under the probe's id.
 */
#include "editor/content/paste_text.hpp"

#include "camera/camera_controller.hpp"
#include "editor/content/content_limits.hpp"
#include "editor/content/pasted_text.hpp"
#include "editor/editor.hpp"
#include "text/rich_text.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace penvas {

namespace {

// A text wider than this (in page units) wraps, unless the viewport is
// wider still; several paragraphs wrap at 90 % of the viewport.
constexpr double kMaxSingleLineWidth = 920;
constexpr double kMinWrapWidth = 200;
constexpr double kViewportShare = 0.9;
// The least room between the viewport's top and the text's top.
constexpr double kTopMargin = 40;
constexpr double kMinSize = 10;

struct Size {
  double w = 0;
  double h = 0;
};

// Answers the width and height of the bounds the text shape util computes for `probe`.
Size measure(Editor& editor, const ShapeRecord& probe) {
  const Rect2d box = editor.shape_utils().of("text").get_geometry(editor, probe)->bounds();
  return {box.w, box.h};
}

// Counts the top-level "content" entries; a document without that key, or with a non-array there,
// counts 0 and so is never treated as several paragraphs.
std::size_t paragraph_count(const Json& doc) {
  const auto content = doc.find("content");
  return content != doc.end() && content->is_array() ? content->size() : 0;
}

}  // namespace

std::optional<std::string> paste_text(Editor& editor, std::string_view text, std::optional<PagePoint> point,
                                      const std::optional<Json>& rich_text) {
  if (editor.is_readonly()) return std::nullopt;
  check_pasted_text(text, rich_text ? &*rich_text : nullptr);
  const std::string cleaned = clean_pasted_text(text);
  const Json doc = rich_text && rich_text->is_object() ? *rich_text : plain_text_to_rich_text(cleaned);
  const std::string plain = rich_text_to_plain_text(doc);
  // The check runs on the plain form of the final document, so rich text whose paragraphs hold
  // only whitespace is refused too; an empty string also passes all_of and gives nothing.
  if (std::all_of(plain.begin(), plain.end(), [](unsigned char c) { return std::isspace(c) != 0; })) {
    return std::nullopt;
  }
  const bool several = paragraph_count(doc) > 1;
  const bool rtl = has_right_to_left_script(plain);

  const PageBox view = editor.camera().viewport_page_bounds();
  PagePoint at = point.value_or(view.center());

  // Measured as it will be drawn: the text style the next shape gets.
  ShapeRecord probe;
  probe.id = editor.create_id("shape");
  TextProps props;
  props.size = editor.get_style_for_next_shape("penvas:size");
  props.font = editor.get_style_for_next_shape("penvas:font");
  props.richText.value = doc;
  // One paragraph is centred, and several align to the start, or to the end when any right-to-left
  // letter appears.
  props.textAlign = several ? (rtl ? "end" : "start") : "middle";
  props.autoSize = true;
  probe.props = props;
  Size size = measure(editor, probe);
  // Example: a viewport 1000 wide gives min(920, max(200, 900)) = 900 for one paragraph and
  // min(900, 900) = 900 for several; a viewport 150 wide gives 200 for one paragraph but min(135,
  // 200) = 135 for several.
  const double limit = std::min(several ? kViewportShare * view.w : kMaxSingleLineWidth,
                                std::max(kMinWrapWidth, kViewportShare * view.w));
  // Wrapping turns autoSize off and fixes the width at the limit, then measures again to get the
  // wrapped height; a wrapped single paragraph also loses its centring.
  if (size.w > limit) {
    props.autoSize = false;
    props.w = limit;
    props.textAlign = rtl ? "end" : "start";
    probe.props = props;
    size = measure(editor, probe);
  } else {
    // Unwrapped text keeps at least 10 units each way, and its measured width is stored as the
    // shape's width.
    size = {std::max(size.w, kMinSize), std::max(size.h, kMinSize)};
    props.w = size.w;
  }
  // Only ever moves the text down. Example: view.y 0, at.y 50, height 40 gives a top of 30 < 40,
  // so at.y becomes 60.
  if (at.y - size.h / 2 < view.y + kTopMargin) at.y = view.y + kTopMargin + size.h / 2;

  double x = at.x - size.w / 2;
  double y = at.y - size.h / 2;
  // The top-left corner is snapped, not the centre; a grid size of 0 or less skips snapping.
  // Example: x 37 on a grid of 10 becomes 40.
  if (editor.get_instance_state().isGridMode) {
    const double grid = editor.get_document_settings().gridSize;
    if (grid > 0) {
      x = std::round(x / grid) * grid;
      y = std::round(y / grid) * grid;
    }
  }
  // The mark is set before the shape is created, so the creation comes after the "paste" mark.
  editor.mark_history_stopping_point("paste");
  ShapePartial partial;
  partial.id = probe.id;
  partial.type = "text";
  partial.x = x;
  partial.y = y;
  // Size and font shaped the measurement but are not passed in these props.
  partial.props = Json{{"richText", doc}, {"textAlign", props.textAlign}, {"autoSize", props.autoSize}, {"w", props.w}};
  editor.create_shape(partial);
  // Answers nothing when the created shape is not found in the store afterwards.
  if (editor.get_shape(probe.id) == nullptr) return std::nullopt;
  return probe.id;
}

}  // namespace penvas
