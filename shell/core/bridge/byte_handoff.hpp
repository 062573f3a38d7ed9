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
// payload just put. Uploads from the page count against the same cap while
// they are read, so no number of them at once holds more than the cap.
class ByteHandoff {
 public:
  // The room one upload takes while its body is read; given back when the
  // room goes, unless the upload was parked with put_upload. The handoff must
  // outlive it.
  class UploadRoom {
   public:
    UploadRoom(UploadRoom&& other) noexcept;
    UploadRoom& operator=(UploadRoom&& other) noexcept;
    UploadRoom(const UploadRoom&) = delete;
    UploadRoom& operator=(const UploadRoom&) = delete;
    ~UploadRoom();

    // Takes `bytes` more; false, taking nothing, when that would pass the cap.
    [[nodiscard]] bool grow(std::size_t bytes);
    [[nodiscard]] std::size_t size() const noexcept { return size_; }

   private:
    friend class ByteHandoff;
    explicit UploadRoom(ByteHandoff& owner) noexcept : owner_(&owner) {}
    void release() noexcept;

    ByteHandoff* owner_;
    std::size_t size_ = 0;
  };

  using Clock = std::function<std::chrono::steady_clock::time_point()>;
  static constexpr std::chrono::seconds kDefaultLifetime{60};
  static constexpr std::size_t kDefaultCapacity = std::size_t{512} * 1024 * 1024;

  explicit ByteHandoff(Clock clock = std::chrono::steady_clock::now,
                       std::chrono::steady_clock::duration lifetime = kDefaultLifetime,
                       std::size_t capacity = kDefaultCapacity);

  // The token: 128 random bits as 32 lowercase hex digits.
  [[nodiscard]] std::string put(std::vector<std::uint8_t> bytes);
  // Room for an upload about to be read, empty at first.
  [[nodiscard]] UploadRoom start_upload() { return UploadRoom(*this); }
  // Parks an upload read into `room`; it is held like any payload, and never
  // pushes others out (its room was counted all along).
  [[nodiscard]] std::string put_upload(UploadRoom room, std::vector<std::uint8_t> bytes);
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
  std::size_t reading_ = 0;  // room taken by uploads being read
  std::random_device random_;
};

}  // namespace markleaf::bridge
