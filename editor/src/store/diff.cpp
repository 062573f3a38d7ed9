/*
 * Folds record changes into the three maps of a RecordsDiff, so that later changes to an id
 * combine with earlier ones instead of piling up. Each note_ method handles one change against
 * what the diff already holds for that id, and merge replays a later diff through those same
 * methods. reversed swaps additions with removals and flips each (before, after) pair, and
 * filtered keeps only one scope's entries. to_json and from_json convert to and from the {added,
 * updated, removed} object shape.
 */
#include "store/diff.hpp"

namespace penvas {

// Identical pointers match without comparing, and this includes two nulls. One null against a
// non-null never matches; otherwise the records are compared by value.
bool same_record(const RecordPtr& a, const RecordPtr& b) {
  if (a == b) return true;
  if (!a || !b) return false;
  return *a == *b;
}

void RecordsDiff::note_added(const RecordPtr& record) {
  const std::string& id = record_id(*record);
  // Re-adding a record that was removed earlier in this diff cancels the removal. If the content
  // differs, the change becomes an update from the removed version to the new one; if it is equal,
  // the id leaves the diff entirely.
  if (auto removed_it = removed.find(id); removed_it != removed.end()) {
    if (!same_record(removed_it->second, record)) updated[id] = {removed_it->second, record};
    removed.erase(removed_it);
    return;
  }
  added[id] = record;
}

void RecordsDiff::note_updated(const RecordPtr& before, const RecordPtr& after) {
  const std::string& id = record_id(*after);
  // Any removal of the id held in this diff is dropped before the update is folded in.
  removed.erase(id);
  // A record added within this diff stays an addition, but now carries the latest content.
  if (auto added_it = added.find(id); added_it != added.end()) {
    added_it->second = after;
    return;
  }
  // For an id already updated, the original before is kept and only after moves on, so updates A→B
  // and then B→C collapse to A→C.
  if (auto updated_it = updated.find(id); updated_it != updated.end()) {
    updated_it->second.second = after;
    return;
  }
  updated.emplace(id, std::make_pair(before, after));
}

void RecordsDiff::note_removed(const RecordPtr& record) {
  const std::string& id = record_id(*record);
  // Removing a record that was added within this diff leaves no trace of it.
  if (added.erase(id) > 0) return;
  // Removing an updated record stores its pre-update version, so the reverse of the diff brings
  // back what existed before the whole diff.
  if (auto updated_it = updated.find(id); updated_it != updated.end()) {
    removed[id] = updated_it->second.first;
    updated.erase(updated_it);
    return;
  }
  removed[id] = record;
}

void RecordsDiff::merge(const RecordsDiff& later) {
  // Additions are folded in first, then updates, then removals, each through the note_ rules.
  for (const auto& [id, record] : later.added) note_added(record);
  for (const auto& [id, pair] : later.updated) note_updated(pair.first, pair.second);
  for (const auto& [id, record] : later.removed) note_removed(record);
}

RecordsDiff RecordsDiff::reversed() const {
  RecordsDiff out;
  out.added = removed;
  out.removed = added;
  out.updated.reserve(updated.size());
  // Each update is flipped to (after, before).
  for (const auto& [id, pair] : updated) out.updated.emplace(id, std::make_pair(pair.second, pair.first));
  return out;
}

RecordsDiff RecordsDiff::filtered(Scope scope) const {
  RecordsDiff out;
  for (const auto& [id, r] : added) {
    if (scope_of(*r) == scope) out.added.emplace(id, r);
  }
  for (const auto& [id, pair] : updated) {
    // An update is kept or dropped by the scope of its after record.
    if (scope_of(*pair.second) == scope) out.updated.emplace(id, pair);
  }
  for (const auto& [id, r] : removed) {
    if (scope_of(*r) == scope) out.removed.emplace(id, r);
  }
  return out;
}

Json RecordsDiff::to_json() const {
  Json out = {{"added", Json::object()}, {"updated", Json::object()}, {"removed", Json::object()}};
  for (const auto& [id, r] : added) out["added"][id] = record_to_json(*r);
  for (const auto& [id, pair] : updated) {
    out["updated"][id] = Json::array({record_to_json(*pair.first), record_to_json(*pair.second)});
  }
  for (const auto& [id, r] : removed) out["removed"][id] = record_to_json(*r);
  return out;
}

RecordsDiff RecordsDiff::from_json(const Json& json) {
  RecordsDiff out;
  // Each parsed record is wrapped in its own shared const Record.
  auto read = [](const Json& j) { return std::make_shared<const Record>(record_from_json(j)); };
  // An absent section is skipped, so {} reads as an empty diff.
  if (const auto it = json.find("added"); it != json.end()) {
    for (const auto& [id, r] : it->items()) out.added.emplace(id, read(r));
  }
  if (const auto it = json.find("updated"); it != json.end()) {
    // Element 0 is before and element 1 is after; a missing element makes at() throw.
    for (const auto& [id, pair] : it->items()) out.updated.emplace(id, std::make_pair(read(pair.at(0)), read(pair.at(1))));
  }
  if (const auto it = json.find("removed"); it != json.end()) {
    for (const auto& [id, r] : it->items()) out.removed.emplace(id, read(r));
  }
  return out;
}

}  // namespace penvas
