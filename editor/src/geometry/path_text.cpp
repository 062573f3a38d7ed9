#include "geometry/path_text.hpp"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace penvas {
namespace {

constexpr std::int64_t kScale = 10000;
// Beyond this the scaled value no longer fits exactly in a double's mantissa.
constexpr double kExactLimit = 9.0e15;

void append_integer(std::string& out, std::uint64_t value) {
  std::array<char, 24> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  out.append(buffer.data(), result.ptr);
}

}  // namespace

void append_path_number(std::string& out, double value) {
  if (!std::isfinite(value)) {
    out.push_back('0');
    return;
  }
  // Round half up, the same way the page's own path code rounds.
  const double scaled = std::floor(value * static_cast<double>(kScale) + 0.5);
  if (std::abs(scaled) >= kExactLimit) {
    std::array<char, 32> buffer{};
    const int written = std::snprintf(buffer.data(), buffer.size(), "%.17g", scaled / static_cast<double>(kScale));
    out.append(buffer.data(), static_cast<std::size_t>(written));
    return;
  }
  // The rounded value is an integer number of ten-thousandths: write it exactly
  // from the integer, which is also its shortest decimal form.
  const auto units = static_cast<std::int64_t>(scaled);
  if (units == 0) {
    out.push_back('0');
    return;
  }
  if (units < 0) out.push_back('-');
  const std::uint64_t magnitude = units < 0 ? static_cast<std::uint64_t>(-units) : static_cast<std::uint64_t>(units);
  append_integer(out, magnitude / kScale);
  std::uint64_t fraction = magnitude % kScale;
  if (fraction == 0) return;
  std::array<char, 4> digits{};
  for (int i = 3; i >= 0; --i) {
    digits[static_cast<std::size_t>(i)] = static_cast<char>('0' + fraction % 10);
    fraction /= 10;
  }
  std::size_t count = 4;
  while (digits[count - 1] == '0') --count;
  out.push_back('.');
  out.append(digits.data(), count);
}

void PathWriter::command(char letter) {
  if (!out_.empty()) out_.push_back(' ');
  out_.push_back(letter);
}

void PathWriter::point(Vec2 p) {
  append_path_number(out_, p.x);
  out_.push_back(',');
  append_path_number(out_, p.y);
}

void PathWriter::move_to(Vec2 p) {
  command('M');
  point(p);
}

void PathWriter::line_to(Vec2 p) {
  command('L');
  point(p);
}

void PathWriter::quad_to(Vec2 control, Vec2 p) {
  command('Q');
  point(control);
  out_.push_back(' ');
  point(p);
}

void PathWriter::smooth_quad_to(Vec2 p) {
  command('T');
  point(p);
}

void PathWriter::arc_to(double radius, bool large_arc, bool sweep, Vec2 p) {
  command('A');
  append_path_number(out_, radius);
  out_.push_back(',');
  append_path_number(out_, radius);
  out_.append(" 0 ");
  out_.push_back(large_arc ? '1' : '0');
  out_.push_back(' ');
  out_.push_back(sweep ? '1' : '0');
  out_.push_back(' ');
  point(p);
}

void PathWriter::close() { command('Z'); }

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
