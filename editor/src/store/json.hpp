#pragma once

#include <nlohmann/json.hpp>

namespace penvas {

// JSON appears only at the edges (snapshots, the JavaScript API); inside, records
// are typed values. Objects keep sorted keys so serialised output is stable.
using Json = nlohmann::json;

}  // namespace penvas
