/*
 * Each value type gets a Codec with four static operations: decode a Json node into an existing
 * value, encode it as Json, write it straight to JSON text, and check a value held in memory.
 * Optional, vector and map codecs wrap their element codec, extending the Path by index or key for
 * error messages. Structs with a field list get one generic codec that walks that list once per
 * operation and runs each field's checks after decoding and again in check. Maybe fields may be
 * missing and are left out when encoding or writing.
 */
#pragma once

// Typed record values <-> JSON, and their validation, driven by each struct's
// field list. A struct opts in with
//   template <class Self, class Visit> static void fields(Self& self, Visit&& visit)
// calling visit("name", self.member[, check]) per field; `check` is any
// callable taking the value and returning a Problem.

#include "store/json.hpp"
#include "store/json_text.hpp"
#include "store/validation.hpp"

#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace penvas {

// A value that may be absent from its object (as opposed to null).
template <class T>
struct Maybe {
  using Inner = T;
  // A missing key resets value. A present null is passed to T's codec, so for Maybe<double> a null
  // fails as "Expected number".
  std::optional<T> value;
  friend bool operator==(const Maybe&, const Maybe&) = default;
};

// Any JSON object (meta and similar free-form fields).
struct JsonObject {
  // Starts as an empty object, so a default-built JsonObject passes check.
  Json value = Json::object();
  friend bool operator==(const JsonObject&, const JsonObject&) = default;
};

// Any JSON value.
struct JsonValue {
  Json value;
  friend bool operator==(const JsonValue&, const JsonValue&) = default;
};

// True only for Maybe instantiations; it picks the skip-if-absent branches below.
template <class M>
inline constexpr bool is_maybe_v = false;
template <class M>
inline constexpr bool is_maybe_v<Maybe<M>> = true;

// A check that never reports a problem.
struct NoCheck {
  template <class T>
  Problem operator()(const T&) const {
    return std::nullopt;
  }
};

template <class T>
struct Codec;

// A type has fields if T::fields accepts a visitor taking a name, a member and any number of check
// callables.
template <class T>
concept HasFields = requires(T& t) { T::fields(t, [](const char*, auto&, auto...) {}); };

template <>
struct Codec<double> {
  // A missing key (null pointer) or a non-number fails with its kind. check::finite is applied
  // after decoding, and check applies it again to values built in memory.
  static void decode(const Json* j, double& out, const Path& path) {
    if (j == nullptr || !j->is_number()) path.fail("Expected number, got " + kind_of(j));
    out = j->get<double>();
    if (auto p = check::finite(out)) path.fail(*p);
  }
  static Json encode(double v) { return v; }
  // write appends JSON text directly, without building a Json value.
  static void write(std::string& out, double v) { json_text::append_number(out, v); }
  static void check(double v, const Path& path) {
    if (auto p = check::finite(v)) path.fail(*p);
  }
};

template <>
struct Codec<bool> {
  static void decode(const Json* j, bool& out, const Path& path) {
    if (j == nullptr || !j->is_boolean()) path.fail("Expected boolean, got " + kind_of(j));
    out = j->get<bool>();
  }
  static Json encode(bool v) { return v; }
  static void write(std::string& out, bool v) { json_text::append_bool(out, v); }
  static void check(bool, const Path&) {}
};

template <>
struct Codec<std::string> {
  static void decode(const Json* j, std::string& out, const Path& path) {
    if (j == nullptr || !j->is_string()) path.fail("Expected string, got " + kind_of(j));
    // Copies the string out of the Json node.
    out = j->get_ref<const std::string&>();
  }
  static Json encode(const std::string& v) { return v; }
  static void write(std::string& out, const std::string& v) { json_text::append_string(out, v); }
  static void check(const std::string&, const Path&) {}
};

template <>
struct Codec<JsonObject> {
  static void decode(const Json* j, JsonObject& out, const Path& path) {
    if (j == nullptr || !j->is_object()) path.fail("Expected object, got " + kind_of(j));
    // Copies the whole object; its contents are not validated.
    out.value = *j;
  }
  static Json encode(const JsonObject& v) { return v.value; }
  static void write(std::string& out, const JsonObject& v) { json_text::append_json(out, v.value); }
  static void check(const JsonObject& v, const Path& path) {
    // Checks again that the value is an object, since the value member can hold any Json.
    if (!v.value.is_object()) path.fail("Expected object, got " + kind_of(&v.value));
  }
};

template <>
struct Codec<JsonValue> {
  static void decode(const Json* j, JsonValue& out, const Path& path) {
    // Every present value is accepted, null included; only a missing key fails.
    if (j == nullptr) path.fail("Expected json serializable value, got undefined");
    out.value = *j;
  }
  static Json encode(const JsonValue& v) { return v.value; }
  static void write(std::string& out, const JsonValue& v) { json_text::append_json(out, v.value); }
  static void check(const JsonValue&, const Path&) {}
};

template <class T>
struct Codec<std::optional<T>> {
  static void decode(const Json* j, std::optional<T>& out, const Path& path) {
    // Only a present null gives nullopt. A missing key (nullptr) goes to T's codec and fails
    // there, so std::optional fields must still be present.
    if (j != nullptr && j->is_null()) {
      out.reset();
      return;
    }
    T value{};
    Codec<T>::decode(j, value, path);
    out = std::move(value);
  }
  // An empty optional encodes and writes as null, so the key stays in the output.
  static Json encode(const std::optional<T>& v) { return v ? Codec<T>::encode(*v) : Json(nullptr); }
  static void write(std::string& out, const std::optional<T>& v) {
    if (v) {
      Codec<T>::write(out, *v);
    } else {
      out += "null";
    }
  }
  static void check(const std::optional<T>& v, const Path& path) {
    if (v) Codec<T>::check(*v, path);
  }
};

template <class T>
struct Codec<std::vector<T>> {
  static void decode(const Json* j, std::vector<T>& out, const Path& path) {
    if (j == nullptr || !j->is_array()) path.fail("Expected an array, got " + kind_of(j));
    out.clear();
    // The vector is sized to the array first. Each element is decoded into a temporary with the
    // index added to the path, then moved into its slot.
    out.resize(j->size());
    for (std::size_t i = 0; i < j->size(); ++i) {
      T item{};
      Codec<T>::decode(&(*j)[i], item, Path(path, i));
      out[i] = std::move(item);
    }
  }
  static Json encode(const std::vector<T>& v) {
    Json out = Json::array();
    for (const auto& item : v) out.push_back(Codec<T>::encode(item));
    return out;
  }
  static void write(std::string& out, const std::vector<T>& v) {
    out += '[';
    bool first = true;
    for (const auto& item : v) {
      if (!first) out += ',';
      first = false;
      Codec<T>::write(out, item);
    }
    out += ']';
  }
  static void check(const std::vector<T>& v, const Path& path) {
    for (std::size_t i = 0; i < v.size(); ++i) Codec<T>::check(static_cast<T>(v[i]), Path(path, i));
  }
};

template <class T>
struct Codec<std::map<std::string, T>> {
  static void decode(const Json* j, std::map<std::string, T>& out, const Path& path) {
    if (j == nullptr || !j->is_object()) path.fail("Expected object, got " + kind_of(j));
    out.clear();
    // out[key] creates the entry, which is then decoded in place with the key added to the path.
    for (const auto& [key, value] : j->items()) Codec<T>::decode(&value, out[key], Path(path, key));
  }
  static Json encode(const std::map<std::string, T>& v) {
    Json out = Json::object();
    for (const auto& [key, value] : v) out[key] = Codec<T>::encode(value);
    return out;
  }
  // Keys come out in std::map's sorted order, not in the order the input had them.
  static void write(std::string& out, const std::map<std::string, T>& v) {
    out += '{';
    bool first = true;
    for (const auto& [key, value] : v) {
      if (!first) out += ',';
      first = false;
      json_text::append_key(out, key);
      Codec<T>::write(out, value);
    }
    out += '}';
  }
  static void check(const std::map<std::string, T>& v, const Path& path) {
    for (const auto& [key, value] : v) Codec<T>::check(value, Path(path, key));
  }
};

// Objects with a declared field list: missing fields fail as "undefined",
// undeclared keys fail as "Unexpected property".
template <HasFields T>
struct Codec<T> {
  static void decode(const Json* j, T& out, const Path& path) {
    if (j == nullptr || !j->is_object()) path.fail("Expected object, got " + kind_of(j));
    // Every key counted here is a declared field, so a full count leaves no
    // key to reject and spares the quadratic name comparison below.
    if (decode_fields(*j, out, path) == j->size()) return;
    // Reached only when some key is not a declared field. With 4 keys and 3 declared fields found,
    // this scan finds the extra key and fails on it.
    for (const auto& item : j->items()) {
      const std::string& key = item.key();
      bool known = false;
      // Compares the key with every declared name; || stops comparing once one matches.
      T::fields(out, [&](const char* name, auto&, auto...) { known = known || key == name; });
      if (!known) Path(path, key).fail("Unexpected property");
    }
  }
  // Decodes the declared fields only (records check unknown keys themselves)
  // and returns how many of them were present.
  static std::size_t decode_fields(const Json& j, T& out, const Path& path) {
    std::size_t present = 0;
    // The library's own iterators dispatch on the value's kind at every
    // step; the object's map is looked up directly instead.
    const auto& object = j.get_ref<const Json::object_t&>();
    T::fields(out, [&](const char* name, auto& member, auto... checks) {
      using M = std::remove_cvref_t<decltype(member)>;
      const auto it = object.find(std::string_view(name));
      const Json* value = it == object.end() ? nullptr : &it->second;
      // present counts keys found, whether or not they then decode.
      if (value != nullptr) ++present;
      const Path here(path, name);
      // Decoding runs first; each check then runs in the order it was listed, on the decoded
      // value.
      decode_member<M>(value, member, here);
      (run_check(checks, member, here), ...);
    });
    return present;
  }
  static Json encode(const T& v) {
    Json out = Json::object();
    encode_fields(v, out);
    return out;
  }
  static void encode_fields(const T& v, Json& out) {
    T::fields(v, [&](const char* name, const auto& member, auto...) {
      using M = std::remove_cvref_t<decltype(member)>;
      // An absent Maybe leaves its key out. A std::optional still goes through its codec and
      // encodes as null.
      if constexpr (is_maybe<M>) {
        if (member.value) out[name] = Codec<typename M::Inner>::encode(*member.value);
      } else {
        out[name] = Codec<M>::encode(member);
      }
    });
  }
  static void write(std::string& out, const T& v) {
    out += '{';
    bool first = true;
    write_fields(out, v, first);
    out += '}';
  }
  // Appends `"name":value` per present field, separated by commas; `first`
  // says whether a comma is needed before the first one.
  static void write_fields(std::string& out, const T& v, bool& first) {
    T::fields(v, [&](const char* name, const auto& member, auto...) {
      using M = std::remove_cvref_t<decltype(member)>;
      if constexpr (is_maybe<M>) {
        if (!member.value) return;
        if (!first) out += ',';
        first = false;
        json_text::append_key(out, name);
        Codec<typename M::Inner>::write(out, *member.value);
      } else {
        if (!first) out += ',';
        first = false;
        json_text::append_key(out, name);
        Codec<M>::write(out, member);
      }
    });
  }
  // Uses the same field walk and per-field checks as decode, but on a value in memory; absent
  // Maybe fields are skipped.
  static void check(const T& v, const Path& path) {
    T::fields(v, [&](const char* name, const auto& member, auto... checks) {
      using M = std::remove_cvref_t<decltype(member)>;
      const Path here(path, name);
      if constexpr (is_maybe<M>) {
        if (member.value) Codec<typename M::Inner>::check(*member.value, here);
      } else {
        Codec<M>::check(member, here);
      }
      (run_check(checks, member, here), ...);
    });
  }

 private:
  template <class M>
  static constexpr bool is_maybe = is_maybe_v<M>;

 public:
  template <class M>
  static void decode_member(const Json* value, M& member, const Path& here) {
    // A missing key resets a Maybe; a present one is decoded through the inner codec. Other
    // members receive nullptr too, so their codec reports the missing key.
    if constexpr (is_maybe<M>) {
      if (value == nullptr) {
        member.value.reset();
      } else {
        typename M::Inner inner{};
        Codec<typename M::Inner>::decode(value, inner, here);
        member.value = std::move(inner);
      }
    } else {
      Codec<M>::decode(value, member, here);
    }
  }

  template <class C, class M>
  static void run_check(const C& c, const M& member, const Path& here) {
    // Checks receive the inner value of a Maybe, std::optional<std::string> or
    // std::optional<double>, and are skipped when it is absent or null; other members are passed
    // as they are.
    if constexpr (is_maybe<M>) {
      if (member.value) {
        if (auto p = c(*member.value)) here.fail(*p);
      }
    } else if constexpr (std::is_same_v<M, std::optional<std::string>> || std::is_same_v<M, std::optional<double>>) {
      if (member) {
        if (auto p = c(*member)) here.fail(*p);
      }
    } else {
      if (auto p = c(member)) here.fail(*p);
    }
  }
};

template <class T>
[[nodiscard]] Json to_json_value(const T& v) {
  // Builds a Json value from any type that has a Codec.
  return Codec<T>::encode(v);
}

}  // namespace penvas
