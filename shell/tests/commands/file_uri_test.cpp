/*
 * Checks local_path_of_uri on a table of URIs. Only file URIs with an empty or localhost authority
 * give a path, with percent escapes decoded to raw bytes, an escaped '/' included. Other hosts,
 * other schemes, the single-slash form, a decoded NUL, broken escapes and a query give none.
 */
#include "commands/capture/file_uri.hpp"

#include <gtest/gtest.h>

using markleaf::commands::local_path_of_uri;

TEST(FileUri, OnlyLocalFileUrisNameAPath) {
  const std::pair<std::string, std::optional<std::string>> cases[] = {
      {"file:///home/u/Pictures/Screenshot%20from%202026.png", "/home/u/Pictures/Screenshot from 2026.png"},
      {"file://localhost/tmp/a%2Fb%25.png", "/tmp/a/b%.png"},
      {"file:///tmp/caf%C3%A9.png", "/tmp/caf\xC3\xA9.png"},
      {"file://otherhost/tmp/a.png", std::nullopt},
      {"https://example.org/a.png", std::nullopt},
      {"file:/tmp/a.png", std::nullopt},
      {"file:///tmp/a%00.png", std::nullopt},
      {"file:///tmp/a%2.png", std::nullopt},
      {"file:///tmp/a%zz.png", std::nullopt},
      {"file:///tmp/a.png?x=1", std::nullopt},
  };
  for (const auto& [uri, path] : cases) {
    const auto found = local_path_of_uri(uri);
    EXPECT_EQ(found ? std::optional(found->string()) : std::nullopt, path) << uri;
  }
}
