#pragma once

#include "store/json.hpp"

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace penvas {

// A record failed its type's validator. The message is "At <path>: <problem>".
class ValidationError : public std::runtime_error {
 public:
  ValidationError(std::string path, std::string problem);
  [[nodiscard]] const std::string& path() const noexcept { return path_; }
  [[nodiscard]] const std::string& problem() const noexcept { return problem_; }

 private:
  std::string path_;
  std::string problem_;
};

// The location being validated, as a chain of frames living on the caller's
// stack; the text is only composed when something fails.
class Path {
 public:
  explicit Path(std::string_view root) : root_(root) {}
  Path(const Path& parent, std::string_view key) : parent_(&parent), key_(key) {}
  Path(const Path& parent, std::size_t position) : parent_(&parent), position_(position) {}

  [[nodiscard]] std::string str() const;
  [[noreturn]] void fail(std::string problem) const;

 private:
  const Path* parent_ = nullptr;
  std::string_view root_;
  std::string_view key_;
  std::optional<std::size_t> position_;
};

// "a number", "an object", "null", "undefined" (for a missing value), ...
[[nodiscard]] std::string kind_of(const Json* value);
// A number as JavaScript prints it: 1, 0.5, -3e-7, Infinity, NaN.
[[nodiscard]] std::string format_number(double value);
// A string written as a JSON string.
[[nodiscard]] std::string json_quoted(std::string_view text);

// A value check: nullopt when fine, otherwise the problem.
using Problem = std::optional<std::string>;

namespace check {
[[nodiscard]] Problem finite(double value);
[[nodiscard]] Problem positive(double value);          // >= 0
[[nodiscard]] Problem nonzero_positive(double value);  // > 0
[[nodiscard]] Problem nonzero(double value);           // != 0
[[nodiscard]] Problem unit_interval(double value);     // 0..1
[[nodiscard]] Problem index_key(const std::string& value);
[[nodiscard]] Problem src_url(const std::string& value);
[[nodiscard]] Problem link_url(const std::string& value);
[[nodiscard]] Problem parent_id(const std::string& value);
[[nodiscard]] Problem one_of(std::string_view value, std::initializer_list<std::string_view> allowed);
}  // namespace check

}  // namespace penvas
