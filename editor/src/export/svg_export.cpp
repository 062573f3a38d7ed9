/*
 * Drives a whole SVG export. It resolves the ids, builds the rendering list over the editor's
 * pages, computes the export box, and picks the colour mode, palette and root background. It then
 * asks each shape's util for its SVG and collects the results as fragments in a Drawing, together
 * with deduplicated definitions and font faces. svg_document assembles the final text. A lone
 * frame-like shape is not drawn itself; the root's background stands in for it.
 */
#include "export/svg_export.hpp"

#include <algorithm>
#include <type_traits>
#include <unordered_set>

#include "editor/editor.hpp"
#include "export/export_box.hpp"
#include "export/export_tree.hpp"
#include "export/svg_document.hpp"
#include "export/svg_root.hpp"
#include "styles/theme.hpp"

namespace penvas {
namespace {

// A props type with a scale member reports that value, and every other props alternative counts as
// 1; the branch is chosen at compile time for each alternative.
double scale_prop(const ShapeRecord& shape) {
  return std::visit(
      [](const auto& props) -> double {
        if constexpr (requires { props.scale; }) {
          return static_cast<double>(props.scale);
        } else {
          return 1.0;
        }
      },
      shape.props);
}

// Collects what the shapes drew, keeping the first of repeated definitions
// and font faces.
class Drawing {
 public:
  void add_defs(const std::vector<std::string>& defs) {
    for (const std::string& def : defs) {
      // Definitions are deduplicated by their full text, and the first occurrence keeps its place
      // in defs_.
      if (seen_defs_.insert(def).second) defs_ += def;
    }
  }
  void add_fonts(const std::vector<std::string>& faces) {
    for (const std::string& face : faces) {
      // A linear search keeps the faces in first-use order without repeats.
      if (std::find(fonts_.begin(), fonts_.end(), face) == fonts_.end()) fonts_.push_back(face);
    }
  }
  std::vector<ShapeFragment> fragments;

  [[nodiscard]] const std::string& defs() const { return defs_; }
  [[nodiscard]] std::vector<std::string> take_fonts() { return std::move(fonts_); }

 private:
  std::unordered_set<std::string> seen_defs_;
  std::string defs_;
  std::vector<std::string> fonts_;
};

std::vector<std::string> export_ids(Editor& editor, std::vector<std::string> ids) {
  if (ids.empty()) {
    const auto& all = editor.get_current_page_shape_ids();
    ids.assign(all.begin(), all.end());
    // The whole-page case copies and sorts the ids so the order is by id. Given ids are only
    // filtered; their order and any duplicates are kept.
    std::sort(ids.begin(), ids.end());
    return ids;
  }
  std::erase_if(ids, [&](const std::string& id) { return editor.get_shape(id) == nullptr; });
  return ids;
}

}  // namespace

std::optional<SvgExport> export_svg(Editor& editor, std::vector<std::string> ids,
                                    const ExportOptions& options, std::string_view export_prefix,
                                    bool lift_base, bool for_raster) {
  ids = export_ids(editor, std::move(ids));
  if (ids.empty()) return std::nullopt;

  const std::vector<ExportPage> pages = export_pages(editor);
  const std::vector<RenderingEntry> list = rendering_list(pages, ids);
  // first is non-null only for exactly one surviving id, and it is dereferenced below only behind
  // single_frame, which implies it is non-null.
  const ShapeRecord* first = ids.size() == 1 ? editor.get_shape(ids.front()) : nullptr;
  const bool single_frame = first != nullptr && editor.shape_utils().of(first->type()).is_frame_like(*first);

  const std::vector<ExportBoxItem> items = export_box_items(list);
  const auto box = compute_export_box(
      {items, options.bounds, options.padding, single_frame, options.scale});
  if (!box) return std::nullopt;

  const ColorMode mode = export_color_mode(options.dark_mode, editor.user_preferences().color_mode());
  const Palette& palette = default_theme().palette(mode);
  SvgRoot root;
  root.width = box->width;
  root.height = box->height;
  root.view_box = box->box;
  root.preserve_aspect_ratio = options.preserve_aspect_ratio;
  root.color_mode = mode;
  // Frames in this program never show their colours, so a frame exported
  // alone is backed by the palette's solid colour.
  root.background_color = std::string(export_background_color(
      palette, {options.background.value_or(editor.get_instance_state().exportBackground),
                single_frame, std::nullopt}));

  SvgRenderContext context;
  context.for_export = true;
  context.dark_mode = mode == ColorMode::dark;
  context.zoom = 1;
  context.export_prefix = std::string(export_prefix);

  Drawing drawing;
  std::vector<ExportRedaction> redactions;
  for (const RenderingEntry& entry : list) {
    // The lone frame itself is not drawn; the palette's solid colour chosen above as the root
    // background stands in for it.
    if (single_frame && entry.id == first->id) continue;
    const ShapeRecord* shape = editor.get_shape(entry.id);
    if (shape == nullptr) continue;
    // In a raster export, a shape whose util returns a redaction is not drawn. Instead it is
    // recorded with its box's page-space corners, for the host to apply to the pixels.
    if (for_raster) {
      if (auto how = editor.shape_utils().of(shape->type()).get_redaction(*shape, context.dark_mode)) {
        const Affine page = editor.get_shape_page_transform(shape->id);
        std::vector<PagePoint> corners{page.apply({0, 0}), page.apply({how->w, 0}), page.apply({how->w, how->h}),
                                       page.apply({0, how->h})};
        redactions.push_back({std::move(*how), std::move(corners)});
        continue;
      }
    }
    std::optional<ShapeSvg> svg;
    // A util that throws is logged and only its shape is skipped, so the rest of the export still
    // completes.
    try {
      svg = editor.shape_utils().of(shape->type()).to_svg(editor, *shape, context);
    } catch (const std::exception& error) {
      editor.host().log_warning(std::string("Export: could not draw ") + shape->id + ": " + error.what());
      continue;
    }
    if (!svg) continue;
    const Affine transform = editor.get_shape_page_transform(shape->id);
    const double scale = scale_prop(*shape);
    // Both fragments share the transform, scale, opacity and mask. Only their stacking index
    // differs, and that index places background layers beneath foregrounds once svg_document
    // sorts.
    if (svg->background) {
      drawing.fragments.push_back({shape->id, entry.background_index, std::move(*svg->background),
                                   transform, scale, entry.opacity, entry.mask});
    }
    if (!svg->markup.empty()) {
      drawing.fragments.push_back({shape->id, entry.foreground_index, std::move(svg->markup), transform,
                                   scale, entry.opacity, entry.mask});
    }
    drawing.add_defs(svg->defs);
    drawing.add_fonts(svg->font_faces);
  }

  SvgExport result;
  // A root with its own aspect rule places the document where the host's
  // plain scaling would not.
  if (lift_base && !options.preserve_aspect_ratio) result.base_image = lift_base_image(editor, drawing.fragments);
  // The chosen colour is kept for the result before the root turns transparent, so the host can
  // still paint it beneath the lifted base image.
  const std::string background = root.background_color;
  if (result.base_image) root.background_color = "transparent";
  result.svg = svg_document(root, export_prefix, std::move(drawing.fragments), drawing.defs());
  result.view_box = box->box;
  result.width = box->width;
  result.height = box->height;
  result.trim_padding = box->trim_padding;
  result.background_color = background;
  result.font_faces = drawing.take_fonts();
  result.redactions = std::move(redactions);
  return result;
}

}  // namespace penvas
