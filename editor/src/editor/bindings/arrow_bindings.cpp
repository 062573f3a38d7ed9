/*
 * Connects arrow shape utilities to an editor. ArrowBindings answers the ArrowWorld queries
 * (shapes, transforms, clipping, hit testing, pointer, text measuring) from the editor and writes
 * binding records. Instances live in a static map keyed by the editor's ShapeContext address;
 * attach_arrow_bindings must run before arrow_bindings or arrow_world, which throw otherwise.
 * Store side effects refresh an arrow at once whenever one of its bindings changes and note it;
 * when an operation completes, the noted arrows are tidied, which drops invalid or duplicate
 * bindings and restacks each arrow near its targets.
 */
#include "editor/bindings/arrow_bindings.hpp"

#include "camera/camera_controller.hpp"
#include "editor/editor.hpp"
#include "shapes/arrow/arrow_util.hpp"
#include "styles/theme.hpp"
#include "input/input_state.hpp"

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <unordered_map>

namespace penvas {

namespace {

Vec2 vec(PagePoint p) { return {p.x, p.y}; }

// The records an arrow binding starts from are the shapes with arrow props.
bool is_arrow(const ShapeRecord* shape) { return shape != nullptr && std::holds_alternative<ArrowProps>(shape->props); }

}  // namespace

namespace {

// By editor: the editor's header stays as it is, and everything that
// includes it need not know of bindings.
// Keyed by the editor's shape context, the view the arrow utils hold.
std::unordered_map<const ShapeContext*, std::unique_ptr<ArrowBindings>>& attached() {
  // The function-local static is created on first use; entries stay until detach_arrow_bindings
  // erases them.
  static std::unordered_map<const ShapeContext*, std::unique_ptr<ArrowBindings>> by_editor;
  return by_editor;
}

}  // namespace

void attach_arrow_bindings(Editor& editor) {
  // The cast makes the key the same ShapeContext address that arrow_bindings looks up. Attaching
  // again replaces the earlier entry.
  attached()[static_cast<const ShapeContext*>(&editor)] = std::make_unique<ArrowBindings>(editor);
}

void detach_arrow_bindings(const Editor& editor) { attached().erase(static_cast<const ShapeContext*>(&editor)); }

ArrowBindings& arrow_bindings(ShapeContext& editor) {
  const auto found = attached().find(&editor);
  // An editor that was never attached, or has been detached, throws logic_error.
  if (found == attached().end()) throw std::logic_error("the editor has no arrow bindings");
  return *found->second;
}

ArrowWorld& arrow_world(ShapeContext& editor) { return arrow_bindings(editor); }

// Side effects are registered in the constructor, so binding changes are watched from the moment
// of attaching.
ArrowBindings::ArrowBindings(Editor& editor) : editor_(editor) { register_side_effects(); }

const ShapeRecord* ArrowBindings::shape(std::string_view id) const { return editor_.get_shape(id); }

std::optional<BindingRecord> ArrowBindings::binding(const std::string& arrow_id, std::string_view terminal) const {
  // The index lists bindings on both sides of the shape, so only those whose from side is the
  // arrow count. The first match for the terminal is returned as a copy.
  for (const auto& id : editor_.shape_index().bindings_of(arrow_id)) {
    const auto* binding = editor_.store().get_as<BindingRecord>(id);
    if (binding != nullptr && binding->fromId == arrow_id && binding->props.terminal == terminal) return *binding;
  }
  return std::nullopt;
}

GeometryPtr ArrowBindings::geometry(const ShapeRecord& shape) { return editor_.get_shape_geometry(shape); }

Affine ArrowBindings::page_transform(std::string_view shape_id) const { return editor_.get_shape_page_transform(shape_id); }

Vec2 ArrowBindings::to_page(std::string_view shape_id, Vec2 local) const {
  return vec(editor_.get_shape_page_transform(shape_id).apply({local.x, local.y}));
}

Vec2 ArrowBindings::from_page(std::string_view shape_id, Vec2 page) const {
  // Page to local uses the inverse of the same page transform that to_page applies.
  return vec(editor_.get_shape_page_transform(shape_id).inverted().apply({page.x, page.y}));
}

double ArrowBindings::page_rotation(std::string_view shape_id) const {
  return editor_.get_shape_page_transform(shape_id).rotation();
}

std::vector<Vec2> ArrowBindings::clip_outline(const ShapeRecord& shape) {
  const ShapeRecord* child = &shape;
  // The walk starts at the parent, and child trails one level behind a, so should_clip_child asks
  // about a's direct child on the way.
  for (const ShapeRecord* a = editor_.get_shape(shape.parentId); a != nullptr; child = a, a = editor_.get_shape(a->parentId)) {
    const ShapeUtil& util = editor_.shape_utils().of(a->type());
    auto clip = util.get_clip_path(editor_, *a);
    if (!clip || !util.should_clip_child(*child)) continue;
    for (Vec2& p : *clip) p = to_page(a->id, p);
    // The nearest clipping ancestor wins and its outline is returned in page space; with none the
    // result is empty.
    return std::move(*clip);
  }
  return {};
}

double ArrowBindings::stroke_width(const ShapeRecord& shape) {
  // Shapes with a size style draw their outline at its width; others (frames,
  // images) have none.
  return std::visit(
      [](const auto& props) -> double {
        // This is checked at compile time: props types without a size field return 0, and an
        // unparsable size counts as m.
        if constexpr (requires { props.size; }) {
          return ::penvas::stroke_width(default_theme(), style::parse<style::Size>(props.size).value_or(style::Size::m));
        } else {
          return 0;
        }
      },
      shape.props);
}

bool ArrowBindings::is_ancestor(std::string_view ancestor_id, std::string_view shape_id) const {
  const ShapeRecord* shape = editor_.get_shape(shape_id);
  // The walk starts at the parent, so a shape is not its own ancestor; a missing shape gives
  // false.
  for (const ShapeRecord* a = shape ? editor_.get_shape(shape->parentId) : nullptr; a != nullptr;
       a = editor_.get_shape(a->parentId)) {
    if (a->id == ancestor_id) return true;
  }
  return false;
}

bool ArrowBindings::is_selected_with_ancestors(std::string_view shape_id) const {
  const auto& selected = editor_.get_selected_shape_ids();
  // Unlike is_ancestor, the shape itself counts here.
  for (const ShapeRecord* s = editor_.get_shape(shape_id); s != nullptr; s = editor_.get_shape(s->parentId)) {
    if (std::find(selected.begin(), selected.end(), s->id) != selected.end()) return true;
  }
  return false;
}

ArrowPointer ArrowBindings::pointer() const {
  const InputState& in = editor_.inputs();
  ArrowPointer out;
  out.page = vec(in.current_page_point);
  out.alt = in.alt_key;
  out.accel = in.accel_key();
  out.shift = in.shift_key;
  out.speed = std::hypot(in.pointer_velocity.x, in.pointer_velocity.y);
  out.zoom = editor_.camera().zoom_level();
  return out;
}

const ShapeRecord* ArrowBindings::target_at(Vec2 page, const ShapeRecord& arrow, bool elbow) {
  const double zoom = editor_.camera().zoom_level();
  HitTestOptions options;
  options.hit_inside = true;
  options.hit_frame_inside = true;
  // Margins are divided by zoom so they stay 8 screen pixels: at zoom 2 that is 4 page units. Only
  // elbow arrows get an outside margin.
  options.margin_inside = 8 / zoom;
  options.margin_outside = elbow ? 8 / zoom : 0;
  options.filter = [this, &arrow](const ShapeRecord& shape) {
    // The arrow itself, locked shapes and shapes under a locked ancestor are never targets;
    // otherwise the target's util decides.
    if (shape.id == arrow.id || shape.isLocked || editor_.has_locked_ancestor(shape)) return false;
    return editor_.shape_utils().of(shape.type()).can_bind(shape, arrow.type());
  };
  return editor_.hit_testing().get_shape_at_point({page.x, page.y}, options);
}

std::vector<std::string> ArrowBindings::arrows_bound_to(const std::string& shape_id) const {
  std::vector<std::string> out;
  for (const auto& id : editor_.shape_index().bindings_of(shape_id)) {
    const auto* binding = editor_.store().get_as<BindingRecord>(id);
    if (binding != nullptr && binding->toId == shape_id) out.push_back(binding->fromId);
  }
  std::sort(out.begin(), out.end());
  // Sorting and then deduplicating lists an arrow once even when both of its ends bind to the same
  // shape.
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

void ArrowBindings::bind(const std::string& arrow_id, const std::string& target_id, const ArrowBindingProps& props) {
  auto existing = binding(arrow_id, props.terminal);
  // An unchanged binding is not written, so it sets off none of the binding side effects below.
  if (existing && existing->toId == target_id && existing->props == props) return;
  BindingRecord record;
  if (existing) {
    // An existing binding keeps its id and from side; only the target and props change.
    record = *existing;
  } else {
    record.id = editor_.create_id("binding");
    record.fromId = arrow_id;
  }
  record.toId = target_id;
  record.props = props;
  editor_.store().put({record});
}

void ArrowBindings::unbind(const std::string& arrow_id, std::string_view terminal) {
  // When no binding exists for the terminal, nothing happens.
  if (auto existing = binding(arrow_id, terminal)) editor_.store().remove({existing->id});
}

MeasuredSize ArrowBindings::measure_text(const TextMeasureRequest& request) {
  return editor_.host().measure_text(request);
}

void ArrowBindings::set_hint(const std::optional<ArrowHint>& hint) {
  hint_ = hint;
  const auto& state = editor_.get_current_page_state();
  std::vector<std::string> next;
  if (hint) next.push_back(hint->target_id);
  // The page state is written, with history ignored, only when the hinting list actually changes.
  if (state.hintingShapeIds == next) return;
  InstancePageStateRecord updated = state;
  updated.hintingShapeIds = std::move(next);
  editor_.run([&] { editor_.store().put({updated}); }, {HistoryMode::ignore, std::nullopt});
}

std::optional<ArrowHint> ArrowBindings::hint() const {
  const auto& hinting = editor_.get_current_page_state().hintingShapeIds;
  // The stored hint counts only while the page state still hints exactly its target; if the list
  // was changed elsewhere, nullopt is returned.
  if (!hint_ || hinting.size() != 1 || hinting.front() != hint_->target_id) return std::nullopt;
  return hint_;
}

void ArrowBindings::register_side_effects() {
  SideEffects& effects = editor_.store().side_effects();
  auto& bindings = effects.of("binding");
  // Every binding change notes the arrow for tidying at operation end and recomputes its ends at
  // once.
  const auto touch = [this](const RecordPtr& record) {
    if (const auto* binding = as<BindingRecord>(record)) {
      touched_arrows_.insert(binding->fromId);
      refresh_arrow(binding->fromId);
    }
  };
  bindings.after_create.push_back([touch](const RecordPtr& record, ChangeSource) { touch(record); });
  // For a change, the record after the change names the arrow.
  bindings.after_change.push_back([touch](const RecordPtr&, const RecordPtr& after, ChangeSource) { touch(after); });
  bindings.after_delete.push_back([touch](const RecordPtr& record, ChangeSource) { touch(record); });

  // A bound shape that changes parent or place in the stack takes its
  // arrows' stacking with it.
  effects.of("shape").after_change.push_back([this](const RecordPtr& before, const RecordPtr& after, ChangeSource) {
    const auto* old_shape = as<ShapeRecord>(before);
    const auto* new_shape = as<ShapeRecord>(after);
    if (is_arrow(new_shape)) {
      // For an arrow, only a change of parent needs a tidy; other arrow changes are ignored here.
      if (old_shape->parentId != new_shape->parentId) touched_arrows_.insert(new_shape->id);
      return;
    }
    // For any other shape, nothing happens unless its parent or stack index changed; then every
    // arrow bound to it is noted.
    if (old_shape->parentId == new_shape->parentId && old_shape->index == new_shape->index) return;
    for (const auto& id : editor_.shape_index().bindings_of(new_shape->id)) {
      if (const auto* binding = editor_.store().get_as<BindingRecord>(id); binding && binding->toId == new_shape->id) {
        touched_arrows_.insert(binding->fromId);
      }
    }
  });

  effects.operation_complete.push_back([this](ChangeSource) {
    // Tidying writes to the store and can complete operations again. The flag stops that re-entry,
    // and arrows noted meanwhile wait in touched_arrows_ for a later completion.
    if (tidying_ || touched_arrows_.empty()) return;
    tidying_ = true;
    auto arrows = std::move(touched_arrows_);
    // A moved-from set has unspecified contents, so it is cleared explicitly.
    touched_arrows_.clear();
    try {
      for (const auto& id : arrows) tidy(id);
    } catch (...) {
      // The flag is reset before rethrowing so that later completions still tidy.
      tidying_ = false;
      throw;
    }
    tidying_ = false;
  });
}

void ArrowBindings::refresh_arrow(const std::string& arrow_id) {
  const ShapeRecord* arrow = editor_.get_shape(arrow_id);
  if (!is_arrow(arrow)) return;
  // The arrow is written only when arrow_with_current_ends returns a replacement.
  if (auto next = arrow_with_current_ends(editor_, *arrow)) editor_.store().put({std::move(*next)});
}

void ArrowBindings::tidy(const std::string& arrow_id) {
  const ShapeRecord* arrow = editor_.get_shape(arrow_id);
  if (!is_arrow(arrow)) return;
  const std::string* page = editor_.shape_index().page_of(arrow_id);
  std::vector<std::string> doomed;
  std::vector<const ShapeRecord*> targets;
  bool seen_start = false;
  bool seen_end = false;
  const auto ids = editor_.shape_index().bindings_of(arrow_id);
  std::vector<const BindingRecord*> own;
  for (const auto& id : ids) {
    const auto* binding = editor_.store().get_as<BindingRecord>(id);
    if (binding != nullptr && binding->fromId == arrow_id) own.push_back(binding);
  }
  // Sorting by id makes the survivor deterministic: for each terminal, the binding with the
  // smallest id is kept.
  std::sort(own.begin(), own.end(), [](const BindingRecord* a, const BindingRecord* b) { return a->id < b->id; });
  for (const BindingRecord* binding : own) {
    const ShapeRecord* target = editor_.get_shape(binding->toId);
    const std::string* target_page = target ? editor_.shape_index().page_of(target->id) : nullptr;
    // Any terminal other than "start" shares the end slot.
    bool& seen = binding->props.terminal == "start" ? seen_start : seen_end;
    // A binding is removed when its target is missing, on no page, on a different page from the
    // arrow, takes a terminal already bound, or no longer accepts arrows.
    if (target == nullptr || target_page == nullptr || page == nullptr || *target_page != *page || seen ||
        !editor_.shape_utils().of(target->type()).can_bind(*target, "arrow")) {
      doomed.push_back(binding->id);
      continue;
    }
    seen = true;
    targets.push_back(target);
  }
  // Invalid bindings are removed before restacking, which then uses only the surviving targets.
  if (!doomed.empty()) editor_.store().remove(doomed);
  if (!targets.empty()) restack(*arrow, targets);
}

void ArrowBindings::restack(const ShapeRecord& arrow, const std::vector<const ShapeRecord*>& targets) {
  // Where an arrow may live for each target, nearest first: a frame holds
  // the arrows that point into it (so they go where the frame goes, exports
  // and clips included), then the target's parents up to the page.
  // A target inside the arrow itself (records allow it) offers nothing at or
  // below the arrow: the arrow cannot become its own ancestor.
  auto chain = [this, &arrow](const ShapeRecord& shape) {
    std::vector<std::string> out;
    // A frame-like target offers itself first, ahead of its parents.
    if (editor_.shape_utils().of(shape.type()).is_frame_like(shape)) out.push_back(shape.id);
    std::string parent = shape.parentId;
    while (true) {
      if (parent == arrow.id) {
        // Everything gathered at or below the arrow is discarded, and the walk continues above the
        // arrow.
        out.clear();
        const ShapeRecord* self = editor_.get_shape(parent);
        if (self == nullptr) break;
        parent = self->parentId;
        continue;
      }
      out.push_back(parent);
      const ShapeRecord* p = editor_.get_shape(parent);
      // The walk stops after pushing an id with no shape record, so that id is the chain's last
      // entry.
      if (p == nullptr) break;
      parent = p->parentId;
    }
    return out;
  };
  // Intersecting keeps the first chain's order, so the front is the nearest shared container.
  // Targets A and B, both children of frame F, give [F, …] and parent F.
  std::vector<std::string> common = chain(*targets.front());
  for (std::size_t i = 1; i < targets.size(); ++i) {
    const auto other = chain(*targets[i]);
    std::erase_if(common, [&](const std::string& id) { return std::find(other.begin(), other.end(), id) == other.end(); });
  }
  if (common.empty()) return;
  const std::string parent = common.front();
  // Each target's ancestor (or itself) among the parent's children; a
  // frame holding the arrow has none.
  std::string highest;
  for (const ShapeRecord* target : targets) {
    // A target that is the parent itself (a frame holding the arrow) contributes no sibling.
    const ShapeRecord* s = target->id == parent ? nullptr : target;
    while (s != nullptr && s->parentId != parent) s = editor_.get_shape(s->parentId);
    // Indexes compare as strings; this keeps the highest sibling index among the targets'
    // representatives.
    if (s != nullptr && s->index > highest) highest = s->index;
  }
  // When no target has a sibling under the parent, the arrow is only moved into the parent, and
  // only if it is not there already.
  if (highest.empty()) {
    if (arrow.parentId != parent) editor_.reparent_shapes({arrow.id}, parent);
    return;
  }
  if (arrow.parentId == parent && arrow.index > highest) {
    // Already above it, unless a shape other than an arrow sits between.
    bool clear = true;
    for (const auto& [index, id] : editor_.shape_index().children_of(parent)) {
      // Only children strictly between the highest target index and the arrow's index are checked.
      if (index <= highest || index >= arrow.index) continue;
      const ShapeRecord* between = editor_.get_shape(id);
      if (between != nullptr && !is_arrow(between)) clear = false;
    }
    if (clear) return;
  }
  // The arrow is moved into the parent, with highest given as its placement index.
  editor_.reparent_shapes({arrow.id}, parent, highest);
}

}  // namespace penvas
