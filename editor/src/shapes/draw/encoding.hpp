#pragma once

#include "geometry/ink_point.hpp"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace penvas {

// The compact text form of a draw or highlight segment's points: standard
// base64 of the first point as three little-endian float32 values (x, y, z),
// then, per further point, three little-endian float16 differences from the
// exact previous point. A missing pressure is stored as 0.5. Because the
// differences are taken from exact values, rounding errors add up along the
// stroke; in exchange a point costs 6 bytes, and the first point alone is the
// first 16 characters.

inline constexpr double kDefaultStoredPressure = 0.5;
inline constexpr std::size_t kFirstPointChars = 16;
inline constexpr std::size_t kCharsPerFurtherPoint = 8;

// Replaces `out` with the encoding of `points` (the empty text for none).
void encode_points(std::span<const InkPoint> points, std::string& out);
[[nodiscard]] std::string encode_points(std::span<const InkPoint> points);

// Replaces `out` with the decoded points; every point has a pressure. Text
// that is not a well-formed path decodes up to its first flaw: a character
// outside the alphabet or an incomplete trailing point ends the list.
void decode_points(std::string_view path, std::vector<InkPoint>& out);
[[nodiscard]] std::vector<InkPoint> decode_points(std::string_view path);

// The first point, read from the first 16 characters alone; none for a path
// shorter than that.
[[nodiscard]] std::optional<InkPoint> decode_first_point(std::string_view path);
// The last point (all differences summed, nothing stored); none for a path
// shorter than 16 characters.
[[nodiscard]] std::optional<InkPoint> decode_last_point(std::string_view path);

// True for the empty text and for 16 + 8k base64 characters.
[[nodiscard]] bool is_well_formed_point_path(std::string_view path);

// A segment of a draw shape as stored: a free run of recorded points, or a
// straight line from its first point to its last.
struct EncodedSegment {
  bool straight = false;
  std::string_view path;
};

// Appends the points a straight line from `a` to `b` is drawn through: `a`,
// then ease-in-out-cubic spaced points between ends pulled 1 unit inwards
// (their pressure a little fuller towards the ends), then `b`; `a` alone when
// the ends coincide.
void append_straight_segment_points(const InkPoint& a, const InkPoint& b, std::vector<InkPoint>& out);

// Replaces `out` with the points of all segments in order, x scaled by
// `scale_x` and y by `scale_y` before straight segments are expanded.
void decode_segment_points(std::span<const EncodedSegment> segments, double scale_x, double scale_y,
                           std::vector<InkPoint>& out);
[[nodiscard]] std::vector<InkPoint> decode_segment_points(std::span<const EncodedSegment> segments,
                                                          double scale_x = 1, double scale_y = 1);

}  // namespace penvas
