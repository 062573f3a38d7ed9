// How much a hand-over from another process on the session bus may carry. A
// second start sends one file address and a few short platform-data entries;
// anything far beyond that is no start of ours and is refused before the
// toolkit acts on it (a startup id of megabytes once took the X connection,
// and with it the app, down).
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace markleaf::launch {

// What one incoming call to the application's bus object carries.
struct HandoverSize {
  std::size_t body_bytes = 0;           // the whole message body
  std::size_t platform_data_bytes = 0;  // its largest a{sv} (the platform data)
  std::size_t files = 0;                // entries of its string lists (file addresses)
  std::size_t longest_text_bytes = 0;   // its longest string
};

inline constexpr std::size_t kMaxHandoverBodyBytes = 256 * 1024;
inline constexpr std::size_t kMaxPlatformDataBytes = 16 * 1024;
inline constexpr std::size_t kMaxHandoverFiles = 64;
inline constexpr std::size_t kMaxHandoverTextBytes = 16 * 1024;

// Why the call is refused, or nothing when it is within bounds.
[[nodiscard]] std::optional<std::string> handover_refusal(const HandoverSize& size);

}  // namespace markleaf::launch
