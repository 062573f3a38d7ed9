#pragma once

// One state of a tool, or a tool, or the root of all tools. States form a tree:
// a branch has children of which exactly one is current while the branch is
// active; the active path runs from the root through current children to a
// leaf. Events enter at the root and travel down the active path, each node's
// own handler running before its current child's.
//
// Concrete states derive from this class and override the handlers they care
// about; every handler defaults to doing nothing. Nodes are owned by their
// parent; a node never outlives its tree.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "input/events.hpp"
#include "input/transition_info.hpp"

namespace penvas {

enum class StateNodeType { root, branch, leaf };

class StateNode {
 public:
  // `initial` names the child a branch (or the root) enters by default; leaves
  // leave it empty.
  StateNode(std::string id, StateNodeType type, std::string initial = {});
  virtual ~StateNode() = default;
  StateNode(const StateNode&) = delete;
  StateNode& operator=(const StateNode&) = delete;
  StateNode(StateNode&&) = delete;
  StateNode& operator=(StateNode&&) = delete;

  // Adds a child and answers it. Throws std::logic_error on a leaf or when a
  // sibling with the same id exists.
  StateNode& add_child(std::unique_ptr<StateNode> child);
  template <class T, class... Args>
  T& emplace_child(Args&&... args) {
    auto child = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *child;
    add_child(std::move(child));
    return ref;
  }

  [[nodiscard]] const std::string& id() const { return id_; }
  [[nodiscard]] StateNodeType type() const { return type_; }
  [[nodiscard]] StateNode* parent() const { return parent_; }
  [[nodiscard]] const std::string& initial() const { return initial_; }
  // The root's initial child is the start-up tool, known only once the tools
  // are added.
  void set_initial(std::string initial) { initial_ = std::move(initial); }
  [[nodiscard]] const std::vector<std::unique_ptr<StateNode>>& children() const { return children_; }
  [[nodiscard]] StateNode* child(std::string_view id) const;
  // The active child: null while this node is inactive, and always for a
  // leaf. Valid as long as this node.
  [[nodiscard]] StateNode* current() const { return current_; }
  [[nodiscard]] bool is_active() const { return active_; }

  [[nodiscard]] bool is_lockable() const { return lockable_; }
  [[nodiscard]] bool use_coalesced_events() const { return coalesced_events_; }
  // The shape type a creating tool makes; empty for other tools.
  [[nodiscard]] const std::string& shape_type() const { return shape_type_; }

  // The id menus and the tool bar show for this tool while it runs an
  // interaction borrowed from another tool.
  [[nodiscard]] const std::optional<std::string>& current_tool_id_mask() const { return tool_id_mask_; }
  void set_current_tool_id_mask(std::optional<std::string> mask) { tool_id_mask_ = std::move(mask); }

  // This node's id followed by the ids of its active descendants, joined by
  // dots ("select.idle" on the select tool).
  [[nodiscard]] std::string path() const;
  // The node at a dotted path below this one, or null.
  [[nodiscard]] StateNode* descendant(std::string_view dotted_path) const;

  // Walks the dotted path from this node, making each named child current:
  // the old child exits, the new one enters. Stops early when an entered
  // child left itself while entering. Throws std::logic_error for a missing
  // id (a programming error).
  void transition(std::string_view dotted_path, const TransitionInfo& info = {});

  // Runs this node's handler, then, if this node is still active and its
  // current child did not change meanwhile, passes the event down.
  void handle_event(const Event& event);

  // Grows by one whenever a node of this tree enters or exits; read on the
  // root, it tells an observer whether the active path may have changed.
  [[nodiscard]] std::uint64_t tree_revision() const { return tree_revision_; }

  // Used by transitions; the root is entered once by its owner.
  void enter(const TransitionInfo& info, std::string_view from);
  void exit(const TransitionInfo& info, std::string_view to);

 protected:
  void set_lockable(bool lockable) { lockable_ = lockable; }
  void set_use_coalesced_events(bool use) { coalesced_events_ = use; }
  void set_shape_type(std::string shape_type) { shape_type_ = std::move(shape_type); }

  // `from` is the id of the state left, or "initial".
  virtual void on_enter(const TransitionInfo& /*info*/, std::string_view /*from*/) {}
  // `to` is the id of the state about to be entered.
  virtual void on_exit(const TransitionInfo& /*info*/, std::string_view /*to*/) {}

  virtual void on_pointer_down(const PointerEvent& /*event*/) {}
  virtual void on_pointer_move(const PointerEvent& /*event*/) {}
  virtual void on_pointer_up(const PointerEvent& /*event*/) {}
  virtual void on_long_press(const PointerEvent& /*event*/) {}
  virtual void on_right_click(const PointerEvent& /*event*/) {}
  virtual void on_middle_click(const PointerEvent& /*event*/) {}
  virtual void on_double_click(const ClickEvent& /*event*/) {}
  virtual void on_triple_click(const ClickEvent& /*event*/) {}
  virtual void on_quadruple_click(const ClickEvent& /*event*/) {}
  virtual void on_key_down(const KeyEvent& /*event*/) {}
  virtual void on_key_up(const KeyEvent& /*event*/) {}
  virtual void on_key_repeat(const KeyEvent& /*event*/) {}
  virtual void on_wheel(const WheelEvent& /*event*/) {}
  virtual void on_tick(const TickEvent& /*event*/) {}
  virtual void on_cancel() {}
  virtual void on_complete() {}
  virtual void on_interrupt() {}

 private:
  void call_handler(const Event& event);
  [[noreturn]] void throw_missing_child(std::string_view missing) const;
  void note_tree_change();

  std::string id_;
  StateNodeType type_;
  std::string initial_;
  StateNode* parent_ = nullptr;
  std::vector<std::unique_ptr<StateNode>> children_;
  StateNode* current_ = nullptr;
  bool active_ = false;
  bool lockable_ = true;
  bool coalesced_events_ = false;
  std::string shape_type_;
  std::optional<std::string> tool_id_mask_;
  std::uint64_t tree_revision_ = 0;
};

}  // namespace penvas
