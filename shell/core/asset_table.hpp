#pragma once

#include "asset_entry.hpp"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

namespace markleaf::assets {

// A served file: decompressed bytes and the content type of its extension.
struct Asset {
  std::string bytes;
  std::string_view content_type;
};

// Read-only lookup over embedded entries by exact request path. The entries
// must outlive the table (the generated ones are static).
class AssetTable {
 public:
  explicit AssetTable(std::span<const AssetEntry> entries);

  [[nodiscard]] const AssetEntry* find(std::string_view key) const;
  // Decompresses the entry under `key`; nullopt when the key is not in the
  // table. Throws std::runtime_error when the stored bytes do not decode.
  [[nodiscard]] std::optional<Asset> load(std::string_view key) const;
  [[nodiscard]] std::size_t size() const noexcept { return index_.size(); }

 private:
  std::unordered_map<std::string_view, const AssetEntry*> index_;
};

// Content type by the key's extension ("application/octet-stream" otherwise).
[[nodiscard]] std::string_view content_type_for(std::string_view key) noexcept;

// Brotli (RFC 7932) decoding of a whole buffer; throws std::runtime_error.
[[nodiscard]] std::string brotli_decompress(std::string_view compressed, std::size_t expected_size);

}  // namespace markleaf::assets
