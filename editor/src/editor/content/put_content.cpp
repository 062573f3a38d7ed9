/*
 * Copies a Content set onto the current page. A PasteTarget first picks the parent, and every
 * content shape is mapped to a new id, or keeps its id. The page limit is checked against the
 * shapes not yet present. Roots then get fresh index keys above the page's last child, bindings
 * are remapped, assets and users already held are dropped, and page-numbered shapes renumber.
 * Inside one run, with the shape lock ignored, everything is written and the roots are reparented
 * into the target and centred. On the page, roots drop into the frames under their centres, and
 * frame membership is rechecked for the nested roots.
 */
#include "editor/content/put_content.hpp"

#include "camera/camera_controller.hpp"
#include "editor/content/content_bounds.hpp"
#include "editor/content/paste_target.hpp"
#include "editor/editor.hpp"
#include "store/index_key.hpp"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace penvas {

namespace {

// Refuses when the current page's shape ids plus `adding` pass Editor::kMaxShapesPerPage. It then
// emits "max-shapes" with the page name (empty when the page record is missing), the page id and
// the limit, and answers true.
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
  // Roots without bounds leave nothing to move.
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
    // Both the origin and the page delta go through the parent's inverse transform, and their
    // difference is taken. This carries rotation and scale but no translation. Example: a parent
    // scaled by 2 turns a page delta of (10, 0) into a local move of (5, 0).
    const Affine inverse = editor.get_shape_page_transform(shape->parentId).inverted();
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
  const PasteTarget paste_target(editor, content);
  const std::string target = paste_target.parent(options);

  std::unordered_set<std::string> in_content;
  for (const auto& shape : content.shapes) in_content.insert(shape.id);
  std::unordered_map<std::string, std::string> new_ids;
  std::size_t adding = 0;
  for (const auto& shape : content.shapes) {
    // Only ids that are not already shapes count toward the limit, so preserved ids that already
    // exist add nothing.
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
  // A root is a shape whose parent is not in the content. Their count sizes the key run below.
  for (const auto& shape : content.shapes) root_count += in_content.contains(shape.parentId) ? 0U : 1U;
  const auto& on_page = editor.shape_index().children_of(page);
  // An empty page gets keys after "a1". Otherwise the keys follow the last entry of the page's
  // ordered children, jittered with the editor's random bits, so the roots sit above everything
  // there.
  const std::vector<IndexKey> keys =
      on_page.empty() ? plain_keys_between(std::string_view("a1"), std::nullopt, root_count)
                      : jittered_keys_between(std::string_view(on_page.rbegin()->first), std::nullopt, root_count,
                                              [&editor] { return editor.random_bit(); });
  for (const auto& shape : content.shapes) {
    ShapeRecord record = shape;
    record.id = new_ids.at(shape.id);
    // A parent inside the content is always in new_ids, since every content shape was mapped
    // above.
    if (in_content.contains(shape.parentId)) {
      record.parentId = new_ids.at(shape.parentId);
    } else {
      record.parentId = page;
      // The nth root in content order takes the nth key, and root_count keys were made, so the
      // index stays in range.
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
    // Example: a binding from a pasted arrow to a shape that was not copied finds no new id for
    // toId and is skipped.
    if (from == new_ids.end() || to == new_ids.end()) continue;
    BindingRecord record = binding;
    record.id = options.preserve_ids ? binding.id : editor.create_id("binding");
    record.fromId = from->second;
    record.toId = to->second;
    bindings.emplace_back(std::move(record));
  }
  std::vector<AssetRecord> assets;
  for (const auto& asset : content.assets) {
    // Assets and users already in the store are left as they are, not replaced.
    if (editor.get_asset(asset.id) == nullptr) assets.push_back(asset);
  }
  std::vector<Record> users;
  for (const auto& user : content.users) {
    if (!editor.store().has(user.id)) users.emplace_back(user);
  }

  // Shapes numbered in order on their page (step markers) come after the
  // ones already there, in their own order.
  for (auto& record : shapes) {
    auto* shape = std::get_if<ShapeRecord>(&record);
    if (shape == nullptr) continue;
    const ShapeUtil& util = editor.shape_utils().of(shape->type());
    if (!util.is_numbered_on_page()) continue;
    // on_before_create may answer a replacement record (its number on the page), which takes the
    // place of the pasted one.
    if (auto placed = util.on_before_create(editor, *shape)) *shape = std::move(*placed);
  }

  // Options {nullopt, true} keep the current history mode and ignore the shape lock, so a locked
  // target can still take the roots.
  editor.run(
      [&] {
        editor.assets().create(assets);
        if (!users.empty()) editor.store().put(std::move(users));
        // The JSON is built only when someone listens. It shows the records as first put, before
        // reparenting and centring.
        if (editor.events().has_listeners("created-shapes")) {
          Json created = Json::array();
          for (const auto& r : shapes) created.push_back(record_to_json(r));
          editor.events().emit("created-shapes", created);
        }
        editor.events().emit("edit", Json::object());
        editor.store().put(std::move(shapes));
        if (!bindings.empty()) editor.store().put(std::move(bindings));
        // Selection happens before reparenting and moving, which keep the root ids unchanged.
        if (options.select) editor.set_selected_shapes(roots);
        if (target != page) editor.reparent_shapes(roots, target);

        std::optional<PagePoint> to = options.point;
        // Without a point, a shape target places the roots at the page position of its local
        // bounds' centre.
        if (!to && target != page) {
          const ShapeRecord& parent = *editor.get_shape(target);
          to = editor.get_shape_page_transform(target).apply(centre_of(editor.get_shape_local_bounds(parent)));
        }
        if (!to && !options.preserve_position) {
          const PageBox view = editor.camera().viewport_page_bounds();
          const Box viewport{view.x, view.y, view.w, view.h};
          // When any root already overlaps the viewport, the roots stay where their records put
          // them. Otherwise they are centred in the viewport.
          const bool in_view = std::any_of(roots.begin(), roots.end(), [&](const std::string& id) {
            const auto bounds = editor.get_shape_page_bounds(id);
            return bounds && overlaps(*bounds, viewport);
          });
          if (!in_view) to = centre_of(viewport);
        }
        if (to) centre_on(editor, roots, *to);

        // Only roots put on the page are dropped into frames. `put` keeps a root from being
        // dropped into another pasted root or its descendants.
        if (target == page) {
          const std::unordered_set<std::string> put(roots.begin(), roots.end());
          for (const auto& id : roots) {
            const ShapeRecord* root = editor.get_shape(id);
            const auto bounds = editor.get_shape_page_bounds(id);
            if (root == nullptr || !bounds) continue;
            if (const ShapeRecord* frame = paste_target.frame_at(centre_of(*bounds), root->type(), put)) {
              const std::string frame_id = frame->id;
              editor.reparent_shapes({id}, frame_id);
            }
          }
        }
        // These roots sit in the target or in a frame, and their frame membership is rechecked
        // together.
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

}  // namespace penvas
