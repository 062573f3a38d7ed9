#pragma once

// Shapes taken off a page to be put back later (the shape clipboard): the
// shapes with their descendants, the bindings, assets and users they need,
// and the schema their records were written in.

#include "store/json.hpp"
#include "store/records.hpp"

#include <stdexcept>
#include <string>
#include <vector>

namespace penvas {

struct Content {
  Json schema;
  // Roots carry their page position and rotation and the page as parent;
  // every other shape is as it was, under its copied parent.
  std::vector<ShapeRecord> shapes;
  std::vector<std::string> root_shape_ids;
  std::vector<BindingRecord> bindings;
  std::vector<AssetRecord> assets;
  std::vector<UserRecord> users;
};

// Content that cannot be put onto a page; what() is the message for people.
class ContentError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// {schema, shapes, rootShapeIds, bindings, assets, users} with the records
// as the store writes them.
[[nodiscard]] Json content_to_json(const Content& content);

// Reads content written by content_to_json, here or in another window.
// Throws ContentError when it has no schema, when its schema is not ours or
// a record does not read, and when its shapes' parents go round in a circle.
// Shapes listed twice count once.
[[nodiscard]] Content content_from_json(const Json& json);

}  // namespace penvas
