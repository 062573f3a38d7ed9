/*
 * Tests read_image_file: it returns a regular file's exact bytes as a JSON binary value. System
 * failures come back as an error in the form "message (os error N)". It gives its own messages for
 * anything that isn't a regular file and for files over kMaxImageFileBytes.
 */
#include "launch/read_image_file.hpp"

#include "../commands/scratch_dir.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>

using markleaf::launch::read_image_file;
using markleaf::testing::ScratchDir;

namespace {

std::string error_of(const markleaf::bridge::CommandOutcome& outcome) {
  const auto* error = std::get_if<markleaf::bridge::CommandError>(&outcome);
  return error ? error->message : "<no error>";
}

}  // namespace

TEST(ReadImageFile, AnswersTheBytesOfARegularFile) {
  ScratchDir dir;
  // The explicit length keeps the bytes after the zero byte, so the comparison proves the read is
  // binary-exact.
  const std::string bytes("\x89PNG\r\n\x1a\n\0\xff", 10);
  std::ofstream(dir.path() / "shot.png", std::ios::binary) << bytes;
  const auto outcome = read_image_file(dir.path() / "shot.png");
  ASSERT_TRUE(markleaf::bridge::succeeded(outcome)) << error_of(outcome);
  const auto& json = std::get<nlohmann::json>(outcome);
  ASSERT_TRUE(json.is_binary());
  EXPECT_EQ(std::string(json.get_binary().begin(), json.get_binary().end()), bytes);
}

TEST(ReadImageFile, RefusesWhatIsNotAReadableRegularFileWithoutBlocking) {
  ScratchDir dir;
  const auto fifo = dir.path() / "pipe";
  // Opening a FIFO for reading blocks until a writer appears, so the file type has to be checked
  // before any blocking open, or this test would hang.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const auto big = dir.path() / "big.png";
  std::ofstream(big).close();
  // resize_file makes the file one byte over the limit without the test writing its contents.
  std::filesystem::resize_file(big, markleaf::launch::kMaxImageFileBytes + 1);
  const auto locked = dir.path() / "locked.png";
  std::ofstream(locked) << "x";
  std::filesystem::permissions(locked, std::filesystem::perms::none);

  EXPECT_EQ(error_of(read_image_file(dir.path() / "missing.png")), "No such file or directory (os error 2)");
  EXPECT_EQ(error_of(read_image_file(dir.path())), "Is a directory (os error 21)");
  EXPECT_EQ(error_of(read_image_file(fifo)), "not a regular file");
  EXPECT_EQ(error_of(read_image_file(big)), "the file is larger than 128 MiB");
  // Root ignores permission bits, so the unreadable case is only checked for other users.
  if (::geteuid() != 0) {
    EXPECT_EQ(error_of(read_image_file(locked)), "Permission denied (os error 13)");
  }
}
