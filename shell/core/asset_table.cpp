/*
 * Serves embedded page files. The table indexes entries by request path, and load finds an entry,
 * Brotli-decompresses its bytes to the recorded original size and pairs them with a content type
 * chosen by extension. The index holds string_views and pointers into the entries themselves, so
 * neither keys nor compressed bytes are copied.
 */
#include "asset_table.hpp"

#include <brotli/decode.h>

#include <array>
#include <stdexcept>
#include <utility>

namespace markleaf::assets {

AssetTable::AssetTable(std::span<const AssetEntry> entries) {
  index_.reserve(entries.size());
  // When two entries share a key, emplace keeps the first and the later one is never found.
  for (const AssetEntry& entry : entries) index_.emplace(entry.key, &entry);
}

const AssetEntry* AssetTable::find(std::string_view key) const {
  const auto it = index_.find(key);
  return it == index_.end() ? nullptr : it->second;
}

std::optional<Asset> AssetTable::load(std::string_view key) const {
  const AssetEntry* entry = find(key);
  if (entry == nullptr) return std::nullopt;
  return Asset{brotli_decompress(entry->brotli, entry->original_size), content_type_for(key)};
}

std::string_view content_type_for(std::string_view key) noexcept {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 12> kTypes{{
      {".html", "text/html; charset=utf-8"},
      {".js", "text/javascript; charset=utf-8"},
      {".mjs", "text/javascript; charset=utf-8"},
      {".css", "text/css; charset=utf-8"},
      {".json", "application/json"},
      {".svg", "image/svg+xml"},
      {".woff2", "font/woff2"},
      {".wasm", "application/wasm"},
      {".png", "image/png"},
      {".ico", "image/x-icon"},
      {".txt", "text/plain; charset=utf-8"},
      {".map", "application/json"},
  }};
  const auto slash = key.rfind('/');
  const auto dot = key.rfind('.');
  // Only a dot after the last slash counts, so "dir.v2/file" gets the fallback type, as does a key
  // with no dot.
  if (dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash)) {
    const std::string_view ext = key.substr(dot);
    for (const auto& [suffix, type] : kTypes)
      if (ext == suffix) return type;
  }
  return "application/octet-stream";
}

std::string brotli_decompress(std::string_view compressed, std::size_t expected_size) {
  // The output is sized up front from original_size, and `decoded` comes back as the number of
  // bytes written. A decoder failure, including output that would not fit, throws, and so does a
  // shorter result.
  std::string out(expected_size, '\0');
  std::size_t decoded = expected_size;
  const auto result = BrotliDecoderDecompress(
      compressed.size(), reinterpret_cast<const uint8_t*>(compressed.data()), &decoded,
      reinterpret_cast<uint8_t*>(out.data()));
  if (result != BROTLI_DECODER_RESULT_SUCCESS || decoded != expected_size)
    throw std::runtime_error("embedded asset does not decode");
  return out;
}

}  // namespace markleaf::assets
