/*
 * Keeps records by id in a hash map, with an index of ids per type. Every put, remove and bulk add
 * notes each touched record's earlier state in two journals: txn_before_ lets a failed outermost
 * operation roll back, and round_before_ with round_order_ feeds the next round of after-handlers.
 * Observers and live queries hear each change at once, rollbacks included. Listeners only get the
 * buffered diffs once the outermost operation has ended and its handler rounds have settled.
 */
#include "store/store.hpp"

#include "store/json_text.hpp"

#include <algorithm>
#include <stdexcept>

namespace penvas {

std::string_view source_name(ChangeSource source) { return source == ChangeSource::user ? "user" : "remote"; }

void StoreQuery::on_record_changed(const RecordPtr& before, const RecordPtr& after) {
  const RecordPtr& any = after ? after : before;
  if (type_name_of(*any) != type_name_) return;
  const std::string& id = record_id(*any);
  if (after && (!predicate_ || predicate_(*after))) {
    ids_.insert(id);
  } else {
    ids_.erase(id);
  }
}

Store::Store(WarningSink warn) : warn_(std::move(warn)) {}

void Store::warn(std::string_view message) const {
  if (warn_) warn_(message);
}

RecordPtr Store::get(std::string_view id) const {
  const auto it = records_.find(std::string(id));
  return it == records_.end() ? nullptr : it->second;
}

std::vector<RecordPtr> Store::all_records() const {
  std::vector<RecordPtr> out;
  out.reserve(records_.size());
  for (const auto& [id, record] : records_) out.push_back(record);
  return out;
}

// Unknown types get a reference to one static empty set, so the lookup never adds an entry to
// by_type_. A type whose records were all deleted may still hold an empty set.
const std::unordered_set<std::string>& Store::ids_of_type(std::string_view type_name) const {
  static const std::unordered_set<std::string> kNone;
  const auto it = by_type_.find(std::string(type_name));
  return it == by_type_.end() ? kNone : it->second;
}

// try_emplace keeps only the first earlier state per id. A record changed three times in one
// operation therefore rolls back to, and reaches after-handlers as, its state before the first
// change. round_order_ records first-touch order, which is the order after-handlers run in.
void Store::set_record(const std::string& id, const RecordPtr& after) {
  const auto it = records_.find(id);
  RecordPtr before = it == records_.end() ? nullptr : it->second;
  txn_before_.try_emplace(id, before);
  if (round_before_.try_emplace(id, before).second) round_order_.push_back(id);
  if (after) {
    if (it == records_.end()) {
      records_.emplace(id, after);
      by_type_[std::string(type_name_of(*after))].insert(id);
    } else {
      it->second = after;
    }
  } else if (it != records_.end()) {
    records_.erase(it);
    by_type_[std::string(type_name_of(*before))].erase(id);
  }
  // Observers and queries run synchronously, before any listener and before the diff is emitted.
  for (auto* observer : observers_) observer->on_record_changed(before, after);
  for (auto& query : queries_) query->on_record_changed(before, after);
}

// What put_ptrs does for records that are all new (side effects off, records
// validated), with the bookkeeping done in bulk. Changes nothing and answers
// false when an id is already there or comes twice.
bool Store::add_new_records(const std::vector<RecordPtr>& records) {
  // The first pass inserts the records and stops at the first id that is already present. An id
  // repeated in the batch also stops it, because its earlier copy was just inserted. For ids a, b,
  // a, the pass stops with added = 2, a and b are erased again, and the result is false.
  bool all_new = true;
  atomic([&] {
    records_.reserve(records_.size() + records.size());
    txn_before_.reserve(txn_before_.size() + records.size());
    std::size_t added = 0;
    for (; added < records.size(); ++added) {
      const std::string& id = record_id(*records[added]);
      if (!records_.try_emplace(id, records[added]).second) break;
      // An id absent now was absent at the start of the operation or is
      // journalled already.
      txn_before_.try_emplace(id, nullptr);
    }
    // Returning from the lambda ends the operation normally with nothing changed. The null journal
    // entries that remain are cleared by end_operation.
    if (added < records.size()) {
      for (std::size_t i = 0; i < added; ++i) records_.erase(record_id(*records[i]));
      all_new = false;
      return;
    }
    round_before_.reserve(round_before_.size() + records.size());
    round_order_.reserve(round_order_.size() + records.size());
    RecordsDiff change;
    change.added.reserve(records.size());
    // The per-type set is looked up again only when the type changes, so records grouped by type
    // cost one map lookup per run. last_type views a record that stays alive in records.
    std::string_view last_type;
    std::unordered_set<std::string>* of_type = nullptr;
    for (const auto& record : records) {
      const std::string& id = record_id(*record);
      if (round_before_.try_emplace(id, nullptr).second) round_order_.push_back(id);
      const std::string_view type = type_name_of(*record);
      if (of_type == nullptr || type != last_type) {
        of_type = &by_type_[std::string(type)];
        last_type = type;
      }
      of_type->insert(id);
      change.note_added(record);
    }
    // The bulk callback replaces one on_record_changed per record. The round entries above still
    // make run_after_handlers treat these records as creations.
    for (auto* observer : observers_) observer->on_records_added(records);
    for (auto& query : queries_) query->on_records_added(records);
    if (!change.empty()) emit(std::move(change));
  });
  return all_new;
}

// The change hook sees every change as it is made. Consecutive changes from the same source merge
// into one pending batch; a change of source starts a new one. So user, user, remote gives two
// batches, delivered in that order.
void Store::emit(RecordsDiff&& change) {
  if (change_hook_) change_hook_(change, source_);
  if (!unflushed_.empty() && unflushed_.back().first == source_) {
    unflushed_.back().second.merge(change);
  } else {
    unflushed_.emplace_back(source_, std::move(change));
  }
}

void Store::put(std::vector<Record> records) {
  std::vector<RecordPtr> ptrs;
  ptrs.reserve(records.size());
  for (auto& record : records) ptrs.push_back(std::make_shared<const Record>(std::move(record)));
  put_ptrs(ptrs);
}

// Handlers are chained, each one getting the previous handler's result. Validation is skipped only
// while records are prevalidated and no handler returned a different pointer. An update that
// same_record finds unchanged makes no set_record call and no diff entry.
void Store::put_ptrs(const std::vector<RecordPtr>& records) {
  atomic([&] {
    RecordsDiff change;
    for (const auto& incoming : records) {
      const std::string& id = record_id(*incoming);
      const RecordPtr existing = get(id);
      RecordPtr next = incoming;
      auto* handlers = side_effects_enabled_ ? side_effects_.find(type_name_of(*incoming)) : nullptr;
      if (existing) {
        if (handlers != nullptr) {
          for (const auto& handler : handlers->before_change) next = handler(existing, next, source_);
        }
        if (!records_prevalidated_ || next != incoming) validate_record(*next);
        if (same_record(existing, next)) continue;
        set_record(id, next);
        change.note_updated(existing, next);
      } else {
        if (handlers != nullptr) {
          for (const auto& handler : handlers->before_create) next = handler(next, source_);
        }
        if (!records_prevalidated_ || next != incoming) validate_record(*next);
        set_record(id, next);
        change.note_added(next);
      }
    }
    if (!change.empty()) emit(std::move(change));
  });
}

// The first pass lets every before_delete handler vote, and any false keeps the record. The second
// pass checks has again, so an id listed twice is removed and reported only once.
void Store::remove(const std::vector<std::string>& ids) {
  atomic([&] {
    std::vector<RecordPtr> doomed;
    for (const auto& id : ids) {
      const RecordPtr record = get(id);
      if (!record) continue;
      bool keep = false;
      if (auto* handlers = side_effects_enabled_ ? side_effects_.find(type_name_of(*record)) : nullptr) {
        for (const auto& handler : handlers->before_delete) {
          if (!handler(record, source_)) keep = true;
        }
      }
      if (!keep) doomed.push_back(record);
    }
    RecordsDiff change;
    for (const auto& record : doomed) {
      const std::string id = record_id(*record);
      if (!has(id)) continue;
      set_record(id, nullptr);
      change.note_removed(record);
    }
    if (!change.empty()) emit(std::move(change));
  });
}

// With no current record nothing runs, not even an operation; only the warning is given.
void Store::update(std::string_view id, const std::function<Record(const Record&)>& fn) {
  const RecordPtr current = get(id);
  if (!current) {
    warn("Record " + std::string(id) + " not found. This is probably an error");
    return;
  }
  put_ptrs({std::make_shared<const Record>(fn(*current))});
}

// Goes through remove, so before_delete handlers can keep records and the store may not end up
// empty.
void Store::clear() {
  std::vector<std::string> ids;
  ids.reserve(records_.size());
  for (const auto& [id, record] : records_) ids.push_back(id);
  remove(ids);
}

void Store::begin_operation() { ++depth_; }

// A nested call only decrements. In the outermost call, after-handlers run while depth_ is still
// 1, so their puts nest inside this operation and a throw rolls everything back. depth_ drops to 0
// before listeners run, so changes made by listeners start operations of their own.
void Store::end_operation() {
  if (depth_ > 1) {
    --depth_;
    return;
  }
  try {
    run_after_handlers();
  } catch (...) {
    fail_operation();
    throw;
  }
  depth_ = 0;
  txn_before_.clear();
  flush_listeners();
}

// A nested failure only decrements. The rethrown error normally reaches the outer atomic, which
// rolls back. If a caller catches the error inside the outer fn, the inner changes are kept.
void Store::fail_operation() {
  if (depth_ > 1) {
    --depth_;
    return;
  }
  // Put every touched record back as it was, bypassing validation, handlers
  // and listeners: from the outside the operation never happened.
  auto journal = std::move(txn_before_);
  // The journal is moved out first so txn_before_ is already empty while observers are called
  // during the restore.
  txn_before_.clear();
  for (const auto& [id, before] : journal) {
    const auto it = records_.find(id);
    RecordPtr now = it == records_.end() ? nullptr : it->second;
    if (now == before) continue;
    if (before) {
      if (it == records_.end()) {
        records_.emplace(id, before);
        by_type_[std::string(type_name_of(*before))].insert(id);
      } else {
        it->second = before;
      }
    } else {
      // before is null and differs from now, so now is non-null and it points at a present entry.
      records_.erase(it);
      by_type_[std::string(type_name_of(*now))].erase(id);
    }
    for (auto* observer : observers_) observer->on_record_changed(now, before);
    for (auto& query : queries_) query->on_record_changed(now, before);
  }
  // Pending handler rounds and unflushed diffs are dropped, so listeners never hear of rolled-back
  // changes.
  round_before_.clear();
  round_order_.clear();
  unflushed_.clear();
  depth_ = 0;
}

// Each round takes the records touched since the previous round and compares each record's state
// then with its state now. Changes made by handlers fill a fresh round_before_ for the next round.
// When a round finds nothing touched, operation_complete handlers run once; if they touch records,
// more rounds follow and completion runs again. A record created and deleted within one round has
// before and after both null, and is skipped.
void Store::run_after_handlers() {
  int rounds = 0;
  bool completed = false;
  while (true) {
    if (round_before_.empty()) {
      if (completed || !side_effects_enabled_) break;
      completed = true;
      for (const auto& handler : side_effects_.operation_complete) handler(source_);
      continue;
    }
    completed = false;
    // Only non-empty rounds count, so handlers that keep changing records fail after 100 rounds
    // instead of looping forever.
    if (++rounds > 100) throw std::runtime_error("Maximum store update depth exceeded, bailing out");
    auto batch = std::move(round_before_);
    auto order = std::move(round_order_);
    round_before_.clear();
    round_order_.clear();
    // With side effects off, the journals are still drained so that the loop ends.
    if (!side_effects_enabled_) continue;
    for (const auto& id : order) {
      const RecordPtr& before = batch[id];
      const RecordPtr after = get(id);
      const RecordPtr& any = after ? after : before;
      if (!any) continue;
      auto* handlers = side_effects_.find(type_name_of(*any));
      if (handlers == nullptr) continue;
      if (before && after) {
        if (same_record(before, after)) continue;
        for (const auto& handler : handlers->after_change) handler(before, after, source_);
      } else if (before) {
        for (const auto& handler : handlers->after_delete) handler(before, source_);
      } else {
        for (const auto& handler : handlers->after_create) handler(after, source_);
      }
    }
  }
}

// The flag stops re-entry. When a listener changes records, the inner end_operation returns here
// at once, and the outer while loop delivers the new diffs. Reset clears the flag even if a
// listener throws.
void Store::flush_listeners() {
  if (flushing_) return;
  flushing_ = true;
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{flushing_};
  while (!unflushed_.empty()) {
    auto batches = std::move(unflushed_);
    unflushed_.clear();
    for (const auto& [source, diff] : batches) {
      // Iterates over a copy, so a listener may add or remove listeners. One removed earlier in
      // the pass is skipped by the contains check. One added during the pass is not called for
      // this batch.
      const auto listeners = listeners_;
      for (const auto& [id, entry] : listeners) {
        if (!listeners_.contains(id)) continue;
        if (entry.filter.source && *entry.filter.source != source) continue;
        if (entry.filter.scope) {
          const RecordsDiff scoped = diff.filtered(*entry.filter.scope);
          if (!scoped.empty()) entry.listener(scoped, source);
        } else {
          entry.listener(diff, source);
        }
      }
    }
  }
}

// Refused inside an operation, since it would retag changes already in flight. The source goes
// back to user whether fn returns or throws.
void Store::merge_remote_changes(const std::function<void()>& fn) {
  if (depth_ > 0) throw std::runtime_error("Cannot merge remote changes while in atomic operation");
  source_ = ChangeSource::remote;
  try {
    atomic(fn);
  } catch (...) {
    source_ = ChangeSource::user;
    throw;
  }
  source_ = ChangeSource::user;
}

// Ids start at 1 and only grow, so they are never reused. The std::map delivers to listeners in
// registration order.
std::uint64_t Store::listen(Listener listener, ListenFilter filter) {
  const auto id = next_listener_++;
  listeners_.emplace(id, ListenerEntry{std::move(listener), filter});
  return id;
}

void Store::unlisten(std::uint64_t id) { listeners_.erase(id); }

void Store::add_observer(RecordObserver* observer) { observers_.push_back(observer); }

void Store::remove_observer(RecordObserver* observer) {
  observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

namespace {

// An empty path gives the root. A non-object on the way, or a missing key, gives null.
const Json* at_path(const Json& json, const std::vector<std::string>& path) {
  const Json* node = &json;
  for (const auto& key : path) {
    if (!node->is_object()) return nullptr;
    const auto it = node->find(key);
    if (it == node->end()) return nullptr;
    node = &*it;
  }
  return node;
}

}  // namespace

// Each test converts the record to JSON, and all conditions must hold. A missing field fails equal
// and greater_than but passes not_equal. For path props/w with greater_than 10, w = 12 matches,
// while w = "12" or w = 10 does not. With no conditions the predicate is empty and every record of
// the type matches.
std::shared_ptr<const StoreQuery> Store::query(std::string type_name, std::vector<FieldCondition> conditions) {
  StoreQuery::Predicate predicate;
  if (!conditions.empty()) {
    predicate = [conditions = std::move(conditions)](const Record& record) {
      const Json json = record_to_json(record);
      for (const auto& c : conditions) {
        const Json* value = at_path(json, c.path);
        switch (c.op) {
          case FieldCondition::Op::equal:
            if (value == nullptr || *value != c.value) return false;
            break;
          case FieldCondition::Op::not_equal:
            if (value != nullptr && *value == c.value) return false;
            break;
          case FieldCondition::Op::greater_than:
            if (value == nullptr || !value->is_number() || !c.value.is_number() ||
                value->get<double>() <= c.value.get<double>()) {
              return false;
            }
            break;
        }
      }
      return true;
    };
  }
  return query(std::move(type_name), std::move(predicate));
}

// Seeded with the current records, then kept current as an observer. queries_ shares ownership
// with the caller.
std::shared_ptr<const StoreQuery> Store::query(std::string type_name, StoreQuery::Predicate predicate) {
  auto q = std::make_shared<StoreQuery>(std::move(type_name), std::move(predicate));
  for (const auto& [id, record] : records_) q->on_record_changed(nullptr, record);
  queries_.push_back(q);
  return q;
}

// Added and updated records are put together, and then the removals are made, all in one
// operation, so a throw undoes both. Removals go through remove, so delete handlers can still keep
// records.
void Store::apply_diff(const RecordsDiff& diff, bool ignore_ephemeral_keys) {
  atomic([&] {
    std::vector<RecordPtr> to_put;
    to_put.reserve(diff.added.size() + diff.updated.size());
    for (const auto& [id, record] : diff.added) to_put.push_back(record);
    for (const auto& [id, pair] : diff.updated) {
      const RecordPtr current = get(id);
      // For a current record with ephemeral fields, the record put is built by
      // with_ephemeral_fields_of from the current and the incoming records.
      if (ignore_ephemeral_keys && current && has_ephemeral_fields(*current)) {
        to_put.push_back(std::make_shared<const Record>(with_ephemeral_fields_of(*current, *pair.second)));
      } else {
        to_put.push_back(pair.second);
      }
    }
    if (!to_put.empty()) put_ptrs(to_put);
    std::vector<std::string> to_remove;
    to_remove.reserve(diff.removed.size());
    for (const auto& [id, record] : diff.removed) to_remove.push_back(id);
    if (!to_remove.empty()) remove(to_remove);
  });
}

Json Store::serialize(std::optional<Scope> scope) const {
  Json out = Json::object();
  for (const auto& [id, record] : records_) {
    if (!scope || scope_of(*record) == *scope) out[id] = record_to_json(*record);
  }
  return out;
}

// Writes a comma before every entry but the first, so an empty scope gives {}. Key order is the
// hash map's iteration order.
void Store::serialize_text(std::string& out, std::optional<Scope> scope) const {
  out += '{';
  bool first = true;
  for (const auto& [id, record] : records_) {
    if (scope && scope_of(*record) != *scope) continue;
    if (!first) out += ',';
    first = false;
    json_text::append_key(out, id);
    write_record_json(out, *record);
  }
  out += '}';
}

// The records are paired with the current schema, not the schema they were loaded from.
StoreSnapshot Store::get_store_snapshot(std::optional<Scope> scope) const {
  return StoreSnapshot{serialize(scope), store_schema()};
}

}  // namespace penvas
