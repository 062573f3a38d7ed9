#pragma once

// Reading a snapshot straight from its JSON text into typed records, for
// loading large documents without the JSON tree in between.

#include "store/json_scan.hpp"
#include "store/records.hpp"

#include <optional>
#include <string_view>
#include <vector>

namespace penvas {

struct DecodedSnapshot {
  // Validated, in the order of their keys in the snapshot's store.
  std::vector<Record> records;
  // The snapshot's session state; null when it has none.
  Json session;
};

// The records and session of a snapshot ({document: {store, schema},
// session?} or {store, schema}) of the current schema. nullopt whenever the
// text is anything else or any record is invalid: the caller then reads it
// the ordinary way, which reports the problem.
[[nodiscard]] std::optional<DecodedSnapshot> decode_snapshot_text(std::string_view text);
// The same for a snapshot found inside a larger text.
[[nodiscard]] std::optional<DecodedSnapshot> decode_snapshot(json_scan::Span snapshot);

}  // namespace penvas
