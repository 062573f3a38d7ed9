/*
 * Gives the asset operations as a separate object holding an Editor reference. Each write is
 * skipped for empty input or a read-only editor and otherwise goes through the editor's run with
 * history ignored and its store.
 */
#include "editor/assets.hpp"

#include "editor/editor.hpp"

#include <algorithm>

namespace penvas {

void Assets::create(const std::vector<AssetRecord>& assets) {
  if (assets.empty() || editor_.is_readonly()) return;
  editor_.run(
      [&] {
        std::vector<Record> records(assets.begin(), assets.end());
        // The assets are copied into generic records before the store takes them.
        editor_.store().put(std::move(records));
      },
      {HistoryMode::ignore, std::nullopt});
}

void Assets::update(const std::vector<AssetPartial>& partials) {
  if (partials.empty() || editor_.is_readonly()) return;
  editor_.run(
      [&] {
        std::vector<Record> updates;
        for (const auto& p : partials) {
          const AssetRecord* current = editor_.get_asset(p.id);
          // Partials whose id names no asset are skipped silently.
          if (current == nullptr) continue;
          Json merged = record_to_json(*current);
          // Only the keys named in the partial are overwritten; all other props and meta keys keep
          // their current values.
          for (const auto& [key, value] : p.props.items()) merged["props"][key] = value;
          for (const auto& [key, value] : p.meta.items()) merged["meta"][key] = value;
          updates.push_back(record_from_json(merged));
        }
        // When no partial matched an asset, nothing is written.
        if (!updates.empty()) editor_.store().put(std::move(updates));
      },
      {HistoryMode::ignore, std::nullopt});
}

void Assets::remove(const std::vector<std::string>& ids) {
  if (ids.empty() || editor_.is_readonly()) return;
  editor_.run([&] { editor_.store().remove(ids); }, {HistoryMode::ignore, std::nullopt});
}

std::vector<const AssetRecord*> Assets::all() const {
  std::vector<const AssetRecord*> out;
  for (const auto& id : editor_.store().ids_of_type("asset")) out.push_back(editor_.get_asset(id));
  // Sorting by id makes the order independent of the store's iteration order.
  std::sort(out.begin(), out.end(), [](const AssetRecord* a, const AssetRecord* b) { return a->id < b->id; });
  return out;
}

}  // namespace penvas
