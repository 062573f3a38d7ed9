/*
 * Tests save_image_to_folder and read_text_file with HOME pointed at a fresh ScratchDir for each
 * test, so "~" paths land in a folder removed afterwards. error_of and result_text each read one
 * side of a CommandOutcome and print the other side when a case goes the wrong way. The save tests
 * cover creating folders, checking arguments before any disk change, system error texts, failed
 * writes and links at the target name. The read tests cover stored text, UTF-8 failures, size and
 * file-type limits, and embedded NULs.
 */
#include "commands/files/read_text_file.hpp"
#include "commands/files/save_image_to_folder.hpp"
#include "scratch_dir.hpp"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using markleaf::bridge::CommandError;
using markleaf::bridge::CommandOutcome;
using markleaf::commands::read_text_file;
using markleaf::commands::save_image_to_folder;
using markleaf::testing::ScopedEnv;
using markleaf::testing::ScratchDir;

namespace {

// Returns the message, or a marked dump of the JSON so an unexpected success shows in the failure
// output.
std::string error_of(const CommandOutcome& outcome) {
  const auto* error = std::get_if<CommandError>(&outcome);
  return error ? error->message : "<no error: " + std::get<nlohmann::json>(outcome).dump() + ">";
}

std::string result_text(const CommandOutcome& outcome) {
  const auto* result = std::get_if<nlohmann::json>(&outcome);
  return result ? result->get<std::string>() : "<error: " + std::get<CommandError>(outcome).message + ">";
}

std::string contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Member order matters: home_ is built before home_env_ reads its path, and home_env_ is destroyed
// first, restoring HOME before the folder goes.
class FileCommands : public ::testing::Test {
 protected:
  ScratchDir home_;
  ScopedEnv home_env_{"HOME", home_.path().string()};
  // The 255 checks that bytes above 127 are written unchanged.
  const std::vector<std::uint8_t> three_bytes_{1, 2, 255};
  const std::string home() const { return home_.path().string(); }
};

}  // namespace

TEST_F(FileCommands, SaveCreatesMissingFoldersWritesTheBytesAndReplacesOnSecondCall) {
  const auto first = save_image_to_folder("~/shots/2026", "a.png", three_bytes_);
  const std::string expected = home() + "/shots/2026/a.png";
  EXPECT_EQ(result_text(first), expected);
  EXPECT_EQ(contents(expected), "\x01\x02\xff");

  const std::vector<std::uint8_t> other{9};
  EXPECT_EQ(result_text(save_image_to_folder("~/shots/2026", "a.png", other)), expected);
  EXPECT_EQ(contents(expected), "\x09");

  // The folder is made with 0777 before the umask.
  struct stat status {};
  ASSERT_EQ(::stat((home() + "/shots").c_str(), &status), 0);
  // The umask can only be read by setting it, so it is set to 0 and restored at once.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  // For a umask of 022 the expected bits are 0777 & ~022 = 0755.
  EXPECT_EQ(status.st_mode & 0777, 0777 & ~mask);
}

// The cases expect the folder to be checked before the name, white-space-only values to count as
// empty, and both '/' and '\' to be refused in the name, with ~/new never created.
TEST_F(FileCommands, SaveRejectsBadArgumentsInOrderBeforeTouchingTheDisk) {
  struct Case {
    std::string folder, filename, error;
  };
  const Case cases[] = {
      {"   ", "   ", "Output folder is empty."},
      {"\u00a0\u3000", "a.png", "Output folder is empty."},
      {"~/new", " \t", "Filename is empty."},
      {"~/new", "a/b", "Filename must not contain path separators."},
      {"~/new", "a\\b", "Filename must not contain path separators."},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(error_of(save_image_to_folder(c.folder, c.filename, three_bytes_)), c.error)
        << c.folder << " | " << c.filename;
  }
  EXPECT_FALSE(fs::exists(home_.path() / "new"));
}

TEST_F(FileCommands, SaveTrimsTheFolderButKeepsTheNameAsGiven) {
  fs::create_directory(home_.path() / "out");
  // The folder is trimmed, ideographic space included, while the name's spaces are kept, so the
  // file is " a b.png ".
  const std::string folder = "  " + home() + "/out/ \u3000";
  EXPECT_EQ(result_text(save_image_to_folder(folder, " a b.png ", three_bytes_)),
            home() + "/out/ a b.png ");
  EXPECT_TRUE(fs::exists(home_.path() / "out" / " a b.png "));
  // A folder given with a trailing slash gets no second one.
  EXPECT_EQ(result_text(save_image_to_folder(home() + "/out/", "c.png", three_bytes_)),
            home() + "/out/c.png");
}

TEST_F(FileCommands, SaveReportsSystemErrors) {
  write(home_.path() / "file", "x");
  EXPECT_EQ(error_of(save_image_to_folder("~/file", "a.png", three_bytes_)),
            "Path exists but is not a directory: " + home() + "/file");
  EXPECT_EQ(error_of(save_image_to_folder("~/file/sub", "a.png", three_bytes_)),
            "Could not create folder: Not a directory (os error 20)");

  fs::create_directory(home_.path() / "out");
  // A directory already at the target name makes the write fail with the system's reason.
  fs::create_directory(home_.path() / "out" / "taken.png");
  EXPECT_EQ(error_of(save_image_to_folder("~/out", "taken.png", three_bytes_)),
            "Could not write file: Is a directory (os error 21)");

  if (::geteuid() != 0) {  // root writes anywhere
    fs::create_directory(home_.path() / "locked");
    // Without write permission on locked, creating sub inside it fails.
    fs::permissions(home_.path() / "locked", fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_EQ(error_of(save_image_to_folder("~/locked/sub", "a.png", three_bytes_)),
              "Could not create folder: Permission denied (os error 13)");
  }
}

TEST_F(FileCommands, ReadTextFileAnswersTheTextAsStored) {
  // The path is trimmed, but the byte order mark and CRLF come back unchanged, so the text is
  // returned byte for byte.
  write(home_.path() / "config.json", "\xef\xbb\xbf{\"a\": \"\u00e9\"}\r\n");
  EXPECT_EQ(result_text(read_text_file(" ~/config.json ")), "\xef\xbb\xbf{\"a\": \"\u00e9\"}\r\n");
  write(home_.path() / "empty.json", "");
  EXPECT_EQ(result_text(read_text_file(home() + "/empty.json")), "");
}

TEST_F(FileCommands, ReadTextFileFailures) {
  // A byte that is not valid UTF-8 makes the whole read fail.
  write(home_.path() / "latin1.txt", "caf\xe9");
  fs::create_directory(home_.path() / "dir");
  struct Case {
    std::string path, error;
  };
  const Case cases[] = {
      {"~/missing.json", "Could not read file: No such file or directory (os error 2)"},
      {"~/dir", "Could not read file: Is a directory (os error 21)"},
      {"~/latin1.txt", "Could not read file: stream did not contain valid UTF-8"},
  };
  for (const auto& c : cases) EXPECT_EQ(error_of(read_text_file(c.path)), c.error) << c.path;
}

// A config path that names a pipe, a device or a huge file must answer at once
// with an error instead of blocking or filling memory on the main thread.
TEST_F(FileCommands, ReadTextFileRefusesWhatIsNotASmallRegularFile) {
  // Opening a FIFO for reading would block until a writer appears, so it must be refused by type.
  ASSERT_EQ(::mkfifo((home() + "/fifo").c_str(), 0600), 0);
  {
    // Seeking to 16 MiB and writing one byte makes a sparse file of 16 MiB + 1 bytes, one past the
    // limit, without writing that data.
    std::ofstream sparse(home_.path() / "huge.json", std::ios::binary);
    sparse.seekp(16 * 1024 * 1024);
    sparse.put('}');
  }
  std::ofstream(home_.path() / "limit.json", std::ios::binary) << std::string(16 * 1024 * 1024, ' ');
  struct Case {
    std::string path, error;
  };
  const Case cases[] = {
      {"~/fifo", "Could not read file: not a regular file"},
      {"/dev/zero", "Could not read file: not a regular file"},
      {"~/huge.json", "Could not read file: larger than 16 MiB"},
  };
  for (const auto& c : cases) EXPECT_EQ(error_of(read_text_file(c.path)), c.error) << c.path;
  // A file of exactly 16 MiB is read in full, so the limit is inclusive.
  EXPECT_EQ(result_text(read_text_file("~/limit.json")).size(), std::size_t{16} * 1024 * 1024);
}

// Names reach the system as C strings: a NUL would cut them short while the
// answer still named the whole text.
TEST_F(FileCommands, PathsWithANulAreRefused) {
  using namespace std::string_literals;
  // The "s" suffix keeps the NUL inside the std::string; a plain literal would end at it.
  EXPECT_EQ(error_of(save_image_to_folder("~/out", "nul\0.png"s, three_bytes_)),
            "Could not write file: path contains a NUL character");
  EXPECT_EQ(error_of(save_image_to_folder("~/out\0/x"s, "a.png", three_bytes_)),
            "Could not write file: path contains a NUL character");
  // The NUL checks run before ~/out could be created.
  EXPECT_FALSE(fs::exists(home_.path() / "out"));
  write(home_.path() / "a.json", "{}");
  EXPECT_EQ(error_of(read_text_file("~/a.json\0.txt"s)), "Could not read file: path contains a NUL character");
}

namespace {

// Lowers the file size limit for one scope, so a write fails part-way as it
// would on a full disk (EFBIG instead of ENOSPC).
class ScopedFileSizeLimit {
 public:
  // Only the soft limit is lowered, and SIGXFSZ is ignored so a write past it fails with EFBIG
  // instead of the signal ending the test process; both are put back in the destructor.
  explicit ScopedFileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &old_);
    old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit lowered = old_;
    lowered.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &lowered);
  }
  ScopedFileSizeLimit(const ScopedFileSizeLimit&) = delete;
  ScopedFileSizeLimit& operator=(const ScopedFileSizeLimit&) = delete;
  ~ScopedFileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, old_handler_);
  }

 private:
  rlimit old_{};
  void (*old_handler_)(int) = nullptr;
};

// Sorted so the comparison doesn't depend on directory order.
std::vector<std::string> names_in(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

TEST_F(FileCommands, AFailedSaveLeavesTheOldFileAndNoLeftovers) {
  fs::create_directory(home_.path() / "out");
  write(home_.path() / "out" / "a.png", "old image");
  // 64 KiB against a 4096-byte limit, so the write fails part-way.
  const std::vector<std::uint8_t> large(64 * 1024, 7);
  {
    ScopedFileSizeLimit limit(4096);
    EXPECT_EQ(error_of(save_image_to_folder("~/out", "a.png", large)),
              "Could not write file: File too large (os error 27)");
  }
  EXPECT_EQ(contents(home_.path() / "out" / "a.png"), "old image");
  // No temporary or partial file remains beside a.png.
  EXPECT_EQ(names_in(home_.path() / "out"), std::vector<std::string>{"a.png"});
}

TEST_F(FileCommands, SaveReplacesALinkAtTheNameInsteadOfWritingThroughIt) {
  fs::create_directory(home_.path() / "out");
  write(home_.path() / "precious.txt", "keep me");
  // A link at the target name points at a file outside the folder; saving must replace the link
  // with a regular file and leave its target untouched.
  fs::create_symlink(home_.path() / "precious.txt", home_.path() / "out" / "a.png");
  EXPECT_EQ(result_text(save_image_to_folder("~/out", "a.png", three_bytes_)), home() + "/out/a.png");
  EXPECT_EQ(contents(home_.path() / "precious.txt"), "keep me");
  EXPECT_FALSE(fs::is_symlink(home_.path() / "out" / "a.png"));
  EXPECT_EQ(contents(home_.path() / "out" / "a.png"), "\x01\x02\xff");
  EXPECT_EQ(names_in(home_.path() / "out"), std::vector<std::string>{"a.png"});
}
