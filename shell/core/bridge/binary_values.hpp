#pragma once

// Byte arrays are JSON arrays of numbers in the commands' contract, which
// costs a number per byte to write and to parse: a 4K screenshot is millions
// of them. Inside the shell they are JSON binary values instead, and across
// the page transport they travel as base64; these helpers convert between the
// three forms.

#include <nlohmann/json.hpp>

namespace markleaf::bridge {

// The member name of an argument that carries bytes as base64:
// {"bytes": {"$bytes": "iVBORw0…"}}.
inline constexpr const char* kBase64BytesKey = "$bytes";

// Turns every top-level argument of the base64 form into a binary value.
// Anything else, including a malformed base64 form, is left as it came, so
// argument decoding reports it like any other wrong value.
void unpack_base64_args(nlohmann::json& args);

// The same value with every binary value written as an array of numbers:
// the form the commands' contract describes.
[[nodiscard]] nlohmann::json with_byte_arrays(const nlohmann::json& value);

}  // namespace markleaf::bridge
