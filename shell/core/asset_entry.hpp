#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace markleaf::assets {

// One embedded page file: its request path and its Brotli-compressed bytes.
struct AssetEntry {
  std::string_view key;
  std::string_view brotli;
  std::size_t original_size;
};

// The generated table (tools/asset_table_gen), sorted by key; static storage.
[[nodiscard]] std::span<const AssetEntry> embedded_entries() noexcept;

}  // namespace markleaf::assets
