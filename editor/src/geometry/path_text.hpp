#pragma once

#include "geometry/vec2.hpp"

#include <span>
#include <string>

namespace penvas {

// Appends `value` rounded to 4 decimal places in its shortest decimal form
// ("12.5", "-0.0001", "3"); non-finite values are written as 0 so the path
// text stays parseable.
void append_path_number(std::string& out, double value);

// Writes SVG path commands with every coordinate rounded to 4 decimals,
// appending to a caller-owned string whose capacity is reused. The writer
// grows the string in chunks and writes through a pointer (string calls are
// costly per character, above all in the WebAssembly build); `out` holds
// exactly the written text once the writer is destroyed.
class PathWriter {
 public:
  explicit PathWriter(std::string& out) : out_(out), length_(out.size()) {}
  ~PathWriter() { out_.resize(length_); }
  PathWriter(const PathWriter&) = delete;
  PathWriter& operator=(const PathWriter&) = delete;

  void move_to(Vec2 p);
  void line_to(Vec2 p);
  void quad_to(Vec2 control, Vec2 p);
  void smooth_quad_to(Vec2 p);
  void arc_to(double radius, bool large_arc, bool sweep, Vec2 p);
  void close();

 private:
  // Room for one command at the write position; returns the cursor.
  char* begin_command(char letter);
  void end_command(const char* cursor);

  std::string& out_;
  std::size_t length_;
};

// A closed polygon through `points` ("M … L … Z"); empty for no points.
void append_polygon_path(std::span<const Vec2> points, std::string& out);
[[nodiscard]] std::string polygon_path(std::span<const Vec2> points);

}  // namespace penvas
