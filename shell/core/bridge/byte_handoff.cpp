/*
 * Keeps one-shot byte payloads under random tokens in a vector ordered oldest first, all guarded
 * by one mutex. held_ counts the bytes of parked payloads and reading_ counts room reserved by
 * uploads still being read, and the cap is checked against their sum. Every public entry first
 * drops expired payloads. put then evicts the oldest to fit, while an upload reserves room in
 * advance through UploadRoom::grow and put_upload moves that reservation into held_ without
 * evicting anything.
 */
#include "bridge/byte_handoff.hpp"

#include <algorithm>
#include <iterator>
#include <utility>

namespace markleaf::bridge {

ByteHandoff::ByteHandoff(Clock clock, std::chrono::steady_clock::duration lifetime, std::size_t capacity)
    : clock_(std::move(clock)), lifetime_(lifetime), capacity_(capacity) {}

std::string ByteHandoff::put(std::vector<std::uint8_t> bytes) {
  const std::lock_guard lock(mutex_);
  const auto now = clock_();
  drop_expired(now);
  held_ += bytes.size();
  entries_.push_back({new_token(), std::move(bytes), now});
  // Counts how many of the oldest entries must go, stopping before the new last one; e.g. capacity
  // 100, entries 40 and 50, put 30: used 120, dropping the 40 leaves 80, so one goes.
  std::size_t evict = 0;
  for (std::size_t used = held_ + reading_; used > capacity_ && evict + 1 < entries_.size(); ++evict)
    used -= entries_[evict].bytes.size();
  drop_oldest(evict);
  return entries_.back().token;
}

std::string ByteHandoff::put_upload(UploadRoom room, std::vector<std::uint8_t> bytes) {
  const std::lock_guard lock(mutex_);
  const auto now = clock_();
  drop_expired(now);
  // Zeroing the room's size means its destructor gives nothing back a second time.
  reading_ -= std::exchange(room.size_, 0);
  held_ += bytes.size();
  entries_.push_back({new_token(), std::move(bytes), now});
  return entries_.back().token;
}

ByteHandoff::UploadRoom::UploadRoom(UploadRoom&& other) noexcept
    : owner_(other.owner_), size_(std::exchange(other.size_, 0)) {}

ByteHandoff::UploadRoom& ByteHandoff::UploadRoom::operator=(UploadRoom&& other) noexcept {
  if (this != &other) {
    release();
    owner_ = other.owner_;
    size_ = std::exchange(other.size_, 0);
  }
  return *this;
}

ByteHandoff::UploadRoom::~UploadRoom() { release(); }

void ByteHandoff::UploadRoom::release() noexcept {
  // A moved-from or never-grown room has nothing to give back and does not lock.
  if (size_ == 0) return;
  const std::lock_guard lock(owner_->mutex_);
  owner_->reading_ -= std::exchange(size_, 0);
}

bool ByteHandoff::UploadRoom::grow(std::size_t bytes) {
  const std::lock_guard lock(owner_->mutex_);
  owner_->drop_expired(owner_->clock_());
  const std::size_t used = owner_->held_ + owner_->reading_;
  // Tested as bytes > capacity - used so the sum never overflows; e.g. capacity 100, used 70: 30
  // more fits, 31 does not.
  if (used > owner_->capacity_ || bytes > owner_->capacity_ - used) return false;
  owner_->reading_ += bytes;
  size_ += bytes;
  return true;
}

std::optional<std::vector<std::uint8_t>> ByteHandoff::take(std::string_view token) {
  const std::lock_guard lock(mutex_);
  drop_expired(clock_());
  const auto found = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.token == token; });
  if (found == entries_.end()) return std::nullopt;
  std::vector<std::uint8_t> bytes = std::move(found->bytes);
  held_ -= bytes.size();
  entries_.erase(found);
  return bytes;
}

std::size_t ByteHandoff::held_bytes() const {
  const std::lock_guard lock(mutex_);
  return held_;
}

void ByteHandoff::drop_expired(std::chrono::steady_clock::time_point now) {
  // Entries are oldest first, so the first live one ends the run of expired ones before it.
  const auto live = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return now - e.put_at < lifetime_; });
  drop_oldest(static_cast<std::size_t>(std::distance(entries_.begin(), live)));
}

void ByteHandoff::drop_oldest(std::size_t count) {
  const auto end = entries_.begin() + static_cast<std::ptrdiff_t>(count);
  for (auto it = entries_.begin(); it != end; ++it) held_ -= it->bytes.size();
  entries_.erase(entries_.begin(), end);
}

std::string ByteHandoff::new_token() {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string token;
  token.reserve(32);
  // Each of 4 random 32-bit words is written as 8 hex digits, high nibble first, giving 32
  // characters.
  for (int word = 0; word < 4; ++word) {
    const std::uint32_t bits = random_();
    for (int shift = 28; shift >= 0; shift -= 4) token.push_back(kHex[(bits >> shift) & 0xfu]);
  }
  return token;
}

}  // namespace markleaf::bridge
