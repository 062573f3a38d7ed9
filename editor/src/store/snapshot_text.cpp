/*
 * Decodes a store snapshot straight from JSON text into typed records, without first building a
 * JSON tree for the known fields. json_scan splits objects into member spans, typeName picks the
 * record type, and TextCodec decodes each declared field by its C++ type. validate_record then
 * checks the finished record. Anything the decoder does not handle throws Unsupported, and the
 * public entry points turn that, and any std::exception, into nullopt.
 */
#include "store/snapshot_text.hpp"

#include "store/store.hpp"

#include <algorithm>
#include <deque>

namespace penvas {

namespace {

using json_scan::Member;
using json_scan::Span;
using json_scan::Unsupported;

// A scratch vector per nesting level, kept between records so that reading
// an object allocates nothing once the first records are read.
template <class T>
class Scratch {
 public:
  // The current depth is taken as this object's level and then incremented. Nested Scratch objects
  // of the same T get successive levels, e.g. a record's members at level 0 and an array field
  // inside it at level 1. The pool grows only when a deeper level is first reached.
  Scratch() : level_(depth()++) {
    if (pool().size() <= level_) pool().emplace_back();
  }
  // Scratch objects live on the stack, so they are destroyed in reverse order and the depth falls
  // back level by level.
  ~Scratch() { --depth(); }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;
  std::vector<T>& get() { return pool()[level_]; }

 private:
  // A deque: growing it leaves the vectors of outer levels where they are.
  static std::deque<std::vector<T>>& pool() {
    // Each thread and each element type gets its own pool, so threads never share these vectors.
    thread_local std::deque<std::vector<T>> vectors;
    return vectors;
  }
  static std::size_t& depth() {
    thread_local std::size_t level = 0;
    return level;
  }
  std::size_t level_;
};

// Decoding into typed values, type by type, accepting exactly what the
// tree decoder accepts for well-formed values; the checks of values (ranges,
// styles, ids) are left to validate_record once the record is whole.
template <class T>
struct TextCodec;

template <class T>
void decode_text(Span value, T& out) {
  TextCodec<T>::decode(value, out);
}

template <>
struct TextCodec<double> {
  static void decode(Span v, double& out) { out = json_scan::read_number(v); }
};

template <>
struct TextCodec<bool> {
  static void decode(Span v, bool& out) { out = json_scan::read_bool(v); }
};

template <>
struct TextCodec<std::string> {
  static void decode(Span v, std::string& out) { out = json_scan::read_string(v); }
};

template <>
struct TextCodec<JsonObject> {
  static void decode(Span v, JsonObject& out) {
    // A JsonObject must start with '{'. Any other first character is rejected before parsing.
    if (v.first() != '{') throw Unsupported{};
    out.value = json_scan::read_json(v);
  }
};

template <>
struct TextCodec<JsonValue> {
  static void decode(Span v, JsonValue& out) { out.value = json_scan::read_json(v); }
};

template <>
struct TextCodec<RichText> {
  static void decode(Span v, RichText& out) {
    if (v.first() != '{') throw Unsupported{};
    // Most shapes carry the empty document: copying it beats parsing it.
    static const std::string kEmpty = RichText::empty_document().dump();
    // The text must match the compact dump exactly. A spaced-out copy of the empty document fails
    // this test and is parsed instead, which gives the same value.
    if (v.is(kEmpty)) {
      out.value = RichText::empty_document();
    } else {
      out.value = json_scan::read_json(v);
    }
  }
};

template <class T>
struct TextCodec<std::optional<T>> {
  static void decode(Span v, std::optional<T>& out) {
    // A literal null empties the optional; anything else must decode as T.
    if (v.is("null")) {
      out.reset();
      return;
    }
    T value{};
    decode_text(v, value);
    out = std::move(value);
  }
};

template <class T>
struct TextCodec<std::vector<T>> {
  static void decode(Span v, std::vector<T>& out) {
    // Elements of elements take the next Scratch level, so the items vector here is not
    // overwritten while the loop reads it.
    Scratch<Span> scratch;
    auto& items = scratch.get();
    json_scan::elements(v, items);
    out.clear();
    out.reserve(items.size());
    for (const auto& item : items) {
      T value{};
      decode_text(item, value);
      out.push_back(std::move(value));
    }
  }
};

template <class T>
struct TextCodec<std::map<std::string, T>> {
  static void decode(Span v, std::map<std::string, T>& out) {
    Scratch<Member> scratch;
    auto& entries = scratch.get();
    json_scan::members(v, entries);
    out.clear();
    for (const auto& entry : entries) {
      T value{};
      decode_text(entry.value, value);
      // If a key appears twice, the later value wins.
      out.insert_or_assign(std::string(entry.key), std::move(value));
    }
  }
};

// Decodes the declared fields of `out` from `members` and returns how many
// were there. Members usually come in declared order, so each search starts
// after the previous find.
template <class T>
std::size_t decode_fields(const std::vector<Member>& members, T& out) {
  std::size_t present = 0;
  std::size_t next = 0;
  const std::size_t count = members.size();
  // The trailing auto... takes and ignores the check that most field lists pass; checks run later
  // in validate_record.
  T::fields(out, [&](const char* name, auto& member, auto...) {
    using M = std::remove_cvref_t<decltype(member)>;
    const std::string_view key(name);
    const Member* found = nullptr;
    // The search wraps around. With members [b, a] and fields a then b, a is found at i=1 and next
    // becomes 2; the search for b starts at 2 % 2 = 0 and finds b there.
    for (std::size_t step = 0; step < count; ++step) {
      const std::size_t i = (next + step) % count;
      if (members[i].key == key) {
        found = &members[i];
        next = i + 1;
        break;
      }
    }
    // A missing Maybe field is reset and not counted, so it is the only kind of field a record may
    // leave out.
    if constexpr (is_maybe_v<M>) {
      if (found == nullptr) {
        member.value.reset();
        return;
      }
      typename M::Inner inner{};
      decode_text(found->value, inner);
      member.value = std::move(inner);
    } else {
      // Every other field, std::optional included, must be present; an optional is written as null
      // when empty.
      if (found == nullptr) throw Unsupported{};
      decode_text(found->value, member);
    }
    // Only matched fields are counted. Comparing the count with the member total rejects extra
    // keys, and a key written twice leaves one copy unmatched and so fails the same test.
    ++present;
  });
  return present;
}

template <HasFields T>
struct TextCodec<T> {
  static void decode(Span v, T& out) {
    Scratch<Member> scratch;
    auto& members = scratch.get();
    json_scan::members(v, members);
    // Every member a declared field, none twice.
    if (decode_fields(members, out) != members.size()) throw Unsupported{};
  }
};

template <class Variant, std::size_t I = 0>
void decode_props(std::string_view type, Span props, Variant& out) {
  if constexpr (I == std::variant_size_v<Variant>) {
    throw Unsupported{};
  } else {
    using T = std::variant_alternative_t<I, Variant>;
    // The alternatives are tried in order until a kType equals type. A type matching none of them
    // throws Unsupported.
    if (T::kType != type) return decode_props<Variant, I + 1>(type, props, out);
    T value{};
    decode_text(props, value);
    out = std::move(value);
  }
}

// A missing key throws Unsupported here. A value that is not a string is handled by read_string.
std::string string_member(const std::vector<Member>& members, std::string_view key) {
  const Member* found = json_scan::find(members, key);
  if (found == nullptr) throw Unsupported{};
  return json_scan::read_string(found->value);
}

// Records whose props depend on `type`: the common fields, `id`, `typeName`,
// `type` and `props`, nothing else.
template <class R, class Props>
R typed_record(const std::vector<Member>& members, std::string id) {
  R record{};
  record.id = std::move(id);
  // type is read apart from decode_fields. The + 4 below allows for id, typeName, type and props,
  // the four members the field list does not count.
  const std::string type = string_member(members, "type");
  const std::size_t present = decode_fields(members, record);
  const Member* props = json_scan::find(members, "props");
  if (props == nullptr) throw Unsupported{};
  if constexpr (std::is_same_v<Props, ShapeProps> || std::is_same_v<Props, AssetProps>) {
    decode_props(type, props->value, record.props);
  } else {
    // A one-alternative variant lets decode_props still require that type equal Props::kType.
    std::variant<Props> only;
    decode_props(type, props->value, only);
    record.props = std::get<0>(std::move(only));
  }
  if (present + 4 != members.size()) throw Unsupported{};
  return record;
}

template <class R>
R plain_record(const std::vector<Member>& members, std::string id) {
  R record{};
  record.id = std::move(id);
  // The + 2 allows for id and typeName, which are read before this call.
  if (decode_fields(members, record) + 2 != members.size()) throw Unsupported{};
  return record;
}

Record record_from_text(Span value, std::vector<Member>& members) {
  json_scan::members(value, members);
  const std::string name = string_member(members, "typeName");
  std::string id = string_member(members, "id");
  // The id must fit the typeName as is_id_of_type judges it. A mismatched pair throws before any
  // field is read.
  if (!is_id_of_type(id, name)) throw Unsupported{};
  if (name == "shape") return typed_record<ShapeRecord, ShapeProps>(members, std::move(id));
  if (name == "asset") return typed_record<AssetRecord, AssetProps>(members, std::move(id));
  if (name == "binding") return typed_record<BindingRecord, ArrowBindingProps>(members, std::move(id));
  if (name == "document") return plain_record<DocumentRecord>(members, std::move(id));
  if (name == "page") return plain_record<PageRecord>(members, std::move(id));
  if (name == "user") return plain_record<UserRecord>(members, std::move(id));
  if (name == "camera") return plain_record<CameraRecord>(members, std::move(id));
  if (name == "instance") return plain_record<InstanceRecord>(members, std::move(id));
  if (name == "instance_page_state") return plain_record<InstancePageStateRecord>(members, std::move(id));
  if (name == "pointer") return plain_record<PointerRecord>(members, std::move(id));
  // Every typeName not handled above, apart from instance_presence, is unsupported.
  if (name != "instance_presence") throw Unsupported{};
  InstancePresenceRecord presence;
  presence.id = std::move(id);
  // Presence records keep their whole JSON, parsed again here, with only id and typeName removed.
  presence.fields_json = json_scan::read_json(value);
  presence.fields_json.erase("id");
  presence.fields_json.erase("typeName");
  return presence;
}

DecodedSnapshot decode(Span snapshot) {
  std::vector<Member> top;
  json_scan::members(snapshot, top);
  DecodedSnapshot out;
  std::vector<Member> document_members;
  const std::vector<Member>* document = &top;
  // A snapshot may wrap its store and schema in a document member. session is read only in that
  // wrapped form.
  if (const Member* wrapped = json_scan::find(top, "document")) {
    json_scan::members(wrapped->value, document_members);
    document = &document_members;
    if (const Member* session = json_scan::find(top, "session")) out.session = json_scan::read_json(session->value);
  }
  const Member* store = json_scan::find(*document, "store");
  const Member* schema = json_scan::find(*document, "schema");
  // A missing store, a missing schema, or a schema other than the current one rejects the whole
  // snapshot.
  if (store == nullptr || schema == nullptr || !is_current_schema(json_scan::read_json(schema->value))) {
    throw Unsupported{};
  }
  std::vector<Member> entries;
  json_scan::members(store->value, entries);
  // The tree keeps its keys sorted and the records are put in that order.
  std::sort(entries.begin(), entries.end(), [](const Member& a, const Member& b) { return a.key < b.key; });
  // After sorting, duplicate keys sit side by side, so two "shape:a" entries are rejected here.
  if (std::adjacent_find(entries.begin(), entries.end(),
                         [](const Member& a, const Member& b) { return a.key == b.key; }) != entries.end()) {
    throw Unsupported{};
  }
  out.records.reserve(entries.size());
  // One scratch member vector is refilled for each record, so reading records allocates nothing
  // after the first.
  Scratch<Member> scratch;
  for (const auto& entry : entries) {
    Record record = record_from_text(entry.value, scratch.get());
    // Each record is validated before it is added, so a snapshot with one bad record yields
    // nothing at all.
    validate_record(record);
    out.records.push_back(std::move(record));
  }
  return out;
}

}  // namespace

std::optional<DecodedSnapshot> decode_snapshot(Span snapshot) {
  try {
    return decode(snapshot);
  } catch (const Unsupported&) {
    return std::nullopt;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

std::optional<DecodedSnapshot> decode_snapshot_text(std::string_view text) {
  try {
    // json_scan::whole runs outside decode_snapshot's try, so an Unsupported it throws is caught
    // here.
    return decode_snapshot(json_scan::whole(text));
  } catch (const Unsupported&) {
    return std::nullopt;
  }
}

}  // namespace penvas
