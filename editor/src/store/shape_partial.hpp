#pragma once

#include "store/json.hpp"
#include "store/records.hpp"

#include <optional>
#include <string>

namespace penvas {

// Any subset of a shape's fields. `props` and `meta` name only the keys to set.
struct ShapePartial {
  std::optional<std::string> id;
  std::string type;
  std::optional<double> x;
  std::optional<double> y;
  std::optional<double> rotation;
  std::optional<std::string> index;
  std::optional<std::string> parentId;
  std::optional<bool> isLocked;
  std::optional<double> opacity;
  Json props = Json::object();
  Json meta = Json::object();

  // From {"id": ..., "type": ..., "x": ..., "props": {...}}; throws
  // std::invalid_argument for fields of the wrong kind.
  [[nodiscard]] static ShapePartial from_json(const Json& json);
  // Every field of the record (position, rotation and all props).
  [[nodiscard]] static ShapePartial from_record(const ShapeRecord& record);
};

}  // namespace penvas
