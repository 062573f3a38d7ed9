#pragma once

// A raster export of a screenshot is mostly the screenshot. Decoding it again
// inside an SVG image costs more than the rest of the export together, while
// the page already holds it decoded. When the lowest thing drawn is an image
// shown as it is (upright, unmirrored, uncropped, opaque, wholly inside its
// clip), it is taken out of the document and the host draws it straight onto
// the canvas beneath the rest; the pixels come out the same.

#include <optional>
#include <string>
#include <vector>

#include "camera/page_box.hpp"
#include "export/svg_document.hpp"

namespace penvas {

class Editor;

struct BaseImage {
  std::string asset_id;
  PageBox rect;  // page space
};

// Sorts `fragments` by index (as the document draws them) and removes the
// lowest when it qualifies, answering what the host must draw in its place.
[[nodiscard]] std::optional<BaseImage> lift_base_image(Editor& editor, std::vector<ShapeFragment>& fragments);

}  // namespace penvas
