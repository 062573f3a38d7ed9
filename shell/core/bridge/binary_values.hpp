#pragma once

// Byte arrays are JSON arrays of numbers in the commands' contract, which
// costs a number per byte to write and to parse: a 4K screenshot is millions
// of them. Inside the shell they are JSON binary values instead, and across
// the page transport they travel as base64; these helpers convert between the
// three forms. Large payloads go around the messages through the handoff
// (byte_handoff.hpp) and only their token crosses.

#include "bridge/byte_handoff.hpp"

#include <nlohmann/json.hpp>

namespace markleaf::bridge {

// The member name of an argument that carries bytes as base64:
// {"bytes": {"$bytes": "iVBORw0…"}}.
inline constexpr const char* kBase64BytesKey = "$bytes";

// Turns every top-level argument of the base64 form into a binary value.
// Anything else, including a malformed base64 form, is left as it came, so
// argument decoding reports it like any other wrong value.
void unpack_base64_args(nlohmann::json& args);

// The member name of an argument whose bytes the page uploaded beforehand:
// {"bytes": {"$upload": "<token>"}}.
inline constexpr const char* kUploadedBytesKey = "$upload";

// Turns every top-level argument of the upload form into the binary value
// taken from `uploads`. An unknown or already taken token leaves the argument
// as it came, so argument decoding reports it like any other wrong value.
void take_uploaded_args(nlohmann::json& args, ByteHandoff& uploads);

// The same value with every binary value written as an array of numbers:
// the form the commands' contract describes.
[[nodiscard]] nlohmann::json with_byte_arrays(const nlohmann::json& value);

}  // namespace markleaf::bridge
