#pragma once

#include "store/history/history_stack.hpp"
#include "store/store.hpp"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace penvas {

enum class HistoryMode { record, record_preserve_redo_stack, ignore };

// Turns the store's stream of user changes into undo and redo steps separated
// by marks. Attach it to exactly one store; it must outlive neither.
class HistoryManager {
 public:
  using IdSource = std::function<std::string()>;
  using Warn = std::function<void(std::string_view)>;

  HistoryManager(Store& store, IdSource ids, Warn warn);
  HistoryManager(const HistoryManager&) = delete;
  HistoryManager& operator=(const HistoryManager&) = delete;

  [[nodiscard]] HistoryMode mode() const { return mode_; }
  void set_mode(HistoryMode mode) { mode_ = mode; }

  // Returns the new mark's id, "[name]_<id>".
  std::string mark(std::optional<std::string_view> name = std::nullopt);
  void undo();
  void redo();
  void bail();
  void bail_to_mark(std::string_view mark_id);
  void squash_to_mark(std::string_view mark_id);
  void clear();
  [[nodiscard]] std::optional<std::string> mark_id_matching(std::string_view text) const;

  [[nodiscard]] std::size_t num_undos() const;
  [[nodiscard]] std::size_t num_redos() const { return redos_.length(); }
  [[nodiscard]] bool can_undo() const { return num_undos() > 0; }
  [[nodiscard]] bool can_redo() const { return !redos_.empty(); }

  // Called with (can_undo, can_redo) whenever either changes.
  void on_availability_changed(std::function<void(bool, bool)> fn) { availability_listener_ = std::move(fn); }

  // What a failed transaction restores: the stacks and the pending diff are
  // shared, so saving is cheap.
  struct Saved {
    HistoryStack undos;
    HistoryStack redos;
    std::shared_ptr<RecordsDiff> pending;
  };
  [[nodiscard]] Saved save() const { return {undos_, redos_, pending_}; }
  void restore(Saved saved);

 private:
  void on_change(const RecordsDiff& change, ChangeSource source);
  RecordsDiff& pending_for_write();
  void undo_towards(bool push_to_redo, std::optional<std::string_view> target);
  void apply(const RecordsDiff& change);
  void flush_pending_to_undos();
  void notify();

  Store& store_;
  IdSource ids_;
  Warn warn_;
  HistoryMode mode_ = HistoryMode::record;
  HistoryStack undos_;
  HistoryStack redos_;
  std::shared_ptr<RecordsDiff> pending_ = std::make_shared<RecordsDiff>();
  std::function<void(bool, bool)> availability_listener_;
  bool last_can_undo_ = false;
  bool last_can_redo_ = false;
};

}  // namespace penvas
