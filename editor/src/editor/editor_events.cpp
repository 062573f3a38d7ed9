/*
 * Listeners live in a map under increasing ids, so emit calls the matching ones in the order they
 * were added, and has_listeners scans them all.
 */
#include "editor/editor_events.hpp"

namespace penvas {

std::uint64_t EditorEvents::on(std::string event, Listener listener) {
  const auto id = next_id_++;
  listeners_.emplace(id, Entry{std::move(event), std::move(listener)});
  return id;
}

void EditorEvents::off(std::uint64_t id) { listeners_.erase(id); }

bool EditorEvents::has_listeners(std::string_view event) const {
  for (const auto& [id, entry] : listeners_) {
    if (entry.event == event) return true;
  }
  return false;
}

void EditorEvents::emit(std::string_view event, const Json& payload) {
  // Because of this copy, a listener that another listener removes during this emit is still
  // called this time.
  const auto listeners = listeners_;
  for (const auto& [id, entry] : listeners) {
    if (entry.event == event) entry.listener(payload);
  }
}

}  // namespace penvas
