/*
 * Turns clipboard content into JSON and back. Reading checks the nesting depth first and then
 * requires the current schema, because nothing is migrated. Each record list is then read into its
 * typed record, and repeated ids are dropped with the first copy kept. Parent cycles are refused,
 * and the size limits are applied last. Every failure surfaces as ContentError with a message for
 * people.
 */
#include "editor/content/content.hpp"

#include "editor/content/content_limits.hpp"

#include "store/store.hpp"

#include <unordered_map>
#include <unordered_set>

namespace penvas {

namespace {

constexpr const char* kMissingSchema = "Could not put content:\ncontent is missing a schema.";
constexpr const char* kCannotMigrate = "Could not put content: could not migrate content";

template <class T>
Json records_json(const std::vector<T>& records) {
  Json out = Json::array();
  // Wrapped in the Record variant so record_to_json writes each record the way the store does.
  for (const auto& r : records) out.push_back(record_to_json(Record(r)));
  return out;
}

// The records under `key` (absent means none), each of type T.
template <class T>
std::vector<T> read_records(const Json& json, const char* key) {
  std::vector<T> out;
  const auto it = json.find(key);
  // A missing or null key means an empty list, but any other non-array value is refused.
  if (it == json.end() || it->is_null()) return out;
  if (!it->is_array()) throw ContentError(kCannotMigrate);
  for (const auto& item : *it) {
    Record record;
    // Any parse exception becomes ContentError, so callers only have to catch one error type.
    try {
      record = record_from_json(item);
    } catch (const std::exception&) {
      throw ContentError(kCannotMigrate);
    }
    T* typed = std::get_if<T>(&record);
    // A record of the wrong kind under the key, such as a binding inside "shapes", is refused.
    if (typed == nullptr) throw ContentError(kCannotMigrate);
    out.push_back(std::move(*typed));
  }
  return out;
}

template <class T>
void drop_repeated_ids(std::vector<T>& records) {
  std::unordered_set<std::string> seen;
  // insert().second is false for an id already seen, so only the first record with each id
  // survives.
  std::erase_if(records, [&](const T& r) { return !seen.insert(r.id).second; });
}

// A parent chain that comes back to where it started would make every walk
// up the parents of the pasted shapes go on for ever.
void refuse_parent_cycles(const std::vector<ShapeRecord>& shapes) {
  std::unordered_map<std::string, const std::string*> parent_of;
  for (const auto& s : shapes) parent_of.emplace(s.id, &s.parentId);
  for (const auto& s : shapes) {
    std::size_t steps = 0;
    // The walk follows parents only through pasted shapes, and it ends at the first parent that is
    // not pasted, such as the page.
    for (auto it = parent_of.find(s.parentId); it != parent_of.end(); it = parent_of.find(*it->second)) {
      // The step cap catches loops that do not pass through s. For shapes s, a, b with parents a,
      // b, a, the walk goes a, b, a, b and stops on its fourth step, since 4 > 3.
      if (it->first == s.id || ++steps > shapes.size()) {
        throw ContentError("Could not put content: a shape is its own ancestor.");
      }
    }
  }
}

}  // namespace

Json content_to_json(const Content& content) {
  return Json{{"schema", content.schema},
              {"shapes", records_json(content.shapes)},
              {"rootShapeIds", content.root_shape_ids},
              {"bindings", records_json(content.bindings)},
              {"assets", records_json(content.assets)},
              {"users", records_json(content.users)}};
}

Content content_from_json(const Json& json) {
  if (!json.is_object()) throw ContentError(kMissingSchema);
  check_content_nesting(json);
  const auto schema = json.find("schema");
  if (schema == json.end() || schema->is_null()) throw ContentError(kMissingSchema);
  // Content written under any other schema is refused rather than migrated.
  if (!is_current_schema(*schema)) throw ContentError(kCannotMigrate);
  Content content;
  content.schema = *schema;
  content.shapes = read_records<ShapeRecord>(json, "shapes");
  content.bindings = read_records<BindingRecord>(json, "bindings");
  content.assets = read_records<AssetRecord>(json, "assets");
  content.users = read_records<UserRecord>(json, "users");
  // rootShapeIds is read leniently: a missing or non-array value means no roots, and entries that
  // are not strings are skipped.
  if (const auto roots = json.find("rootShapeIds"); roots != json.end() && roots->is_array()) {
    for (const auto& id : *roots) {
      if (id.is_string()) content.root_shape_ids.push_back(id.get<std::string>());
    }
  }
  // Duplicates go before the cycle and limit checks, so a repeated shape is neither walked nor
  // counted twice.
  drop_repeated_ids(content.shapes);
  drop_repeated_ids(content.bindings);
  drop_repeated_ids(content.assets);
  drop_repeated_ids(content.users);
  refuse_parent_cycles(content.shapes);
  check_content_limits(content);
  return content;
}

}  // namespace penvas
