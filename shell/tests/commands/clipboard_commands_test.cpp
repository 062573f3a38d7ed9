#include "commands/clipboard/clipboard_commands.hpp"
#include "bridge/binary_values.hpp"

#include <gtest/gtest.h>

#include <vector>

using namespace markleaf::commands;
using markleaf::bridge::CommandError;
using markleaf::bridge::CommandOutcome;

namespace {

class FakeClipboard final : public ClipboardPort {
 public:
  std::optional<std::vector<std::uint8_t>> png;
  bool refuses = false;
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
  const std::vector<std::uint8_t> not_png{137, 80, 78, 71};
  EXPECT_EQ(answer_text(write_clipboard_png(clipboard, not_png)), "null");
  EXPECT_EQ(answer_text(read_clipboard_png(clipboard)), "[137,80,78,71]");
}

TEST(ClipboardCommands, Errors) {
  FakeClipboard clipboard;
  EXPECT_EQ(answer_text(read_clipboard_png(clipboard)), "error: no_image");
  clipboard.png.emplace();
  EXPECT_EQ(answer_text(read_clipboard_png(clipboard)), "error: no_image");

  clipboard.png = std::vector<std::uint8_t>{1};
  EXPECT_EQ(answer_text(write_clipboard_png(clipboard, {})), "error: empty");
  EXPECT_EQ(clipboard.writes, 0);
  EXPECT_EQ(clipboard.png, std::vector<std::uint8_t>{1});

  clipboard.refuses = true;
  EXPECT_EQ(answer_text(write_clipboard_png(clipboard, std::vector<std::uint8_t>{2})),
            "error: pasteboard rejected data");
}
