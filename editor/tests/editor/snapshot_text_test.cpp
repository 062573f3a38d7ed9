// Snapshots read straight from their text must load exactly what the tree
// reader loads, and fail exactly as it fails.
#include "editor/shape_index.hpp"
#include "builtin/builtin_parts.hpp"
#include "store/json_scan.hpp"
#include "store/snapshot_text.hpp"
#include "support/editor_fixture.hpp"
#include "support/screenshot_import.hpp"

#include <cmath>

namespace penvas {
namespace {

using SnapshotText = testing::EditorTest;

// Loads `text` through the text reader or through the tree, into a fresh
// editor that already holds a shape; answers the error or the snapshot after.
std::string load_outcome(const std::string& text, bool through_tree) {
  // Every call builds its own host and editor, so the tree run and the text run start from the
  // same state and cannot affect each other.
  testing::FakeHost host(7);
  Editor editor(host, builtin_parts());
  // The existing shape shows in the dumped result whether a failed load left the old document in
  // place or a good load replaced it.
  ShapePartial old;
  old.id = "shape:old";
  old.type = "geo";
  editor.create_shape(old);
  try {
    if (through_tree) {
      editor.snapshots().load(Json::parse(text));
    } else {
      editor.snapshots().load_text(text);
    }
  } catch (const std::exception& e) {
    // Errors and successful snapshots both become strings, so one string comparison checks that
    // both readers fail with the same message or load the same snapshot.
    return std::string("error: ") + e.what();
  }
  return editor.snapshots().get().dump();
}

// `text` with the first `from` after `after` replaced by `to`.
std::string edited(std::string text, const std::string& after, const std::string& from, const std::string& to) {
  // When `after` is not found, the search for `from` starts at the beginning of the text.
  const auto start = text.find(after);
  const auto at = text.find(from, start == std::string::npos ? 0 : start);
  // Each case relies on exact serialized fields. A `from` that is missing records a test failure
  // and leaves the text unchanged.
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

TEST_F(SnapshotText, EveryKindOfRecordLoadsAsFromTheTreeInAnyKeyOrderAndLayout) {
  testing::import_screenshot(editor, 640, 480);
  ShapePartial group;
  group.id = "shape:group";
  group.type = "group";
  ShapePartial box = geo("shape:box", 20.125, -3e-7);
  box.parentId = "shape:group";
  // The meta holds escapes, non-ASCII text and a whole number beyond the 64-bit range written as a
  // double, to test how the text reader reads strings and large numbers.
  box.meta = {{"note", "quote \" backslash \\ tab \t ✓ \u00e9"}, {"n", 1}, {"big", 12345678901234567890.0}};
  ShapePartial arrow;
  arrow.id = "shape:arrow";
  arrow.type = "arrow";
  editor.create_shape(arrow);
  ShapePartial other = geo("shape:other", 200, 0);
  other.parentId = "shape:group";
  // One operation: a group left with one child would be dissolved.
  editor.create_shapes({group, box, other});
  // Confirms that both children really sit in the group before the snapshot is taken.
  ASSERT_EQ(editor.get_sorted_child_ids_for_parent("shape:group").size(), 2U);
  editor.select({"shape:arrow"});
  const Json snapshot = editor.snapshots().get();

  testing::FakeHost tree_host(3);
  tree_host.storage = host.storage;
  // The editor built from the tree is the reference that every text form is compared against.
  const Editor from_tree(tree_host, builtin_parts(), EditorOptions{snapshot});
  // Three layouts of the same snapshot are tried: the editor's own text, the JSON library's
  // compact dump and its indented dump.
  for (const std::string& text : {editor.snapshots().get_text(), snapshot.dump(), snapshot.dump(2)}) {
    // decode_snapshot_text must read each form on its own. On failure, the message prints the
    // first 200 characters.
    ASSERT_TRUE(decode_snapshot_text(text)) << "read without the tree:\n" << text.substr(0, 200);
    testing::FakeHost text_host(3);
    text_host.storage = host.storage;
    EditorOptions options;
    // Setting snapshot_text instead of a tree snapshot makes the editor load through the text
    // reader.
    options.snapshot_text = text;
    const Editor from_text(text_host, builtin_parts(), std::move(options));
    EXPECT_EQ(from_text.snapshots().get(), from_tree.snapshots().get());
    // The order of children under each top-level shape, such as the group's two, must match as
    // well as the whole snapshot.
    for (const auto& id : from_tree.get_current_page_shape_ids()) {
      EXPECT_EQ(from_text.get_sorted_child_ids_for_parent(id), from_tree.get_sorted_child_ids_for_parent(id));
    }
    EXPECT_EQ(from_text.get_current_page_shape_ids(), from_tree.get_current_page_shape_ids());
    // The selection, held in the session part, must load through the text as well.
    EXPECT_EQ(from_text.get_selected_shape_ids(), std::vector<std::string>{"shape:arrow"});
  }
}

TEST_F(SnapshotText, BrokenOrOddSnapshotsFailOrLoadExactlyAsThroughTheTree) {
  editor.create_shape(geo("shape:box", 5, 6));
  const std::string text = editor.snapshots().get_text();
  // Each edit searches from the box record's key, so it changes the box's own fields and not the
  // first match in some earlier record.
  const std::string box = "\"shape:box\":{";
  struct Case {
    const char* what;
    std::string text;
  };
  // Each case is an edited copy of one valid snapshot, breaking or stretching a single rule:
  // syntax, field types, ranges, unknown or missing keys, ids, repeated keys, string encoding,
  // number forms and schema.
  const std::vector<Case> cases = {
      {"valid", text},
      {"cut short", text.substr(0, text.size() / 2)},
      {"trailing garbage", text + "x"},
      {"wrong field type", edited(text, box, "\"x\":5.0", "\"x\":\"5\"")},
      {"out of range", edited(text, box, "\"opacity\":1", "\"opacity\":2")},
      {"unknown field", edited(text, box, "\"x\":5.0", "\"x\":5,\"z\":1")},
      {"missing field", edited(text, box, "\"x\":5.0,", "")},
      {"unknown prop", edited(text, box, "\"props\":{", "\"props\":{\"nope\":1,")},
      {"unknown shape type", edited(text, box, "\"type\":\"geo\"", "\"type\":\"blob\"")},
      {"unknown record type", edited(text, box, "\"typeName\":\"shape\"", "\"typeName\":\"blob\"")},
      {"id of another type", edited(text, box, "\"id\":\"shape:box\"", "\"id\":\"page:box\"")},
      {"repeated field, the last one counts", edited(text, box, "\"x\":5.0", "\"x\":\"bad\",\"x\":9")},
      {"escaped and non-ASCII text", edited(text, box, "\"meta\":{}", "\"meta\":{\"a\\u00e9\":\"\\ud83d\\ude00 ✓\"}")},
      {"invalid UTF-8", edited(text, box, "\"meta\":{}", "\"meta\":{\"a\":\"\xff\"}")},
      {"lone surrogate", edited(text, box, "\"meta\":{}", "\"meta\":{\"a\":\"\\ud83d\"}")},
      {"numbers in other forms", edited(text, box, "\"x\":5.0,\"y\":6.0", "\"x\":-0,\"y\":6.25E1")},
      {"number too large", edited(text, box, "\"x\":5.0", "\"x\":1e999")},
      {"schema of another version", edited(text, "\"schemaVersion\"", "2", "7")},
      {"no document", "{\"session\":{}}"},
      {"bare document", "{\"store\":{},\"schema\":" + store_schema().dump() + "}"},
      {"not an object", "[]"},
  };
  // Whatever the tree reader produces for a case, whether a snapshot or an error text, is the
  // expected outcome for the text reader.
  for (const auto& c : cases) {
    const std::string through_tree = load_outcome(c.text, true);
    EXPECT_EQ(load_outcome(c.text, false), through_tree) << c.what;
  }
  // cases[3] is the "wrong field type" case. Its text-reader error must name the record path and
  // the field. find() is used so the rest of the message may vary.
  EXPECT_NE(load_outcome(cases[3].text, false).find("error: At shape(type = geo).x: Expected number"),
            std::string::npos);
}

// Builds a shape record from an id, a parent and an index string, with geo props unless other
// props are given.
ShapeRecord shape(std::string id, std::string parent, std::string index, ShapeProps props = GeoProps{}) {
  ShapeRecord s;
  s.id = std::move(id);
  s.parentId = std::move(parent);
  s.index = std::move(index);
  s.props = std::move(props);
  return s;
}

// The index a load builds in one go equals the one built record by record,
// whatever order parents and children come in.
TEST(ShapeIndexLoad, BuildsTheSameIndexAsOneRecordAtATime) {
  // A binding from the kid to the frame, so bindings_of is compared as well.
  BindingRecord binding;
  binding.id = "binding:b";
  binding.fromId = "shape:kid";
  binding.toId = "shape:frame";
  // Some children come before their parents. The list also holds an orphan under a missing shape,
  // a two-shape loop, a self-parent and a shape on another page, and the bulk build must place
  // each one just as single puts do.
  const std::vector<Record> records = {
      shape("shape:kid", "shape:group", "a2"),     shape("shape:group", "page:page", "a1", GroupProps{}),
      shape("shape:kid2", "shape:group", "a1"),    shape("shape:deep", "shape:kid", "a1"),
      shape("shape:frame", "page:page", "a0", FrameProps{}), shape("shape:in_frame", "shape:frame", "a1"),
      shape("shape:orphan", "shape:gone", "a1"),   shape("shape:loop1", "shape:loop2", "a1"),
      shape("shape:loop2", "shape:loop1", "a1"),   shape("shape:self", "shape:self", "a1"),
      shape("shape:elsewhere", "page:other", "a1"), binding,
  };
  // The reference index is updated by one put per record.
  Store one_by_one;
  ShapeIndex expected;
  one_by_one.add_observer(&expected);
  for (const auto& record : records) one_by_one.put({record});
  Store loaded;
  ShapeIndex index;
  loaded.add_observer(&index);
  // load_validated_records hands the whole list to the store in one call, so the observer builds
  // its index from the full set.
  loaded.load_validated_records(records);

  for (const auto& record : records) {
    const std::string& id = record_id(record);
    const std::string* page = index.page_of(id);
    const std::string* expected_page = expected.page_of(id);
    // A missing page prints as "none", so the comparison can handle null pointers.
    EXPECT_EQ(page ? *page : "none", expected_page ? *expected_page : "none") << id;
    EXPECT_EQ(index.children_of(id), expected.children_of(id)) << id;
    EXPECT_EQ(index.bindings_of(id), expected.bindings_of(id)) << id;
  }
  for (const std::string page : {"page:page", "page:other"}) {
    EXPECT_EQ(index.children_of(page), expected.children_of(page));
    EXPECT_EQ(index.shapes_on_page(page), expected.shapes_on_page(page));
  }
  // Six shapes are on page:page: kid, group, kid2, deep, frame and in_frame. The orphan, the loop
  // and the self-parent reach no page, and elsewhere is on page:other.
  EXPECT_EQ(index.shapes_on_page("page:page").size(), 6U);
  EXPECT_EQ(index.frames(), expected.frames());
  // Detaches the indexes, which were declared after their stores and so are destroyed before them.
  loaded.remove_observer(&index);
  one_by_one.remove_observer(&expected);
}

// read_number on each scanned literal must equal the library's parse exactly, including the sign
// of negative zero. Cases near the limits of double rounding, such as 9007199254740993 and 1e23,
// are included.
TEST(JsonScan, NumbersReadAsTheFullParserReadsThem) {
  for (const std::string literal :
       {"0", "-0", "-0.0", "0.1", "1e2", "1E-2", "-1.5e10", "4.35", "0.000001", "123456789012345678",
        "1234567890123456789012", "0.30000000000000004", "9007199254740993", "1e22", "1e23", "2.5e-32"}) {
    const double expected = Json::parse(literal).get<double>();
    const double got = json_scan::read_number(json_scan::whole(literal));
    EXPECT_EQ(got, expected) << literal;
    EXPECT_EQ(std::signbit(got), std::signbit(expected)) << literal;
  }
  // whole() must throw Unsupported for forms outside JSON number syntax (a leading zero, missing
  // digits, a plus sign) and for an exponent out of range.
  for (const std::string bad : {"1e999", "01", "1.", "-", ".5", "1e", "+1"}) {
    EXPECT_THROW((void)json_scan::whole(bad), json_scan::Unsupported) << bad;
  }
}

}  // namespace
}  // namespace penvas
