#pragma once

// The editor's events for the page and the host: "created-shapes",
// "edited-shapes", "deleted-shapes", "edit", "max-shapes", "crash", "tool"...

#include "store/json.hpp"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace penvas {

class EditorEvents {
 public:
  using Listener = std::function<void(const Json& payload)>;

  // An id for off().
  std::uint64_t on(std::string event, Listener listener);
  void off(std::uint64_t id);
  [[nodiscard]] bool has_listeners(std::string_view event) const;
  // Listeners added or removed by a listener take effect from the next emit.
  void emit(std::string_view event, const Json& payload);

 private:
  struct Entry {
    std::string event;
    Listener listener;
  };
  std::map<std::uint64_t, Entry> listeners_;
  std::uint64_t next_id_ = 1;
};

}  // namespace penvas
