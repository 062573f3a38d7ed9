#include "bridge/unpaired_surrogates.hpp"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <vector>

namespace markleaf::bridge {
namespace {

constexpr bool is_high(std::uint32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
constexpr bool is_low(std::uint32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// The code unit of a "\uXXXX" escape starting at `at`, if there is one.
std::optional<std::uint32_t> escape_at(std::string_view text, std::size_t at) {
  // A full escape needs six characters: backslash, u and four hex digits in either case.
  if (at + 6 > text.size() || text[at] != '\\' || text[at + 1] != 'u') return std::nullopt;
  std::uint32_t unit = 0;
  for (std::size_t i = at + 2; i < at + 6; ++i) {
    const char c = text[i];
    const int digit = c >= '0' && c <= '9'   ? c - '0'
                      : c >= 'a' && c <= 'f' ? c - 'a' + 10
                      : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                             : -1;
    if (digit < 0) return std::nullopt;
    unit = unit * 16 + static_cast<std::uint32_t>(digit);
  }
  return unit;
}

// Follows the parse of a call and remembers, per open container, the key
// whose value is being read: at a parse error that names the place.
class PlaceFinder {
 public:
  using json = nlohmann::json;
  bool null() { return value(); }
  bool boolean(bool) { return value(); }
  bool number_integer(json::number_integer_t) { return value(); }
  bool number_unsigned(json::number_unsigned_t) { return value(); }
  bool number_float(json::number_float_t, const json::string_t&) { return value(); }
  bool string(json::string_t&) { return value(); }
  bool binary(json::binary_t&) { return value(); }
  bool start_object(std::size_t) { return open(true); }
  bool start_array(std::size_t) { return open(false); }
  bool end_object() { return close(); }
  bool end_array() { return close(); }
  bool key(json::string_t& name) {
    levels_.back().key = name;
    return true;
  }
  // Returning false stops the parse here; with no error, found() stays the default place, neither
  // in the command nor in an argument.
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) {
    place_ = place();
    return false;
  }
  [[nodiscard]] const SurrogatePlace& found() const { return place_; }

 private:
  struct Level {
    bool object = false;
    std::optional<std::string> key;  // set between a key and the end of its value
  };

  bool open(bool object) {
    levels_.push_back({object, std::nullopt});
    return true;
  }
  // The closed container was its parent's value, so the parent's key is cleared too.
  bool close() {
    levels_.pop_back();
    return value();
  }
  bool value() {
    if (!levels_.empty()) levels_.back().key.reset();
    return true;
  }
  [[nodiscard]] SurrogatePlace place() const {
    if (levels_.empty() || !levels_[0].object || !levels_[0].key) return {};
    const std::string& top = *levels_[0].key;
    if (top == "cmd") return {true, std::nullopt};
    if (top != "args" || levels_.size() < 2 || !levels_[1].object) return {};
    // The key is unset when the error falls inside an argument's name, before key() ran, so the
    // argument comes back empty.
    return {false, levels_[1].key.value_or(std::string())};
  }

  std::vector<Level> levels_;
  SurrogatePlace place_;
};

}  // namespace

std::optional<std::string> replace_unpaired_surrogates(std::string_view json_text) {
  std::string mended;
  bool replaced = false;
  std::size_t copied = 0;
  for (std::size_t at = 0; at < json_text.size(); ++at) {
    if (json_text[at] != '\\') continue;
    const auto unit = escape_at(json_text, at);
    if (!unit) {
      // Skipping the escaped character keeps the second backslash of an escaped backslash from
      // being read as the start of an escape.
      ++at;  // an escaped character, perhaps a backslash
      continue;
    }
    if (is_high(*unit)) {
      const auto next = escape_at(json_text, at + 6);
      if (next && is_low(*next)) {
        // Together with the loop's increment this steps over both six-character escapes of a valid
        // pair.
        at += 11;
        continue;
      }
    } else if (!is_low(*unit)) {
      at += 5;
      continue;
    }
    mended.append(json_text.substr(copied, at - copied)).append("\\ufffd");
    copied = at + 6;
    at += 5;
    replaced = true;
  }
  if (!replaced) return std::nullopt;
  return mended.append(json_text.substr(copied));
}

SurrogatePlace locate_unpaired_surrogate(std::string_view call_text) {
  PlaceFinder finder;
  nlohmann::json::sax_parse(call_text, &finder);
  return finder.found();
}

}  // namespace markleaf::bridge
