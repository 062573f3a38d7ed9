/*
 * Builds a ShapePartial either from a JSON object or from a whole shape record. From JSON, each
 * known key is checked for its kind, and a key that is absent or null stays unset. From a record,
 * the id, type, position, rotation and props are copied.
 */
#include "store/shape_partial.hpp"

#include <stdexcept>

namespace penvas {

ShapePartial ShapePartial::from_json(const Json& json) {
  if (!json.is_object()) throw std::invalid_argument("a shape partial must be an object");
  ShapePartial p;
  // Absent and null give the same nullopt, so a partial read from JSON cannot tell "clear this
  // field" from "leave it alone". A value of the wrong kind throws with the key named, e.g. "shape
  // partial: x must be a number".
  auto str = [&](const char* key) -> std::optional<std::string> {
    const auto it = json.find(key);
    if (it == json.end() || it->is_null()) return std::nullopt;
    if (!it->is_string()) throw std::invalid_argument(std::string("shape partial: ") + key + " must be a string");
    return it->get<std::string>();
  };
  auto num = [&](const char* key) -> std::optional<double> {
    const auto it = json.find(key);
    if (it == json.end() || it->is_null()) return std::nullopt;
    if (!it->is_number()) throw std::invalid_argument(std::string("shape partial: ") + key + " must be a number");
    return it->get<double>();
  };
  p.id = str("id");
  // type is not optional, so a missing or null type becomes the empty string.
  p.type = str("type").value_or("");
  p.x = num("x");
  p.y = num("y");
  p.rotation = num("rotation");
  p.index = str("index");
  p.parentId = str("parentId");
  p.opacity = num("opacity");
  if (const auto it = json.find("isLocked"); it != json.end() && !it->is_null()) {
    if (!it->is_boolean()) throw std::invalid_argument("shape partial: isLocked must be a boolean");
    p.isLocked = it->get<bool>();
  }
  if (const auto it = json.find("props"); it != json.end() && !it->is_null()) {
    if (!it->is_object()) throw std::invalid_argument("shape partial: props must be an object");
    // The whole props object is copied as given. Its keys are not checked against the shape type
    // here.
    p.props = *it;
  }
  if (const auto it = json.find("meta"); it != json.end() && !it->is_null()) {
    if (!it->is_object()) throw std::invalid_argument("shape partial: meta must be an object");
    p.meta = *it;
  }
  return p;
}

ShapePartial ShapePartial::from_record(const ShapeRecord& record) {
  ShapePartial partial;
  partial.id = record.id;
  partial.type = std::string(record.type());
  partial.x = record.x;
  partial.y = record.y;
  partial.rotation = record.rotation;
  // props comes from the record's JSON form, so it has the same keys and values that
  // record_to_json writes. index, parentId, isLocked, opacity and meta stay unset.
  partial.props = record_to_json(record).at("props");
  return partial;
}

}  // namespace penvas
