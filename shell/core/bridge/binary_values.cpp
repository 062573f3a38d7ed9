/*
 * Converts byte-carrying arguments between their transport forms and JSON binary values. The two
 * unpack functions rewrite top-level members of `args` in place, and with_byte_arrays turns binary
 * values back into number arrays for the contract.
 */
#include "bridge/binary_values.hpp"

#include "bridge/base64.hpp"

namespace markleaf::bridge {

using nlohmann::json;

void unpack_base64_args(json& args) {
  if (!args.is_object()) return;
  for (auto& value : args) {
    // Only a one-member object qualifies, so {"$bytes": ..., "x": 1} stays a plain map.
    if (!value.is_object() || value.size() != 1) continue;
    const auto encoded = value.find(kBase64BytesKey);
    if (encoded == value.end() || !encoded->is_string()) continue;
    if (auto bytes = base64_decode(encoded->get_ref<const std::string&>())) value = json::binary(std::move(*bytes));
  }
}

void take_uploaded_args(json& args, ByteHandoff& uploads) {
  if (!args.is_object()) return;
  for (auto& value : args) {
    if (!value.is_object() || value.size() != 1) continue;
    const auto token = value.find(kUploadedBytesKey);
    if (token == value.end() || !token->is_string()) continue;
    if (auto bytes = uploads.take(token->get_ref<const std::string&>())) value = json::binary(std::move(*bytes));
  }
}

json with_byte_arrays(const json& value) {
  if (value.is_binary()) {
    json array = json::array();
    for (const std::uint8_t byte : value.get_binary()) array.push_back(byte);
    return array;
  }
  if (value.is_array() || value.is_object()) {
    json copy = value;
    // Recurses through every array and object of a copy, so binary values nested at any depth are
    // rewritten.
    for (auto& element : copy) element = with_byte_arrays(element);
    return copy;
  }
  return value;
}

}  // namespace markleaf::bridge
