#pragma once

#include "store/history/history_manager.hpp"

#include <optional>

namespace penvas {

// How one transaction records its changes and whether it may touch locked shapes.
struct RunOptions {
  std::optional<HistoryMode> history;
  std::optional<bool> ignore_shape_lock;
};

}  // namespace penvas
