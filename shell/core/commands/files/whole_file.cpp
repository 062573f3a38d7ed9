#include "commands/files/whole_file.hpp"

#include "commands/files/file_descriptor.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace markleaf::commands {

std::variant<std::string, FileError> read_whole_file(const std::filesystem::path& path,
                                                     bool follow_links) {
  const int flags = O_RDONLY | O_CLOEXEC | (follow_links ? 0 : O_NOFOLLOW);
  FileDescriptor file(::open(path.c_str(), flags));
  if (!file.valid()) return FileError{errno};

  std::string contents;
  struct stat status {};
  if (::fstat(file.get(), &status) == 0 && status.st_size > 0) {
    contents.reserve(static_cast<std::size_t>(status.st_size));
  }
  char buffer[64 * 1024];
  for (;;) {
    const ssize_t count = ::read(file.get(), buffer, sizeof buffer);
    if (count == 0) break;
    if (count < 0) {
      if (errno == EINTR) continue;
      return FileError{errno};
    }
    contents.append(buffer, static_cast<std::size_t>(count));
  }
  return contents;
}

int write_whole_file(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  FileDescriptor file(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
  if (!file.valid()) return errno;
  std::size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t count = ::write(file.get(), bytes.data() + written, bytes.size() - written);
    if (count < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    written += static_cast<std::size_t>(count);
  }
  return file.close_reporting();
}

int make_directories(const std::filesystem::path& path) {
  if (path.empty()) return ENOENT;
  if (::mkdir(path.c_str(), 0777) == 0) return 0;
  int error = errno;
  if (error == ENOENT) {
    // A missing parent: make it first, then try this level again.
    const auto parent = path.parent_path();
    if (parent.empty() || parent == path) return error;
    if (const int parent_error = make_directories(parent); parent_error != 0) return parent_error;
    if (::mkdir(path.c_str(), 0777) == 0) return 0;
    error = errno;
  }
  // Made meanwhile by someone else, or named again with a trailing slash: a
  // directory is all we want.
  struct stat status {};
  if (::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) return 0;
  return error;
}

}  // namespace markleaf::commands
