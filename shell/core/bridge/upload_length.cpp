/*
 * Reads the length an upload states for itself and words the refusal given to an upload that is
 * too large, showing sizes in bytes, KiB or MiB.
 */
#include "bridge/upload_length.hpp"

#include <charconv>
#include <cstdio>

namespace markleaf::bridge {

std::optional<std::size_t> parse_upload_length(std::string_view text) {
  // Twenty digits is the most a 64-bit size_t can take; from_chars reports any larger value that
  // is still short enough as out of range.
  if (text.empty() || text.size() > 20) return std::nullopt;
  std::size_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars takes no sign or space, but stops early at them: all of the
  // text must be the number.
  if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::string size_for_people(std::size_t bytes) {
  constexpr std::size_t kib = 1024;
  constexpr std::size_t mib = kib * 1024;
  char text[48];
  // Below one MiB the KiB count is truncated (1536 gives "1 KiB"); an inexact MiB count is rounded
  // to one decimal (1.5 MiB gives "1.5 MiB").
  if (bytes < kib) {
    std::snprintf(text, sizeof text, "%zu bytes", bytes);
  } else if (bytes < mib) {
    std::snprintf(text, sizeof text, "%zu KiB", bytes / kib);
  } else if (bytes % mib == 0) {
    std::snprintf(text, sizeof text, "%zu MiB", bytes / mib);
  } else {
    std::snprintf(text, sizeof text, "%.1f MiB", static_cast<double>(bytes) / static_cast<double>(mib));
  }
  return text;
}

std::string upload_too_large_text(std::size_t stated, std::size_t capacity) {
  return size_for_people(stated) + " is more than the " + size_for_people(capacity) + " the app takes at once";
}

}  // namespace markleaf::bridge
