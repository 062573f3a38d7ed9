#pragma once

// A shape type's util: everything the editor's generic code (hit testing,
// selection, the select tool's drags, exports, the JSON API) asks about a
// shape instead of testing its type name. Every operation is optional: the
// defaults below are what a type without an opinion gets, so a new type
// overrides only what differs.

#include "geometry/geometry2d.hpp"
#include "store/json.hpp"
#include "store/records.hpp"
#include "styles/display_values.hpp"
#include "styles/style_values.hpp"

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace penvas {

class ShapeContext;

// How a shape is being drawn: on the canvas, or into an exported SVG.
struct SvgRenderContext {
  bool for_export = false;
  bool dark_mode = false;
  // The camera's zoom on the canvas (1 in exports), for details that stay a
  // constant size on screen.
  double zoom = 1;
  // Exports prefix every id they define ("export_3_") so that two exports
  // inlined into one page never clash.
  std::string export_prefix;
};

// A shape's drawing, in the shape's own space (the caller applies its page
// transform, opacity and clip).
struct ShapeSvg {
  std::string markup;
  // Drawn below every foreground layer (frames' fill).
  std::optional<std::string> background;
  // Definitions the markup refers to (patterns, gradients), each complete.
  std::vector<std::string> defs;
  // Font faces the markup uses, by face key ("penvas_draw", "penvas_draw_bold",
  // "penvas_mono_italic_bold"): the keys of the page's font asset table.
  std::vector<std::string> font_faces;
};

// Which handle a resize drags; `scale_shape` scales the whole selection.
enum class ResizeHandle { top, right, bottom, left, top_left, top_right, bottom_right, bottom_left };
enum class ResizeMode { resize_bounds, scale_shape };

// What editing a shape changes: its rich text in place, its name through a
// heading field, or nothing (the shape is never edited as text).
enum class EditTarget { none, rich_text, name };

// A resize in progress, relative to the shape as it was when it began.
struct ResizeInfo {
  ResizeHandle handle = ResizeHandle::bottom_right;
  ResizeMode mode = ResizeMode::resize_bounds;
  double scale_x = 1;
  double scale_y = 1;
  // Where the shape's origin lands (parent space) under the scale, before
  // any correction for flips or minimum sizes.
  double new_x = 0;
  double new_y = 0;
  // The shape's local bounds when the resize began.
  Box initial_bounds;
};

// A point of a shape the user drags on its own (an arrow's end, a line's
// vertex), in the shape's space.
struct ShapeHandle {
  enum class Kind { vertex, virtual_point, create, text_label };
  std::string id;
  Kind kind = Kind::vertex;
  std::string index;
  Vec2 point;
  bool can_snap = false;
  bool can_bind = false;
};

struct HandleDrag {
  ShapeHandle handle;
  // The shape when the drag began.
  ShapeRecord initial;
  bool is_precise = false;
};

// An asset's pixels that a shape shows as they are, filling `w` × `h` from
// its origin: a raster export may let the host draw them straight onto the
// canvas instead of decoding them again inside the document.
struct PlainPicture {
  std::string asset_id;
  double w = 0;
  double h = 0;
};

// Shapes dragged onto, over or off another shape.
using DraggedShapes = std::vector<const ShapeRecord*>;

class ShapeUtil {
 public:
  ShapeUtil() = default;
  virtual ~ShapeUtil() = default;
  ShapeUtil(const ShapeUtil&) = delete;
  ShapeUtil& operator=(const ShapeUtil&) = delete;

  // --- configuration -------------------------------------------------------
  // Replaces some of the type's options ({"displayValues": {...}}); throws
  // std::invalid_argument for a value the type cannot use. Options the type
  // does not have are left alone.
  virtual void configure(const Json& /*options*/) {}

  // --- props -----------------------------------------------------------------
  // Props that new shapes of the type start from over the record defaults;
  // nullopt keeps the record defaults.
  [[nodiscard]] virtual std::optional<Json> get_default_props() const { return std::nullopt; }
  // The props between `from` (t = 0) and `to` (t = 1), for animated changes:
  // by default the nearer end's.
  [[nodiscard]] virtual ShapeProps get_interpolated_props(const ShapeRecord& from, const ShapeRecord& to,
                                                          double t) const {
    return t > 0.5 ? to.props : from.props;
  }
  // The drawing values a shape's styles stand for, and the configured ones
  // that win over them.
  [[nodiscard]] virtual DisplayValues get_default_display_values(const ShapeRecord&, const DisplayContext&) const {
    return {};
  }
  [[nodiscard]] virtual DisplayValues get_custom_display_values(const ShapeRecord&, const DisplayContext&) const {
    return {};
  }
  [[nodiscard]] DisplayValues display_values(const ShapeRecord& shape, const DisplayContext& context) const;
  // Which props hold styles, in the order the type declares them (a geo
  // shape's `align` holds penvas:horizontalAlign): what new shapes take from
  // the styles for next shapes and what the style panel shows.
  [[nodiscard]] virtual std::span<const style::StyleProp> get_style_props() const { return {}; }

  // --- geometry ----------------------------------------------------------------
  // The outline in the shape's own space. The editor keeps it until the record
  // changes (ShapeContext::get_shape_geometry). By default a `w` × `h` box for props
  // that have a size, else an empty box at the origin.
  [[nodiscard]] virtual GeometryPtr get_geometry(ShapeContext& editor, const ShapeRecord& shape) const;
  // Whether a point inside the geometry (shape space) still misses the shape:
  // see-through pixels of an image, outside a round crop.
  [[nodiscard]] virtual bool excludes_point(ShapeContext&, const ShapeRecord&, Vec2 /*local*/) const { return false; }
  // Whether the pointer hits the shape's labels before anything below it.
  [[nodiscard]] virtual bool hits_labels_first(const ShapeRecord&) const { return false; }
  // A label that keeps one size on screen (a frame's heading), which cached
  // geometry cannot hold: its box in the shape's own space at `zoom`.
  [[nodiscard]] virtual std::optional<Box> get_screen_label_bounds(ShapeContext&, const ShapeRecord&, double /*zoom*/) const {
    return std::nullopt;
  }
  // Where other shapes' snap points line up with this one when it is moved
  // or resized (shape space): by default its bounds' corners and centre.
  [[nodiscard]] virtual std::vector<Vec2> get_bounds_snap_points(ShapeContext& editor, const ShapeRecord& shape) const;
  // Points and outlines a dragged handle may snap to (shape space).
  [[nodiscard]] virtual std::vector<Vec2> get_handle_snap_points(ShapeContext&, const ShapeRecord&) const { return {}; }
  // A clip for the shape's children (shape space), or nullopt.
  [[nodiscard]] virtual std::optional<std::vector<Vec2>> get_clip_path(ShapeContext&, const ShapeRecord&) const {
    return std::nullopt;
  }
  // Whether the clip applies to this child.
  [[nodiscard]] virtual bool should_clip_child(const ShapeRecord& /*child*/) const { return true; }
  // How far (in the shape's page units) the selection box of the shape alone
  // stands off its geometry.
  [[nodiscard]] virtual double expand_selection_outline_px(const ShapeRecord&) const { return 0; }

  // --- what the shape is ---------------------------------------------------------
  // Frames: hit on their outline band, always candidates for a hit, drop
  // targets for dragged shapes, bounds of a single-shape export.
  [[nodiscard]] virtual bool is_frame_like(const ShapeRecord&) const { return false; }
  // Groups: nothing of their own to hit, brush or snap to; stand for their
  // children in the selection.
  [[nodiscard]] virtual bool is_group_like(const ShapeRecord&) const { return false; }
  // Whether the shape's children draw above its background layer in exports.
  [[nodiscard]] virtual bool provides_background_for_children(const ShapeRecord&) const { return false; }
  // Whether the export box snaps to the shape.
  [[nodiscard]] virtual bool is_export_bounds_container(const ShapeRecord&) const { return false; }
  // The shape's text as plain text, when it has any.
  [[nodiscard]] virtual std::optional<std::string> get_text(const ShapeRecord&) const { return std::nullopt; }
  // The font faces its drawing needs (keys of the page's font asset table).
  [[nodiscard]] virtual std::vector<std::string> get_font_faces(const ShapeRecord&) const { return {}; }

  // --- capabilities ------------------------------------------------------------------
  [[nodiscard]] virtual bool can_bind(const ShapeRecord&, std::string_view /*from_type*/) const { return true; }
  // Whether a double click or the text tool may start editing the shape.
  [[nodiscard]] virtual bool can_edit(const ShapeRecord&) const { return false; }
  // What an edit of the shape changes; only a type that has text answers
  // rich_text, so no other record is ever handed rich text to hold.
  [[nodiscard]] virtual EditTarget edit_target(const ShapeRecord&) const { return EditTarget::none; }
  [[nodiscard]] virtual bool can_snap(const ShapeRecord&) const { return true; }
  [[nodiscard]] virtual bool can_resize(const ShapeRecord&) const { return true; }
  // Whether resizing the shape resizes its children too rather than
  // carrying them along.
  [[nodiscard]] virtual bool can_resize_children(const ShapeRecord&) const { return false; }
  // Whether a resize keeps the shape's proportions whatever the handle.
  [[nodiscard]] virtual bool is_aspect_ratio_locked(const ShapeRecord&) const { return false; }
  // Whether a lone shape's side handles set its width instead of scaling it
  // (and stay for coarse pointers).
  [[nodiscard]] virtual bool side_handles_set_width(const ShapeRecord&) const { return false; }
  // Whether the shape shows controls along its top edge, which a coarse
  // pointer's rotate handle keeps clear of.
  [[nodiscard]] virtual bool has_top_controls(const ShapeRecord&) const { return false; }
  // Whether a new shape of `child_type` created over this one becomes its child.
  [[nodiscard]] virtual bool can_receive_new_children_of_type(const ShapeRecord&, std::string_view) const {
    return false;
  }
  // Whether children of `child_type` may leave the shape when dragged off it.
  [[nodiscard]] virtual bool can_remove_children_of_type(const ShapeRecord&, std::string_view) const { return true; }
  // Shapes dragged by their own handles, and dots, show no resize or rotate
  // handles when they are the only selected shape.
  [[nodiscard]] virtual bool hide_resize_handles(const ShapeRecord&) const { return false; }
  [[nodiscard]] virtual bool hide_rotate_handle(const ShapeRecord&) const { return false; }
  [[nodiscard]] virtual bool hide_selection_bounds_bg(const ShapeRecord&) const { return false; }
  [[nodiscard]] virtual bool hide_selection_bounds_fg(const ShapeRecord&) const { return false; }

  // --- handles ---------------------------------------------------------------------------
  [[nodiscard]] virtual std::vector<ShapeHandle> get_handles(ShapeContext&, const ShapeRecord&) const { return {}; }
  // Each hook may return the shape changed (nullopt: no change).
  [[nodiscard]] virtual std::optional<ShapeRecord> on_handle_drag_start(ShapeContext&, const ShapeRecord&) const {
    return std::nullopt;
  }
  [[nodiscard]] virtual std::optional<ShapeRecord> on_handle_drag(ShapeContext&, const ShapeRecord&, const HandleDrag&) const {
    return std::nullopt;
  }

  // --- lifecycle ---------------------------------------------------------------------------
  // May replace a record about to be created or updated.
  [[nodiscard]] virtual std::optional<ShapeRecord> on_before_create(ShapeContext&, const ShapeRecord&) const {
    return std::nullopt;
  }
  [[nodiscard]] virtual std::optional<ShapeRecord> on_before_update(ShapeContext&, const ShapeRecord& /*previous*/,
                                                                    const ShapeRecord& /*next*/) const {
    return std::nullopt;
  }
  [[nodiscard]] virtual std::optional<ShapeRecord> on_click(ShapeContext&, const ShapeRecord&) const { return std::nullopt; }
  [[nodiscard]] virtual std::optional<ShapeRecord> on_double_click(ShapeContext&, const ShapeRecord&) const {
    return std::nullopt;
  }
  [[nodiscard]] virtual std::optional<ShapeRecord> on_double_click_handle(ShapeContext&, const ShapeRecord&,
                                                                          const ShapeHandle&) const {
    return std::nullopt;
  }
  [[nodiscard]] virtual std::optional<ShapeRecord> on_double_click_edge(ShapeContext&, const ShapeRecord&) const {
    return std::nullopt;
  }
  [[nodiscard]] virtual std::optional<ShapeRecord> on_double_click_corner(ShapeContext&, const ShapeRecord&) const {
    return std::nullopt;
  }
  virtual void on_edit_start(ShapeContext&, const ShapeRecord&) const {}
  // Called when editing of the shape ends (the shape as it is then).
  virtual void on_edit_end(ShapeContext&, const ShapeRecord&) const {}
  // Fonts finished loading: anything measured with a fallback font is stale.
  virtual void on_fonts_loaded() const {}

  // --- the select tool's drags: `initial` is the shape when the drag began,
  // `current` as it is now; each may return the shape changed. ----------------
  [[nodiscard]] virtual std::optional<ShapeRecord> on_translate_start(ShapeContext&, const ShapeRecord&) const {
    return std::nullopt;
  }
  [[nodiscard]] virtual std::optional<ShapeRecord> on_translate(ShapeContext&, const ShapeRecord& /*initial*/,
                                                                const ShapeRecord& /*current*/) const {
    return std::nullopt;
  }
  [[nodiscard]] virtual std::optional<ShapeRecord> on_translate_end(ShapeContext&, const ShapeRecord& /*initial*/,
                                                                    const ShapeRecord& /*current*/) const {
    return std::nullopt;
  }
  virtual void on_translate_cancel(ShapeContext&, const ShapeRecord& /*initial*/, const ShapeRecord& /*current*/) const {}
  [[nodiscard]] virtual std::optional<ShapeRecord> on_resize_start(ShapeContext&, const ShapeRecord&) const {
    return std::nullopt;
  }
  // The shape resized from `initial`; nullopt when the type cannot be
  // resized (it then only moves with the resize).
  [[nodiscard]] virtual std::optional<ShapeRecord> on_resize(ShapeContext&, const ShapeRecord& /*initial*/,
                                                             const ResizeInfo&) const {
    return std::nullopt;
  }
  [[nodiscard]] virtual std::optional<ShapeRecord> on_resize_end(ShapeContext&, const ShapeRecord& /*initial*/,
                                                                 const ShapeRecord& /*current*/) const {
    return std::nullopt;
  }
  virtual void on_resize_cancel(ShapeContext&, const ShapeRecord& /*initial*/, const ShapeRecord& /*current*/) const {}
  [[nodiscard]] virtual std::optional<ShapeRecord> on_rotate_start(ShapeContext&, const ShapeRecord&) const {
    return std::nullopt;
  }
  [[nodiscard]] virtual std::optional<ShapeRecord> on_rotate(ShapeContext&, const ShapeRecord& /*initial*/,
                                                             const ShapeRecord& /*current*/) const {
    return std::nullopt;
  }
  [[nodiscard]] virtual std::optional<ShapeRecord> on_rotate_end(ShapeContext&, const ShapeRecord& /*initial*/,
                                                                 const ShapeRecord& /*current*/) const {
    return std::nullopt;
  }
  virtual void on_rotate_cancel(ShapeContext&, const ShapeRecord& /*initial*/, const ShapeRecord& /*current*/) const {}

  // --- shapes dragged onto this one (frames take them in) ------------------------
  virtual void on_drag_shapes_in(ShapeContext&, const ShapeRecord&, const DraggedShapes&) const {}
  virtual void on_drag_shapes_over(ShapeContext&, const ShapeRecord&, const DraggedShapes&) const {}
  virtual void on_drag_shapes_out(ShapeContext&, const ShapeRecord&, const DraggedShapes&) const {}
  virtual void on_drop_shapes_over(ShapeContext&, const ShapeRecord&, const DraggedShapes&) const {}

  // --- bindings: this shape is bound to `target` ---------------------------------
  [[nodiscard]] virtual std::optional<ShapeRecord> on_bound_shape_changed(ShapeContext&, const ShapeRecord& /*shape*/,
                                                                          const ShapeRecord& /*target*/) const {
    return std::nullopt;
  }
  [[nodiscard]] virtual std::optional<ShapeRecord> on_bound_shape_deleted(ShapeContext&, const ShapeRecord& /*shape*/,
                                                                          const ShapeRecord& /*target*/) const {
    return std::nullopt;
  }

  // --- assets ------------------------------------------------------------------------
  // A shape (as {"type", "props"} JSON) showing the asset, when the type shows
  // assets of its kind.
  [[nodiscard]] virtual std::optional<Json> create_shape_for_asset(const AssetRecord&) const { return std::nullopt; }
  // The asset the shape shows unchanged (uncropped, unmirrored, a still
  // raster every canvas draws exactly as the document would), if any.
  [[nodiscard]] virtual std::optional<PlainPicture> get_plain_picture(ShapeContext&, const ShapeRecord&) const {
    return std::nullopt;
  }

  // --- drawing -------------------------------------------------------------------------
  // Nothing to draw (an empty text that is not being edited) answers nullopt.
  [[nodiscard]] virtual std::optional<ShapeSvg> to_svg(ShapeContext&, const ShapeRecord&, const SvgRenderContext&) const {
    return std::nullopt;
  }
  // Drawn below every foreground layer (a frame's fill).
  [[nodiscard]] virtual std::optional<std::string> to_background_svg(ShapeContext&, const ShapeRecord&,
                                                                     const SvgRenderContext&) const {
    return std::nullopt;
  }
  // The selection and hover outline's path data at `zoom`; nullopt draws the
  // geometry's bounds.
  [[nodiscard]] virtual std::optional<std::string> get_indicator_path(ShapeContext&, const ShapeRecord&, double /*zoom*/) const {
    return std::nullopt;
  }
};

// The utils by type. Fails with "No shape util found for type "<type>"" for
// a type nothing is registered for.
class ShapeUtils {
 public:
  ShapeUtils();
  [[nodiscard]] const ShapeUtil& of(std::string_view type) const;
  void replace(std::string_view type, std::unique_ptr<ShapeUtil> util);
  // Replaces some options of a registered type (ShapeUtil::configure).
  void configure(std::string_view type, const Json& options);
  template <class Fn>
  void for_each(Fn&& fn) const {
    for (const auto& [type, util] : by_type_) fn(type, *util);
  }

 private:
  std::unordered_map<std::string, std::unique_ptr<ShapeUtil>> by_type_;
};

}  // namespace penvas
