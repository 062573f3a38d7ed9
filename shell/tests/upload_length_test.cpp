// The length an upload states decides whether it is read at all, so only a
// plain decimal count is taken; the refusal reads as sizes a person knows.
#include "bridge/upload_length.hpp"

#include <gtest/gtest.h>

#include <cstdint>

#include <optional>
#include <string>

using markleaf::bridge::parse_upload_length;
using markleaf::bridge::size_for_people;
using markleaf::bridge::upload_too_large_text;

TEST(UploadLength, OnlyAPlainDecimalCountIsTaken) {
  struct Case {
    std::string text;
    std::optional<std::size_t> length;
  };
  const Case cases[] = {
      {"0", 0},
      {"65536", 65536},
      {"00012", 12},
      {"18446744073709551615", SIZE_MAX},
      {"18446744073709551616", std::nullopt},  // one past what fits
      {"", std::nullopt},
      {"-1", std::nullopt},
      {"+5", std::nullopt},
      {" 5", std::nullopt},
      {"5 ", std::nullopt},
      {"5,6", std::nullopt},
      {"0x10", std::nullopt},
      {"1e9", std::nullopt},
      {std::string("5\0", 2), std::nullopt},
      {std::string(30, '0'), std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(parse_upload_length(c.text), c.length) << '"' << c.text << '"';
}

TEST(UploadLength, TheRefusalNamesBothSizes) {
  EXPECT_EQ(size_for_people(12), "12 bytes");
  EXPECT_EQ(size_for_people(900 * 1024 + 5), "900 KiB");
  EXPECT_EQ(size_for_people(std::size_t{3} << 19), "1.5 MiB");
  EXPECT_EQ(upload_too_large_text(std::size_t{600} << 20, std::size_t{512} << 20),
            "600 MiB is more than the 512 MiB the app takes at once");
}
