#include "geometry/path_text.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstddef>
#include <cstdio>

namespace penvas {
namespace {

constexpr std::int64_t kScale = 10000;
// Beyond this the scaled value no longer fits exactly in a double's mantissa.
constexpr double kExactLimit = 9.0e15;
// Room for the longest number written: "%.17g" of a huge value.
constexpr std::size_t kNumberRoom = 32;

// Writes the number at `out` (at least kNumberRoom chars free); returns the end.
char* write_number(char* out, double value) {
  if (!std::isfinite(value)) {
    *out++ = '0';
    return out;
  }
  // Halves round up (towards +infinity), as Math.round does in the page's scripts.
  const double scaled = std::floor(value * static_cast<double>(kScale) + 0.5);
  if (std::abs(scaled) >= kExactLimit) {
    const int written = std::snprintf(out, kNumberRoom, "%.17g", scaled / static_cast<double>(kScale));
    return out + written;
  }
  // The rounded value is an integer number of ten-thousandths: write it exactly
  // from the integer, which is also its shortest decimal form.
  const auto units = static_cast<std::int64_t>(scaled);
  if (units == 0) {
    *out++ = '0';
    return out;
  }
  if (units < 0) *out++ = '-';
  const std::uint64_t magnitude =
      units < 0 ? static_cast<std::uint64_t>(-units) : static_cast<std::uint64_t>(units);
  // Digits are produced backwards: the fraction without its trailing zeros,
  // then the point, then the integer part. The digit loops run on 32-bit
  // values: WebAssembly has no 64-bit high multiply, so a 64-bit division by
  // ten stays a real division there.
  std::array<char, 24> reversed{};
  std::size_t n = 0;
  auto fraction = static_cast<std::uint32_t>(magnitude % static_cast<std::uint64_t>(kScale));
  std::uint64_t whole = magnitude / static_cast<std::uint64_t>(kScale);
  bool trailing = true;
  for (int place = 0; place < 4; ++place) {
    const auto digit = static_cast<char>('0' + fraction % 10U);
    fraction /= 10U;
    if (trailing && digit == '0') continue;
    trailing = false;
    reversed[n++] = digit;
  }
  if (n > 0) reversed[n++] = '.';
  while (whole > UINT32_MAX) {
    reversed[n++] = static_cast<char>('0' + whole % 10U);
    whole /= 10U;
  }
  auto small = static_cast<std::uint32_t>(whole);
  do {
    reversed[n++] = static_cast<char>('0' + small % 10U);
    small /= 10U;
  } while (small != 0);
  while (n > 0) *out++ = reversed[--n];
  return out;
}

}  // namespace

void append_path_number(std::string& out, double value) {
  std::array<char, kNumberRoom> buffer{};
  const char* end = write_number(buffer.data(), value);
  out.append(buffer.data(), static_cast<std::size_t>(end - buffer.data()));
}

namespace {

// The longest command: an arc with four numbers and its flags.
constexpr std::size_t kCommandRoom = 4 * kNumberRoom + 16;

char* write_point(char* out, Vec2 p) {
  out = write_number(out, p.x);
  *out++ = ',';
  return write_number(out, p.y);
}

}  // namespace

char* PathWriter::begin_command(char letter) {
  if (out_.size() < length_ + kCommandRoom) out_.resize(std::max(out_.size() * 2, length_ + kCommandRoom));
  char* cursor = out_.data() + length_;
  if (length_ > 0) *cursor++ = ' ';
  *cursor++ = letter;
  return cursor;
}

void PathWriter::end_command(const char* cursor) {
  length_ = static_cast<std::size_t>(cursor - out_.data());
}

void PathWriter::move_to(Vec2 p) { end_command(write_point(begin_command('M'), p)); }

void PathWriter::line_to(Vec2 p) { end_command(write_point(begin_command('L'), p)); }

void PathWriter::quad_to(Vec2 control, Vec2 p) {
  char* cursor = write_point(begin_command('Q'), control);
  *cursor++ = ' ';
  end_command(write_point(cursor, p));
}

void PathWriter::smooth_quad_to(Vec2 p) { end_command(write_point(begin_command('T'), p)); }

void PathWriter::arc_to(double radius, bool large_arc, bool sweep, Vec2 p) {
  char* cursor = write_point(begin_command('A'), {radius, radius});
  for (const char c : {' ', '0', ' ', large_arc ? '1' : '0', ' ', sweep ? '1' : '0', ' '}) *cursor++ = c;
  end_command(write_point(cursor, p));
}

void PathWriter::close() { end_command(begin_command('Z')); }

void append_polygon_path(std::span<const Vec2> points, std::string& out) {
  if (points.empty()) return;
  PathWriter path(out);
  path.move_to(points.front());
  for (std::size_t i = 1; i < points.size(); ++i) path.line_to(points[i]);
  path.close();
}

std::string polygon_path(std::span<const Vec2> points) {
  std::string out;
  append_polygon_path(points, out);
  return out;
}

}  // namespace penvas
