#pragma once

// The value types of the JavaScript API beyond the store's codecs, and the
// description of every type in a form the TypeScript generator reads:
//   "number" | "boolean" | "string" | "null" | "json" | "object"
//   {"array": T} | {"map": T} | {"nullable": T} | {"ref": "Name"}
//   {"literal": ["a", ...]} | {"union": [T, ...]} | {"tuple": [T, ...]}
//   {"fields": [{"name", "type", "optional"}]}
// Named types are described once in the schema and referred to by name.

#include "store/codec.hpp"
#include "store/json.hpp"

#include <array>
#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>

namespace penvas::api {

// The named types met while describing the methods.
struct Schema {
  std::map<std::string, Json, std::less<>> types;
};

template <class T>
struct Describe;

// A result that carries nothing.
struct Null {};

// A JSON value whose shape a description tag declares: records and other
// values the store already turns into JSON. Tag::describe(Schema&) names it.
template <class Tag>
struct Typed {
  Json value;
};

// A value already written as JSON text (large answers skip the tree).
template <class Tag>
struct Text {
  std::string text;
};

// A string limited to the tag's `values`.
template <class Tag>
struct OneOf {
  std::string value;
  friend bool operator==(const OneOf&, const OneOf&) = default;
};

// A shape or asset named by its id or by its record ({id}).
struct IdRef {
  std::string id;
};

template <class T>
concept HasApiName = requires { T::kApiName; };

template <class T>
concept IsRecord = requires { T::kTypeName; };

template <class T>
[[nodiscard]] Json describe(Schema& schema) {
  return Describe<T>::of(schema);
}

template <>
struct Describe<double> {
  static Json of(Schema&) { return "number"; }
};
template <>
struct Describe<int> {
  static Json of(Schema&) { return "number"; }
};
template <>
struct Describe<bool> {
  static Json of(Schema&) { return "boolean"; }
};
template <>
struct Describe<std::string> {
  static Json of(Schema&) { return "string"; }
};
template <>
struct Describe<Null> {
  static Json of(Schema&) { return "null"; }
};
template <>
struct Describe<JsonValue> {
  static Json of(Schema&) { return "json"; }
};
template <>
struct Describe<JsonObject> {
  static Json of(Schema&) { return "object"; }
};
template <>
struct Describe<IdRef> {
  static Json of(Schema&) {
    return Json{{"union", Json::array({"string", Json{{"fields", Json::array({Json{{"name", "id"}, {"type", "string"}, {"optional", false}}})}}})}};
  }
};
template <class T>
struct Describe<std::optional<T>> {
  static Json of(Schema& s) { return Json{{"nullable", describe<T>(s)}}; }
};
template <class T>
struct Describe<std::vector<T>> {
  static Json of(Schema& s) { return Json{{"array", describe<T>(s)}}; }
};
template <class T>
struct Describe<std::map<std::string, T>> {
  static Json of(Schema& s) { return Json{{"map", describe<T>(s)}}; }
};
template <class Tag>
struct Describe<Typed<Tag>> {
  static Json of(Schema& s) { return Tag::describe(s); }
};
template <class Tag>
struct Describe<Text<Tag>> {
  static Json of(Schema& s) { return Tag::describe(s); }
};
template <class Tag>
struct Describe<OneOf<Tag>> {
  static Json of(Schema&) {
    Json values = Json::array();
    for (std::string_view v : Tag::values) values.push_back(std::string(v));
    return Json{{"literal", std::move(values)}};
  }
};

// The fields of a struct with a field list, each optional when it may be
// absent (Maybe).
template <HasFields T>
[[nodiscard]] Json describe_fields(Schema& schema) {
  Json fields = Json::array();
  T sample{};
  T::fields(sample, [&](const char* name, auto& member, auto...) {
    using M = std::remove_cvref_t<decltype(member)>;
    if constexpr (is_maybe_v<M>) {
      fields.push_back(Json{{"name", name}, {"type", describe<typename M::Inner>(schema)}, {"optional", true}});
    } else {
      fields.push_back(Json{{"name", name}, {"type", describe<M>(schema)}, {"optional", false}});
    }
  });
  return fields;
}

// A named type: described on first use, then referred to.
template <class T>
[[nodiscard]] Json named(Schema& schema, std::string_view name, Json (*build)(Schema&)) {
  if (schema.types.find(name) == schema.types.end()) {
    // Placed first so that a type referring to itself ends.
    schema.types.emplace(std::string(name), nullptr);
    Json description = build(schema);
    schema.types[std::string(name)] = std::move(description);
  }
  return Json{{"ref", std::string(name)}};
}

template <HasFields T>
struct Describe<T> {
  static Json of(Schema& s) {
    if constexpr (HasApiName<T>) {
      return named<T>(s, T::kApiName, [](Schema& inner) { return Json{{"fields", describe_fields<T>(inner)}}; });
    } else {
      return Json{{"fields", describe_fields<T>(s)}};
    }
  }
};

}  // namespace penvas::api

namespace penvas {

template <>
struct Codec<api::Null> {
  static void write(std::string& out, const api::Null&) { out += "null"; }
};

template <class Tag>
struct Codec<api::Typed<Tag>> {
  static void decode(const Json* j, api::Typed<Tag>& out, const Path& path) {
    if (j == nullptr) path.fail("Expected " + std::string(Tag::kExpected) + ", got undefined");
    Tag::check(*j, path);
    out.value = *j;
  }
  static void write(std::string& out, const api::Typed<Tag>& v) { json_text::append_json(out, v.value); }
};

template <class Tag>
struct Codec<api::Text<Tag>> {
  static void write(std::string& out, const api::Text<Tag>& v) { out += v.text; }
};

template <class Tag>
struct Codec<api::OneOf<Tag>> {
  static void decode(const Json* j, api::OneOf<Tag>& out, const Path& path) {
    std::string allowed;
    for (std::string_view v : Tag::values) allowed += (allowed.empty() ? "" : ", ") + json_quoted(v);
    if (j == nullptr || !j->is_string()) path.fail("Expected one of " + allowed + ", got " + kind_of(j));
    const auto& text = j->get_ref<const std::string&>();
    for (std::string_view v : Tag::values) {
      if (text == v) {
        out.value = text;
        return;
      }
    }
    path.fail("Expected one of " + allowed + ", got " + json_quoted(text));
  }
  static void write(std::string& out, const api::OneOf<Tag>& v) { json_text::append_string(out, v.value); }
};

template <>
struct Codec<api::IdRef> {
  static void decode(const Json* j, api::IdRef& out, const Path& path) {
    if (j != nullptr && j->is_string()) {
      out.id = j->get<std::string>();
      return;
    }
    if (j != nullptr && j->is_object()) {
      const auto it = j->find("id");
      if (it != j->end() && it->is_string()) {
        out.id = it->get<std::string>();
        return;
      }
    }
    path.fail("Expected an id or a record with an id, got " + kind_of(j));
  }
};

}  // namespace penvas

namespace penvas {

template <>
struct Codec<int> {
  static void decode(const Json* j, int& out, const Path& path) {
    if (j == nullptr || !j->is_number_integer()) path.fail("Expected a whole number, got " + kind_of(j));
    const auto value = j->get<std::int64_t>();
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
      path.fail("Expected a whole number in range, got " + format_number(static_cast<double>(value)));
    }
    out = static_cast<int>(value);
  }
  static void write(std::string& out, int v) { out += std::to_string(v); }
};

}  // namespace penvas
