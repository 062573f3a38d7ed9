#pragma once

#include <string_view>

namespace penvas {

// The editor core's version; the page shows it nowhere but checks that the
// WebAssembly module it loaded is the one it was built with.
[[nodiscard]] std::string_view core_version() noexcept;

}  // namespace penvas
