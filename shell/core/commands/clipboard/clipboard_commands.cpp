/*
 * Moves PNG images between the clipboard and the caller. Reading hands back the stored bytes as
 * JSON; writing first checks that the bytes open like a PNG before offering them to the clipboard.
 */
#include "commands/clipboard/clipboard_commands.hpp"

#include "commands/bytes_json.hpp"
#include "commands/clipboard/png_header.hpp"

namespace markleaf::commands {

bridge::CommandOutcome read_clipboard_png(ClipboardPort& clipboard) {
  const auto data = clipboard.read_png();
  // An empty image/png entry is answered the same as no entry.
  if (!data || data->empty()) return bridge::fail("no_image");
  return bytes_to_json(*data);
}

bridge::CommandOutcome write_clipboard_png(ClipboardPort& clipboard, std::span<const std::uint8_t> bytes) {
  if (bytes.empty()) return bridge::fail("empty");
  // Whatever is offered as image/png, other programs take for one.
  if (!starts_like_png(bytes)) return bridge::fail("pasteboard rejected data");
  if (!clipboard.write_png(bytes)) return bridge::fail("pasteboard rejected data");
  // A null answer tells the caller the write succeeded.
  return nullptr;
}

}  // namespace markleaf::commands
