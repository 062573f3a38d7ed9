#pragma once

// Large byte payloads cross between the page and the shell outside the call
// messages: evaluating or parsing megabytes of base64 text costs hundreds of
// milliseconds, while the page can fetch the same bytes from the app's own
// URI scheme almost for free. The side that has the bytes parks them here
// under a random token, the message carries only the token, and the other
// side takes them out once.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace markleaf::bridge {

// Payloads below this size stay inline in the message: a request of their
// own would cost more than it saves.
inline constexpr std::size_t kHandoffMinBytes = 64 * 1024;

// The scheme paths the handoff is reached through; nothing of the page may
// live under them (the asset table is checked for that).
inline constexpr std::string_view kHandoffPathPrefix = "/.bridge/";
inline constexpr std::string_view kHandoffBytesPath = "/.bridge/bytes/";  // + token, GET
inline constexpr std::string_view kHandoffUploadPath = "/.bridge/upload";  // POST

// One-shot, thread-safe store of byte payloads. Payloads nobody takes within
// the lifetime are dropped (a reloaded page never collects its answers), and
// the total held is capped: beyond it the oldest go first, though never the
// payload just put.
class ByteHandoff {
 public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;
  static constexpr std::chrono::seconds kDefaultLifetime{60};
  static constexpr std::size_t kDefaultCapacity = std::size_t{512} * 1024 * 1024;

  explicit ByteHandoff(Clock clock = std::chrono::steady_clock::now,
                       std::chrono::steady_clock::duration lifetime = kDefaultLifetime,
                       std::size_t capacity = kDefaultCapacity);

  // The token: 128 random bits as 32 lowercase hex digits.
  [[nodiscard]] std::string put(std::vector<std::uint8_t> bytes);
  // The payload under `token`, removed; nothing when unknown, taken or expired.
  [[nodiscard]] std::optional<std::vector<std::uint8_t>> take(std::string_view token);

  [[nodiscard]] std::size_t held_bytes() const;
  [[nodiscard]] std::size_t capacity() const noexcept { return capacity_; }

 private:
  struct Entry {
    std::string token;
    std::vector<std::uint8_t> bytes;
    std::chrono::steady_clock::time_point put_at;
  };

  void drop_expired(std::chrono::steady_clock::time_point now);
  void drop_oldest(std::size_t count);
  [[nodiscard]] std::string new_token();

  Clock clock_;
  std::chrono::steady_clock::duration lifetime_;
  std::size_t capacity_;
  mutable std::mutex mutex_;
  std::vector<Entry> entries_;  // oldest first
  std::size_t held_ = 0;
  std::random_device random_;
};

}  // namespace markleaf::bridge
