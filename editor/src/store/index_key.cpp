/*
 * Makes string keys that sort by plain character comparison and always leave room for another key
 * between any two. A key is an integer part, whose first character fixes its length, followed by
 * an optional base-62 fraction with no trailing zero. plain_key_between checks its bounds and
 * calls key_between_unchecked, which either steps the integer part or takes a midpoint of the
 * fractions. jittered_key_between then narrows the gap 30 more times by random bits. The plural
 * forms build ascending runs by chaining from an open side or by bisecting between two bounds.
 */
#include "store/index_key.hpp"

#include <stdexcept>

namespace penvas {

namespace {

// The digits are in ASCII order, so comparing characters compares digit values.
constexpr std::string_view kDigits = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
constexpr int kBase = 62;
// The lowest possible integer part: head 'A' announces 27 characters, and here every digit is
// zero.
constexpr std::string_view kSmallestInteger = "A00000000000000000000000000";

int digit_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  if (c >= 'a' && c <= 'z') return c - 'a' + 36;
  return -1;
}

char digit_char(int value) { return kDigits[static_cast<std::size_t>(value)]; }

// Length of the integer part announced by its first character, 0 if none.
std::size_t integer_length(char head) {
  // Lowercase heads grow longer from 'a' (2 characters) upward, and uppercase heads grow longer
  // from 'Z' (2) down to 'A' (27). Every uppercase head sorts below every lowercase one.
  if (head >= 'a' && head <= 'z') return static_cast<std::size_t>(head - 'a' + 2);
  if (head >= 'A' && head <= 'Z') return static_cast<std::size_t>('Z' - head + 2);
  return 0;
}

[[noreturn]] void invalid(std::string_view key) {
  throw std::invalid_argument("invalid index key: " + std::string(key));
}

void validate(std::string_view key) {
  if (!is_valid_index_key(key)) invalid(key);
}

// Expects a valid, non-empty key.
std::string_view integer_part(std::string_view key) { return key.substr(0, integer_length(key.front())); }

std::optional<std::string> increment_integer(std::string_view integer) {
  const char head = integer.front();
  std::string digits(integer.substr(1));
  bool carry = true;
  // Adds one from the last digit with carry: "a5" becomes "a6", while "az" carries out of every
  // digit and becomes "b00".
  for (std::size_t i = digits.size(); carry && i-- > 0;) {
    const int d = digit_value(digits[i]) + 1;
    if (d == kBase) {
      digits[i] = '0';
    } else {
      digits[i] = digit_char(d);
      carry = false;
    }
  }
  if (!carry) return std::string(1, head) + digits;
  // "Zz" plus one crosses into the first lowercase integer, "a0".
  if (head == 'Z') return std::string("a0");
  // A 'z' integer made entirely of 'z' digits is the largest there is.
  if (head == 'z') return std::nullopt;
  const char next = static_cast<char>(head + 1);
  // Moving to the next head changes the length by one. Lowercase heads gain a digit; uppercase
  // heads moving toward 'Z' lose one.
  if (next > 'a') {
    digits.push_back('0');
  } else {
    digits.pop_back();
  }
  return std::string(1, next) + digits;
}

std::optional<std::string> decrement_integer(std::string_view integer) {
  const char head = integer.front();
  std::string digits(integer.substr(1));
  bool borrow = true;
  // The mirror of increment: "a0" becomes "Zz", and "b00" becomes "az".
  for (std::size_t i = digits.size(); borrow && i-- > 0;) {
    const int d = digit_value(digits[i]) - 1;
    if (d == -1) {
      digits[i] = 'z';
    } else {
      digits[i] = digit_char(d);
      borrow = false;
    }
  }
  if (!borrow) return std::string(1, head) + digits;
  if (head == 'a') return std::string("Zz");
  // An 'A' integer made entirely of zeros is kSmallestInteger, and nothing lies below it.
  if (head == 'A') return std::nullopt;
  const char next = static_cast<char>(head - 1);
  if (next < 'Z') {
    digits.push_back('z');
  } else {
    digits.pop_back();
  }
  return std::string(1, next) + digits;
}

// Midpoint of two fractions a < b; an open b is nullopt.
std::string midpoint(std::string_view a, std::optional<std::string_view> b) {
  std::string prefix;
  if (b) {
    std::size_t n = 0;
    while (n < b->size() && (n < a.size() ? a[n] : '0') == (*b)[n]) ++n;
    if (n > 0) {
      prefix = std::string(b->substr(0, n));
      a = n < a.size() ? a.substr(n) : std::string_view{};
      b = b->substr(n);
    }
  }
  const int da = a.empty() ? 0 : digit_value(a.front());
  const int db = b ? (b->empty() ? 0 : digit_value(b->front())) : kBase;
  // If the first digits differ by two or more, the middle digit rounded up fits between them; for
  // example, midpoint("1","3") is "2". An open b counts as 62, so midpoint("", nullopt) is "V".
  if (db - da > 1) return prefix + digit_char((da + db + 1) / 2);
  // With adjacent first digits and a longer b, b's first digit alone sorts above a and below b.
  if (b && b->size() > 1) return prefix + std::string(b->substr(0, 1));
  // Otherwise the result keeps a's first digit and finds a point above the rest of a; for example,
  // midpoint("1","2") is "1V".
  return prefix + digit_char(da) + midpoint(a.empty() ? a : a.substr(1), std::nullopt);
}

}  // namespace

bool is_valid_index_key(std::string_view key) {
  if (key.empty()) return false;
  const std::size_t length = integer_length(key.front());
  if (length == 0 || key.size() < length) return false;
  for (std::size_t i = 1; i < key.size(); ++i) {
    if (digit_value(key[i]) < 0) return false;
  }
  // The bare smallest integer is refused, because no key could be made below it.
  if (key == kSmallestInteger) return false;
  // A trailing fraction zero is refused: "a10" would sort right after "a1" with no key able to fit
  // between them.
  if (key.size() > length && key.back() == '0') return false;
  return true;
}

namespace {

// The plain key between two keys already known to be valid and in order.
IndexKey key_between_unchecked(KeyBound below, KeyBound above) {
  if (!below) {
    if (!above) return "a0";
    const auto ib = integer_part(*above);
    const auto fb = above->substr(ib.size());
    // If above holds the smallest integer, the new key keeps that integer and takes a fraction
    // below above's fraction.
    if (ib == kSmallestInteger) return std::string(ib) + midpoint("", fb);
    // The bare integer part of an above key that has a fraction already sorts below it.
    if (ib.size() < above->size()) return std::string(ib);
    auto previous = decrement_integer(ib);
    if (!previous) invalid(*above);
    return *previous;
  }
  const auto ia = integer_part(*below);
  const auto fa = below->substr(ia.size());
  if (!above) {
    // With above open, the next integer is used; at the largest integer, the key takes a fraction
    // above the current one.
    auto next = increment_integer(ia);
    return next ? *next : std::string(ia) + midpoint(fa, std::nullopt);
  }
  const auto ib = integer_part(*above);
  const auto fb = above->substr(ib.size());
  if (ia == ib) return std::string(ia) + midpoint(fa, fb);
  auto next = increment_integer(ia);
  if (!next) invalid(*below);
  // The next integer is used while it stays below above: "a1" and "a3" give "a2", but "a1" and
  // "a2" give "a1V".
  if (*next < *above) return *next;
  return std::string(ia) + midpoint(fa, std::nullopt);
}

}  // namespace

IndexKey plain_key_between(KeyBound below, KeyBound above) {
  if (below) validate(*below);
  if (above) validate(*above);
  if (below && above && *below >= *above) {
    throw std::invalid_argument("index keys out of order: " + std::string(*below) + " >= " + std::string(*above));
  }
  return key_between_unchecked(below, above);
}

IndexKey jittered_key_between(KeyBound below, KeyBound above, const RandomBit& bit) {
  std::optional<std::string> low = below ? std::optional<std::string>(*below) : std::nullopt;
  std::optional<std::string> high = above ? std::optional<std::string>(*above) : std::nullopt;
  auto bound = [](const std::optional<std::string>& s) -> KeyBound {
    return s ? KeyBound(std::string_view(*s)) : std::nullopt;
  };
  // The plain call checks the bounds and supplies the first key between them.
  std::string key = plain_key_between(below, above);
  // Every key made here lies strictly inside the checked bounds, so the
  // rounds need no further validation.
  for (int i = 0; i < 30; ++i) {
    // Each round replaces one bound with the current key, so the final key lands at a random spot
    // inside the original gap.
    if (bit()) {
      low = std::move(key);
    } else {
      high = std::move(key);
    }
    key = key_between_unchecked(bound(low), bound(high));
  }
  return key;
}

std::vector<IndexKey> plain_keys_between(KeyBound below, KeyBound above, std::size_t count) {
  std::vector<IndexKey> keys;
  if (count == 0) return keys;
  keys.reserve(count);
  if (!above) {
    std::string key = plain_key_between(below, std::nullopt);
    keys.push_back(key);
    while (keys.size() < count) {
      key = plain_key_between(std::string_view(key), std::nullopt);
      keys.push_back(key);
    }
    return keys;
  }
  if (!below) {
    std::string key = plain_key_between(std::nullopt, above);
    keys.push_back(key);
    while (keys.size() < count) {
      key = plain_key_between(std::nullopt, std::string_view(key));
      keys.push_back(key);
    }
    // These keys were built downward, so they are reversed into ascending order.
    return {keys.rbegin(), keys.rend()};
  }
  // For example, count 5 gives 2 keys below the middle, the middle itself, and 2 keys above it.
  const std::size_t half = count / 2;
  const std::string middle = plain_key_between(below, above);
  keys = plain_keys_between(below, std::string_view(middle), half);
  keys.push_back(middle);
  auto upper = plain_keys_between(std::string_view(middle), above, count - half - 1);
  keys.insert(keys.end(), upper.begin(), upper.end());
  return keys;
}

std::vector<IndexKey> jittered_keys_between(KeyBound below, KeyBound above, std::size_t count,
                                            const RandomBit& bit) {
  std::vector<IndexKey> keys;
  if (count == 0) return keys;
  // count+1 plain keys leave count gaps between neighbours. One jittered key is drawn in each gap,
  // so the results stay ascending.
  const auto plain = plain_keys_between(below, above, count + 1);
  keys.reserve(count);
  for (std::size_t i = 0; i + 1 < plain.size(); ++i) {
    keys.push_back(jittered_key_between(std::string_view(plain[i]), std::string_view(plain[i + 1]), bit));
  }
  return keys;
}

}  // namespace penvas
