// Bytes between page and shell: base64 on the wire, JSON binary values inside,
// arrays of numbers in the commands' contract.
#include "bridge/arg_decoding.hpp"
#include "bridge/base64.hpp"
#include "bridge/binary_values.hpp"
#include "bridge/byte_handoff.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace markleaf::bridge;
using nlohmann::json;

namespace {

// Copies each char of `text` into one byte, with no encoding step.
std::vector<std::uint8_t> bytes_of(std::string_view text) { return {text.begin(), text.end()}; }

TEST(Base64, EncodesAndDecodesEveryPaddingCase) {
  // Inputs of every length modulo 3. A remainder of 1 gives two "=", as in "f" → "Zg==". A
  // remainder of 2 gives one, as in "fo" → "Zm8=". The last case checks that bytes 0x00 and 0xff
  // and the "+" and "/" characters round-trip.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"}, {std::string("\x00\xff\xfe\x80", 4), "AP/+gA=="}};
  for (const auto& [plain, encoded] : cases) {
    EXPECT_EQ(base64_encode(bytes_of(plain)), encoded) << plain;
    EXPECT_EQ(base64_decode(encoded), bytes_of(plain)) << encoded;
  }
  // 769 bytes, so the length is not a multiple of 3; `i * 7` wraps modulo 256 to cover many byte
  // values.
  std::vector<std::uint8_t> all(256 * 3 + 1);
  for (std::size_t i = 0; i < all.size(); ++i) all[i] = static_cast<std::uint8_t>(i * 7);
  EXPECT_EQ(base64_decode(base64_encode(all)), all);
}

TEST(Base64, RefusesWhatIsNotPaddedStandardBase64) {
  // Unpadded and wrongly padded input, characters outside the standard alphabet including "-" and
  // "_", padding at the start or followed by more data, too much padding and leading whitespace
  // must all decode to `nullopt`.
  for (const char* bad : {"Zg", "Zg=", "Zm9v!A==", "Zm-_", "=Zm9", "Z===", "Zg==Zg==", " Zg=="}) {
    EXPECT_EQ(base64_decode(bad), std::nullopt) << bad;
  }
}

TEST(ByteArgs, TheBase64FormBecomesBytesAndEverythingElseDecodesAsBefore) {
  const ArgDecl decls[] = {{"bytes", ArgType::bytes}};
  // Runs `unpack_base64_args` before `decode_args`. It yields the bytes as JSON array text, or
  // "error: " plus the command error's message.
  const auto decode = [&](json args) -> std::string {
    unpack_base64_args(args);
    auto decoded = decode_args("probe", decls, args);
    if (auto* error = std::get_if<CommandError>(&decoded)) return "error: " + error->message;
    const auto& bytes = std::get<CommandArgs>(decoded).bytes("bytes");
    return json(bytes).dump();
  };
  // An object whose only member is "$bytes" holding valid base64 becomes the decoded bytes. Empty
  // text gives no bytes, and a plain number array still decodes unchanged.
  EXPECT_EQ(decode({{"bytes", {{"$bytes", "iVBORw=="}}}}), "[137,80,78,71]");
  EXPECT_EQ(decode({{"bytes", {{"$bytes", ""}}}}), "[]");
  EXPECT_EQ(decode({{"bytes", {137, 80}}}), "[137,80]");
  // A malformed or extended base64 form is a map like any other.
  for (const json& odd : {json{{"$bytes", "iVBOR"}}, json{{"$bytes", 5}}, json{{"$bytes", "AA=="}, {"x", 1}}}) {
    // Each odd form is left as an object, so decoding fails with the same map-versus-sequence type
    // error.
    EXPECT_EQ(decode({{"bytes", odd}}),
              "error: invalid args `bytes` for command `probe`: invalid type: map, expected a sequence")
        << odd.dump();
  }
}

TEST(ByteArgs, TheUploadFormTakesItsBytesFromTheHandoffOnce) {
  const ArgDecl decls[] = {{"bytes", ArgType::bytes}};
  ByteHandoff uploads;
  const auto decode = [&](json args) -> std::string {
    // Swaps `{"$upload": token}` for the bytes taken from `uploads` before the args are decoded.
    take_uploaded_args(args, uploads);
    auto decoded = decode_args("probe", decls, args);
    if (auto* error = std::get_if<CommandError>(&decoded)) return "error: " + error->message;
    return json(std::get<CommandArgs>(decoded).bytes("bytes")).dump();
  };
  const auto token = uploads.put({137, 80, 78, 71});
  const json call = {{"bytes", {{"$upload", token}}}};
  EXPECT_EQ(decode(call), "[137,80,78,71]");
  // Taking the payload removes it from the handoff, so nothing is held afterwards.
  EXPECT_EQ(uploads.held_bytes(), 0u);
  const std::string refused = "error: invalid args `bytes` for command `probe`: invalid type: map, expected a sequence";
  // The second use finds no payload under the token, so the object stays a map and decoding fails.
  EXPECT_EQ(decode(call), refused) << "a token is good for one call";
  const auto other = uploads.put({1});
  // An unknown token, a non-string token, or an extra member beside a valid one is each refused.
  for (const json& odd : {json{{"$upload", "0123"}}, json{{"$upload", 5}}, json{{"$upload", other}, {"x", 1}}})
    EXPECT_EQ(decode({{"bytes", odd}}), refused) << odd.dump();
  // The payload put as `other` is still held: a refused form took nothing.
  EXPECT_EQ(uploads.held_bytes(), 1u) << "a malformed form takes nothing";
}

TEST(ByteArgs, AnswersShowBinaryValuesAsArraysOfNumbersAtAnyDepth) {
  // `with_byte_arrays` turns JSON binary values into arrays of numbers inside objects, inside
  // arrays and at the top level, and leaves other values as they are.
  const json answer = {{"image", json::binary({1, 2, 255})}, {"list", {json::binary({}), "x"}}};
  EXPECT_EQ(with_byte_arrays(answer).dump(), R"({"image":[1,2,255],"list":[[],"x"]})");
  EXPECT_EQ(with_byte_arrays(json::binary({9})).dump(), "[9]");
}

}  // namespace
