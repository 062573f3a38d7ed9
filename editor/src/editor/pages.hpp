#pragma once

// The drawing's pages: listing, switching, adding, removing and renaming.

#include "store/records.hpp"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace penvas {

class Editor;

class Pages {
 public:
  static constexpr std::size_t kMaxPages = 40;

  explicit Pages(Editor& editor) : editor_(editor) {}

  // In page order.
  [[nodiscard]] std::vector<const PageRecord*> all() const;
  // Kept in the undo history without dropping redos, like a selection.
  void set_current(const std::string& page_id);
  // Adds a page after the last one; its id, or nullopt at the page limit or
  // in read-only mode.
  std::optional<std::string> create(std::string name, std::optional<std::string> id = std::nullopt);
  // Removes the page with its shapes; the drawing always keeps one page.
  void remove(const std::string& page_id);
  void rename(const std::string& page_id, std::string name);

 private:
  Editor& editor_;
};

}  // namespace penvas
