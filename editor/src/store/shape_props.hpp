/*
 * Each props struct lists its fields once, in a static fields template that calls a visitor with
 * the JSON key, a reference to the member and, for most fields, a check. Self is a template
 * parameter, so the same list serves const objects when writing and mutable ones when reading.
 * ShapeProps gathers the per-type structs into one variant. The free functions map between a type
 * name and that variant. RichText keeps its document as raw JSON, and its Codec specialisation
 * checks only the top level.
 */
#pragma once

// The props of every registered shape type: one struct per type, with the
// type's defaults as member initialisers and its checks in the field list.

#include "store/codec.hpp"
#include "store/style_checks.hpp"

#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace penvas {

// A rich-text document. Only its top level is checked here: an object with a
// string `type`, an array `content` and optional `attrs`.
struct RichText {
  // The empty document: one paragraph without content.
  static const Json& empty_document();
  // Each RichText starts as its own copy of the shared empty document.
  Json value = empty_document();
  // Two RichTexts are equal only when their whole JSON values are equal, including the nested
  // content.
  friend bool operator==(const RichText&, const RichText&) = default;
};

template <>
struct Codec<RichText> {
  // Stores the value first and then runs check, so a stored value that fails is still written into
  // out.
  static void decode(const Json* j, RichText& out, const Path& path);
  // The stored JSON is returned and appended as is, with no re-encoding of its parts.
  static Json encode(const RichText& v) { return v.value; }
  static void write(std::string& out, const RichText& v) { json_text::append_json(out, v.value); }
  static void check(const RichText& v, const Path& path);
};

// A point as records store it ({x, y} in JSON); geometry works on Vec2.
struct RecordPoint {
  double x = 0;
  double y = 0;
  // Neither coordinate has a check, so any number is accepted.
  template <class Self, class Visit>
  static void fields(Self& s, Visit&& v) {
    v("x", s.x);
    v("y", s.y);
  }
  friend bool operator==(const RecordPoint&, const RecordPoint&) = default;
};

namespace check {
Problem segment_type(const std::string& value);
Problem asset_id(const std::optional<std::string>& value);
Problem user_id(const std::optional<std::string>& value);
Problem shape_id(const std::string& value);
}  // namespace check

struct DrawSegment {
  // check::segment_type accepts only "free" or "straight".
  std::string type = "free";
  // The path text is stored as given. No check is attached to it.
  std::string path;
  template <class Self, class Visit>
  static void fields(Self& s, Visit&& v) {
    v("type", s.type, check::segment_type);
    v("path", s.path);
  }
  friend bool operator==(const DrawSegment&, const DrawSegment&) = default;
};

// Shortens the style checks in the field lists. It is undefined after the last struct, so the name
// stays local to this header.
#define PENVAS_STYLE(name) check::style<style_id::name>

struct ArrowProps {
  static constexpr std::string_view kType = "arrow";
  std::string kind = "arc";
  std::string labelColor = "black";
  std::string color = "black";
  std::string fill = "none";
  std::string dash = "draw";
  std::string size = "m";
  std::string arrowheadStart = "none";
  std::string arrowheadEnd = "arrow";
  std::string font = "draw";
  // By default an arrow runs from (0,0) to (2,0), with no bend and its label halfway along.
  RecordPoint start{0, 0};
  RecordPoint end{2, 0};
  double bend = 0;
  RichText richText;
  double labelPosition = 0.5;
  double scale = 1;
  double elbowMidPoint = 0.5;
  // The order of the v calls is the order fields are visited. The text decoder starts each key
  // search just after the previous match, so JSON written in this order is matched in one pass.
  template <class Self, class Visit>
  static void fields(Self& s, Visit&& v) {
    v("kind", s.kind, PENVAS_STYLE(arrow_kind));
    v("labelColor", s.labelColor, PENVAS_STYLE(label_color));
    v("color", s.color, PENVAS_STYLE(color));
    v("fill", s.fill, PENVAS_STYLE(fill));
    v("dash", s.dash, PENVAS_STYLE(dash));
    v("size", s.size, PENVAS_STYLE(size));
    v("arrowheadStart", s.arrowheadStart, PENVAS_STYLE(arrowhead_start));
    v("arrowheadEnd", s.arrowheadEnd, PENVAS_STYLE(arrowhead_end));
    v("font", s.font, PENVAS_STYLE(font));
    v("start", s.start);
    v("end", s.end);
    v("bend", s.bend);
    v("richText", s.richText);
    v("labelPosition", s.labelPosition);
    // Only scale has a numeric check. bend, labelPosition and elbowMidPoint accept any number.
    v("scale", s.scale, check::nonzero_positive);
    v("elbowMidPoint", s.elbowMidPoint);
  }
  friend bool operator==(const ArrowProps&, const ArrowProps&) = default;
};

struct BookmarkProps {
  static constexpr std::string_view kType = "bookmark";
  double w = 300;
  double h = 320;
  // null or absent leaves this empty. A present value must start with "asset:".
  std::optional<std::string> assetId;
  std::string url;
  template <class Self, class Visit>
  static void fields(Self& s, Visit&& v) {
    v("w", s.w, check::nonzero_positive);
    v("h", s.h, check::nonzero_positive);
    v("assetId", s.assetId, check::asset_id);
    v("url", s.url, check::link_url);
  }
  friend bool operator==(const BookmarkProps&, const BookmarkProps&) = default;
};

// A numbered step marker. `order` says where it stands among the page's
// markers (creation order); `number` is its place in that order, kept by the
// editor as markers come and go.
struct CounterProps {
  static constexpr std::string_view kType = "counter";
  std::string color = "black";
  std::string size = "m";
  double order = 0;
  double number = 1;
  template <class Self, class Visit>
  static void fields(Self& s, Visit&& v) {
    v("color", s.color, PENVAS_STYLE(color));
    v("size", s.size, PENVAS_STYLE(size));
    v("order", s.order, check::positive);
    v("number", s.number, check::nonzero_positive);
  }
  friend bool operator==(const CounterProps&, const CounterProps&) = default;
};

struct DrawProps {
  static constexpr std::string_view kType = "draw";
  std::string color = "black";
  std::string fill = "none";
  std::string dash = "draw";
  std::string size = "m";
  // Empty by default. Each segment is read and checked through DrawSegment's own field list.
  std::vector<DrawSegment> segments;
  bool isComplete = false;
  bool isClosed = false;
  bool isPen = false;
  double scale = 1;
  double scaleX = 1;
  double scaleY = 1;
  template <class Self, class Visit>
  static void fields(Self& s, Visit&& v) {
    v("color", s.color, PENVAS_STYLE(color));
    v("fill", s.fill, PENVAS_STYLE(fill));
    v("dash", s.dash, PENVAS_STYLE(dash));
    v("size", s.size, PENVAS_STYLE(size));
    v("segments", s.segments);
    v("isComplete", s.isComplete);
    v("isClosed", s.isClosed);
    v("isPen", s.isPen);
    v("scale", s.scale, check::nonzero_positive);
    // scaleX and scaleY use check::nonzero, a different check from the one used for scale.
    v("scaleX", s.scaleX, check::nonzero);
    v("scaleY", s.scaleY, check::nonzero);
  }
  friend bool operator==(const DrawProps&, const DrawProps&) = default;
};

struct EmbedProps {
  static constexpr std::string_view kType = "embed";
  double w = 300;
  double h = 300;
  std::string url;
  template <class Self, class Visit>
  static void fields(Self& s, Visit&& v) {
    v("w", s.w, check::nonzero_positive);
    v("h", s.h, check::nonzero_positive);
    // This url has no check attached, unlike the urls of bookmark, geo, image, note and video.
    v("url", s.url);
  }
  friend bool operator==(const EmbedProps&, const EmbedProps&) = default;
};

struct FrameProps {
  static constexpr std::string_view kType = "frame";
  double w = 320;
  double h = 180;
  std::string name;
  std::string color = "black";
  template <class Self, class Visit>
  static void fields(Self& s, Visit&& v) {
    v("w", s.w, check::nonzero_positive);
    v("h", s.h, check::nonzero_positive);
    v("name", s.name);
    v("color", s.color, PENVAS_STYLE(color));
  }
  friend bool operator==(const FrameProps&, const FrameProps&) = default;
};

struct GeoProps {
  static constexpr std::string_view kType = "geo";
  std::string geo = "rectangle";
  std::string dash = "draw";
  std::string url;
  double w = 100;
  double h = 100;
  double growY = 0;
  double scale = 1;
  std::string labelColor = "black";
  std::string color = "black";
  std::string fill = "none";
  std::string size = "m";
  std::string font = "draw";
  std::string align = "middle";
  std::string verticalAlign = "middle";
  RichText richText;
  template <class Self, class Visit>
  static void fields(Self& s, Visit&& v) {
    v("geo", s.geo, PENVAS_STYLE(geo));
    v("dash", s.dash, PENVAS_STYLE(dash));
    v("url", s.url, check::link_url);
    v("w", s.w, check::nonzero_positive);
    v("h", s.h, check::nonzero_positive);
    // growY goes through check::positive, while w and h go through check::nonzero_positive.
    v("growY", s.growY, check::positive);
    v("scale", s.scale, check::nonzero_positive);
    v("labelColor", s.labelColor, PENVAS_STYLE(label_color));
    v("color", s.color, PENVAS_STYLE(color));
    v("fill", s.fill, PENVAS_STYLE(fill));
    v("size", s.size, PENVAS_STYLE(size));
    v("font", s.font, PENVAS_STYLE(font));
    v("align", s.align, PENVAS_STYLE(horizontal_align));
    v("verticalAlign", s.verticalAlign, PENVAS_STYLE(vertical_align));
    v("richText", s.richText);
  }
  friend bool operator==(const GeoProps&, const GeoProps&) = default;
};

struct GroupProps {
  static constexpr std::string_view kType = "group";
  template <class Self, class Visit>
  static void fields(Self&, Visit&&) {}
  friend bool operator==(const GroupProps&, const GroupProps&) = default;
};

struct HighlightProps {
  static constexpr std::string_view kType = "highlight";
  std::string color = "black";
  std::string size = "m";
  std::vector<DrawSegment> segments;
  bool isComplete = false;
  bool isPen = false;
  double scale = 1;
  double scaleX = 1;
  double scaleY = 1;
  template <class Self, class Visit>
  static void fields(Self& s, Visit&& v) {
    v("color", s.color, PENVAS_STYLE(color));
    v("size", s.size, PENVAS_STYLE(size));
    v("segments", s.segments);
    v("isComplete", s.isComplete);
    v("isPen", s.isPen);
    v("scale", s.scale, check::nonzero_positive);
    v("scaleX", s.scaleX, check::nonzero);
    v("scaleY", s.scaleY, check::nonzero);
  }
  friend bool operator==(const HighlightProps&, const HighlightProps&) = default;
};

struct ImageCrop {
  RecordPoint topLeft{0, 0};
  RecordPoint bottomRight{1, 1};
  // A Maybe field may be missing from snapshot text; it is then reset and not counted. An optional
  // field must still appear, even if only as null.
  Maybe<bool> isCircle;
  template <class Self, class Visit>
  static void fields(Self& s, Visit&& v) {
    v("topLeft", s.topLeft);
    v("bottomRight", s.bottomRight);
    v("isCircle", s.isCircle);
  }
  friend bool operator==(const ImageCrop&, const ImageCrop&) = default;
};

struct ImageProps {
  static constexpr std::string_view kType = "image";
  double w = 100;
  double h = 100;
  std::optional<std::string> assetId;
  bool playing = true;
  std::string url;
  // std::optional, not Maybe, so the text decoder requires a crop key, which may be null.
  std::optional<ImageCrop> crop;
  bool flipX = false;
  bool flipY = false;
  std::string altText;
  template <class Self, class Visit>
  static void fields(Self& s, Visit&& v) {
    v("w", s.w, check::nonzero_positive);
    v("h", s.h, check::nonzero_positive);
    v("assetId", s.assetId, check::asset_id);
    v("playing", s.playing);
    v("url", s.url, check::link_url);
    v("crop", s.crop);
    v("flipX", s.flipX);
    v("flipY", s.flipY);
    v("altText", s.altText);
  }
  friend bool operator==(const ImageProps&, const ImageProps&) = default;
};

struct LinePoint {
  std::string id;
  std::string index;
  double x = 0;
  double y = 0;
  template <class Self, class Visit>
  static void fields(Self& s, Visit&& v) {
    v("id", s.id);
    // index goes through check::index_key. id, x and y have no check.
    v("index", s.index, check::index_key);
    v("x", s.x);
    v("y", s.y);
  }
  friend bool operator==(const LinePoint&, const LinePoint&) = default;
};

struct LineProps {
  static constexpr std::string_view kType = "line";
  std::string color = "black";
  std::string dash = "draw";
  std::string size = "m";
  std::string spline = "line";
  // Keyed by point id. The defaults are two points, "a1" at (0,0) and "a2" at (0.1,0.1), each
  // using its id as its index. A std::map keeps the keys sorted, so iteration follows key order.
  std::map<std::string, LinePoint> points = {{"a1", {"a1", "a1", 0, 0}}, {"a2", {"a2", "a2", 0.1, 0.1}}};
  double scale = 1;
  template <class Self, class Visit>
  static void fields(Self& s, Visit&& v) {
    v("color", s.color, PENVAS_STYLE(color));
    v("dash", s.dash, PENVAS_STYLE(dash));
    v("size", s.size, PENVAS_STYLE(size));
    v("spline", s.spline, PENVAS_STYLE(spline));
    v("points", s.points);
    v("scale", s.scale, check::nonzero_positive);
  }
  friend bool operator==(const LineProps&, const LineProps&) = default;
};

struct NoteProps {
  static constexpr std::string_view kType = "note";
  std::string color = "black";
  std::string labelColor = "black";
  std::string size = "m";
  std::string font = "draw";
  std::string align = "middle";
  std::string verticalAlign = "middle";
  RichText richText;
  double growY = 0;
  // The default holds a value of 1.0, so only an explicit null in the input leaves it empty.
  std::optional<double> fontSizeAdjustment = 1.0;
  std::string url;
  double scale = 1;
  // Optional with no check attached: null, absent or any string.
  std::optional<std::string> textFirstEditedBy;
  template <class Self, class Visit>
  static void fields(Self& s, Visit&& v) {
    v("color", s.color, PENVAS_STYLE(color));
    v("labelColor", s.labelColor, PENVAS_STYLE(label_color));
    v("size", s.size, PENVAS_STYLE(size));
    v("font", s.font, PENVAS_STYLE(font));
    v("align", s.align, PENVAS_STYLE(horizontal_align));
    v("verticalAlign", s.verticalAlign, PENVAS_STYLE(vertical_align));
    v("richText", s.richText);
    v("growY", s.growY, check::positive);
    v("fontSizeAdjustment", s.fontSizeAdjustment, check::positive);
    v("url", s.url, check::link_url);
    v("scale", s.scale, check::nonzero_positive);
    v("textFirstEditedBy", s.textFirstEditedBy);
  }
  friend bool operator==(const NoteProps&, const NoteProps&) = default;
};

// A box whose inside is shown redacted: pixelated in blocks that follow its
// size, blurred, or filled with its colour. Exports draw it from the pixels
// beneath it, never over them.
struct RedactProps {
  static constexpr std::string_view kType = "redact";
  double w = 100;
  double h = 100;
  std::string color = "black";
  std::string size = "m";
  // The default style is "pixelate". The value goes through PENVAS_STYLE(redact).
  std::string redact = "pixelate";
  template <class Self, class Visit>
  static void fields(Self& s, Visit&& v) {
    v("w", s.w, check::nonzero_positive);
    v("h", s.h, check::nonzero_positive);
    v("color", s.color, PENVAS_STYLE(color));
    v("size", s.size, PENVAS_STYLE(size));
    v("redact", s.redact, PENVAS_STYLE(redact));
  }
  friend bool operator==(const RedactProps&, const RedactProps&) = default;
};

struct TextProps {
  static constexpr std::string_view kType = "text";
  std::string color = "black";
  std::string size = "m";
  std::string font = "draw";
  std::string textAlign = "start";
  // Text starts 8 wide, and autoSize is on by default.
  double w = 8;
  RichText richText;
  double scale = 1;
  bool autoSize = true;
  template <class Self, class Visit>
  static void fields(Self& s, Visit&& v) {
    v("color", s.color, PENVAS_STYLE(color));
    v("size", s.size, PENVAS_STYLE(size));
    v("font", s.font, PENVAS_STYLE(font));
    v("textAlign", s.textAlign, PENVAS_STYLE(text_align));
    v("w", s.w, check::nonzero_positive);
    v("richText", s.richText);
    v("scale", s.scale, check::nonzero_positive);
    v("autoSize", s.autoSize);
  }
  friend bool operator==(const TextProps&, const TextProps&) = default;
};

struct VideoProps {
  static constexpr std::string_view kType = "video";
  double w = 100;
  double h = 100;
  // Any number is accepted for time. Neither playing nor autoplay has a check.
  double time = 0;
  bool playing = true;
  bool autoplay = true;
  std::string url;
  std::optional<std::string> assetId;
  std::string altText;
  template <class Self, class Visit>
  static void fields(Self& s, Visit&& v) {
    v("w", s.w, check::nonzero_positive);
    v("h", s.h, check::nonzero_positive);
    v("time", s.time);
    v("playing", s.playing);
    v("autoplay", s.autoplay);
    v("url", s.url, check::link_url);
    v("assetId", s.assetId, check::asset_id);
    v("altText", s.altText);
  }
  friend bool operator==(const VideoProps&, const VideoProps&) = default;
};

#undef PENVAS_STYLE

// Group first: a default-constructed variant should cost nothing.
using ShapeProps = std::variant<GroupProps, ArrowProps, BookmarkProps, CounterProps, DrawProps, EmbedProps, FrameProps, GeoProps,
                                HighlightProps, ImageProps, LineProps, NoteProps, RedactProps, TextProps, VideoProps>;

// The view points at a static constexpr member, so it outlives the props it came from.
[[nodiscard]] std::string_view shape_type_of(const ShapeProps& props);
// The default props of a registered type; nullopt for an unknown type.
[[nodiscard]] std::optional<ShapeProps> default_shape_props(std::string_view type);
// "Expected one of "arrow" or ... , got "<type>"" for an unknown type.
[[nodiscard]] std::string unknown_type_message(std::span<const std::string_view> known, std::string_view type);
// A view over a static array in alphabetical order, which differs from the order of the ShapeProps
// alternatives.
[[nodiscard]] std::span<const std::string_view> registered_shape_types();

}  // namespace penvas
