#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace markleaf::dialog {

struct FileFilter {
  std::string name;
  std::vector<std::string> extensions;  // without dots
};

// The `options` record of `plugin:dialog|open`; absent members take these values.
struct OpenDialogOptions {
  std::optional<std::string> title;
  std::optional<std::string> default_path;
  bool directory = false;
  bool multiple = false;
  std::vector<FileFilter> filters;
  bool recursive = false;
  bool can_create_directories = true;
};

// Reads the record; on a member of the wrong type answers the description used
// in the invalid-args message. Unknown members are ignored; null counts as absent.
[[nodiscard]] std::variant<OpenDialogOptions, std::string> parse_open_dialog_options(const nlohmann::json& record);

}  // namespace markleaf::dialog
