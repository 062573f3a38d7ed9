// How large an upload to the byte handoff says it is, and what a refused one
// is told. WebKit hands a scheme handler no Content-Length, so the bridge
// script states the body's length in a header of its own; an upload that
// could never fit is then refused before a byte of it is read.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace markleaf::bridge {

inline constexpr char kUploadLengthHeader[] = "X-Markleaf-Length";

// A plain decimal count of bytes; nothing for anything else (signs, spaces,
// hex, empty, or a count that does not fit).
[[nodiscard]] std::optional<std::size_t> parse_upload_length(std::string_view text);

// "600 MiB" / "1.5 MiB" / "900 KiB" / "12 bytes": a size as a person reads it.
[[nodiscard]] std::string size_for_people(std::size_t bytes);

// The reason a refused upload is given, which the page shows after its own
// lead-in: `stated` bytes against the handoff's `capacity`.
[[nodiscard]] std::string upload_too_large_text(std::size_t stated, std::size_t capacity);

}  // namespace markleaf::bridge
