/*
 * Gives the note type its scaled box geometry, its label-first hit rule, its plain text and its
 * six style props, each read from the record's NoteProps.
 */
#include "shapes/note/note_util.hpp"

#include "geometry/polygon2d.hpp"
#include "shapes/label_text.hpp"

namespace penvas {

namespace {
constexpr double kNoteSize = 200;
// std::get throws std::bad_variant_access for a record holding other props, so every method here
// assumes a note record.
const NoteProps& note_props(const ShapeRecord& shape) { return std::get<NoteProps>(shape.props); }
}  // namespace

GeometryPtr NoteShapeUtil::get_geometry(ShapeContext&, const ShapeRecord& shape) const {
  const NoteProps& props = note_props(shape);
  // growY is added before scaling: scale 2 and growY 40 give a 400 × 480 rectangle at the origin.
  return std::make_shared<Rectangle2d>(
      Rect2d{0, 0, kNoteSize * props.scale, (kNoteSize + props.growY) * props.scale}, true);
}

// An empty note answers false, like the base.
bool NoteShapeUtil::hits_labels_first(const ShapeRecord& shape) const {
  return has_label_text(note_props(shape).richText);
}

std::optional<std::string> NoteShapeUtil::get_text(const ShapeRecord& shape) const {
  return rich_text_to_plain_text(note_props(shape).richText.value);
}

std::span<const style::StyleProp> NoteShapeUtil::get_style_props() const {
  using P = style::Property;
  static constexpr std::array<style::StyleProp, 6> props{{{"color", P::color}, {"labelColor", P::label_color}, {"size", P::size}, {"font", P::font}, {"align", P::horizontal_align}, {"verticalAlign", P::vertical_align}}};
  return props;
}

}  // namespace penvas
