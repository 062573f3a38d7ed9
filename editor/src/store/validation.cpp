/*
 * Supplies what record validators report with: ValidationError carries a path and a problem, and
 * Path frames compose text such as "root.key.2" only when fail is called. Helpers format numbers
 * and quoted strings for messages. Each check returns nullopt for an acceptable value, otherwise
 * the problem text, which a caller can pass to Path::fail.
 */
#include "store/validation.hpp"

#include "store/index_key.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace penvas {

ValidationError::ValidationError(std::string path, std::string problem)
    : std::runtime_error("At " + path + ": " + problem), path_(std::move(path)), problem_(std::move(problem)) {}

std::string Path::str() const {
  std::vector<const Path*> chain;
  // Walks the parent pointers up to the root, then writes from the root down: Path("shape"), then
  // key "props", then position 2 gives "shape.props.2". Every frame views its parent and its
  // strings, so all of them must still be alive when str runs.
  for (const Path* p = this; p != nullptr; p = p->parent_) chain.push_back(p);
  std::string out;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    const Path& p = **it;
    if (p.parent_ == nullptr) {
      out += p.root_;
    } else if (p.position_) {
      out += "." + std::to_string(*p.position_);
    } else {
      out += ".";
      out += p.key_;
    }
  }
  return out;
}

void Path::fail(std::string problem) const { throw ValidationError(str(), std::move(problem)); }

std::string kind_of(const Json* value) {
  if (value == nullptr) return "undefined";
  switch (value->type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return "a boolean";
    case Json::value_t::string: return "a string";
    case Json::value_t::array: return "an array";
    case Json::value_t::object: return "an object";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float: return "a number";
    default: return "an unknown value";
  }
}

std::string format_number(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  // Negative zero also prints as "0".
  if (value == 0) return "0";
  char buffer[32];
  // Whole numbers below 1e21 print with no fraction, so 3.0 gives "3". Other values try precisions
  // 1 to 17 and keep the first text that reads back equal, so 0.5 stops at "0.5" with precision 1.
  if (std::fabs(value) < 1e21 && value == std::trunc(value)) {
    std::snprintf(buffer, sizeof buffer, "%.0f", value);
    return buffer;
  }
  // Shortest text that reads back as the same double.
  for (int precision = 1; precision <= 17; ++precision) {
    std::snprintf(buffer, sizeof buffer, "%.*g", precision, value);
    if (std::strtod(buffer, nullptr) == value) break;
  }
  return buffer;
}

std::string json_quoted(std::string_view text) { return Json(std::string(text)).dump(); }

namespace check {

// NaN gets its own message; infinities report their sign, as in "got -Infinity".
Problem finite(double value) {
  if (std::isnan(value)) return "Expected a number, got NaN";
  if (!std::isfinite(value)) return "Expected a finite number, got " + format_number(value);
  return std::nullopt;
}

Problem positive(double value) {
  if (auto p = finite(value)) return p;
  // Zero passes this check; nonzero_positive refuses it.
  if (value < 0) return "Expected a positive number, got " + format_number(value);
  return std::nullopt;
}

Problem nonzero_positive(double value) {
  if (auto p = finite(value)) return p;
  if (value <= 0) return "Expected a non-zero positive number, got " + format_number(value);
  return std::nullopt;
}

Problem nonzero(double value) {
  if (auto p = finite(value)) return p;
  if (value == 0) return std::string("Expected a non-zero number, got 0");
  return std::nullopt;
}

Problem unit_interval(double value) {
  if (auto p = finite(value)) return p;
  if (value < 0 || value > 1) return "Expected a number between 0 and 1, got " + format_number(value);
  return std::nullopt;
}

Problem index_key(const std::string& value) {
  if (!is_valid_index_key(value)) return "Expected an index key, got " + json_quoted(value);
  return std::nullopt;
}

namespace {

// The scheme of an absolute URL ("https" of "https://x"), or nullopt when the
// text is not an absolute URL with a non-empty remainder.
std::optional<std::string> url_scheme(std::string_view url) {
  const auto colon = url.find(':');
  // A scheme starts with a letter and continues with letters, digits, '+', '-' or '.', so
  // "1http:x" and ":x" both fail.
  if (colon == std::string_view::npos || colon == 0) return std::nullopt;
  for (std::size_t i = 0; i < colon; ++i) {
    const char c = url[i];
    const bool alpha = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    const bool other = (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
    if (!(alpha || (i > 0 && other))) return std::nullopt;
  }
  // Text that ends at the colon, such as "https:", is not an absolute URL.
  if (colon + 1 >= url.size()) return std::nullopt;
  // One vectorised pass per character: data URLs of screenshots run to
  // megabytes.
  for (const char blank : {' ', '\n', '\t', '\r'}) {
    if (std::memchr(url.data(), blank, url.size()) != nullptr) return std::nullopt;
  }
  std::string scheme(url.substr(0, colon));
  for (char& c : scheme) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return scheme;
}

Problem url_with_schemes(const std::string& value, std::initializer_list<std::string_view> schemes,
                         bool allow_relative) {
  // An empty value is accepted. Paths starting with "/" or "./" are accepted with no scheme check,
  // but only when the caller allows relative URLs.
  if (value.empty()) return std::nullopt;
  if (allow_relative && (value.starts_with("/") || value.starts_with("./"))) return std::nullopt;
  const auto scheme = url_scheme(value);
  if (!scheme) return "Expected a valid url, got " + json_quoted(value);
  for (auto allowed : schemes) {
    if (*scheme == allowed) return std::nullopt;
  }
  return "Expected a valid url, got " + json_quoted(value) + " (invalid protocol)";
}

}  // namespace

Problem src_url(const std::string& value) {
  // Sources accept relative paths and the data and asset schemes besides http and https.
  return url_with_schemes(value, {"http", "https", "data", "asset"}, true);
}

Problem link_url(const std::string& value) { return url_with_schemes(value, {"http", "https", "mailto"}, false); }

Problem parent_id(const std::string& value) {
  // Only the prefix is checked, so "page:" alone passes.
  if (value.starts_with("page:") || value.starts_with("shape:")) return std::nullopt;
  return std::string("Parent ID must start with \"page:\" or \"shape:\"");
}

Problem one_of(std::string_view value, std::initializer_list<std::string_view> allowed) {
  for (auto a : allowed) {
    if (a == value) return std::nullopt;
  }
  // Lists every allowed value in order: allowed {"s","m"} with value "x" gives Expected "s" or
  // "m", got "x".
  std::string message = "Expected ";
  bool first = true;
  for (auto a : allowed) {
    if (!first) message += " or ";
    message += json_quoted(a);
    first = false;
  }
  return message + ", got " + json_quoted(value);
}

}  // namespace check

}  // namespace penvas
