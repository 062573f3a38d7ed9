/*
 * Reads a named file into a binary JSON value, after checking that the opened descriptor is a
 * regular file no larger than kMaxImageFileBytes. Failures answer the system's error text or a
 * fixed message.
 */
#include "launch/read_image_file.hpp"

#include "commands/files/file_descriptor.hpp"
#include "commands/system_error.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace markleaf::launch {
namespace {

bridge::CommandOutcome system_failure(int error_number) {
  return bridge::fail(commands::system_error_text(error_number));
}

}  // namespace

bridge::CommandOutcome read_image_file(const std::filesystem::path& path) {
  // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer.
  commands::FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (!file.valid()) return system_failure(errno);
  struct stat status {};
  // The checks use fstat on the opened descriptor, so they apply to the very file that will be
  // read.
  if (::fstat(file.get(), &status) != 0) return system_failure(errno);
  // A directory gets the system's EISDIR text; other non-regular kinds get the fixed message.
  if (S_ISDIR(status.st_mode)) return system_failure(EISDIR);
  if (!S_ISREG(status.st_mode)) return bridge::fail("not a regular file");
  const auto size = static_cast<std::uint64_t>(status.st_size);
  if (size > kMaxImageFileBytes) return bridge::fail("the file is larger than 128 MiB");

  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  std::size_t filled = 0;
  // Reads at most the size fstat reported, so bytes added later are ignored. An interrupted read
  // is retried, and a file that shrank is answered with the bytes actually read.
  while (filled < bytes.size()) {
    const ssize_t count = ::read(file.get(), bytes.data() + filled, bytes.size() - filled);
    if (count < 0) {
      if (errno == EINTR) continue;
      return system_failure(errno);
    }
    if (count == 0) break;  // shrank while being read
    filled += static_cast<std::size_t>(count);
  }
  bytes.resize(filled);
  return nlohmann::json::binary(std::move(bytes));
}

}  // namespace markleaf::launch
