#pragma once

// Remembers the host's ids of native events that one listener already turned
// into editor events, so that a second listener seeing the same native event
// leaves it alone. Only the most recent ids are kept: a native event is
// handled within one turn of the host's event loop.

#include <array>
#include <cstddef>
#include <cstdint>

namespace penvas {

class HandledEvents {
 public:
  void mark(std::uint64_t native_event_id) {
    ids_[next_] = native_event_id;
    next_ = (next_ + 1) % ids_.size();
    if (size_ < ids_.size()) ++size_;
  }
  [[nodiscard]] bool contains(std::uint64_t native_event_id) const {
    for (std::size_t i = 0; i < size_; ++i) {
      if (ids_[i] == native_event_id) return true;
    }
    return false;
  }

 private:
  std::array<std::uint64_t, 64> ids_{};
  std::size_t next_ = 0;
  std::size_t size_ = 0;
};

}  // namespace penvas
