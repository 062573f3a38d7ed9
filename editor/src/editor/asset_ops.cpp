/*
 * Editor methods that create, update, delete and list asset records. Each write is skipped for
 * empty input or a read-only editor and otherwise runs with history ignored, and each returns the
 * editor for chaining.
 */
#include "editor/editor.hpp"

#include <algorithm>

namespace penvas {

// Assets are never part of the undo history: the screenshot import and
// "Clear all" must not be undoable, and an undo must not drop an image's data.
Editor& Editor::create_assets(const std::vector<AssetRecord>& assets) {
  if (assets.empty() || is_readonly()) return *this;
  run(
      [&] {
        // Asset records are copied into generic records for the store.
        std::vector<Record> records(assets.begin(), assets.end());
        store_.put(std::move(records));
      },
      {HistoryMode::ignore, std::nullopt});
  return *this;
}

Editor& Editor::update_assets(const std::vector<AssetPartial>& partials) {
  if (partials.empty() || is_readonly()) return *this;
  run(
      [&] {
        std::vector<Record> updates;
        for (const auto& p : partials) {
          const AssetRecord* current = get_asset(p.id);
          // Partials whose id names no asset are skipped silently.
          if (current == nullptr) continue;
          Json merged = record_to_json(*current);
          // The merge is shallow per key: only the keys named in props and meta are overwritten,
          // and all others keep their current values.
          for (const auto& [key, value] : p.props.items()) merged["props"][key] = value;
          for (const auto& [key, value] : p.meta.items()) merged["meta"][key] = value;
          updates.push_back(record_from_json(merged));
        }
        // When no partial matched an asset, nothing is written.
        if (!updates.empty()) store_.put(std::move(updates));
      },
      {HistoryMode::ignore, std::nullopt});
  return *this;
}

Editor& Editor::delete_assets(const std::vector<std::string>& ids) {
  if (ids.empty() || is_readonly()) return *this;
  run([&] { store_.remove(ids); }, {HistoryMode::ignore, std::nullopt});
  return *this;
}

std::vector<const AssetRecord*> Editor::get_assets() const {
  std::vector<const AssetRecord*> out;
  for (const auto& id : store_.ids_of_type("asset")) out.push_back(get_asset(id));
  // Sorting by id makes the order independent of the store's iteration order.
  std::sort(out.begin(), out.end(), [](const AssetRecord* a, const AssetRecord* b) { return a->id < b->id; });
  return out;
}

}  // namespace penvas
