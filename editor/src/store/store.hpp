#pragma once

#include "store/diff.hpp"
#include "store/records.hpp"
#include "store/side_effects.hpp"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace penvas {

// Sees every change of a record as it happens, also the ones a failed
// transaction takes back; used to keep derived data current.
class RecordObserver {
 public:
  virtual ~RecordObserver() = default;
  // before or after is null for a creation or deletion.
  virtual void on_record_changed(const RecordPtr& before, const RecordPtr& after) = 0;
  // Records created together whose ids were all absent (a snapshot load);
  // observers may build their data for them in one go.
  virtual void on_records_added(const std::vector<RecordPtr>& records) {
    for (const auto& record : records) on_record_changed(nullptr, record);
  }
  // The whole content is about to be replaced wholesale (clear + load).
  virtual void on_reset() {}
};

// A live, incrementally maintained set of the ids of one record type that
// match a predicate. Valid for the lifetime of its store.
class StoreQuery final : public RecordObserver {
 public:
  using Predicate = std::function<bool(const Record&)>;
  StoreQuery(std::string type_name, Predicate predicate)
      : type_name_(std::move(type_name)), predicate_(std::move(predicate)) {}
  [[nodiscard]] const std::unordered_set<std::string>& ids() const { return ids_; }
  void on_record_changed(const RecordPtr& before, const RecordPtr& after) override;
  void on_reset() override { ids_.clear(); }

 private:
  std::string type_name_;
  Predicate predicate_;
  std::unordered_set<std::string> ids_;
};

// A condition on a record field for `Store::query`: nested fields by a path
// of keys, e.g. {"props", "w"}.
struct FieldCondition {
  enum class Op { equal, not_equal, greater_than };
  std::vector<std::string> path;
  Op op = Op::equal;
  Json value;
};

struct ListenFilter {
  std::optional<ChangeSource> source;  // nullopt: all
  std::optional<Scope> scope;          // nullopt: all
};

struct StoreSnapshot {
  Json store = Json::object();  // id -> record
  Json schema;
};

// The current schema: {schemaVersion: 2, sequences: {...}}.
[[nodiscard]] Json store_schema();
// Whether a snapshot of this schema loads without migration errors.
[[nodiscard]] bool is_current_schema(const Json& schema);

// Raised when a snapshot's schema cannot be used; what() is
// "Failed to migrate snapshot: migration-error", detail() says why.
class SnapshotMigrationError : public std::runtime_error {
 public:
  explicit SnapshotMigrationError(std::string detail);
  [[nodiscard]] const std::string& detail() const noexcept { return detail_; }

 private:
  std::string detail_;
};

// The in-memory document store: records by id, changed only through put and
// remove, grouped by `atomic`, observed through listeners after each outermost
// operation. Single-threaded.
class Store {
 public:
  using Listener = std::function<void(const RecordsDiff& changes, ChangeSource source)>;
  using ChangeHook = std::function<void(const RecordsDiff& change, ChangeSource source)>;
  using WarningSink = std::function<void(std::string_view)>;

  explicit Store(WarningSink warn = {});
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;

  void put(std::vector<Record> records);
  void put_ptrs(const std::vector<RecordPtr>& records);
  void remove(const std::vector<std::string>& ids);
  [[nodiscard]] RecordPtr get(std::string_view id) const;
  template <class T>
  [[nodiscard]] const T* get_as(std::string_view id) const {
    return as<T>(get(id));
  }
  [[nodiscard]] bool has(std::string_view id) const { return records_.contains(std::string(id)); }
  [[nodiscard]] std::vector<RecordPtr> all_records() const;
  [[nodiscard]] std::size_t size() const { return records_.size(); }
  // Puts fn(current); a missing id is only logged.
  void update(std::string_view id, const std::function<Record(const Record&)>& fn);
  void clear();

  // Runs fn as one operation; after-change handlers and listeners run once at
  // the end of the outermost call. If fn throws, every record changed inside
  // the outermost operation is put back as it was and the error passes on.
  template <class F>
  void atomic(F&& fn) {
    begin_operation();
    try {
      fn();
    } catch (...) {
      fail_operation();
      throw;
    }
    end_operation();
  }
  [[nodiscard]] bool in_operation() const { return depth_ > 0; }

  // Runs fn with its changes tagged as remote.
  void merge_remote_changes(const std::function<void()>& fn);

  std::uint64_t listen(Listener listener, ListenFilter filter = {});
  void unlisten(std::uint64_t id);
  // Called synchronously with each put/remove's changes (the undo history).
  void set_change_hook(ChangeHook hook) { change_hook_ = std::move(hook); }
  void add_observer(RecordObserver* observer);
  void remove_observer(RecordObserver* observer);

  // A live query of the ids of `type_name` matching every condition.
  [[nodiscard]] std::shared_ptr<const StoreQuery> query(std::string type_name,
                                                        std::vector<FieldCondition> conditions = {});
  [[nodiscard]] std::shared_ptr<const StoreQuery> query(std::string type_name, StoreQuery::Predicate predicate);
  [[nodiscard]] const std::unordered_set<std::string>& ids_of_type(std::string_view type_name) const;

  void apply_diff(const RecordsDiff& diff, bool ignore_ephemeral_keys = false);

  // id -> record JSON for the scope (nullopt: every record).
  [[nodiscard]] Json serialize(std::optional<Scope> scope = Scope::document) const;
  // serialize() as JSON text appended to `out`, without the tree in between.
  void serialize_text(std::string& out, std::optional<Scope> scope = Scope::document) const;
  [[nodiscard]] StoreSnapshot get_store_snapshot(std::optional<Scope> scope = Scope::document) const;
  // Replaces everything with the snapshot's records, side effects off, then
  // runs the integrity check. Throws SnapshotMigrationError for schemas of
  // other versions and ValidationError for invalid records.
  void load_store_snapshot(const StoreSnapshot& snapshot) { load_store_snapshot(snapshot.store, snapshot.schema); }
  void load_store_snapshot(const Json& records, const Json& schema);
  // The same for records already read and validated from a snapshot of the
  // current schema.
  void load_validated_records(std::vector<Record> records);
  void ensure_store_is_usable();

  SideEffects& side_effects() { return side_effects_; }
  void set_side_effects_enabled(bool enabled) { side_effects_enabled_ = enabled; }
  [[nodiscard]] bool side_effects_enabled() const { return side_effects_enabled_; }

  // Default name given to a document record created by the integrity check.
  std::string default_name;

 private:
  struct Touched {
    RecordPtr before;  // at the start of the outermost operation
  };

  void begin_operation();
  void end_operation();
  void fail_operation();
  void run_after_handlers();
  void flush_listeners();
  void set_record(const std::string& id, const RecordPtr& after);
  bool add_new_records(const std::vector<RecordPtr>& records);
  void note_change(const std::string& id, const RecordPtr& before, const RecordPtr& after);
  void emit(RecordsDiff&& change);
  void warn(std::string_view message) const;

  std::unordered_map<std::string, RecordPtr> records_;
  std::unordered_map<std::string, std::unordered_set<std::string>> by_type_;
  SideEffects side_effects_;
  bool side_effects_enabled_ = true;
  // Set while loading records that were validated as they were read.
  bool records_prevalidated_ = false;
  int depth_ = 0;
  ChangeSource source_ = ChangeSource::user;
  // The outermost operation's journal: the state of each touched record at
  // its start (for rollback).
  std::unordered_map<std::string, RecordPtr> txn_before_;
  // Records touched since the last after-handler round, with their state then.
  std::unordered_map<std::string, RecordPtr> round_before_;
  std::vector<std::string> round_order_;
  // Changes not yet delivered to listeners, merged per consecutive source.
  std::vector<std::pair<ChangeSource, RecordsDiff>> unflushed_;
  bool flushing_ = false;
  struct ListenerEntry {
    Listener listener;
    ListenFilter filter;
  };
  std::map<std::uint64_t, ListenerEntry> listeners_;
  std::uint64_t next_listener_ = 1;
  ChangeHook change_hook_;
  std::vector<RecordObserver*> observers_;
  std::vector<std::shared_ptr<StoreQuery>> queries_;
  WarningSink warn_;
};

}  // namespace penvas
