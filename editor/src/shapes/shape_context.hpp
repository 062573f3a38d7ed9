#pragma once

// What a shape util may ask of the editor it serves. The utils sit below the
// editor, so they see it only through this view; the editor implements it.

#include "geometry/geometry2d.hpp"
#include "store/history/run_options.hpp"
#include "penvas/host.hpp"
#include "store/records.hpp"
#include "store/shape_partial.hpp"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace penvas {

class ImageAlphaMasks;
class ShapeUtils;

// The keys held while the pointer acts on a shape.
struct KeyModifiers {
  bool shift = false;
  bool alt = false;
  // Ctrl (the accelerator key).
  bool accel = false;
};

class ShapeContext {
 public:
  ShapeContext() = default;
  ShapeContext(const ShapeContext&) = delete;
  ShapeContext& operator=(const ShapeContext&) = delete;

  [[nodiscard]] virtual Host& host() = 0;
  [[nodiscard]] virtual ShapeUtils& shape_utils() = 0;

  // --- reading -------------------------------------------------------------
  [[nodiscard]] virtual const ShapeRecord* get_shape(std::string_view id) const = 0;
  [[nodiscard]] virtual const AssetRecord* get_asset(std::string_view id) const = 0;
  [[nodiscard]] virtual std::vector<std::string> get_sorted_child_ids_for_parent(const std::string& parent_id) const = 0;
  [[nodiscard]] virtual bool has_locked_ancestor(const ShapeRecord& shape) const = 0;
  [[nodiscard]] virtual const std::optional<std::string>& get_editing_shape_id() const = 0;
  // The shape's geometry (kept until its record changes) and its bounds, in its own space.
  [[nodiscard]] virtual GeometryPtr get_shape_geometry(const ShapeRecord& shape) = 0;
  [[nodiscard]] virtual Box get_shape_local_bounds(const ShapeRecord& shape) = 0;
  // The shape's rotation on the page (its own plus its ancestors').
  [[nodiscard]] virtual double get_shape_page_rotation(std::string_view id) const = 0;
  [[nodiscard]] virtual KeyModifiers key_modifiers() const = 0;
  // The alpha channels the page handed over for images with see-through pixels.
  [[nodiscard]] virtual ImageAlphaMasks& image_alpha_masks() = 0;

  // --- changing ------------------------------------------------------------
  virtual ShapeContext& run(const std::function<void()>& fn, RunOptions options) = 0;
  virtual ShapeContext& update_shapes(const std::vector<ShapePartial>& partials) = 0;
  virtual ShapeContext& delete_shapes(const std::vector<std::string>& ids) = 0;

 protected:
  ~ShapeContext() = default;
};

}  // namespace penvas
