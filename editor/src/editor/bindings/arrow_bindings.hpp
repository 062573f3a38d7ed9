#pragma once

// The editor's side of arrow bindings: the arrow world (what an arrow asks
// of the document) and the upkeep that keeps bindings sound whatever
// changed the document: dropping bindings to shapes that are gone or on
// another page, one binding per terminal, and keeping a bound arrow in the
// parent and stacking place of the shapes it joins.

#include "shapes/arrow/arrow_world.hpp"

#include <string>
#include <unordered_set>

namespace penvas {

class Editor;

class ArrowBindings final : public ArrowWorld {
 public:
  explicit ArrowBindings(Editor& editor);

  [[nodiscard]] const ShapeRecord* shape(std::string_view id) const override;
  [[nodiscard]] std::optional<BindingRecord> binding(const std::string& arrow_id,
                                                     std::string_view terminal) const override;
  [[nodiscard]] GeometryPtr geometry(const ShapeRecord& shape) override;
  [[nodiscard]] Affine page_transform(std::string_view shape_id) const override;
  [[nodiscard]] Vec2 to_page(std::string_view shape_id, Vec2 local) const override;
  [[nodiscard]] Vec2 from_page(std::string_view shape_id, Vec2 page) const override;
  [[nodiscard]] double page_rotation(std::string_view shape_id) const override;
  [[nodiscard]] double stroke_width(const ShapeRecord& shape) override;
  [[nodiscard]] std::vector<Vec2> clip_outline(const ShapeRecord& shape) override;
  [[nodiscard]] bool is_ancestor(std::string_view ancestor_id, std::string_view shape_id) const override;
  [[nodiscard]] bool is_selected_with_ancestors(std::string_view shape_id) const override;
  [[nodiscard]] ArrowPointer pointer() const override;
  [[nodiscard]] const ShapeRecord* target_at(Vec2 page, const ShapeRecord& arrow, bool elbow) override;
  [[nodiscard]] std::vector<std::string> arrows_bound_to(const std::string& shape_id) const override;
  void bind(const std::string& arrow_id, const std::string& target_id, const ArrowBindingProps& props) override;
  void unbind(const std::string& arrow_id, std::string_view terminal) override;
  [[nodiscard]] MeasuredSize measure_text(const TextMeasureRequest& request) override;
  void set_hint(const std::optional<ArrowHint>& hint) override;
  // The hint shown now, if its target is still the one the page state
  // outlines (an undo or a deletion may have taken it away).
  [[nodiscard]] std::optional<ArrowHint> hint() const;

 private:
  void register_side_effects();
  // Bindings to shapes that are gone or elsewhere go, extra ones per
  // terminal go, and the arrow moves next to the shapes it joins.
  void tidy(const std::string& arrow_id);
  void restack(const ShapeRecord& arrow, const std::vector<const ShapeRecord*>& targets);
  // The arrow's props follow its bindings.
  void refresh_arrow(const std::string& arrow_id);

  Editor& editor_;
  std::unordered_set<std::string> touched_arrows_;
  // The hint's side points and snap; its target is kept in the page state.
  std::optional<ArrowHint> hint_;
  bool tidying_ = false;
};

// Every editor gets its arrow bindings when it is made (they register the
// store's side effects) and drops them as it goes; arrow_world() finds them.
void attach_arrow_bindings(Editor& editor);
void detach_arrow_bindings(const Editor& editor);
// The editor's arrow bindings; the editor must have them attached.
[[nodiscard]] ArrowBindings& arrow_bindings(ShapeContext& editor);

}  // namespace penvas
