#pragma once

#include "editor/content/content.hpp"

#include <optional>
#include <string>
#include <vector>

namespace penvas {

class Editor;

// The shapes of the current page named by `ids` (others are skipped) with
// their descendants, the bindings that start or end at any of them, the
// assets they show and the users their notes name. Nothing when no shape
// is named.
[[nodiscard]] std::optional<Content> get_content_from_current_page(Editor& editor, const std::vector<std::string>& ids);

// The plain text of every shape of the content that has text, joined by
// single spaces (what other programs get when shapes are copied).
[[nodiscard]] std::string content_plain_text(Editor& editor, const Content& content);

}  // namespace penvas
