#pragma once

#include "geometry/spaces.hpp"
#include "store/json.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace penvas {

class Editor;

// Pastes text as a text shape centred on `point` (else the viewport's
// centre), kept clear of the viewport's top: the text cleaned
// (clean_pasted_text), or `rich_text` when the paste brought one; centred
// when it is one paragraph, else aligned to the start (the end for
// right-to-left script); wrapped at a width limit it would pass. Sets the
// undo mark "paste". Answers the new shape's id; nothing for blank text or
// a read-only editor.
std::optional<std::string> paste_text(Editor& editor, std::string_view text, std::optional<PagePoint> point,
                                      const std::optional<Json>& rich_text = std::nullopt);

}  // namespace penvas
