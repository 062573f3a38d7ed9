#pragma once

// The whole SVG export of a set of shapes: the rendering list over the
// editor's pages, the export box, the background, every shape util's drawing
// wrapped with its placement, and the definitions they need. Font files are
// not inlined here (the core cannot fetch): the result names the faces used
// and the host adds their @font-face rules to the document's `defs`.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "camera/page_box.hpp"
#include "export/base_image.hpp"
#include "export/export_options.hpp"
#include "shapes/shape_util.hpp"

namespace penvas {

class Editor;

// A redaction of a raster export: how, and its box's corners in page space
// (clockwise from its own origin), in paint order.
struct ExportRedaction {
  Redaction how;
  std::vector<PagePoint> corners;
};

struct SvgExport {
  std::string svg;
  PageBox view_box;           // page space
  double width = 0;           // output units
  double height = 0;
  double trim_padding = 0;    // page units; 0 = nothing to trim
  std::string background_color;  // the root's, "transparent" without background
  // Face keys ("penvas_draw_bold", ...) in first-use order, no repeats.
  std::vector<std::string> font_faces;
  // Present when asked for and the lowest image was taken out of `svg`; the
  // document is then transparent and the host paints the background, this
  // image, then the document.
  std::optional<BaseImage> base_image;
  // With `for_raster` only: the boxes whose pixels the host replaces once it
  // has drawn the document (their shapes are not in `svg`).
  std::vector<ExportRedaction> redactions;
};

// `ids` empty means every shape of the current page, ordered by id; ids of
// missing shapes are ignored. Answers nothing when nothing has bounds to
// export. `export_prefix` ("export_3_") keeps this export's element ids apart
// from every other's. A shape util that throws loses only its own drawing.
// `for_raster`: the host rasterises the document into PNG, JPEG or WebP, so
// redactions are left out of `svg` and listed in `redactions` for it to
// apply to the pixels; otherwise they are drawn (opaque) into the document.
[[nodiscard]] std::optional<SvgExport> export_svg(Editor& editor, std::vector<std::string> ids,
                                                  const ExportOptions& options,
                                                  std::string_view export_prefix,
                                                  bool lift_base = false, bool for_raster = false);

}  // namespace penvas
