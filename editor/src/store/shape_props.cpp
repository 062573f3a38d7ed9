/*
 * Checks the top level of rich-text values and provides the id and enum checks used in the props
 * field lists. It also maps a shape type name to its default props by walking the ShapeProps
 * alternatives at compile time, and formats the message for an unknown type name.
 */
#include "store/shape_props.hpp"

#include "store/asset_props.hpp"

#include <array>

namespace penvas {

const Json& RichText::empty_document() {
  // Built once, on the first call, as a function-local static. Every default RichText copies from
  // this one value.
  static const Json kEmpty = Json{{"type", "doc"}, {"content", Json::array({Json{{"type", "paragraph"}}})}};
  return kEmpty;
}

void Codec<RichText>::decode(const Json* j, RichText& out, const Path& path) {
  // An absent key, passed as nullptr, and a non-object both end here. The value is stored before
  // check so that decode and check apply the same rules.
  if (j == nullptr || !j->is_object()) path.fail("Expected object, got " + kind_of(j));
  out.value = *j;
  check(out, path);
}

void Codec<RichText>::check(const RichText& v, const Path& path) {
  const Json& j = v.value;
  if (!j.is_object()) path.fail("Expected object, got " + kind_of(&j));
  const auto type = j.find("type");
  if (type == j.end() || !type->is_string()) {
    // kind_of gets nullptr when the key is absent, so a missing type is reported the same way as a
    // missing value.
    Path(path, "type").fail("Expected string, got " + kind_of(type == j.end() ? nullptr : &*type));
  }
  const auto content = j.find("content");
  if (content == j.end() || !content->is_array()) {
    Path(path, "content").fail("Expected an array, got " + kind_of(content == j.end() ? nullptr : &*content));
  }
  const auto attrs = j.find("attrs");
  // attrs may be absent, null or an object; any other kind fails.
  if (attrs != j.end() && !attrs->is_object() && !attrs->is_null()) {
    Path(path, "attrs").fail("Expected object, got " + kind_of(&*attrs));
  }
  // A key outside type, content and attrs fails at that key's own path. For example,
  // {"type":"doc","content":[],"marks":[]} fails at "marks".
  for (const auto& [key, value] : j.items()) {
    if (key != "type" && key != "content" && key != "attrs") Path(path, key).fail("Unexpected property");
  }
}

namespace check {

Problem segment_type(const std::string& value) { return one_of(value, {"free", "straight"}); }

Problem asset_id(const std::optional<std::string>& value) {
  // nullopt passes and only a present id is checked: "asset:abc" passes and "abc" fails.
  if (value && !value->starts_with("asset:")) return std::string("asset ID must start with \"asset:\"");
  return std::nullopt;
}

Problem user_id(const std::optional<std::string>& value) {
  if (value && !value->starts_with("user:")) return std::string("user ID must start with \"user:\"");
  return std::nullopt;
}

// Unlike asset and user ids this one is not optional, so it is always checked.
Problem shape_id(const std::string& value) {
  if (!value.starts_with("shape:")) return std::string("shape ID must start with \"shape:\"");
  return std::nullopt;
}

Problem terminal(const std::string& value) { return one_of(value, {"start", "end"}); }

Problem binding_snap(const std::string& value) { return one_of(value, {"center", "edge-point", "edge", "none"}); }

}  // namespace check

namespace {
// Kept apart from the ShapeProps variant and in alphabetical order. Its 15 names are the 15 kType
// values of the variant's alternatives.
constexpr std::array<std::string_view, 15> kShapeTypes = {"arrow", "bookmark", "counter", "draw",  "embed",
                                                          "frame", "geo",      "group",     "highlight", "image",
                                                          "line",  "note",     "redact",    "text",  "video"};

template <std::size_t I = 0>
std::optional<ShapeProps> default_props_at(std::string_view type) {
  // The recursion stops past the last alternative. An unregistered name such as "star" is compared
  // with all 15 kTypes and then yields nullopt.
  if constexpr (I == std::variant_size_v<ShapeProps>) {
    return std::nullopt;
  } else {
    using T = std::variant_alternative_t<I, ShapeProps>;
    // The first alternative whose kType matches is default-constructed, so the result holds that
    // struct's member initialisers.
    if (T::kType == type) return ShapeProps(T{});
    return default_props_at<I + 1>(type);
  }
}
}  // namespace

std::string_view shape_type_of(const ShapeProps& props) {
  // Whichever alternative is held, the result is its static constexpr kType, which stays valid for
  // the whole program.
  return std::visit([](const auto& p) { return std::remove_cvref_t<decltype(p)>::kType; }, props);
}

std::optional<ShapeProps> default_shape_props(std::string_view type) { return default_props_at(type); }

std::span<const std::string_view> registered_shape_types() { return kShapeTypes; }

std::string unknown_type_message(std::span<const std::string_view> known, std::string_view type) {
  std::string message = "Expected one of ";
  // Names are joined with " or " and no commas, e.g. known {"a","b"} and type "c" give Expected
  // one of "a" or "b", got "c". An empty list gives "Expected one of , got …".
  for (std::size_t i = 0; i < known.size(); ++i) {
    if (i > 0) message += " or ";
    message += json_quoted(known[i]);
  }
  return message + ", got " + json_quoted(type);
}

}  // namespace penvas
