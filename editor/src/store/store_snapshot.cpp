/*
 * Checks a snapshot's schema against the fixed table of record-type sequence numbers built into
 * this build, loads its records into a cleared store, then repairs the store until it holds the
 * records the editor needs. check_schema is the single gate: is_current_schema turns its exception
 * into a bool, and load_store_snapshot logs and rethrows it. Loading runs as one atomic step with
 * side effects switched off, and the repairs run inside that same step.
 */
#include "store/store.hpp"

#include <algorithm>

namespace penvas {

namespace {

// Per record type, the sequence number this build expects. store_schema publishes this table and
// check_schema compares incoming snapshots against it; the static is built once, on first use.
const Json& sequences() {
  static const Json kSequences = {
      {"com.penvas.store", 5},
      {"com.penvas.asset", 1},
      {"com.penvas.camera", 1},
      {"com.penvas.document", 2},
      {"com.penvas.instance", 26},
      {"com.penvas.instance_page_state", 5},
      {"com.penvas.page", 1},
      {"com.penvas.instance_presence", 6},
      {"com.penvas.pointer", 1},
      {"com.penvas.shape", 4},
      {"com.penvas.user", 1},
      {"com.penvas.asset.image", 6},
      {"com.penvas.asset.video", 5},
      {"com.penvas.asset.bookmark", 2},
      {"com.penvas.shape.arrow", 8},
      {"com.penvas.shape.bookmark", 2},
      {"com.penvas.shape.counter", 0},
      {"com.penvas.shape.draw", 4},
      {"com.penvas.shape.embed", 4},
      {"com.penvas.shape.frame", 1},
      {"com.penvas.shape.geo", 11},
      {"com.penvas.shape.group", 0},
      {"com.penvas.shape.highlight", 3},
      {"com.penvas.shape.image", 5},
      {"com.penvas.shape.line", 5},
      {"com.penvas.shape.note", 12},
      {"com.penvas.shape.redact", 0},
      {"com.penvas.shape.text", 4},
      {"com.penvas.shape.video", 4},
      {"com.penvas.binding.arrow", 1},
  };
  return kSequences;
}

// Snapshots only travel between editors of this build, so records are never
// upgraded: any schema other than ours is refused.
void check_schema(const Json& schema) {
  const auto version = schema.find("schemaVersion");
  // A non-object schema, or a schemaVersion that is missing, not a number or outside 1..2, gives
  // "Bad schema version". Any version other than exactly 2 (1 or 1.5, say) then gives
  // "Incompatible schema?".
  if (!schema.is_object() || version == schema.end() || !version->is_number() || version->get<double>() < 1 ||
      version->get<double>() > 2) {
    throw SnapshotMigrationError("Bad schema version");
  }
  if (version->get<double>() != 2) throw SnapshotMigrationError("Incompatible schema?");
  const auto given = schema.find("sequences");
  if (given == schema.end() || !given->is_object()) throw SnapshotMigrationError("Incompatible schema?");
  const Json& ours = sequences();
  // Every sequence the snapshot names must exist here with an equal number, or the whole snapshot
  // is refused. Types that this table has but the snapshot omits are not checked.
  for (const auto& [id, v] : given->items()) {
    const auto mine = ours.find(id);
    if (mine == ours.end() || !v.is_number() || v != *mine) throw SnapshotMigrationError("Incompatible schema?");
  }
}

}  // namespace

// The message is fixed; the specific reason is kept in detail_, which load_store_snapshot writes
// to its warning.
SnapshotMigrationError::SnapshotMigrationError(std::string detail)
    : std::runtime_error("Failed to migrate snapshot: migration-error"), detail_(std::move(detail)) {}

bool is_current_schema(const Json& schema) {
  try {
    check_schema(schema);
    return true;
  } catch (const SnapshotMigrationError&) {
    return false;
  }
}

Json store_schema() { return Json{{"schemaVersion", 2}, {"sequences", sequences()}}; }

void Store::load_store_snapshot(const Json& records_json, const Json& schema) {
  try {
    check_schema(schema);
  } catch (const SnapshotMigrationError& e) {
    warn("Error migrating store: " + e.detail());
    throw;
  }
  // A records value that is not an object is refused with the same error type, but without the
  // warning above.
  if (!records_json.is_object()) throw SnapshotMigrationError("Incompatible schema?");
  std::vector<Record> records;
  records.reserve(records_json.size());
  // The object's keys are not read: each record is built from its value alone, and a throw here
  // leaves the store untouched.
  for (const auto& [id, json] : records_json.items()) records.push_back(record_from_json(json));
  load_validated_records(std::move(records));
}

void Store::load_validated_records(std::vector<Record> records) {
  // Side effects stay off for the whole load. The Restore guard puts the old setting back on exit,
  // including when atomic throws.
  const bool enabled = side_effects_enabled_;
  side_effects_enabled_ = false;
  struct Restore {
    bool& flag;
    bool value;
    ~Restore() { flag = value; }
  } restore{side_effects_enabled_, enabled};
  atomic([&] {
    clear();
    std::vector<RecordPtr> ptrs;
    ptrs.reserve(records.size());
    for (auto& record : records) ptrs.push_back(std::make_shared<const Record>(std::move(record)));
    // When add_new_records returns false, the records go through put_ptrs with
    // records_prevalidated_ raised. The flag is lowered again on both the normal path and the
    // throwing path.
    if (!add_new_records(ptrs)) {
      records_prevalidated_ = true;
      try {
        put_ptrs(ptrs);
      } catch (...) {
        records_prevalidated_ = false;
        throw;
      }
      records_prevalidated_ = false;
    }
    ensure_store_is_usable();
  });
}

void Store::ensure_store_is_usable() {
  atomic([&] {
    // Each repair may enable the next one, so start over after any of them.
    for (int pass = 0; pass < 64; ++pass) {
      // The repairs go in a fixed order: document, pointer, a first page, instance, the instance's
      // current page, per-page state and camera, orphaned states, then dangling references. A pass
      // that finds nothing returns; after 64 passes the loop simply ends.
      if (!has("document:document")) {
        DocumentRecord document;
        document.name = default_name;
        put({document});
        continue;
      }
      if (!has("pointer:pointer")) {
        put({PointerRecord{}});
        continue;
      }
      std::vector<const PageRecord*> pages;
      for (const auto& id : ids_of_type("page")) pages.push_back(get_as<PageRecord>(id));
      if (pages.empty()) {
        PageRecord page;
        page.id = "page:page";
        page.name = "Page 1";
        page.index = "a1";
        put({page});
        continue;
      }
      // Pages sort by index key, then by id, so the fallback page is deterministic: of two pages
      // with index "a1", "page:a" comes before "page:b".
      std::sort(pages.begin(), pages.end(), [](const PageRecord* a, const PageRecord* b) {
        return a->index != b->index ? a->index < b->index : a->id < b->id;
      });
      const std::string first_page = pages.front()->id;
      const auto* instance = get_as<InstanceRecord>("instance:instance");
      if (instance == nullptr) {
        InstanceRecord fresh;
        fresh.currentPageId = first_page;
        fresh.exportBackground = true;
        put({fresh});
        continue;
      }
      if (!has(instance->currentPageId)) {
        InstanceRecord fixed = *instance;
        fixed.currentPageId = first_page;
        put({fixed});
        continue;
      }
      std::vector<Record> missing;
      for (const auto* page : pages) {
        const std::string state_id = "instance_page_state:" + page->id;
        if (!has(state_id)) {
          InstancePageStateRecord state;
          state.id = state_id;
          state.pageId = page->id;
          missing.emplace_back(std::move(state));
        }
        const std::string camera_id = "camera:" + page->id;
        if (!has(camera_id)) {
          CameraRecord camera;
          camera.id = camera_id;
          missing.emplace_back(std::move(camera));
        }
      }
      if (!missing.empty()) {
        put(std::move(missing));
        continue;
      }
      std::vector<std::string> orphans;
      std::vector<Record> cleaned;
      for (const auto& id : ids_of_type("instance_page_state")) {
        const auto* state = get_as<InstancePageStateRecord>(id);
        // A state whose page is gone counts as an orphan. Orphans are removed first; the cleaned
        // list built in that same pass is dropped and rebuilt on the next pass.
        if (!has(state->pageId)) {
          orphans.push_back(id);
          continue;
        }
        InstancePageStateRecord next = *state;
        // Optional references to missing records are reset, and id lists keep only existing ids. A
        // state is written back only if it changed, so a clean store ends the loop.
        auto present = [&](const std::optional<std::string>& ref) { return !ref || has(*ref); };
        if (!present(next.croppingShapeId)) next.croppingShapeId.reset();
        if (!present(next.focusedGroupId)) next.focusedGroupId.reset();
        if (!present(next.hoveredShapeId)) next.hoveredShapeId.reset();
        auto prune = [&](std::vector<std::string>& ids) {
          ids.erase(std::remove_if(ids.begin(), ids.end(), [&](const std::string& s) { return !has(s); }), ids.end());
        };
        prune(next.selectedShapeIds);
        prune(next.hintingShapeIds);
        prune(next.erasingShapeIds);
        if (!(next == *state)) cleaned.emplace_back(std::move(next));
      }
      if (!orphans.empty()) {
        remove(orphans);
        continue;
      }
      if (!cleaned.empty()) {
        put(std::move(cleaned));
        continue;
      }
      return;
    }
  });
}

}  // namespace penvas
