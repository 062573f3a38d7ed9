#pragma once

#include "dialog/open_dialog_options.hpp"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace markleaf::dialog {

// The platform's open panel.
class DialogPort {
 public:
  virtual ~DialogPort() = default;
  // Shows the panel and returns at once; `done` runs on the main thread when it
  // closes, with the chosen paths, or nullopt when the user cancelled.
  using Done = std::function<void(std::optional<std::vector<std::string>>)>;
  virtual void show_open(const OpenDialogOptions& options, Done done) = 0;
};

}  // namespace markleaf::dialog
