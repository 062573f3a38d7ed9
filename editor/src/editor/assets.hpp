#pragma once

// The document's assets (the images shapes show). Never part of the undo
// history: the screenshot import and "Clear all" must not be undoable, and
// an undo must not drop an image's data.

#include "store/json.hpp"
#include "store/records.hpp"

#include <string>
#include <vector>

namespace penvas {

class Editor;

// Any subset of an asset's fields (`id` required); `props` and `meta` name
// only the keys to set.
struct AssetPartial {
  std::string id;
  Json props = Json::object();
  Json meta = Json::object();
};

class Assets {
 public:
  explicit Assets(Editor& editor) : editor_(editor) {}

  void create(const std::vector<AssetRecord>& assets);
  void update(const std::vector<AssetPartial>& partials);
  void remove(const std::vector<std::string>& ids);
  // By id.
  [[nodiscard]] std::vector<const AssetRecord*> all() const;

 private:
  Editor& editor_;
};

}  // namespace penvas
