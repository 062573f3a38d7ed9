// The user script that defines __SHELL_INTERNALS__ in the page before any page
// script runs, and the script the shell evaluates to settle one call.
#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <string>
#include <string_view>

namespace markleaf::gtk {

inline constexpr std::string_view kBridgeHandlerName = "markleafBridge";

// `token` is a per-run secret kept in the script's closure: a frame that calls
// the message handler directly (a foreign iframe) cannot know it. Uploads
// larger than `handoff_capacity` are refused in the page; they go to
// `upload_url`.
[[nodiscard]] std::string bridge_user_script(std::string_view token, std::size_t handoff_capacity,
                                             std::string_view upload_url);

// Resolves (ok) or rejects the page's promise for call `id` with `value`.
[[nodiscard]] std::string bridge_answer_script(std::uint64_t id, bool ok, const nlohmann::json& value);

// Settles call `id` with the bytes parked in the byte handoff under
// `handoff_token`, which the page fetches from the app's scheme.
[[nodiscard]] std::string bridge_fetch_answer_script(std::uint64_t id, bool ok, std::string_view handoff_token);

}  // namespace markleaf::gtk
