/*
 * Checks record validation by building a valid shape or image asset as JSON, changing one field
 * through a JSON pointer, and comparing the exception text from record_from_json. Each message
 * starts with "At " and a dotted path whose root is the record type, which names the shape or
 * asset type once it is known, and then states the problem. The other tests cover values at the
 * edges that must still be accepted, a JSON round trip for every registered shape type, validation
 * of typed records built in code, and parsing of the type prefix in IDs.
 */
#include "store/records.hpp"

#include <gtest/gtest.h>

namespace penvas {
namespace {

// A shape that must pass validation: default props for the given type, parented to "page:page",
// with index key "a1". The type passed in must be one that has default props.
Json valid_shape(std::string_view type) {
  ShapeRecord shape;
  shape.id = "shape:s1";
  shape.parentId = "page:page";
  shape.index = "a1";
  shape.props = *default_shape_props(type);
  return record_to_json(shape);
}

// A minimal image asset that validates, which the first edge test confirms. The cases below break
// one field at a time.
Json valid_image_asset() {
  AssetRecord asset;
  asset.id = "asset:a1";
  ImageAssetProps props;
  props.w = 10;
  props.h = 10;
  props.name = "screenshot.png";
  props.mimeType = "image/png";
  props.src = "data:image/png;base64,AA";
  asset.props = props;
  return record_to_json(asset);
}

// Turns a validation outcome into one string, the exception text or the marker "(accepted)", so
// each case can be checked with a single equality.
std::string error_of(const Json& json) {
  try {
    (void)record_from_json(json);
  } catch (const std::exception& e) {
    return e.what();
  }
  return "(accepted)";
}

struct Case {
  const char* name;
  Json record;
  std::string expected;
};

// Takes the JSON by value, so the base record stays unchanged for other cases. A pointer such as
// "/props/wobble" adds the member when it is missing, which is how the undeclared-field cases are
// built.
Json with(Json j, const std::string& pointer, Json value) {
  j[Json::json_pointer(pointer)] = std::move(value);
  return j;
}

// Removes only a top-level key, which the missing-number case uses to make "x" undefined.
Json without(Json j, const std::string& key) {
  j.erase(key);
  return j;
}

// The expected paths for the unknown type and the bad ID prefix are "shape.type" and "shape.id",
// with no type part, while every other shape case shows "shape(type = ...)".
TEST(RecordValidation, MessagesNameThePathAndTheProblem) {
  const std::vector<Case> cases = {
      {"style value", with(valid_shape("text"), "/props/size", "huge"),
       R"(At shape(type = text).props.size: Expected "s" or "m" or "l" or "xl", got "huge")"},
      {"unknown shape type", with(valid_shape("geo"), "/type", "blob"),
       R"(At shape.type: Expected one of "arrow" or "bookmark" or "counter" or "draw" or "embed" or "frame" or "geo" or "group" or "highlight" or "image" or "line" or "note" or "redact" or "text" or "video", got "blob")"},
      {"opacity range", with(valid_shape("geo"), "/opacity", 2),
       "At shape(type = geo).opacity: Expected a number between 0 and 1, got 2"},
      {"parent id", with(valid_shape("geo"), "/parentId", "doc:1"),
       R"(At shape(type = geo).parentId: Parent ID must start with "page:" or "shape:")"},
      {"index key", with(valid_shape("geo"), "/index", "a10"),
       R"(At shape(type = geo).index: Expected an index key, got "a10")"},
      {"undeclared prop", with(valid_shape("geo"), "/props/wobble", 1),
       "At shape(type = geo).props.wobble: Unexpected property"},
      {"undeclared field", with(valid_shape("geo"), "/wobble", 1), "At shape(type = geo).wobble: Unexpected property"},
      {"id prefix", with(valid_shape("geo"), "/id", "page:x"), R"(At shape.id: shape ID must start with "shape:")"},
      {"non-zero positive", with(valid_shape("frame"), "/props/w", 0),
       "At shape(type = frame).props.w: Expected a non-zero positive number, got 0"},
      {"non-zero", with(valid_shape("draw"), "/props/scaleX", 0),
       "At shape(type = draw).props.scaleX: Expected a non-zero number, got 0"},
      {"missing number", without(valid_shape("geo"), "x"), "At shape(type = geo).x: Expected number, got undefined"},
      {"number kind", with(valid_shape("geo"), "/y", "1"), "At shape(type = geo).y: Expected number, got a string"},
      {"boolean kind", with(valid_shape("geo"), "/isLocked", "yes"),
       "At shape(type = geo).isLocked: Expected boolean, got a string"},
      {"array kind", with(valid_shape("draw"), "/props/segments", Json::object()),
       "At shape(type = draw).props.segments: Expected an array, got an object"},
      {"array element", with(valid_shape("draw"), "/props/segments", Json::parse(R"([{"type":"curvy","path":""}])")),
       R"(At shape(type = draw).props.segments.0.type: Expected "free" or "straight", got "curvy")"},
      {"meta object", with(valid_shape("geo"), "/meta", Json::array()),
       "At shape(type = geo).meta: Expected object, got an array"},
      {"link url", with(valid_shape("image"), "/props/url", "ftp://example.com/x"),
       R"(At shape(type = image).props.url: Expected a valid url, got "ftp://example.com/x" (invalid protocol))"},
      {"asset src", with(valid_image_asset(), "/props/src", "not a url"),
       R"(At asset(type = image).props.src: Expected a valid url, got "not a url")"},
      {"asset file size", with(valid_image_asset(), "/props/fileSize", 0),
       "At asset(type = image).props.fileSize: Expected a non-zero positive number, got 0"},
      {"asset pixel ratio", with(valid_image_asset(), "/props/pixelRatio", -1),
       "At asset(type = image).props.pixelRatio: Expected a positive number, got -1"},
      {"string kind", Json::parse(R"({"id":"page:p","typeName":"page","name":3,"index":"a1","meta":{}})"),
       "At page.name: Expected string, got a number"},
      {"null", with(valid_shape("text"), "/props/richText", nullptr),
       "At shape(type = text).props.richText: Expected object, got null"},
      {"unknown record type", Json::parse(R"({"id":"nope:1","typeName":"nope"})"),
       "Missing definition for record type nope"},
  };
  // The case name is printed on failure, because the expected message alone does not show which
  // change produced it.
  for (const auto& c : cases) EXPECT_EQ(error_of(c.record), c.expected) << c.name;
}

// A relative path and an empty string are accepted as an asset src, opacity 0 is inside the
// allowed range, and a mailto link is accepted as a shape url.
TEST(RecordValidation, AcceptedValuesAtTheEdgesOfTheRules) {
  EXPECT_EQ(error_of(valid_image_asset()), "(accepted)");
  EXPECT_EQ(error_of(with(valid_image_asset(), "/props/src", "/assets/x.png")), "(accepted)");
  EXPECT_EQ(error_of(with(valid_image_asset(), "/props/src", "")), "(accepted)");
  EXPECT_EQ(error_of(with(valid_shape("geo"), "/opacity", 0)), "(accepted)");
  EXPECT_EQ(error_of(with(valid_shape("image"), "/props/url", "mailto:a@b.c")), "(accepted)");
}

// Comparing the re-serialized JSON with the input catches fields that are lost or rewritten while
// reading a record. Validating the parsed record as well checks that default props pass validation
// for each type.
TEST(RecordValidation, EveryShapeTypeRoundTripsThroughJson) {
  for (auto type : registered_shape_types()) {
    const Json json = valid_shape(type);
    const Record record = record_from_json(json);
    EXPECT_EQ(record_to_json(record), json) << type;
    EXPECT_NO_THROW(validate_record(record)) << type;
  }
}

// Validation also applies to a record built in code rather than parsed from JSON. path() gives the
// location without the "At " prefix.
TEST(RecordValidation, TypedRecordsAreCheckedToo) {
  ShapeRecord shape;
  shape.id = "shape:x";
  shape.parentId = "page:page";
  shape.index = "a1";
  TextProps props;
  props.size = "huge";
  shape.props = props;
  try {
    validate_record(shape);
    FAIL() << "accepted";
  } catch (const ValidationError& e) {
    EXPECT_EQ(e.path(), "shape(type = text).props.size");
  }
}

// The prefix must match the type name exactly, up to the colon, so "shapes:abc" is refused for
// "shape".
TEST(RecordIds, ParsingChecksTheTypePrefix) {
  EXPECT_NO_THROW(parse_id("shape:abc", "shape"));
  try {
    parse_id("shapes:abc", "shape");
    FAIL() << "accepted";
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), R"(ID "shapes:abc" is not a valid ID for type "shape")");
  }
}

}  // namespace
}  // namespace penvas
