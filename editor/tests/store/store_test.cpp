/*
 * Checks the record Store: change delivery to listeners, rollback of failed operations, before and
 * after side-effect handlers, live queries, applying diffs, schema checks on snapshots, and the
 * integrity check. Listeners subscribe with a filter of change source and scope, where nullopt
 * matches any. Nested atomic calls gather into one diff that is delivered only when the outermost
 * call ends, and a call that throws leaves records, queries and listeners as they were.
 */
#include "store/store.hpp"

#include <gtest/gtest.h>

namespace penvas {
namespace {

// Builds a page with only an ID, a name and an index. Tests that put several pages give each one
// its own index.
PageRecord page(const std::string& id, const std::string& name, const std::string& index = "a1") {
  PageRecord p;
  p.id = id;
  p.name = name;
  p.index = index;
  return p;
}

// Builds a camera with only an ID and x set, so tests can tell versions apart by x.
CameraRecord camera(const std::string& id, double x) {
  CameraRecord c;
  c.id = id;
  c.x = x;
  return c;
}

TEST(Store, ListenersGetOneMergedDiffPerOutermostOperationFilteredByScopeAndSource) {
  Store store;
  std::vector<std::string> all;
  std::vector<std::string> documents;
  std::vector<std::string> remote;
  // No filter, so this listener counts every delivered diff.
  store.listen([&](const RecordsDiff& d, ChangeSource) { all.push_back(std::to_string(d.size())); });
  store.listen([&](const RecordsDiff& d, ChangeSource) { documents.push_back(std::to_string(d.size())); },
               {std::nullopt, Scope::document});
  store.listen([&](const RecordsDiff& d, ChangeSource) { remote.push_back(std::to_string(d.size())); },
               {ChangeSource::remote, std::nullopt});
  store.atomic([&] {
    // page:a is put here and again in the nested call. The merged diff holds it once, so the total
    // with camera:a is 2.
    store.put({page("page:a", "A")});
    store.atomic([&] { store.put({page("page:a", "A2"), camera("camera:a", 1)}); });
    EXPECT_TRUE(all.empty()) << "nothing is delivered before the outermost operation ends";
  });
  EXPECT_EQ(all, std::vector<std::string>{"2"});
  // The document-scope listener sees only the page, because the camera change is left out of its
  // diff.
  EXPECT_EQ(documents, std::vector<std::string>{"1"});
  store.put({camera("camera:a", 2)});
  EXPECT_EQ(documents.size(), 1U) << "a session-only change does not reach a document listener";
  // Changes made inside merge_remote_changes are delivered with the remote source. That makes
  // three deliveries in all for the unfiltered listener.
  store.merge_remote_changes([&] { store.remove({"camera:a"}); });
  EXPECT_EQ(remote, std::vector<std::string>{"1"});
  EXPECT_EQ(all.size(), 3U);
  store.atomic([&] {
    // merge_remote_changes throws when called inside an atomic operation.
    EXPECT_THROW(store.merge_remote_changes([] {}), std::runtime_error);
  });
}

TEST(Store, PutOfAnEqualRecordIsNoChangeAndUpdateOfAMissingIdIsOnlyLogged) {
  std::vector<std::string> warnings;
  // The constructor argument gets warnings as text. That is how the missing-ID update is seen,
  // since it does not throw.
  Store store([&](std::string_view w) { warnings.emplace_back(w); });
  int calls = 0;
  store.listen([&](const RecordsDiff&, ChangeSource) { ++calls; });
  store.put({page("page:a", "A")});
  // Putting a record equal to the stored one produces no diff, so the listener still has only one
  // call.
  store.put({page("page:a", "A")});
  EXPECT_EQ(calls, 1);
  store.update("page:zzz", [](const Record& r) { return r; });
  EXPECT_EQ(warnings, std::vector<std::string>{"Record page:zzz not found. This is probably an error"});
}

TEST(Store, AFailedOperationLeavesEveryRecordAsBefore) {
  Store store;
  store.put({page("page:a", "A"), page("page:b", "B", "a2")});
  int calls = 0;
  store.listen([&](const RecordsDiff&, ChangeSource) { ++calls; });
  // The query is made before the failing operation, so the check below shows that the rollback
  // also restores live query results.
  auto query = store.query("page");
  EXPECT_THROW(store.atomic([&] {
    store.put({page("page:a", "changed"), page("page:c", "C", "a3")});
    store.remove({"page:b"});
    // This put fails validation and throws, which undoes the earlier put and remove in the same
    // operation.
    store.put({page("page:d", "D", "a10")});  // invalid index key
  }),
               ValidationError);
  EXPECT_EQ(store.get_as<PageRecord>("page:a")->name, "A");
  EXPECT_TRUE(store.has("page:b"));
  EXPECT_FALSE(store.has("page:c"));
  EXPECT_EQ(query->ids().size(), 2U);
  EXPECT_EQ(calls, 0);
}

// The first handler puts camera:a again until x reaches 5, and each put starts another round of
// handlers: putting x=1 leads to 2, 3, 4 and then 5. The second handler puts on every call, so the
// rounds never settle. The store then throws and rolls back to x=5, y=0.
TEST(Store, AfterChangeHandlersRunInRoundsAndBailOutWhenTheyNeverSettle) {
  Store store;
  store.put({camera("camera:a", 0)});
  store.side_effects().of("camera").after_change.push_back(
      [&](const RecordPtr&, const RecordPtr& after, ChangeSource) {
        CameraRecord next = std::get<CameraRecord>(*after);
        if (next.x < 5) {
          next.x += 1;
          store.put({next});
        }
      });
  store.put({camera("camera:a", 1)});
  EXPECT_EQ(store.get_as<CameraRecord>("camera:a")->x, 5);

  store.side_effects().of("camera").after_change.push_back(
      [&](const RecordPtr&, const RecordPtr& after, ChangeSource) {
        CameraRecord next = std::get<CameraRecord>(*after);
        next.y += 1;
        store.put({next});
      });
  try {
    store.put({camera("camera:a", 6)});
    FAIL() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Maximum store update depth exceeded, bailing out");
  }
  EXPECT_EQ(store.get_as<CameraRecord>("camera:a")->x, 5);
  EXPECT_EQ(store.get_as<CameraRecord>("camera:a")->y, 0);
}

TEST(Store, BeforeHandlersMaySubstituteOrVeto) {
  Store store;
  // A before_create handler returns the record to store in place of the one given, here the name
  // with "!" added.
  store.side_effects().of("page").before_create.push_back([](const RecordPtr& r, ChangeSource) {
    PageRecord p = std::get<PageRecord>(*r);
    p.name += "!";
    return make_record(p);
  });
  // A before_delete handler that returns false keeps the record, so page:keep survives the remove.
  store.side_effects().of("page").before_delete.push_back(
      [](const RecordPtr& r, ChangeSource) { return std::get<PageRecord>(*r).id != "page:keep"; });
  store.put({page("page:a", "A"), page("page:keep", "K", "a2")});
  EXPECT_EQ(store.get_as<PageRecord>("page:a")->name, "A!");
  store.remove({"page:a", "page:keep"});
  EXPECT_FALSE(store.has("page:a"));
  EXPECT_TRUE(store.has("page:keep"));
}

TEST(Store, QueriesFollowFieldConditions) {
  Store store;
  // Queries are made before any record exists and still follow later puts. A record leaves a
  // result once its field stops matching, as after the rename and the move to x=0.
  auto named = store.query("page", {{{"name"}, FieldCondition::Op::equal, "A"}});
  auto moved = store.query("camera", {{{"x"}, FieldCondition::Op::greater_than, 1}});
  store.put({page("page:a", "A"), page("page:b", "B", "a2"), camera("camera:a", 2)});
  EXPECT_EQ(named->ids(), (std::unordered_set<std::string>{"page:a"}));
  EXPECT_EQ(moved->ids().size(), 1U);
  store.put({page("page:a", "renamed"), camera("camera:a", 0)});
  EXPECT_TRUE(named->ids().empty());
  EXPECT_TRUE(moved->ids().empty());
}

TEST(Store, ApplyDiffCanKeepEphemeralFields) {
  Store store;
  InstancePageStateRecord state;
  state.id = "instance_page_state:page:a";
  state.pageId = "page:a";
  state.hoveredShapeId = "shape:now";
  store.put({state});
  InstancePageStateRecord before = state;
  before.hoveredShapeId = "shape:then";
  before.selectedShapeIds = {"shape:x"};
  RecordsDiff diff;
  // The diff updates from the stored record to an older version that differs in both the hovered
  // and the selected shapes.
  diff.note_updated(store.get(state.id), make_record(before));
  // With the flag set, apply_diff takes selectedShapeIds from the diff but keeps the current
  // hoveredShapeId.
  store.apply_diff(diff, true);
  const auto* now = store.get_as<InstancePageStateRecord>(state.id);
  EXPECT_EQ(now->selectedShapeIds, std::vector<std::string>{"shape:x"});
  EXPECT_EQ(now->hoveredShapeId, "shape:now");
}

TEST(Store, SnapshotsOfOtherSchemasAreRefused) {
  Store store;
  store.ensure_store_is_usable();
  // The snapshot holds a valid store. Only the schema is swapped in each case, so any refusal
  // comes from the schema.
  StoreSnapshot snapshot = store.get_store_snapshot();
  struct Case {
    Json schema;
    std::string detail;
  };
  Json newer = store_schema();
  // A higher version for one shape sequence than this store knows stands for a schema from a newer
  // build.
  newer["sequences"]["com.penvas.shape"] = 99;
  for (const auto& c : std::vector<Case>{{Json{{"schemaVersion", 3}}, "Bad schema version"},
                                         {newer, "Incompatible schema?"}}) {
    try {
      store.load_store_snapshot({snapshot.store, c.schema});
      FAIL() << "accepted";
    } catch (const SnapshotMigrationError& e) {
      // what() is the same for both causes. detail() tells a bad schemaVersion apart from an
      // incompatible sequence.
      EXPECT_STREQ(e.what(), "Failed to migrate snapshot: migration-error");
      EXPECT_EQ(e.detail(), c.detail);
    }
  }
}

TEST(Store, TheIntegrityCheckMakesAnEmptyStoreUsable) {
  Store store;
  // On an empty store the check creates the document, pointer, one page, the instance, and that
  // page's instance state and camera records, whose IDs are listed below.
  store.ensure_store_is_usable();
  for (auto id : {"document:document", "pointer:pointer", "page:page", "instance:instance",
                  "instance_page_state:page:page", "camera:page:page"}) {
    EXPECT_TRUE(store.has(id)) << id;
  }
  EXPECT_TRUE(store.get_as<InstanceRecord>("instance:instance")->exportBackground);
  EXPECT_EQ(store.get_as<PageRecord>("page:page")->name, "Page 1");
}

}  // namespace
}  // namespace penvas
