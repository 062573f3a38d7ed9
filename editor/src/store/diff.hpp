#pragma once

#include "store/records.hpp"

#include <string>
#include <unordered_map>
#include <utility>

namespace penvas {

// A set of record changes keyed by id: what was added, what changed (before,
// after) and what was removed. Records are shared, never copied.
struct RecordsDiff {
  std::unordered_map<std::string, RecordPtr> added;
  std::unordered_map<std::string, std::pair<RecordPtr, RecordPtr>> updated;
  std::unordered_map<std::string, RecordPtr> removed;

  [[nodiscard]] bool empty() const { return added.empty() && updated.empty() && removed.empty(); }
  [[nodiscard]] std::size_t size() const { return added.size() + updated.size() + removed.size(); }

  // Folds a later diff into this one, so that applying the result equals
  // applying this and then `later`.
  void merge(const RecordsDiff& later);
  // The diff that undoes this one.
  [[nodiscard]] RecordsDiff reversed() const;
  // Only the records of `scope`.
  [[nodiscard]] RecordsDiff filtered(Scope scope) const;

  void note_added(const RecordPtr& record);
  void note_updated(const RecordPtr& before, const RecordPtr& after);
  void note_removed(const RecordPtr& record);

  // {added: {id: record}, updated: {id: [before, after]}, removed: {id: record}}
  [[nodiscard]] Json to_json() const;
  [[nodiscard]] static RecordsDiff from_json(const Json& json);
};

[[nodiscard]] bool same_record(const RecordPtr& a, const RecordPtr& b);

}  // namespace penvas
