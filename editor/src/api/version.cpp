/*
 * Reports the core's version as a fixed string.
 */
#include "penvas/version.hpp"

namespace penvas {

std::string_view core_version() noexcept { return "0.1.4"; }

}  // namespace penvas
