#include "commands/files/whole_file.hpp"

#include "commands/files/file_descriptor.hpp"
#include "commands/system_error.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <optional>
#include <random>

namespace markleaf::commands {
namespace {

std::string size_text(std::size_t bytes) {
  constexpr std::size_t mib = std::size_t{1} << 20;
  if (bytes % mib == 0) return std::to_string(bytes / mib) + " MiB";
  return std::to_string(bytes) + " bytes";
}

int write_all(int fd, std::span<const std::uint8_t> bytes) {
  std::size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t count = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (count < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    written += static_cast<std::size_t>(count);
  }
  return 0;
}

// A hidden name beside `path`, so the rename stays on one file system; short,
// so that a target name near the length limit still leaves room for it.
std::filesystem::path temporary_sibling(const std::filesystem::path& path, std::mt19937_64& random) {
  char name[40];
  std::snprintf(name, sizeof name, ".markleaf-%016llx.tmp", static_cast<unsigned long long>(random()));
  return path.parent_path() / name;
}

// The permission bits of the regular file being replaced, if there is one.
std::optional<mode_t> replaced_mode(const std::filesystem::path& path) {
  struct stat status {};
  if (::lstat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
  return status.st_mode & 0777;
}

void sync_folder(const std::filesystem::path& folder) {
  FileDescriptor dir(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.valid()) (void)::fsync(dir.get());
}

}  // namespace

std::string file_error_text(const FileError& error) {
  return error.error_number != 0 ? system_error_text(error.error_number) : error.message;
}

std::variant<std::string, FileError> read_whole_file(const std::filesystem::path& path, bool follow_links,
                                                     std::size_t max_bytes) {
  // Non-blocking, so opening a pipe with no writer returns at once; the
  // descriptor is refused below before anything reads from it.
  const int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | (follow_links ? 0 : O_NOFOLLOW);
  FileDescriptor file(::open(path.c_str(), flags));
  if (!file.valid()) return FileError{errno, {}};
  struct stat status {};
  if (::fstat(file.get(), &status) != 0) return FileError{errno, {}};
  if (S_ISDIR(status.st_mode)) return FileError{EISDIR, {}};
  if (!S_ISREG(status.st_mode)) return FileError{0, "not a regular file"};
  const FileError too_large{0, "larger than " + size_text(max_bytes)};
  if (static_cast<std::uintmax_t>(status.st_size) > max_bytes) return too_large;

  std::string contents;
  contents.reserve(static_cast<std::size_t>(status.st_size));
  char buffer[64 * 1024];
  for (;;) {
    const ssize_t count = ::read(file.get(), buffer, sizeof buffer);
    if (count == 0) break;
    if (count < 0) {
      if (errno == EINTR) continue;
      return FileError{errno, {}};
    }
    // The file may have grown since fstat.
    if (static_cast<std::size_t>(count) > max_bytes - contents.size()) return too_large;
    contents.append(buffer, static_cast<std::size_t>(count));
  }
  return contents;
}

int replace_file(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  static thread_local std::mt19937_64 random{std::random_device{}()};
  const auto mode = replaced_mode(path);
  std::filesystem::path temporary;
  FileDescriptor file(-1);
  for (int attempt = 0; attempt < 16 && !file.valid(); ++attempt) {
    temporary = temporary_sibling(path, random);
    file = FileDescriptor(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666));
    if (!file.valid() && errno != EEXIST) return errno;
  }
  if (!file.valid()) return EEXIST;

  int error = write_all(file.get(), bytes);
  if (error == 0 && mode && ::fchmod(file.get(), *mode) != 0) error = errno;
  if (error == 0 && ::fsync(file.get()) != 0) error = errno;
  if (const int closed = file.close_reporting(); error == 0) error = closed;
  if (error == 0 && ::rename(temporary.c_str(), path.c_str()) != 0) error = errno;
  if (error != 0) {
    (void)::unlink(temporary.c_str());
    return error;
  }
  sync_folder(path.parent_path());
  return 0;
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
