/*
 * Checks the embedded asset table against the built page directory. Every regular file under
 * MARKLEAF_PAGE_DIR must load by its "/"-rooted relative path with identical bytes, and the table
 * may hold nothing else. Further cases keep page files out of the handoff prefix and check
 * exact-key lookup, content types by extension, and that corrupt compressed input throws.
 */
#include "asset_table.hpp"
#include "bridge/byte_handoff.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

namespace fs = std::filesystem;
using markleaf::assets::AssetTable;

namespace {

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

TEST(AssetTable, HoldsEveryBuiltPageFileDecompressingToItsBytes) {
  const AssetTable table(markleaf::assets::embedded_entries());
  const fs::path root = MARKLEAF_PAGE_DIR;
  std::set<std::string> keys;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file()) continue;
    // generic_string uses forward slashes, so root/fonts/a.woff2 becomes "/fonts/a.woff2" on any
    // platform.
    const std::string key = "/" + fs::relative(entry.path(), root).generic_string();
    keys.insert(key);
    const auto asset = table.load(key);
    ASSERT_TRUE(asset.has_value()) << key;
    EXPECT_EQ(asset->bytes, read_file(entry.path())) << key;
  }
  // Equal counts, with every disk key found, mean the table holds no entry beyond the files on
  // disk.
  EXPECT_EQ(table.size(), keys.size());
  EXPECT_TRUE(keys.count("/index.html"));
}

// The scheme answers the handoff's paths itself: a page file there could never load.
TEST(AssetTable, NoPageFileLivesUnderTheBridgesReservedPath) {
  for (const auto& entry : markleaf::assets::embedded_entries())
    EXPECT_FALSE(entry.key.starts_with(markleaf::bridge::kHandoffPathPrefix)) << entry.key;
}

TEST(AssetTable, LookupIsByExactKey) {
  const AssetTable table(markleaf::assets::embedded_entries());
  EXPECT_TRUE(table.find("/index.html"));
  // Each variant misses: no leading slash, other case, trailing slash, a query, empty, and the
  // root.
  for (const char* key : {"index.html", "/INDEX.HTML", "/index.html/", "/index.html?x=1", "", "/"})
    EXPECT_FALSE(table.load(key).has_value()) << key;
}

TEST(AssetTable, ContentTypeFollowsTheExtension) {
  struct Case {
    const char* key;
    const char* type;
  };
  for (const Case& c : {Case{"/index.html", "text/html; charset=utf-8"},
                        Case{"/app.js", "text/javascript; charset=utf-8"},
                        Case{"/app.css", "text/css; charset=utf-8"},
                        Case{"/i18n/de.json", "application/json"},
                        Case{"/logo.svg", "image/svg+xml"},
                        Case{"/fonts/a.woff2", "font/woff2"},
                        Case{"/penvas.wasm", "application/wasm"},
                        Case{"/dir.v2/README", "application/octet-stream"}})
    EXPECT_EQ(markleaf::assets::content_type_for(c.key), c.type) << c.key;
}

TEST(AssetTable, CorruptCompressedBytesThrow) {
  EXPECT_THROW((void)markleaf::assets::brotli_decompress("not brotli at all", 100), std::runtime_error);
}
