#include "shapes/draw/encoding.hpp"

#include "geometry/easing.hpp"
#include "geometry/vec2.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace penvas {
namespace {

constexpr std::string_view kAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::uint8_t kNotBase64 = 0xFF;

constexpr std::array<std::uint8_t, 256> make_decode_table() {
  std::array<std::uint8_t, 256> table{};
  table.fill(kNotBase64);
  for (std::size_t i = 0; i < kAlphabet.size(); ++i) {
    table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::uint8_t>(i);
  }
  return table;
}
constexpr std::array<std::uint8_t, 256> kDecodeTable = make_decode_table();

// ---- half precision ----------------------------------------------------------

constexpr std::uint16_t kHalfMaxFinite = 0x7BFF;  // 65504

// Rounds to the nearest half-precision value (ties to even) straight from the
// double's bits, so that no intermediate float rounding creeps in. A
// difference too large for half precision is clamped to the largest finite
// value instead of becoming infinite: an infinity would wreck every later
// point of the path.
std::uint16_t to_half(double value) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  const auto sign = static_cast<std::uint16_t>((bits >> 48U) & 0x8000U);
  const auto biased = static_cast<int>((bits >> 52U) & 0x7FFU);
  const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52U) - 1);
  if (biased == 0x7FF) return fraction != 0 ? std::uint16_t{0x7E00} : static_cast<std::uint16_t>(sign | kHalfMaxFinite);
  const int exponent = biased - 1023;
  if (exponent > 15) return static_cast<std::uint16_t>(sign | kHalfMaxFinite);
  // Normal halves keep 10 of the 52 fraction bits; subnormal halves (below
  // 2^-14) are multiples of 2^-24 and keep fewer bits of the full significand.
  const bool subnormal = exponent < -14;
  const std::uint64_t significand = subnormal ? fraction | (std::uint64_t{1} << 52U) : fraction;
  const int dropped = subnormal ? 42 + (-14 - exponent) : 42;
  if (dropped > 53) return sign;  // below half the smallest subnormal
  std::uint64_t kept = significand >> static_cast<unsigned>(dropped);
  const std::uint64_t rest = significand & ((std::uint64_t{1} << static_cast<unsigned>(dropped)) - 1);
  const std::uint64_t halfway = std::uint64_t{1} << static_cast<unsigned>(dropped - 1);
  if (rest > halfway || (rest == halfway && (kept & 1U) != 0)) ++kept;
  // A carry out of the kept bits moves into the exponent field, which is the
  // correctly rounded result (and 0x7C00, infinity, when it overflows).
  const std::uint64_t magnitude = subnormal ? kept : (static_cast<std::uint64_t>(exponent + 15) << 10U) + kept;
  if (magnitude >= 0x7C00U) return static_cast<std::uint16_t>(sign | kHalfMaxFinite);
  return static_cast<std::uint16_t>(sign | static_cast<std::uint16_t>(magnitude));
}

double from_half(std::uint16_t half) {
  const std::uint64_t sign = static_cast<std::uint64_t>(half & 0x8000U) << 48U;
  const unsigned exponent = (half >> 10U) & 0x1FU;
  const std::uint64_t mantissa = half & 0x3FFU;
  if (exponent == 0) {
    const double magnitude = static_cast<double>(mantissa) * 0x1p-24;  // exact
    return sign != 0 ? -magnitude : magnitude;
  }
  // Re-bias the exponent and widen the mantissa: every half is exactly a double.
  const std::uint64_t biased = exponent == 31 ? 0x7FFU : exponent - 15U + 1023U;
  const std::uint64_t bits = sign | biased << 52U | mantissa << 42U;
  double value = 0;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// ---- byte packing ------------------------------------------------------------

void put_u16(std::uint8_t* out, std::uint16_t v) {
  out[0] = static_cast<std::uint8_t>(v & 0xFFU);
  out[1] = static_cast<std::uint8_t>(v >> 8U);
}

void put_f32(std::uint8_t* out, double v) {
  // memcpy rather than std::bit_cast, which the WebAssembly standard library lacks.
  const float narrowed = static_cast<float>(v);
  std::uint32_t bits = 0;
  std::memcpy(&bits, &narrowed, sizeof bits);
  for (unsigned i = 0; i < 4; ++i) out[i] = static_cast<std::uint8_t>(bits >> (8U * i));
}

std::uint16_t get_u16(const std::uint8_t* in) {
  return static_cast<std::uint16_t>(in[0] | (in[1] << 8U));
}

double get_f32(const std::uint8_t* in) {
  std::uint32_t bits = 0;
  for (unsigned i = 0; i < 4; ++i) bits |= static_cast<std::uint32_t>(in[i]) << (8U * i);
  float value = 0;
  std::memcpy(&value, &bits, sizeof value);
  return static_cast<double>(value);
}

// Writes the base64 text of `bytes` (a multiple of 3) at `out`; returns the end.
char* write_base64(const std::uint8_t* bytes, std::size_t count, char* out) {
  for (std::size_t i = 0; i + 2 < count; i += 3) {
    const std::uint32_t triple = static_cast<std::uint32_t>(bytes[i]) << 16U |
                                 static_cast<std::uint32_t>(bytes[i + 1]) << 8U | bytes[i + 2];
    *out++ = kAlphabet[(triple >> 18U) & 0x3FU];
    *out++ = kAlphabet[(triple >> 12U) & 0x3FU];
    *out++ = kAlphabet[(triple >> 6U) & 0x3FU];
    *out++ = kAlphabet[triple & 0x3FU];
  }
  return out;
}

// Decodes `chars` (a multiple of 4 characters) into bytes; false on a
// character outside the alphabet.
bool read_base64(std::string_view chars, std::uint8_t* out) {
  for (std::size_t i = 0; i + 3 < chars.size(); i += 4) {
    std::uint32_t triple = 0;
    for (std::size_t k = 0; k < 4; ++k) {
      const std::uint8_t sextet = kDecodeTable[static_cast<unsigned char>(chars[i + k])];
      if (sextet == kNotBase64) return false;
      triple = triple << 6U | sextet;
    }
    *out++ = static_cast<std::uint8_t>(triple >> 16U);
    *out++ = static_cast<std::uint8_t>(triple >> 8U);
    *out++ = static_cast<std::uint8_t>(triple);
  }
  return true;
}

double stored_pressure(const InkPoint& p) { return p.z.value_or(kDefaultStoredPressure); }

// Walks a path point by point without storing anything; stops at the first
// flaw. `visit` receives each decoded point.
template <typename Visit>
void walk_points(std::string_view path, Visit visit) {
  if (path.size() < kFirstPointChars) return;
  std::array<std::uint8_t, 12> first{};
  if (!read_base64(path.substr(0, kFirstPointChars), first.data())) return;
  double x = get_f32(first.data());
  double y = get_f32(first.data() + 4);
  double z = get_f32(first.data() + 8);
  visit(InkPoint{x, y, z});
  std::array<std::uint8_t, 6> delta{};
  for (std::size_t at = kFirstPointChars; at + kCharsPerFurtherPoint <= path.size(); at += kCharsPerFurtherPoint) {
    if (!read_base64(path.substr(at, kCharsPerFurtherPoint), delta.data())) return;
    x += from_half(get_u16(delta.data()));
    y += from_half(get_u16(delta.data() + 2));
    z += from_half(get_u16(delta.data() + 4));
    visit(InkPoint{x, y, z});
  }
}

}  // namespace

void encode_points(std::span<const InkPoint> points, std::string& out) {
  out.clear();
  if (points.empty()) return;
  // Sized once and written through a pointer: the draw tool re-encodes the
  // whole segment on every pointer move.
  out.resize(kFirstPointChars + (points.size() - 1) * kCharsPerFurtherPoint);
  char* cursor = out.data();
  std::array<std::uint8_t, 12> first{};
  const InkPoint& p0 = points.front();
  put_f32(first.data(), p0.x);
  put_f32(first.data() + 4, p0.y);
  put_f32(first.data() + 8, stored_pressure(p0));
  cursor = write_base64(first.data(), first.size(), cursor);
  std::array<std::uint8_t, 6> delta{};
  for (std::size_t i = 1; i < points.size(); ++i) {
    const InkPoint& previous = points[i - 1];
    const InkPoint& current = points[i];
    put_u16(delta.data(), to_half(current.x - previous.x));
    put_u16(delta.data() + 2, to_half(current.y - previous.y));
    put_u16(delta.data() + 4, to_half(stored_pressure(current) - stored_pressure(previous)));
    cursor = write_base64(delta.data(), delta.size(), cursor);
  }
}

std::string encode_points(std::span<const InkPoint> points) {
  std::string out;
  encode_points(points, out);
  return out;
}

void decode_points(std::string_view path, std::vector<InkPoint>& out) {
  out.clear();
  out.reserve(path.size() < kFirstPointChars ? 0 : 1 + (path.size() - kFirstPointChars) / kCharsPerFurtherPoint);
  walk_points(path, [&out](const InkPoint& p) { out.push_back(p); });
}

std::vector<InkPoint> decode_points(std::string_view path) {
  std::vector<InkPoint> out;
  decode_points(path, out);
  return out;
}

std::optional<InkPoint> decode_first_point(std::string_view path) {
  if (path.size() < kFirstPointChars) return std::nullopt;
  std::optional<InkPoint> first;
  walk_points(path.substr(0, kFirstPointChars), [&first](const InkPoint& p) { first = p; });
  return first;
}

std::optional<InkPoint> decode_last_point(std::string_view path) {
  std::optional<InkPoint> last;
  walk_points(path, [&last](const InkPoint& p) { last = p; });
  return last;
}

bool is_well_formed_point_path(std::string_view path) {
  if (path.empty()) return true;
  if (path.size() < kFirstPointChars || (path.size() - kFirstPointChars) % kCharsPerFurtherPoint != 0) {
    return false;
  }
  return std::all_of(path.begin(), path.end(),
                     [](char c) { return kDecodeTable[static_cast<unsigned char>(c)] != kNotBase64; });
}

void append_straight_segment_points(const InkPoint& a, const InkPoint& b, std::vector<InkPoint>& out) {
  const Vec2 from = a.xy();
  const Vec2 to = b.xy();
  const double length = distance(from, to);
  out.push_back(a);
  if (length == 0) return;
  const int count = std::max(4, static_cast<int>(std::floor(length / 16)));
  // Pulled in by one unit once the line is 4 units long, so the generated run
  // does not pile onto the ends.
  const double inset = std::min(1.0, std::floor(length / 4));
  const Vec2 direction = (to - from) * (1 / length);
  const Vec2 inner_from = from + direction * inset;
  const Vec2 inner_to = to - direction * inset;
  for (int i = 0; i < count; ++i) {
    const double s = easing::ease_in_out_cubic(static_cast<double>(i) / (count - 1));
    const Vec2 p = lerp(inner_from, inner_to, s);
    const double z = std::min(1.0, 0.5 + std::abs(0.5 - easing::ease_in_out_quad(s)) * 0.65);
    out.push_back({p.x, p.y, z});
  }
  out.push_back(b);
}

void decode_segment_points(std::span<const EncodedSegment> segments, double scale_x, double scale_y,
                           std::vector<InkPoint>& out) {
  out.clear();
  for (const EncodedSegment& segment : segments) {
    // Decoded straight into `out`; a straight segment then swaps its two ends
    // for the expanded line.
    const std::size_t start = out.size();
    walk_points(segment.path, [&out, scale_x, scale_y](const InkPoint& p) {
      out.push_back({p.x * scale_x, p.y * scale_y, p.z});
    });
    if (segment.straight && out.size() - start >= 2) {
      const InkPoint from = out[start];
      const InkPoint to = out.back();
      out.resize(start);
      append_straight_segment_points(from, to, out);
    }
  }
}

std::vector<InkPoint> decode_segment_points(std::span<const EncodedSegment> segments, double scale_x,
                                            double scale_y) {
  std::vector<InkPoint> out;
  decode_segment_points(segments, scale_x, scale_y, out);
  return out;
}

}  // namespace penvas
