/*
 * Decodes a command's JSON arguments into CommandArgs by walking the declarations in order and
 * converting each value by its ArgType. The first missing key or wrong value stops decoding with a
 * CommandError. Error texts come from describe, which names a value's JSON kind and, for scalars,
 * its dump, e.g. invalid type: string "x", expected a sequence.
 */
#include "bridge/arg_decoding.hpp"

#include "bridge/bridge_messages.hpp"

#include <optional>

namespace markleaf::bridge {
namespace {

using nlohmann::json;

std::string describe(const json& value) {
  switch (value.type()) {
    case json::value_t::null: return "null";
    case json::value_t::boolean: return "boolean `" + value.dump() + "`";
    case json::value_t::number_integer:
    case json::value_t::number_unsigned: return "integer `" + value.dump() + "`";
    case json::value_t::number_float: return "floating point `" + value.dump() + "`";
    case json::value_t::string: return "string " + value.dump();
    case json::value_t::array: return "sequence";
    case json::value_t::object: return "map";
    default: return "value";
  }
}

// One byte, or the description of why the element is not one.
std::variant<std::uint8_t, std::string> decode_byte(const json& element) {
  // is_number_integer also holds for unsigned numbers, so among numbers only floats such as 1.0
  // are refused here.
  if (!element.is_number_integer()) return invalid_type(element, "u8");
  // Unsigned and signed values are checked in their own type, so -1 fails as signed and 300 as
  // unsigned, before any cast.
  const bool in_range = element.is_number_unsigned() ? element.get<std::uint64_t>() <= 255
                                                     : element.get<std::int64_t>() >= 0 &&
                                                           element.get<std::int64_t>() <= 255;
  if (!in_range) return "invalid value: integer `" + element.dump() + "`, expected u8";
  // After the check the value lies in 0 to 255, so reading it as uint64 and narrowing keeps it
  // exactly.
  return static_cast<std::uint8_t>(element.get<std::uint64_t>());
}

std::variant<ArgValue, std::string> decode_value(ArgType type, const json& value) {
  switch (type) {
    case ArgType::text:
      if (!value.is_string()) return invalid_type(value, "a string");
      return ArgValue{value.get<std::string>()};
    case ArgType::bytes: {
      // A JSON binary value is copied byte for byte, with no check on each element.
      if (value.is_binary()) return ArgValue{Bytes(value.get_binary().begin(), value.get_binary().end())};
      if (!value.is_array()) return invalid_type(value, "a sequence");
      Bytes bytes;
      bytes.reserve(value.size());
      for (const json& element : value) {
        auto byte = decode_byte(element);
        // The first bad element ends decoding; its description names that element, e.g. "invalid
        // value: integer `256`, expected u8".
        if (auto* error = std::get_if<std::string>(&byte)) return std::move(*error);
        bytes.push_back(std::get<std::uint8_t>(byte));
      }
      return ArgValue{std::move(bytes)};
    }
    case ArgType::json_record:
      if (!value.is_object()) return invalid_type(value, "a map");
      return ArgValue{value};
  }
  return std::string("unknown argument type");
}

}  // namespace

std::string invalid_type(const json& value, std::string_view expected) {
  return "invalid type: " + describe(value) + ", expected " + std::string(expected);
}

std::variant<CommandArgs, CommandError> decode_args(std::string_view command, std::span<const ArgDecl> decls,
                                                    const json& args) {
  CommandArgs decoded;
  for (const ArgDecl& decl : decls) {
    // A non-object `args` is never searched and is reported as missing the first declared key;
    // with no declarations, any `args` decodes to an empty set.
    const auto found = args.is_object() ? args.find(decl.key) : args.end();
    if (!args.is_object() || found == args.end()) return CommandError{missing_required_key(command, decl.key)};
    auto value = decode_value(decl.type, *found);
    if (auto* description = std::get_if<std::string>(&value))
      return CommandError{invalid_args(decl.key, command, *description)};
    decoded.set(decl.key, std::move(std::get<ArgValue>(value)));
  }
  return decoded;
}

}  // namespace markleaf::bridge
