/*
 * Converts records to and from JSON and checks them. record_from_json checks typeName and id, then
 * dispatches by name. Shape, asset and binding go through decode_typed, which decodes the common
 * fields with the record's Codec and the props by the `type` member; the other modelled types go
 * through decode_plain, and both end in reject_unknown_keys. Encoding has two matching paths, a
 * Json tree (record_to_json) and direct text (write_record_json), while validate_record reruns the
 * value checks on a record already built.
 */
#include "store/records.hpp"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace penvas {

std::string_view scope_name(Scope scope) {
  switch (scope) {
    case Scope::document: return "document";
    case Scope::session: return "session";
    case Scope::presence: return "presence";
  }
  // Reached only for a value outside the enumerators, such as one cast from an integer.
  return "document";
}

namespace check {

// Reports the first bad id in list order and stops there; an empty list passes.
Problem shape_id_list(const std::vector<std::string>& ids) {
  for (const auto& id : ids) {
    if (auto p = shape_id(id)) return p;
  }
  return std::nullopt;
}

// An absent id passes; a present one gets the usual shape id check.
Problem optional_shape_id(const std::optional<std::string>& id) {
  if (id) return shape_id(*id);
  return std::nullopt;
}

Problem page_id(const std::string& id) {
  if (!id.starts_with("page:")) return std::string("page ID must start with \"page:\"");
  return std::nullopt;
}

Problem cursor_type(const std::string& value) {
  return one_of(value, {"none", "default", "pointer", "cross", "grab", "rotate", "grabbing", "resize-edge",
                        "resize-corner", "text", "move", "ew-resize", "ns-resize", "nesw-resize", "nwse-resize",
                        "nesw-rotate", "nwse-rotate", "swne-rotate", "senw-rotate", "zoom-in", "zoom-out"});
}

Problem camera_state(const std::string& value) { return one_of(value, {"idle", "moving"}); }

Problem four_insets(const std::vector<bool>& value) {
  // A three-element list, for example, gives "Expected 4 insets, got 3".
  if (value.size() != 4) return "Expected 4 insets, got " + std::to_string(value.size());
  return std::nullopt;
}

}  // namespace check

std::string_view AssetRecord::type() const {
  // Takes kType from whichever props alternative the record holds.
  return std::visit([](const auto& p) { return std::remove_cvref_t<decltype(p)>::kType; }, props);
}

const std::string& record_id(const Record& record) {
  return std::visit([](const auto& r) -> const std::string& { return r.id; }, record);
}

std::string_view type_name_of(const Record& record) {
  return std::visit([](const auto& r) { return std::remove_cvref_t<decltype(r)>::kTypeName; }, record);
}

Scope scope_of(const Record& record) {
  return std::visit([](const auto& r) { return std::remove_cvref_t<decltype(r)>::kScope; }, record);
}

namespace {

// A compile-time walk over the Record alternatives that compares each kTypeName in variant order;
// a name that matches none gives nullopt.
template <std::size_t I = 0>
std::optional<Scope> scope_at(std::string_view type_name) {
  if constexpr (I == std::variant_size_v<Record>) {
    return std::nullopt;
  } else {
    using T = std::variant_alternative_t<I, Record>;
    if (T::kTypeName == type_name) return T::kScope;
    return scope_at<I + 1>(type_name);
  }
}

void check_id(const std::string& id, std::string_view type_name, const Path& root) {
  if (!is_id_of_type(id, type_name)) {
    Path(root, "id").fail(std::string(type_name) + " ID must start with \"" + std::string(type_name) + ":\"");
  }
}

const Json* member(const Json& j, std::string_view key) {
  // get_ref makes the library throw when the value is not an object, which is why record_from_json
  // checks is_object before any lookup.
  const auto& object = j.get_ref<const Json::object_t&>();
  const auto it = object.find(key);
  return it == object.end() ? nullptr : &it->second;
}

// Decodes a variant of props by the record's `type`.
template <class Variant, std::size_t I = 0>
bool decode_variant(std::string_view type, const Json* props, Variant& out, const Path& path) {
  if constexpr (I == std::variant_size_v<Variant>) {
    return false;
  } else {
    using T = std::variant_alternative_t<I, Variant>;
    // Alternatives are tried in order until one's kType equals `type`, and only that one is
    // decoded; false means that no alternative matched.
    if (T::kType != type) return decode_variant<Variant, I + 1>(type, props, out, path);
    T value{};
    Codec<T>::decode(props, value, path);
    out = std::move(value);
    return true;
  }
}

// Gathers each alternative's kType for the list of allowed types shown in error messages.
template <class Variant, std::size_t I = 0>
void collect_types(std::vector<std::string_view>& out) {
  if constexpr (I < std::variant_size_v<Variant>) {
    out.push_back(std::variant_alternative_t<I, Variant>::kType);
    collect_types<Variant, I + 1>(out);
  }
}

// `present` counts the declared fields found in `j`; with `id`, `typeName`
// and the extras all there, nothing is left to reject.
template <class R>
void reject_unknown_keys(const Json& j, R& record, const Path& root, std::size_t present,
                         std::initializer_list<std::string_view> extra) {
  // The two added here are id and typeName.
  present += 2;
  for (auto e : extra) {
    if (j.contains(e)) ++present;
  }
  // Object keys are unique, so when the count equals the object's size, no key can be unknown and
  // the per-key walk is skipped. For a binding with fromId, toId and meta, present is 3; adding 2,
  // then type and props, gives 7, so an 8-member object takes the slow path.
  if (present == j.size()) return;
  // On the slow path, each key is matched against id, typeName, the extras and every declared
  // field name; the first unmatched key fails at its own path.
  for (const auto& item : j.items()) {
    const std::string& key = item.key();
    bool known = key == "id" || key == "typeName";
    for (auto e : extra) known = known || key == e;
    R::fields(record, [&](const char* name, auto&, auto...) { known = known || key == name; });
    if (!known) Path(root, key).fail("Unexpected property");
  }
}

// Records whose `props` depend on `type` (shapes, assets, bindings).
template <class R, class Variant>
R decode_typed(const Json& j, const std::string& id, const Path& untyped) {
  R record{};
  record.id = id;
  const Json* type = member(j, "type");
  // Sorted once per instantiation and then reused in every unknown-type message.
  static const std::vector<std::string_view> known = [] {
    std::vector<std::string_view> types;
    collect_types<Variant>(types);
    std::sort(types.begin(), types.end());
    return types;
  }();
  // A missing type is reported as undefined and a non-string one by its JSON text, both under the
  // path rooted at the bare type name.
  if (type == nullptr || !type->is_string()) {
    Path(untyped, "type").fail(unknown_type_message(known, type == nullptr ? "undefined" : type->dump()));
  }
  const std::string& type_text = type->get_ref<const std::string&>();
  // Later errors are reported under a root that names the type, such as shape(type = geo).
  const std::string root_text =
      std::string(R::kTypeName) + "(type = " + type_text + ")";
  const Path root(root_text);
  // The common fields are decoded before props, so their errors come first; the returned count
  // feeds reject_unknown_keys.
  const std::size_t present = Codec<R>::decode_fields(j, record, root);
  Variant props;
  // A string type that names no props alternative fails here, at the untyped path, but only after
  // the common fields have decoded.
  if (!decode_variant(type_text, member(j, "props"), props, Path(root, "props"))) {
    Path(untyped, "type").fail(unknown_type_message(known, type_text));
  }
  // Shape and asset props stay a variant; the binding variant has a single alternative, which is
  // taken out with std::get<0>.
  if constexpr (std::is_same_v<Variant, ShapeProps> || std::is_same_v<Variant, AssetProps>) {
    record.props = std::move(props);
  } else {
    record.props = std::get<0>(std::move(props));
  }
  // type and props are passed as extra keys because no fields visitor lists them.
  reject_unknown_keys(j, record, root, present, {"type", "props"});
  return record;
}

template <class R>
R decode_plain(const Json& j, const std::string& id, const Path& root) {
  R record{};
  record.id = id;
  const std::size_t present = Codec<R>::decode_fields(j, record, root);
  reject_unknown_keys(j, record, root, present, {});
  return record;
}

template <class R>
Json encode_common(const R& r) {
  Json out = Json::object();
  // id and typeName are written here because no record's fields visitor lists them.
  out["id"] = r.id;
  out["typeName"] = std::string(R::kTypeName);
  Codec<R>::encode_fields(r, out);
  return out;
}

using BindingVariant = std::variant<ArrowBindingProps>;

}  // namespace

std::optional<Scope> scope_of_type(std::string_view type_name) { return scope_at(type_name); }

// Requires the type name, then a colon right after it, in an id longer than the name. For type
// page, page:abc and even page: pass; page fails on length, and pages:x fails because index 4
// holds s rather than a colon.
bool is_id_of_type(std::string_view id, std::string_view type_name) {
  return id.size() > type_name.size() && id.starts_with(type_name) && id[type_name.size()] == ':';
}

void parse_id(std::string_view id, std::string_view type_name) {
  if (!is_id_of_type(id, type_name)) {
    throw std::invalid_argument("ID " + json_quoted(id) + " is not a valid ID for type " + json_quoted(type_name));
  }
}

Json record_to_json(const Record& record) {
  return std::visit(
      [](const auto& r) -> Json {
        using R = std::remove_cvref_t<decltype(r)>;
        if constexpr (std::is_same_v<R, InstancePresenceRecord>) {
          // Starts from the stored object, then sets id and typeName, overwriting any copies
          // already there.
          Json out = r.fields_json;
          out["id"] = r.id;
          out["typeName"] = "instance_presence";
          return out;
        } else {
          Json out = encode_common(r);
          if constexpr (std::is_same_v<R, ShapeRecord> || std::is_same_v<R, AssetRecord>) {
            out["type"] = std::string(r.type());
            out["props"] = std::visit([](const auto& p) { return to_json_value(p); }, r.props);
          } else if constexpr (std::is_same_v<R, BindingRecord>) {
            out["type"] = std::string(r.type());
            out["props"] = to_json_value(r.props);
          }
          return out;
        }
      },
      record);
}

void write_record_json(std::string& out, const Record& record) {
  std::visit(
      [&out](const auto& r) {
        using R = std::remove_cvref_t<decltype(r)>;
        if constexpr (std::is_same_v<R, InstancePresenceRecord>) {
          // Presence has no Codec, so it goes through its Json tree and append_json.
          json_text::append_json(out, record_to_json(r));
        } else {
          out += '{';
          json_text::append_key(out, "id");
          json_text::append_string(out, r.id);
          out += ',';
          json_text::append_key(out, "typeName");
          json_text::append_string(out, R::kTypeName);
          // Starts as false because id and typeName have already been written ahead of the fields.
          bool first = false;
          Codec<R>::write_fields(out, r, first);
          if constexpr (std::is_same_v<R, ShapeRecord> || std::is_same_v<R, AssetRecord>) {
            out += ',';
            json_text::append_key(out, "type");
            json_text::append_string(out, r.type());
            out += ',';
            json_text::append_key(out, "props");
            // The props text comes from the Codec of the active alternative, whereas
            // record_to_json uses to_json_value.
            std::visit([&out](const auto& p) { Codec<std::remove_cvref_t<decltype(p)>>::write(out, p); }, r.props);
          } else if constexpr (std::is_same_v<R, BindingRecord>) {
            out += ',';
            json_text::append_key(out, "type");
            json_text::append_string(out, r.type());
            out += ',';
            json_text::append_key(out, "props");
            Codec<std::remove_cvref_t<decltype(r.props)>>::write(out, r.props);
          }
          out += '}';
        }
      },
      record);
}

Record record_from_json(const Json& j) {
  // The checks run in this order: object, typeName present and a string, typeName known, id
  // decoded as a string, id prefix. Only then is the record body decoded.
  if (!j.is_object()) Path("record").fail("Expected object, got " + kind_of(&j));
  const Json* type_name = member(j, "typeName");
  if (type_name == nullptr || !type_name->is_string()) {
    // A missing or non-string typeName gives std::runtime_error rather than a validation error,
    // and so does an unknown name just below.
    throw std::runtime_error("Missing definition for record type " +
                             (type_name == nullptr ? std::string("undefined") : type_name->dump()));
  }
  const std::string& name = type_name->get_ref<const std::string&>();
  // scope_of_type knows every Record alternative, so instance_presence is admitted here too and
  // reaches the fallback at the end.
  if (!scope_of_type(name)) throw std::runtime_error("Missing definition for record type " + name);
  const Path root(name);
  const Json* id_json = member(j, "id");
  std::string id;
  Codec<std::string>::decode(id_json, id, Path(root, "id"));
  check_id(id, name, root);

  if (name == "shape") return decode_typed<ShapeRecord, ShapeProps>(j, id, root);
  if (name == "asset") return decode_typed<AssetRecord, AssetProps>(j, id, root);
  if (name == "binding") return decode_typed<BindingRecord, BindingVariant>(j, id, root);
  if (name == "document") return decode_plain<DocumentRecord>(j, id, root);
  if (name == "page") return decode_plain<PageRecord>(j, id, root);
  if (name == "user") return decode_plain<UserRecord>(j, id, root);
  if (name == "camera") return decode_plain<CameraRecord>(j, id, root);
  if (name == "instance") return decode_plain<InstanceRecord>(j, id, root);
  if (name == "instance_page_state") return decode_plain<InstancePageStateRecord>(j, id, root);
  if (name == "pointer") return decode_plain<PointerRecord>(j, id, root);
  // Only instance_presence gets here, since every other known type name is dispatched above. Its
  // other keys are kept without validation, minus id and typeName, which live in the struct.
  InstancePresenceRecord presence;
  presence.id = id;
  presence.fields_json = j;
  presence.fields_json.erase("id");
  presence.fields_json.erase("typeName");
  return presence;
}

void validate_record(const Record& record) {
  std::visit(
      [](const auto& r) {
        using R = std::remove_cvref_t<decltype(r)>;
        const Path untyped(R::kTypeName);
        // Every record, presence included, gets the id prefix check.
        check_id(r.id, R::kTypeName, untyped);
        if constexpr (std::is_same_v<R, ShapeRecord> || std::is_same_v<R, AssetRecord> ||
                      std::is_same_v<R, BindingRecord>) {
          // Uses the same root text as decode_typed, so errors read alike on both paths.
          const std::string root_text = std::string(R::kTypeName) + "(type = " + std::string(r.type()) + ")";
          const Path root(root_text);
          Codec<R>::check(r, root);
          const Path props(root, "props");
          if constexpr (std::is_same_v<R, BindingRecord>) {
            Codec<ArrowBindingProps>::check(r.props, props);
          } else {
            std::visit([&](const auto& p) { Codec<std::remove_cvref_t<decltype(p)>>::check(p, props); }, r.props);
          }
        } else if constexpr (!std::is_same_v<R, InstancePresenceRecord>) {
          Codec<R>::check(r, untyped);
        }
      },
      record);
}

bool has_ephemeral_fields(const Record& record) {
  // These are the two types whose ephemeral fields with_ephemeral_fields_of handles.
  return std::holds_alternative<InstanceRecord>(record) || std::holds_alternative<InstancePageStateRecord>(record);
}

Record with_ephemeral_fields_of(const Record& current, Record incoming) {
  // For instance records, the result is current with only currentPageId and meta taken from
  // incoming; every other field keeps its current value.
  if (const auto* now = std::get_if<InstanceRecord>(&current)) {
    if (const auto* next = std::get_if<InstanceRecord>(&incoming)) {
      InstanceRecord merged = *now;
      merged.currentPageId = next->currentPageId;
      merged.meta = next->meta;
      return merged;
    }
  }
  // Page states work the other way round: incoming is kept, except that hinting, erasing, hovered
  // and focused-group state are copied from current.
  if (const auto* now = std::get_if<InstancePageStateRecord>(&current)) {
    if (auto* next = std::get_if<InstancePageStateRecord>(&incoming)) {
      next->hintingShapeIds = now->hintingShapeIds;
      next->erasingShapeIds = now->erasingShapeIds;
      next->hoveredShapeId = now->hoveredShapeId;
      next->focusedGroupId = now->focusedGroupId;
    }
  }
  // Any other pairing, mismatched types included, returns incoming unchanged.
  return incoming;
}

}  // namespace penvas
