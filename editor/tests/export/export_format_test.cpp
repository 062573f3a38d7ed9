#include "export/export_format.hpp"

#include <gtest/gtest.h>

namespace {

using namespace penvas;

TEST(ExportFormat, EncoderQualityAndMediaType) {
  // JPEG or WebP asked for without a quality encode at the best quality.
  EXPECT_EQ(encoder_quality(std::nullopt), 1);
  EXPECT_EQ(encoder_quality(0.92), 0.92);
  EXPECT_EQ(encoder_quality(0), 0);

  for (const auto& [name, type] : {std::pair{"svg", "image/svg+xml"}, {"png", "image/png"},
                                   {"jpeg", "image/jpeg"}, {"webp", "image/webp"}}) {
    const auto format = parse_export_format(name);
    ASSERT_TRUE(format) << name;
    EXPECT_EQ(media_type(*format), type);
    EXPECT_EQ(to_string(*format), name);
  }
  EXPECT_EQ(parse_export_format("jpg"), std::nullopt);
}

}  // namespace
