/*
 * Keeps the state tree: adding and finding children, following dotted paths, moving between states
 * and passing events down. A transition exits the old child before entering the new one. Entering
 * goes on into the initial children, and exiting goes on down through the current children,
 * clearing each link. Any enter or exit bumps a counter on the topmost node. Handlers may trigger
 * transitions while they run, so each step checks `active_` and `current_` again after calling
 * into a subclass.
 */
#include "input/state_node.hpp"

#include <stdexcept>

namespace penvas {

namespace {

// Splits "a.b.c" without allocating per part.
template <class F>
void for_each_part(std::string_view dotted_path, F&& f) {
  // The callback answers false to stop the walk early.
  std::size_t start = 0;
  while (true) {
    const std::size_t dot = dotted_path.find('.', start);
    // For "select.idle" the first dot is at 6, giving "select"; the walk then starts at 7 and,
    // with no further dot, takes "idle" to the end.
    const std::string_view part = dotted_path.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
    if (!f(part)) return;
    if (dot == std::string_view::npos) return;
    start = dot + 1;
  }
}

}  // namespace

StateNode::StateNode(std::string id, StateNodeType type, std::string initial)
    : id_(std::move(id)), type_(type), initial_(std::move(initial)) {}

StateNode& StateNode::add_child(std::unique_ptr<StateNode> child) {
  // Only the root and branches accept children.
  if (type_ == StateNodeType::leaf) {
    throw std::logic_error("StateNode.addChild: cannot add child to a leaf node");
  }
  // When this throws, the `child` parameter is destroyed with the unwinding, so the rejected node
  // is freed.
  if (this->child(child->id()) != nullptr) {
    throw std::logic_error("StateNode.addChild: a child with id '" + child->id() + "' already exists");
  }
  child->parent_ = this;
  children_.push_back(std::move(child));
  return *children_.back();
}

// A linear scan; `add_child` keeps ids unique among siblings, so at most one can match.
StateNode* StateNode::child(std::string_view id) const {
  for (const auto& c : children_) {
    if (c->id() == id) return c.get();
  }
  return nullptr;
}

std::string StateNode::path() const {
  std::string out = id_;
  // An inactive node has no current child, so its path is just its id.
  for (const StateNode* node = current_; node != nullptr; node = node->current_) {
    out += '.';
    out += node->id_;
  }
  return out;
}

// Stops at the first part with no matching child and then answers null. The whole path must
// resolve for a non-null result.
StateNode* StateNode::descendant(std::string_view dotted_path) const {
  const StateNode* node = this;
  StateNode* found = nullptr;
  for_each_part(dotted_path, [&](std::string_view id) {
    found = node->child(id);
    node = found;
    return found != nullptr;
  });
  return found;
}

void StateNode::throw_missing_child(std::string_view missing) const {
  throw std::logic_error(id_ + " - no child state exists with the id " + std::string(missing) + ".");
}

void StateNode::transition(std::string_view dotted_path, const TransitionInfo& info) {
  StateNode* node = this;
  for_each_part(dotted_path, [&](std::string_view id) {
    StateNode* next = node->child(id);
    if (next == nullptr) node->throw_missing_child(id);
    StateNode* previous = node->current_;
    // A child that is already current neither exits nor re-enters; the walk just goes one level
    // deeper.
    if (previous != next) {
      // `to` is the id about to be entered, and the exit finishes before the new child's enter
      // starts.
      if (previous != nullptr) previous->exit(info, id);
      node->current_ = next;
      next->enter(info, previous != nullptr ? std::string_view(previous->id_) : std::string_view("initial"));
      // The entered child may have left itself from within `on_enter`, for instance by moving its
      // parent elsewhere. Descending further would then act on an inactive branch.
      if (!next->active_) return false;
    }
    node = next;
    return true;
  });
}

void StateNode::note_tree_change() {
  // Every change is counted on the topmost node, so reading the root's revision catches changes at
  // any depth.
  StateNode* top = this;
  while (top->parent_ != nullptr) top = top->parent_;
  ++top->tree_revision_;
}

void StateNode::enter(const TransitionInfo& info, std::string_view from) {
  // The node is marked active before `on_enter`, so a handler that transitions from inside it
  // finds the node live.
  active_ = true;
  note_tree_change();
  on_enter(info, from);
  // A state that picked a child itself while entering keeps that choice;
  // entering the initial child on top would leave the picked one un-exited.
  if (children_.empty() || !active_ || current_ != nullptr) return;
  // A branch without an initial child stays entered with no current child.
  if (initial_.empty()) return;
  StateNode* initial = child(initial_);
  if (initial == nullptr) throw_missing_child(initial_);
  current_ = initial;
  // The child gets the ancestor's `from`, not "initial".
  initial->enter(info, from);
}

void StateNode::exit(const TransitionInfo& info, std::string_view to) {
  // Cleared before `on_exit`. If the handler enters this node again, `active_` becomes true again
  // and the check below keeps the current child.
  active_ = false;
  note_tree_change();
  on_exit(info, to);
  if (!active_ && current_ != nullptr) {
    // An inactive branch has no current child, so that entering it again
    // always enters a child, even the one it was in before.
    StateNode* const child = current_;
    current_ = nullptr;
    // Children exit after their parent's handler, so exits run top-down.
    child->exit(info, to);
  }
}

void StateNode::handle_event(const Event& event) {
  // Captured so that a handler switching to another child, or leaving this node, keeps the old
  // child from getting the event. A newly entered child does not receive the event that caused the
  // switch either.
  StateNode* const child_before = current_;
  call_handler(event);
  if (active_ && child_before != nullptr && child_before == current_) child_before->handle_event(event);
}

void StateNode::call_handler(const Event& event) {
  struct Caller {
    StateNode& node;
    void operator()(const PointerEvent& e) const {
      switch (e.name) {
        case PointerEventName::pointer_down: node.on_pointer_down(e); break;
        case PointerEventName::pointer_move: node.on_pointer_move(e); break;
        case PointerEventName::pointer_up: node.on_pointer_up(e); break;
        case PointerEventName::long_press: node.on_long_press(e); break;
        case PointerEventName::right_click: node.on_right_click(e); break;
        case PointerEventName::middle_click: node.on_middle_click(e); break;
      }
    }
    void operator()(const ClickEvent& e) const {
      switch (e.name) {
        case ClickEventName::double_click: node.on_double_click(e); break;
        case ClickEventName::triple_click: node.on_triple_click(e); break;
        case ClickEventName::quadruple_click: node.on_quadruple_click(e); break;
      }
    }
    void operator()(const KeyEvent& e) const {
      switch (e.name) {
        case KeyEventName::key_down: node.on_key_down(e); break;
        case KeyEventName::key_up: node.on_key_up(e); break;
        case KeyEventName::key_repeat: node.on_key_repeat(e); break;
      }
    }
    void operator()(const WheelEvent& e) const { node.on_wheel(e); }
    // Gestures move the camera; no state handles them.
    void operator()(const PinchEvent&) const {}
    void operator()(const TickEvent& e) const { node.on_tick(e); }
    void operator()(const MiscEvent& e) const {
      switch (e.name) {
        case MiscEventName::cancel: node.on_cancel(); break;
        case MiscEventName::complete: node.on_complete(); break;
        case MiscEventName::interrupt: node.on_interrupt(); break;
      }
    }
  };
  // Maps each alternative and name to its virtual handler; the defaults do nothing.
  std::visit(Caller{*this}, event);
}

}  // namespace penvas
