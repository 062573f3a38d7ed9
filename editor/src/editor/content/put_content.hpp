#pragma once

#include "editor/content/content.hpp"
#include "geometry/spaces.hpp"

#include <optional>
#include <string>
#include <vector>

namespace penvas {

class Editor;

struct PutContentOptions {
  // Where the content's centre goes (and what it is dropped into).
  std::optional<PagePoint> point;
  // Select the put shapes.
  bool select = false;
  // Keep the content's shape and binding ids instead of making new ones.
  bool preserve_ids = false;
  // Leave the content where its records say when no point is given.
  bool preserve_position = false;
};

// Puts content onto the current page in one transaction: the shapes under
// new ids after the other shapes of their new parent (the shape under the
// point, or the selection's common container, that can take them; else the
// page), the bindings between them (others are dropped), the users and
// assets the store lacks. The roots are centred on the point, the target
// shape, where they were (when any is in view or positions are preserved)
// or the viewport's centre; on the page, a root whose centre lies in a
// frame goes into it. Nothing happens in read-only mode, and nothing when
// the page would hold more than its shape limit ("max-shapes" is emitted).
// Answers the ids of the roots as put.
std::vector<std::string> put_content_onto_current_page(Editor& editor, const Content& content,
                                                       const PutContentOptions& options = {});

}  // namespace penvas
