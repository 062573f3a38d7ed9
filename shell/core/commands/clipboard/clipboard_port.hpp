#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace markleaf::commands {

// The system clipboard, seen through the one image type the shell moves
// (image/png). Used on the main thread only.
class ClipboardPort {
 public:
  virtual ~ClipboardPort() = default;
  // The clipboard's image/png data as stored; nothing when it offers none.
  [[nodiscard]] virtual std::optional<std::vector<std::uint8_t>> read_png() = 0;
  // Replaces everything on the clipboard with `bytes` as image/png only.
  // False when the clipboard refused.
  [[nodiscard]] virtual bool write_png(std::span<const std::uint8_t> bytes) = 0;
};

}  // namespace markleaf::commands
