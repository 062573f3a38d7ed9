#include "editor/content/put_content.hpp"

#include "camera/camera_controller.hpp"
#include "editor/editor.hpp"
#include "store/index_key.hpp"
#include "tools/dispatcher.hpp"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace penvas {

namespace {

// How long the style-change flag hides the selection after a paste over it.
constexpr double kChangingStyleMs = 150;

std::optional<Box> union_of(const std::optional<Box>& a, const std::optional<Box>& b) {
  if (!a) return b;
  if (!b) return a;
  const double x = std::min(a->x, b->x);
  const double y = std::min(a->y, b->y);
  return Box{x, y, std::max(a->x + a->w, b->x + b->w) - x, std::max(a->y + a->h, b->y + b->h) - y};
}

bool overlaps(const Box& a, const Box& b) {
  return a.x <= b.x + b.w && b.x <= a.x + a.w && a.y <= b.y + b.h && b.y <= a.y + a.h;
}

std::optional<Box> page_bounds_of(Editor& editor, const std::vector<std::string>& ids) {
  std::optional<Box> out;
  for (const auto& id : ids) out = union_of(out, editor.get_shape_page_bounds(id));
  return out;
}

PagePoint centre_of(const Box& box) { return {box.x + box.w / 2, box.y + box.h / 2}; }

// Inside the shape's geometry (its interior counts), and not in a part that
// a clipping ancestor hides.
bool shows_point(Editor& editor, const ShapeRecord& shape, PagePoint point) {
  for (const ShapeRecord* s = &shape; s != nullptr; s = editor.get_shape(s->parentId)) {
    if (s != &shape && !editor.clips_children(*s)) continue;
    const PagePoint local = editor.get_shape_page_transform(s->id).inverted().apply(point);
    if (!editor.get_shape_geometry(*s)->hit_test_point({local.x, local.y}, 0, true)) return false;
  }
  return true;
}

class Placement {
 public:
  Placement(Editor& editor, const Content& content) : editor_(editor) {
    for (const auto& shape : content.shapes) pasted_.insert(shape.id);
    for (const auto& shape : content.shapes) {
      if (!pasted_.contains(shape.parentId)) root_types_.insert(std::string(shape.type()));
    }
  }

  // Where the roots go: a shape that can take them all, or the page.
  [[nodiscard]] std::string target_parent(const PutContentOptions& options) const {
    const std::string& page = editor_.get_current_page_id();
    if (options.point) {
      const auto shapes = editor_.get_current_page_shapes_sorted();
      for (auto it = shapes.rbegin(); it != shapes.rend(); ++it) {
        if (is_pasted_or_inside(**it) || !takes_roots(**it)) continue;
        if (shows_point(editor_, **it, *options.point)) return (*it)->id;
      }
      return page;
    }
    if (options.preserve_position) return page;
    std::optional<std::string> common;
    for (const auto& id : editor_.get_selected_shape_ids()) {
      const ShapeRecord* shape = editor_.get_shape(id);
      if (shape == nullptr) continue;
      std::string container = shape->parentId;
      for (const ShapeRecord* s = shape; s != nullptr; s = editor_.get_shape(s->parentId)) {
        if (takes_roots(*s)) {
          container = s->id;
          break;
        }
      }
      if (common && *common != container) return page;
      common = std::move(container);
    }
    if (!common || pasted_.contains(*common) || editor_.get_shape(*common) == nullptr) return page;
    return *common;
  }

  // A frame on the page (not one being pasted) that shows `point` and takes
  // a shape of `type`, the topmost one.
  [[nodiscard]] const ShapeRecord* frame_at(PagePoint point, std::string_view type,
                                            const std::unordered_set<std::string>& put) const {
    const auto shapes = editor_.get_current_page_shapes_sorted();
    for (auto it = shapes.rbegin(); it != shapes.rend(); ++it) {
      const ShapeRecord& shape = **it;
      if (put.contains(shape.id) || is_inside(shape, put)) continue;
      const ShapeUtil& util = editor_.shape_utils().of(shape.type());
      if (!util.is_frame_like(shape) || !util.can_receive_new_children_of_type(shape, type)) continue;
      if (shows_point(editor_, shape, point)) return &shape;
    }
    return nullptr;
  }

 private:
  [[nodiscard]] bool takes_roots(const ShapeRecord& shape) const {
    const ShapeUtil& util = editor_.shape_utils().of(shape.type());
    return std::all_of(root_types_.begin(), root_types_.end(),
                       [&](const std::string& type) { return util.can_receive_new_children_of_type(shape, type); });
  }
  [[nodiscard]] bool is_inside(const ShapeRecord& shape, const std::unordered_set<std::string>& ids) const {
    for (const ShapeRecord* a = editor_.get_shape(shape.parentId); a != nullptr; a = editor_.get_shape(a->parentId)) {
      if (ids.contains(a->id)) return true;
    }
    return false;
  }
  // With preserved ids the pasted shapes may be on the page already; they
  // cannot hold themselves.
  [[nodiscard]] bool is_pasted_or_inside(const ShapeRecord& shape) const {
    return pasted_.contains(shape.id) || is_inside(shape, pasted_);
  }

  Editor& editor_;
  std::unordered_set<std::string> pasted_;
  std::unordered_set<std::string> root_types_;
};

bool refuse_past_shape_limit(Editor& editor, std::size_t adding) {
  if (editor.get_current_page_shape_ids().size() + adding <= Editor::kMaxShapesPerPage) return false;
  const std::string& page_id = editor.get_current_page_id();
  const auto* page = editor.store().get_as<PageRecord>(page_id);
  editor.events().emit("max-shapes",
                       Json{{"name", page ? page->name : ""}, {"pageId", page_id}, {"count", Editor::kMaxShapesPerPage}});
  return true;
}

// Moves the roots so that the centre of their bounds lands on `to`.
void centre_on(Editor& editor, const std::vector<std::string>& roots, PagePoint to) {
  const auto bounds = page_bounds_of(editor, roots);
  if (!bounds) return;
  const PagePoint from = centre_of(*bounds);
  const double dx = to.x - from.x;
  const double dy = to.y - from.y;
  if (dx == 0 && dy == 0) return;
  std::vector<ShapePartial> moves;
  for (const auto& id : roots) {
    const ShapeRecord* shape = editor.get_shape(id);
    if (shape == nullptr) continue;
    const Mat inverse = editor.get_shape_page_transform(shape->parentId).inverted();
    const PagePoint a = inverse.apply({0, 0});
    const PagePoint b = inverse.apply({dx, dy});
    ShapePartial move;
    move.id = id;
    move.type = std::string(shape->type());
    move.x = shape->x + (b.x - a.x);
    move.y = shape->y + (b.y - a.y);
    moves.push_back(std::move(move));
  }
  editor.update_shapes(moves);
}

}  // namespace

std::vector<std::string> put_content_onto_current_page(Editor& editor, const Content& content,
                                                       const PutContentOptions& options) {
  if (editor.is_readonly() || content.shapes.empty()) return {};
  const std::string page = editor.get_current_page_id();
  const Placement placement(editor, content);
  const std::string target = placement.target_parent(options);

  std::unordered_set<std::string> in_content;
  for (const auto& shape : content.shapes) in_content.insert(shape.id);
  std::unordered_map<std::string, std::string> new_ids;
  std::size_t adding = 0;
  for (const auto& shape : content.shapes) {
    const std::string id = options.preserve_ids ? shape.id : editor.create_id("shape");
    if (editor.get_shape(id) == nullptr) ++adding;
    new_ids.emplace(shape.id, id);
  }
  if (refuse_past_shape_limit(editor, adding)) return {};

  // Roots go onto the page first, above everything there, in the order the
  // content lists them; children keep their parent and place.
  std::vector<Record> shapes;
  std::vector<std::string> roots;
  std::size_t root_count = 0;
  for (const auto& shape : content.shapes) root_count += in_content.contains(shape.parentId) ? 0U : 1U;
  const auto& on_page = editor.shape_index().children_of(page);
  const std::vector<IndexKey> keys =
      on_page.empty() ? plain_keys_between(std::string_view("a1"), std::nullopt, root_count)
                      : jittered_keys_between(std::string_view(on_page.rbegin()->first), std::nullopt, root_count,
                                              [&editor] { return editor.random_bit(); });
  for (const auto& shape : content.shapes) {
    ShapeRecord record = shape;
    record.id = new_ids.at(shape.id);
    if (in_content.contains(shape.parentId)) {
      record.parentId = new_ids.at(shape.parentId);
    } else {
      record.parentId = page;
      record.index = keys[roots.size()];
      roots.push_back(record.id);
    }
    shapes.emplace_back(std::move(record));
  }

  // A binding whose arrow or target stays behind has nothing to hold.
  std::vector<Record> bindings;
  for (const auto& binding : content.bindings) {
    const auto from = new_ids.find(binding.fromId);
    const auto to = new_ids.find(binding.toId);
    if (from == new_ids.end() || to == new_ids.end()) continue;
    BindingRecord record = binding;
    record.id = options.preserve_ids ? binding.id : editor.create_id("binding");
    record.fromId = from->second;
    record.toId = to->second;
    bindings.emplace_back(std::move(record));
  }
  std::vector<AssetRecord> assets;
  for (const auto& asset : content.assets) {
    if (editor.get_asset(asset.id) == nullptr) assets.push_back(asset);
  }
  std::vector<Record> users;
  for (const auto& user : content.users) {
    if (!editor.store().has(user.id)) users.emplace_back(user);
  }

  editor.run(
      [&] {
        editor.assets().create(assets);
        if (!users.empty()) editor.store().put(std::move(users));
        if (editor.events().has_listeners("created-shapes")) {
          Json created = Json::array();
          for (const auto& r : shapes) created.push_back(record_to_json(r));
          editor.events().emit("created-shapes", created);
        }
        editor.events().emit("edit", Json::object());
        editor.store().put(std::move(shapes));
        if (!bindings.empty()) editor.store().put(std::move(bindings));
        if (options.select) editor.set_selected_shapes(roots);
        if (target != page) editor.reparent_shapes(roots, target);

        std::optional<PagePoint> to = options.point;
        if (!to && target != page) {
          const ShapeRecord& parent = *editor.get_shape(target);
          to = editor.get_shape_page_transform(target).apply(centre_of(editor.get_shape_local_bounds(parent)));
        }
        if (!to && !options.preserve_position) {
          const PageBox view = editor.camera().viewport_page_bounds();
          const Box viewport{view.x, view.y, view.w, view.h};
          const bool in_view = std::any_of(roots.begin(), roots.end(), [&](const std::string& id) {
            const auto bounds = editor.get_shape_page_bounds(id);
            return bounds && overlaps(*bounds, viewport);
          });
          if (!in_view) to = centre_of(viewport);
        }
        if (to) centre_on(editor, roots, *to);

        if (target == page) {
          const std::unordered_set<std::string> put(roots.begin(), roots.end());
          for (const auto& id : roots) {
            const ShapeRecord* root = editor.get_shape(id);
            const auto bounds = editor.get_shape_page_bounds(id);
            if (root == nullptr || !bounds) continue;
            if (const ShapeRecord* frame = placement.frame_at(centre_of(*bounds), root->type(), put)) {
              const std::string frame_id = frame->id;
              editor.reparent_shapes({id}, frame_id);
            }
          }
        }
        std::vector<std::string> inside;
        for (const auto& id : roots) {
          const ShapeRecord* root = editor.get_shape(id);
          if (root != nullptr && root->parentId != page) inside.push_back(id);
        }
        if (!inside.empty()) editor.recheck_frame_membership(inside);
      },
      {std::nullopt, true});
  return roots;
}

std::vector<std::string> paste_content(Editor& editor, Content content, std::optional<PagePoint> point) {
  if (editor.is_readonly()) return {};
  const auto before = page_bounds_of(editor, editor.get_selected_shape_ids());
  editor.mark_history_stopping_point("paste");
  std::unordered_set<std::string> ids;
  for (const auto& shape : content.shapes) ids.insert(shape.id);
  for (auto& shape : content.shapes) {
    if (!ids.contains(shape.parentId)) shape.isLocked = false;
  }
  PutContentOptions options;
  options.point = point;
  options.select = true;
  const auto roots = put_content_onto_current_page(editor, content, options);
  const auto after = page_bounds_of(editor, roots);
  if (before && after && overlaps(*before, *after)) {
    editor.update_instance_state(Json{{"isChangingStyle", true}});
    static_cast<void>(editor.dispatcher().timers().schedule(editor.host().now_ms() + kChangingStyleMs, [&editor] {
      if (editor.get_instance_state().isChangingStyle) editor.update_instance_state(Json{{"isChangingStyle", false}});
    }));
  }
  return roots;
}

}  // namespace penvas
