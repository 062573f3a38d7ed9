#pragma once

#include "store/diff.hpp"

#include <cstddef>
#include <memory>
#include <string>

namespace penvas {

// One undo/redo entry: a diff, or a stopping point (mark) with its id.
struct HistoryEntry {
  std::shared_ptr<const RecordsDiff> diff;  // null for a mark
  std::string mark_id;
  [[nodiscard]] bool is_mark() const { return diff == nullptr; }
};

// An immutable singly linked list: pushing makes a new head and leaves the
// old list valid, so saving a stack for later is a pointer copy.
class HistoryStack {
 public:
  HistoryStack() = default;
  [[nodiscard]] HistoryStack push(HistoryEntry entry) const {
    return HistoryStack(std::make_shared<const Node>(Node{std::move(entry), head_, length() + 1}));
  }
  [[nodiscard]] bool empty() const { return head_ == nullptr; }
  [[nodiscard]] const HistoryEntry& top() const { return head_->entry; }
  [[nodiscard]] HistoryStack pop() const { return HistoryStack(head_->next); }
  [[nodiscard]] std::size_t length() const { return head_ ? head_->length : 0; }

 private:
  struct Node {
    HistoryEntry entry;
    std::shared_ptr<const Node> next;
    std::size_t length;
  };
  explicit HistoryStack(std::shared_ptr<const Node> head) : head_(std::move(head)) {}
  std::shared_ptr<const Node> head_;
};

}  // namespace penvas
