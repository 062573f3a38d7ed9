/*
 * Tests the clipboard PNG commands against FakeClipboard, an in-memory ClipboardPort that counts
 * writes and can be told to refuse. answer_text turns an outcome into "error: " plus its message,
 * or the JSON dump after with_byte_arrays, so byte answers compare as number arrays. The cases
 * expect bytes to be checked as a PNG before the port is touched, and an absent or empty image to
 * read as no_image.
 */
#include "commands/clipboard/clipboard_commands.hpp"
#include "bridge/binary_values.hpp"
#include "one_pixel_png.hpp"

#include <gtest/gtest.h>

#include <vector>

using namespace markleaf::commands;
using markleaf::bridge::CommandError;
using markleaf::bridge::CommandOutcome;
using markleaf::testing::kOnePixelPng;

namespace {

class FakeClipboard final : public ClipboardPort {
 public:
  std::optional<std::vector<std::uint8_t>> png;
  // When true, write_png still drops the held image and then returns false, so a refused claim
  // leaves the clipboard empty.
  bool refuses = false;
  // Counts write_png calls, telling a rejection before the port from a refusal by it.
  int writes = 0;

  std::optional<std::vector<std::uint8_t>> read_png() override { return png; }
  bool write_png(std::span<const std::uint8_t> bytes) override {
    ++writes;
    png.reset();  // claiming the clipboard drops what was there
    if (refuses) return false;
    png.emplace(bytes.begin(), bytes.end());
    return true;
  }
};

std::string answer_text(const CommandOutcome& outcome) {
  if (const auto* error = std::get_if<CommandError>(&outcome)) return "error: " + error->message;
  return markleaf::bridge::with_byte_arrays(std::get<nlohmann::json>(outcome)).dump();
}

}  // namespace

TEST(ClipboardCommands, WriteThenReadMovesTheBytesUnchanged) {
  FakeClipboard clipboard;
  EXPECT_EQ(answer_text(write_clipboard_png(clipboard, kOnePixelPng)), "null");
  EXPECT_EQ(clipboard.png, kOnePixelPng);
  EXPECT_EQ(answer_text(read_clipboard_png(clipboard)).substr(0, 16), "[137,80,78,71,13");
}

// Other programs trust what is offered as image/png: only bytes that start
// like a PNG image are.
TEST(ClipboardCommands, WritingBytesThatAreNoPngIsRefusedAndLeavesTheClipboard) {
  // Copies the valid one-pixel image and changes one byte, so each case breaks a single check.
  const auto with = [](std::size_t at, std::uint8_t value) {
    auto bytes = kOnePixelPng;
    bytes[at] = value;
    return bytes;
  };
  const std::pair<const char*, std::vector<std::uint8_t>> cases[] = {
      {"three bytes", {1, 2, 3}},
      {"the signature alone", {137, 80, 78, 71, 13, 10, 26, 10}},
      {"cut inside the header", std::vector<std::uint8_t>(kOnePixelPng.begin(), kOnePixelPng.begin() + 28)},
      {"a damaged signature", with(1, 'Q')},
      {"another chunk first", with(12, 'i')},
      {"zero width", with(19, 0)},
      {"an impossible bit depth", with(24, 3)},
      {"a header whose checksum fails", with(32, 0)},
  };
  for (const auto& [what, bytes] : cases) {
    FakeClipboard clipboard;
    // A one-byte prior image proves a rejected write left the clipboard as it was, unlike a
    // refused write, which clears it.
    clipboard.png = std::vector<std::uint8_t>{1};
    EXPECT_EQ(answer_text(write_clipboard_png(clipboard, bytes)), "error: pasteboard rejected data") << what;
    EXPECT_EQ(clipboard.writes, 0) << what;
    EXPECT_EQ(clipboard.png, std::vector<std::uint8_t>{1}) << what;
  }
}

TEST(ClipboardCommands, Errors) {
  FakeClipboard clipboard;
  EXPECT_EQ(answer_text(read_clipboard_png(clipboard)), "error: no_image");
  // An empty byte vector counts as no image, just as none does.
  clipboard.png.emplace();
  EXPECT_EQ(answer_text(read_clipboard_png(clipboard)), "error: no_image");

  clipboard.png = std::vector<std::uint8_t>{1};
  // Empty input gets its own message, and the port is never called.
  EXPECT_EQ(answer_text(write_clipboard_png(clipboard, {})), "error: empty");
  EXPECT_EQ(clipboard.writes, 0);
  EXPECT_EQ(clipboard.png, std::vector<std::uint8_t>{1});

  // A valid PNG that the port refuses gets the same message as invalid bytes.
  clipboard.refuses = true;
  EXPECT_EQ(answer_text(write_clipboard_png(clipboard, kOnePixelPng)),
            "error: pasteboard rejected data");
}
