// Bytes that arrive as an image from outside: the PNG header check the
// clipboard commands use, the clipboard commands themselves over a fake
// clipboard, and the base64 form large payloads travel in.
#include "bridge/base64.hpp"
#include "commands/clipboard/clipboard_commands.hpp"
#include "commands/clipboard/clipboard_port.hpp"
#include "commands/clipboard/png_header.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

using namespace markleaf;

namespace {

// Keeps the last written bytes and hands them back on read, and has nothing until a write.
struct FakeClipboard final : commands::ClipboardPort {
  std::optional<std::vector<std::uint8_t>> png;
  std::optional<std::vector<std::uint8_t>> read_png() override { return png; }
  bool write_png(std::span<const std::uint8_t> bytes) override {
    png.emplace(bytes.begin(), bytes.end());
    return true;
  }
};

[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "broken: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  constexpr std::uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  // Anything shorter than 33 bytes (signature 8, IHDR length 4, type 4, data 13, CRC 4) or not
  // starting with the signature must fail the check.
  if (commands::starts_like_png(bytes) && (size < 33 || std::memcmp(data, kSignature, 8) != 0)) {
    fail("something that is no PNG passed the header check");
  }

  FakeClipboard clipboard;
  (void)commands::write_clipboard_png(clipboard, bytes);
  // Loads the raw input directly, so the read path meets bytes the write path may have refused.
  clipboard.png.emplace(bytes.begin(), bytes.end());
  (void)commands::read_clipboard_png(clipboard);

  const auto encoded = bridge::base64_encode(bytes);
  const auto decoded = bridge::base64_decode(encoded);
  // The round trip must give back exactly the input, empty input included.
  if (!decoded || !std::equal(decoded->begin(), decoded->end(), bytes.begin(), bytes.end())) {
    fail("base64 does not give the bytes back");
  }
  (void)bridge::base64_decode(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
