#pragma once

// What an arrow needs from the document around it: the shapes its ends are
// bound to and where they sit, the pointer while an end is dragged, and the
// binding records it writes. The editor provides it (editor/bindings/), so
// the arrow's own code never reaches into the editor.

#include "geometry/geometry2d.hpp"
#include "geometry/affine.hpp"
#include "penvas/host.hpp"
#include "store/records.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace penvas {

class ShapeContext;

// The pointer as an end drag sees it.
struct ArrowPointer {
  Vec2 page;
  bool alt = false;
  // Ctrl (the accelerator key): no binding at all.
  bool accel = false;
  bool shift = false;
  // Screen pixels per millisecond.
  double speed = 0;
  double zoom = 1;
};

// What is shown of the shape a dragged end would bind to: its outline and,
// for an elbow arrow, the side points the route may leave or enter it by
// and the point the end snapped to (page space).
struct ArrowHint {
  ArrowHint() = default;
  explicit ArrowHint(std::string target) : target_id(std::move(target)) {}
  std::string target_id;
  std::vector<Vec2> side_points;
  std::optional<Vec2> snapped;
  // How it snapped: "edge" or "edge-point" with a point, empty without.
  std::string snap;
  friend bool operator==(const ArrowHint&, const ArrowHint&) = default;
};

class ArrowWorld {
 public:
  ArrowWorld() = default;
  virtual ~ArrowWorld() = default;
  ArrowWorld(const ArrowWorld&) = delete;
  ArrowWorld& operator=(const ArrowWorld&) = delete;

  [[nodiscard]] virtual const ShapeRecord* shape(std::string_view id) const = 0;
  // The binding of one terminal ("start" or "end") of the arrow.
  [[nodiscard]] virtual std::optional<BindingRecord> binding(const std::string& arrow_id,
                                                             std::string_view terminal) const = 0;
  [[nodiscard]] virtual GeometryPtr geometry(const ShapeRecord& shape) = 0;
  // Shape space to page space; for many points of one shape, once rather
  // than per point.
  [[nodiscard]] virtual Affine page_transform(std::string_view shape_id) const = 0;
  [[nodiscard]] virtual Vec2 to_page(std::string_view shape_id, Vec2 local) const = 0;
  [[nodiscard]] virtual Vec2 from_page(std::string_view shape_id, Vec2 page) const = 0;
  // The shape's rotation on the page.
  [[nodiscard]] virtual double page_rotation(std::string_view shape_id) const = 0;
  // The drawn width of the shape's outline (0 for shapes without a size).
  [[nodiscard]] virtual double stroke_width(const ShapeRecord& shape) = 0;
  // The visible area (a closed page-space outline) of the nearest ancestor
  // that clips the shape; empty when nothing clips it.
  [[nodiscard]] virtual std::vector<Vec2> clip_outline(const ShapeRecord& shape) = 0;
  [[nodiscard]] virtual bool is_ancestor(std::string_view ancestor_id, std::string_view shape_id) const = 0;
  // Whether the shape or one of its ancestors is selected.
  [[nodiscard]] virtual bool is_selected_with_ancestors(std::string_view shape_id) const = 0;
  [[nodiscard]] virtual ArrowPointer pointer() const = 0;
  // The unlocked shape an end of `arrow` would bind to at the page point.
  [[nodiscard]] virtual const ShapeRecord* target_at(Vec2 page, const ShapeRecord& arrow, bool elbow) = 0;
  // The arrows with an end bound to the shape, in id order.
  [[nodiscard]] virtual std::vector<std::string> arrows_bound_to(const std::string& shape_id) const = 0;
  // Creates or replaces the terminal's binding.
  virtual void bind(const std::string& arrow_id, const std::string& target_id, const ArrowBindingProps& props) = 0;
  virtual void unbind(const std::string& arrow_id, std::string_view terminal) = 0;
  [[nodiscard]] virtual MeasuredSize measure_text(const TextMeasureRequest& request) = 0;
  // What is shown as an end's target while dragging; nullopt shows none.
  virtual void set_hint(const std::optional<ArrowHint>& hint) = 0;
};

// The editor's arrow world (defined with the editor's bindings).
[[nodiscard]] ArrowWorld& arrow_world(ShapeContext& editor);

}  // namespace penvas
