// The drawing as the page last handed it over, kept by the shell so that a
// page whose renderer died can be given it back once it has been reloaded.
// The bytes are the page's own; the shell never reads them.
#pragma once

#include "bridge/command.hpp"

#include <cstdint>
#include <optional>
#include <vector>

namespace markleaf::recovery {

// Used on the main thread only.
class RecoveryCopy {
 public:
  using Bytes = std::vector<std::uint8_t>;

  // The live page's latest copy replaces the one before.
  void keep(Bytes copy) { copy_ = std::move(copy); }
  // The page died: the next page to ask gets the copy.
  void page_lost() { lost_ = true; }
  // Asked once by each page as it starts. After a loss: the copy (empty when
  // none was kept), which stays until the new page replaces it, so a second
  // loss still has it. After an ordinary load the page starts empty, and so
  // does the copy.
  [[nodiscard]] std::optional<Bytes> take_for_new_page();

 private:
  Bytes copy_;
  bool lost_ = false;
};

// keep_recovery_copy {copy: bytes} → null; take_recovery_copy → bytes after a
// loss, else null.
[[nodiscard]] bridge::Command keep_recovery_copy_command(RecoveryCopy& copy);
[[nodiscard]] bridge::Command take_recovery_copy_command(RecoveryCopy& copy);

}  // namespace markleaf::recovery
