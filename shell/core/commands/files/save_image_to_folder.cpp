#include "commands/files/save_image_to_folder.hpp"

#include "commands/files/expand_tilde.hpp"
#include "commands/files/whole_file.hpp"
#include "commands/system_error.hpp"
#include "commands/text/utf8.hpp"

#include <sys/stat.h>

#include <string>

namespace markleaf::commands {

bridge::CommandOutcome save_image_to_folder(std::string_view folder, std::string_view filename,
                                            std::span<const std::uint8_t> bytes) {
  // The checks run before anything touches the disk, so a bad name never
  // leaves a freshly created folder behind.
  if (trim_unicode_space(folder).empty()) return bridge::fail("Output folder is empty.");
  if (trim_unicode_space(filename).empty()) return bridge::fail("Filename is empty.");
  if (filename.find_first_of("/\\") != std::string_view::npos) {
    return bridge::fail("Filename must not contain path separators.");
  }
  // The system would stop reading the name at a NUL and write somewhere else
  // than the answer says.
  if (folder.find('\0') != std::string_view::npos || filename.find('\0') != std::string_view::npos) {
    return bridge::fail("Could not write file: path contains a NUL character");
  }

  const std::string directory = expand_tilde(folder).string();
  struct stat status {};
  if (::stat(directory.c_str(), &status) != 0) {
    if (const int error = make_directories(directory); error != 0) {
      return bridge::fail("Could not create folder: " + system_error_text(error));
    }
  } else if (!S_ISDIR(status.st_mode)) {
    return bridge::fail("Path exists but is not a directory: " + directory);
  }

  std::string target = directory;
  if (!target.ends_with('/')) target += '/';
  target += filename;
  if (const int error = replace_file(target, bytes); error != 0) {
    return bridge::fail("Could not write file: " + system_error_text(error));
  }
  return nlohmann::json(std::move(target));
}

}  // namespace markleaf::commands
