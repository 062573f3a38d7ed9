// The capture command end to end except for the window: the real process
// runner, clock and environment, with small shell scripts as capture tools.

#include "capture_fakes.hpp"
#include "bridge/binary_values.hpp"
#include "commands/capture/capture_screenshot.hpp"
#include "posix_process_runner.hpp"
#include "scratch_dir.hpp"
#include "system_ports.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>

namespace fs = std::filesystem;
using markleaf::bridge::CommandError;
using markleaf::bridge::CommandOutcome;
using markleaf::testing::EventLog;
using markleaf::testing::FakeWindow;
using markleaf::testing::ScopedEnv;
using markleaf::testing::ScratchDir;
using ::testing::ElementsAre;

namespace {

// The explicit length keeps the embedded zero bytes, which a constructor from a plain char pointer
// would cut off at the first one.
const std::string png_bytes("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);

// Turns either kind of outcome into one comparable string: errors as "error: " plus the message,
// results as JSON text after with_byte_arrays, so expected answers can be written with
// as_json_bytes.
std::string answer_text(const CommandOutcome& outcome) {
  if (const auto* error = std::get_if<CommandError>(&outcome)) return "error: " + error->message;
  return markleaf::bridge::with_byte_arrays(std::get<nlohmann::json>(outcome)).dump();
}

std::string as_json_bytes(const std::string& bytes) {
  nlohmann::json array = nlohmann::json::array();
  // Casting through unsigned char keeps bytes above 127 positive, so a byte 0x89 is written as 137
  // rather than -119.
  for (const char c : bytes) array.push_back(static_cast<unsigned char>(c));
  return array.dump();
}

class StubTools : public ::testing::Test {
 protected:
  // The tool folder's name has a space: the path must reach the tool as one word.
  ScratchDir scratch_;
  // Members initialise in declaration order, so scratch_ must come before tools_ and temp_, and
  // temp_ before tmpdir_, which points TMPDIR into it.
  fs::path tools_ = scratch_.path() / "stub tools";
  fs::path temp_ = scratch_.path() / "tmp";
  ScopedEnv tmpdir_{"TMPDIR", temp_.string()};
  // Starts every test with the variable unset, whatever the surrounding environment holds; each
  // test sets its own for its scope.
  ScopedEnv command_{"MARKLEAF_CAPTURE_COMMAND", std::nullopt};
  EventLog log_;

  void SetUp() override {
    fs::create_directories(tools_);
    fs::create_directories(temp_);
    // The stub scripts copy this file from their own folder, found through dirname of "$0".
    std::ofstream(tools_ / "fixture.png", std::ios::binary) << png_bytes;
  }

  // A tool script; "$1" is the capture file's path.
  std::string tool(const std::string& name, const std::string& body) {
    const auto path = tools_ / name;
    std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
    // Makes the script executable; the path is returned in single quotes so the space in the
    // folder name stays inside one word.
    fs::permissions(path, fs::perms::owner_all);
    return "'" + path.string() + "'";
  }

  // Each call builds a fresh fake window and real runner, clock and environment, so no state
  // carries between captures except the shared event log.
  CommandOutcome capture(bool visible = true) {
    FakeWindow window(log_, visible);
    markleaf::gtk::PosixProcessRunner runner;
    markleaf::gtk::SystemClock clock;
    markleaf::commands::CapturePorts ports{window, runner, clock, markleaf::gtk::system_process_context()};
    return markleaf::commands::capture_screenshot(ports);
  }

  // TMPDIR points at temp_, so an empty list means the command removed both its private folder and
  // the capture file.
  std::vector<fs::path> leftovers() const {
    std::vector<fs::path> found;
    for (const auto& entry : fs::recursive_directory_iterator(temp_)) found.push_back(entry.path());
    return found;
  }
};

}  // namespace

TEST_F(StubTools, AnswersWhatTheToolDidAndLeavesNothingBehind) {
  struct Case {
    std::string name, body, command_tail, answer;
  };
  // With " --out {file}" the path arrives as "$2", showing the placeholder is replaced in place;
  // with no placeholder it arrives appended as "$1".
  const Case cases[] = {
      {"captures", "cp \"$(dirname \"$0\")/fixture.png\" \"$2\"", " --out {file}", as_json_bytes(png_bytes)},
      {"file appended when no placeholder", "cp \"$(dirname \"$0\")/fixture.png\" \"$1\"", "",
       as_json_bytes(png_bytes)},
      {"cancels", "exit 0", " {file}", "error: cancelled"},
      {"writes an empty file", ": > \"$1\"", " {file}", "[]"},
      {"fails", "exit 3", " {file}", "error: screencapture exited with status exit status: 3"},
      {"exits 1 after writing", "cp \"$(dirname \"$0\")/fixture.png\" \"$1\"; exit 1", " {file}",
       "error: screencapture exited with status exit status: 1"},
      {"is killed", "kill -TERM $$", " {file}", "error: screencapture exited with status signal: 15 (SIGTERM)"},
      {"kills itself hard", "kill -KILL $$", " {file}", "error: screencapture exited with status signal: 9 (SIGKILL)"},
  };
  for (const auto& c : cases) {
    // The same script name is overwritten for each case, so the cases run one after another and
    // never together.
    const ScopedEnv command("MARKLEAF_CAPTURE_COMMAND", tool("tool", c.body) + c.command_tail);
    EXPECT_EQ(answer_text(capture()), c.answer) << c.name;
    EXPECT_THAT(leftovers(), ::testing::IsEmpty()) << c.name;
  }
}

TEST_F(StubTools, RequestsTheWindowInOrderAroundTheTool) {
  const ScopedEnv command("MARKLEAF_CAPTURE_COMMAND", tool("tool", "echo tool-ran > \"$1\""));
  EXPECT_EQ(answer_text(capture()), as_json_bytes("tool-ran\n"));
  EXPECT_THAT(log_.events(), ElementsAre("is_visible", "hide", "unminimize", "show", "focus"));
}

TEST_F(StubTools, ToolsThatCannotStart) {
  std::ofstream(tools_ / "not-executable") << "#!/bin/sh\n";
  const fs::path empty = tools_ / "empty";
  fs::create_directory(empty);
  struct Case {
    std::optional<std::string> command, path, answer;
  };
  const Case cases[] = {
      {"/no/such/tool", std::nullopt, "error: Failed to launch screencapture: No such file or directory (os error 2)"},
      {"'" + (tools_ / "not-executable").string() + "'", std::nullopt,
       "error: Failed to launch screencapture: Permission denied (os error 13)"},
      {"no-such-tool-on-path {file}", empty.string(),
       "error: Failed to launch screencapture: No such file or directory (os error 2)"},
      // Nothing configured, no known tool installed and no portal.
      {std::nullopt, empty.string(),
       "error: Failed to launch screencapture: Install xdg-desktop-portal and your desktop's portal back end, or one "
       "of: gnome-screenshot, spectacle, grim and slurp, maim"},
  };
  for (const auto& c : cases) {
    const ScopedEnv command("MARKLEAF_CAPTURE_COMMAND", c.command);
    const ScopedEnv path("PATH", c.path);
    EXPECT_EQ(answer_text(capture()), c.answer);
    EXPECT_THAT(leftovers(), ::testing::IsEmpty());
  }
  // The window came back every time.
  const auto events = log_.events();
  // One focus per case above: the window is restored even when the tool never started.
  EXPECT_EQ(std::count(events.begin(), events.end(), "focus"), 4);
}

TEST_F(StubTools, AnUnreadableCaptureIsReportedAndKept) {
  const bool root = ::geteuid() == 0;  // root reads a mode 000 file, so make a directory instead
  const ScopedEnv command("MARKLEAF_CAPTURE_COMMAND",
                          tool("tool", root ? "mkdir \"$1\"" : "echo x > \"$1\"; chmod 000 \"$1\""));
  EXPECT_EQ(answer_text(capture()), root ? "error: Could not read captured image: Is a directory (os error 21)"
                                         : "error: Could not read captured image: Permission denied (os error 13)");
  EXPECT_EQ(leftovers().size(), 2u);  // the private folder and the capture in it
}

TEST_F(StubTools, GrimAndSlurpRunAsTwoProcessesAndSlurpCancelling) {
  // Stand-ins named like the wlroots tools, found on PATH.
  tool("slurp", "if [ -f \"$(/usr/bin/dirname \"$0\")/cancel\" ]; then echo 'selection cancelled' >&2; exit 1; fi\n"
                "echo '10,20 300x200'");
  // grim succeeds only when slurp's exact region reaches it after -g, so the answer proves the two
  // ran in sequence with the output passed along.
  tool("grim", "[ \"$1\" = -g ] && [ \"$2\" = '10,20 300x200' ] && echo \"region $2\" > \"$3\"");
  const ScopedEnv path("PATH", tools_.string());  // only the stand-ins, whatever else is installed
  const ScopedEnv wayland("WAYLAND_DISPLAY", "wayland-test");
  const ScopedEnv desktop("XDG_CURRENT_DESKTOP", "sway");
  EXPECT_EQ(answer_text(capture()), as_json_bytes("region 10,20 300x200\n"));

  // From here slurp finds the marker file, prints to stderr and exits 1, which the command reports
  // as a cancel.
  std::ofstream(tools_ / "cancel") << "";
  EXPECT_EQ(answer_text(capture()), "error: cancelled");
  EXPECT_THAT(leftovers(), ::testing::IsEmpty());
}

TEST_F(StubTools, TheToolInheritsNoFilesOfTheShell) {
  const int stray = ::open("/dev/null", O_RDONLY);  // deliberately without close-on-exec
  // A descriptor of 3 or above is one the child would not keep as a standard stream, so finding it
  // open in the child would mean it leaked.
  ASSERT_GE(stray, 3);
  const ScopedEnv command("MARKLEAF_CAPTURE_COMMAND",
                          tool("tool", "if [ -e /proc/$$/fd/" + std::to_string(stray) +
                                           " ]; then echo leaked > \"$1\"; else echo clean > \"$1\"; fi"));
  const auto answer = answer_text(capture());
  ::close(stray);
  EXPECT_EQ(answer, as_json_bytes("clean\n"));
}
