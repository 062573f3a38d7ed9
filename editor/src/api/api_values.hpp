/*
 * Describes the store's records and the small value types several API methods share, in the schema
 * language of api_types.hpp. Named types go through named(), so each one is written into the
 * schema once and every later use is a {"ref"}. Records get id and typeName ahead of their
 * declared fields. The Typed tags (ShapePartialType, SnapshotType) both check decoded JSON and
 * describe it. Point, Point3, CameraValue and RunOptionsArgs carry field lists and kApiName, so
 * the generic Describe names them.
 */
#pragma once

// Argument and result types several API methods share, and the descriptions
// of the store's records as the API hands them out.

#include "api/api_types.hpp"
#include "store/records.hpp"

#include <string>
#include <vector>

namespace penvas::api {

// Gives the store's Cursor and Box the schema names "Cursor" and "Box", so their fields are
// described once and every other use refers to them.
template <>
struct Describe<penvas::Cursor> {
  static Json of(Schema& s) {
    return named<penvas::Cursor>(s, "Cursor", [](Schema& inner) { return Json{{"fields", describe_fields<penvas::Cursor>(inner)}}; });
  }
};

template <>
struct Describe<penvas::Box> {
  static Json of(Schema& s) {
    return named<penvas::Box>(s, "Box", [](Schema& inner) { return Json{{"fields", describe_fields<penvas::Box>(inner)}}; });
  }
};

}  // namespace penvas::api

namespace penvas::api {

// Builds one entry of a "fields" list in the same shape describe_fields emits; optional defaults
// to false, meaning the field must be present.
inline Json field(const char* name, Json type, bool optional = false) {
  return Json{{"name", name}, {"type", std::move(type)}, {"optional", optional}};
}

// A record: its declared fields, its id and type name, and `extra` fields
// the record's own list leaves to its codec.
template <class R>
Json record_description(Schema& schema, std::vector<Json> extra = {}) {
  // Entries go in a fixed order: id, then typeName as a one-value literal of R::kTypeName so the
  // generated type admits only that name, then `extra`, then the record's declared fields.
  Json fields = Json::array();
  fields.push_back(field("id", "string"));
  fields.push_back(field("typeName", Json{{"literal", Json::array({std::string(R::kTypeName)})}}));
  for (auto& f : extra) fields.push_back(std::move(f));
  for (auto& f : describe_fields<R>(schema)) fields.push_back(std::move(f));
  return Json{{"fields", std::move(fields)}};
}

struct ShapeRecordType {
  static Json describe(Schema& s) {
    // ShapeRecord's own field list leaves out type and props, so they are added here as a string
    // and an untyped object.
    return named<ShapeRecordType>(s, "ShapeRecord", [](Schema& inner) {
      return record_description<ShapeRecord>(inner, {field("type", "string"), field("props", "object")});
    });
  }
};

struct AssetRecordType {
  static Json describe(Schema& s) {
    // Listed entirely by hand with no describe_fields call, so the build ignores its Schema; type
    // is limited to image, video and bookmark.
    return named<AssetRecordType>(s, "AssetRecord", [](Schema&) {
      Json fields = Json::array({field("id", "string"), field("typeName", Json{{"literal", Json::array({"asset"})}}),
                                 field("type", Json{{"literal", Json::array({"image", "video", "bookmark"})}}),
                                 field("props", "object"), field("meta", "object")});
      return Json{{"fields", std::move(fields)}};
    });
  }
};

template <class R>
struct RecordType {
  static Json describe(Schema& s) {
    // Computed once per R in a function-local static. For "instance_page_state", each underscore
    // is dropped and raises the next letter, giving "InstancePageState" plus "Record".
    static const std::string name = [] {
      // instance_page_state -> InstancePageStateRecord
      std::string out;
      bool upper = true;
      for (char c : R::kTypeName) {
        if (c == '_') {
          upper = true;
          continue;
        }
        // The shift raises a lowercase ASCII letter, which is what lower snake case type names
        // supply.
        out += upper ? static_cast<char>(c - 'a' + 'A') : c;
        upper = false;
      }
      return out + "Record";
    }();
    return named<R>(s, name, [](Schema& inner) { return record_description<R>(inner); });
  }
};

// A record handed out as the store writes it.
template <class Tag>
using RecordJson = Typed<Tag>;

// Any subset of a shape's fields; `type` names the shape's kind.
struct ShapePartialType {
  // Codec<Typed> puts kExpected into the message when the argument is absent; check accepts any
  // object and does not examine its fields.
  static constexpr const char* kExpected = "a shape or shape partial";
  static void check(const Json& j, const Path& path) {
    if (!j.is_object()) path.fail("Expected a shape or shape partial, got " + kind_of(&j));
  }
  static Json describe(Schema& s) {
    return named<ShapePartialType>(s, "ShapePartial", [](Schema&) {
      // Every field is optional except type.
      Json fields = Json::array({field("id", "string", true), field("type", "string"), field("x", "number", true),
                                 field("y", "number", true), field("rotation", "number", true),
                                 field("index", "string", true), field("parentId", "string", true),
                                 field("isLocked", "boolean", true), field("opacity", "number", true),
                                 field("props", "object", true), field("meta", "object", true)});
      return Json{{"fields", std::move(fields)}};
    });
  }
};
using ShapePartialJson = Typed<ShapePartialType>;

// A whole document and its session state, as getSnapshot writes it.
struct SnapshotType {
  static constexpr const char* kExpected = "a snapshot";
  static void check(const Json& j, const Path& path) {
    if (!j.is_object()) path.fail("Expected a snapshot object, got " + kind_of(&j));
  }
  static Json describe(Schema& s) {
    return named<SnapshotType>(s, "Snapshot", [](Schema&) {
      // The document holds a map of records under store plus its schema; session is an untyped
      // object beside it.
      Json document{{"fields", Json::array({field("store", Json{{"map", "object"}}), field("schema", "object")})}};
      return Json{{"fields", Json::array({field("document", std::move(document)), field("session", "object")})}};
    });
  }
};

struct Point {
  static constexpr const char* kApiName = "Point";
  double x = 0;
  double y = 0;
  template <class Self, class Visit>
  static void fields(Self& s, Visit&& v) {
    v("x", s.x);
    v("y", s.y);
  }
};

struct Point3 {
  static constexpr const char* kApiName = "Point3";
  double x = 0;
  double y = 0;
  double z = 0;
  template <class Self, class Visit>
  static void fields(Self& s, Visit&& v) {
    v("x", s.x);
    v("y", s.y);
    v("z", s.z);
  }
};

struct CameraValue {
  static constexpr const char* kApiName = "Camera";
  double x = 0;
  double y = 0;
  double z = 1;
  template <class Self, class Visit>
  static void fields(Self& s, Visit&& v) {
    v("x", s.x);
    v("y", s.y);
    v("z", s.z);
  }
};

struct HistoryNames {
  // The only history strings OneOf decoding accepts; any other string fails with all three listed.
  static constexpr std::array<std::string_view, 3> values = {"record", "record-preserveRedoStack", "ignore"};
};

// How a change is recorded, under "options" or beside the arguments.
struct RunOptionsArgs {
  static constexpr const char* kApiName = "RunOptions";
  // Maybe around optional lets history be absent, null or one of the names; present() reads both
  // absent and null as none.
  Maybe<std::optional<OneOf<HistoryNames>>> history;
  Maybe<bool> ignoreShapeLock;
  template <class Self, class Visit>
  static void fields(Self& s, Visit&& v) {
    v("history", s.history);
    v("ignoreShapeLock", s.ignoreShapeLock);
  }
};

// An absent or null value reads as none.
template <class T>
std::optional<T> present(const Maybe<std::optional<T>>& value) {
  // {} and {"history": null} both give nullopt; {"history": "ignore"} gives "ignore".
  return value.value ? *value.value : std::nullopt;
}

template <class T>
std::vector<std::string> ids_of(const std::vector<T>& refs) {
  // Keeps the input order and any duplicates.
  std::vector<std::string> out;
  out.reserve(refs.size());
  for (const auto& r : refs) out.push_back(r.id);
  return out;
}

}  // namespace penvas::api

