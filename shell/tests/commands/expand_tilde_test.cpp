/*
 * Checks expand_tilde against a table of inputs and HOME values, and checks the UTF-8 trim and
 * validity helpers beside it. The cases expect only a leading '~' alone or before '/' to expand,
 * Unicode white space around the input to be trimmed while inner spaces stay, and a missing or
 * non-UTF-8 HOME to make the tilde '.'.
 */
#include "commands/files/expand_tilde.hpp"
#include "commands/text/utf8.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using markleaf::commands::expand_tilde;

namespace {

struct Case {
  std::string input;
  std::optional<std::string> home;
  std::string expected;
};

}  // namespace

TEST(ExpandTilde, FollowsTheHomeRules) {
  const std::optional<std::string> home = "/home/ada";
  const Case cases[] = {
      {"~", home, "/home/ada"},
      {"~/", home, "/home/ada/"},
      {"~/Pictures/shots", home, "/home/ada/Pictures/shots"},
      {"~/x", std::string("/home/ada/"), "/home/ada/x"},
      {"~//srv/x", home, "/srv/x"},
      {"~ada/Pictures", home, "~ada/Pictures"},
      {"a/~/b", home, "a/~/b"},
      {"/abs/path", home, "/abs/path"},
      {"relative", home, "relative"},
      {"", home, ""},
      // Unicode white space around (NBSP, ideographic space, line separator, tab).
      {"\u00a0\u3000 ~/x \t\u2028", home, "/home/ada/x"},
      // Inner spaces stay.
      {"  ~/my shots  ", home, "/home/ada/my shots"},
      // No usable HOME: relative to the working directory.
      {"~", std::nullopt, "."},
      {"~/shots", std::nullopt, "./shots"},
      {"~/shots", std::string("/home/\xff"), "./shots"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(expand_tilde(c.input, c.home).string(), c.expected) << '"' << c.input << '"';
  }
}

TEST(Utf8, TrimKeepsBytesThatAreNotUtf8AndRejectsMalformedSequences) {
  using markleaf::commands::is_valid_utf8;
  using markleaf::commands::trim_unicode_space;
  // Bytes that are not UTF-8 are kept; only the white space around them is cut.
  EXPECT_EQ(trim_unicode_space(" \xff\x80 "), "\xff\x80");
  EXPECT_EQ(trim_unicode_space("\u2003é\u2003"), "é");
  EXPECT_EQ(trim_unicode_space("\u200b"), "\u200b");  // zero-width space is not White_Space
  EXPECT_TRUE(is_valid_utf8("h\u00e9\U0001F446"));
  // Each string breaks a different UTF-8 rule, so every one must fail validation.
  for (const char* bad : {"\xc0\xaf", "\xed\xa0\x80", "\xf4\x90\x80\x80", "\xe2\x82", "\x80"}) {
    EXPECT_FALSE(is_valid_utf8(bad)) << bad;
  }
}
