#pragma once

#include "bridge/arg_decl.hpp"
#include "bridge/command_args.hpp"
#include "bridge/command_outcome.hpp"

#include <nlohmann/json.hpp>

#include <span>
#include <string_view>
#include <variant>

namespace markleaf::bridge {

// Decodes `args` against `decls` in their order; the first failure becomes the
// matching bridge message. Keys match exactly; keys not in `decls` are ignored.
// A non-object `args` is read as an empty object.
[[nodiscard]] std::variant<CommandArgs, CommandError> decode_args(std::string_view command,
                                                                  std::span<const ArgDecl> decls,
                                                                  const nlohmann::json& args);

// "invalid type: <what the value is>, expected <expected>": the description
// used inside invalid-args messages, shared with bodies that decode records.
[[nodiscard]] std::string invalid_type(const nlohmann::json& value, std::string_view expected);

}  // namespace markleaf::bridge
