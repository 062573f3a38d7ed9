/*
 * Drives `capture_screenshot` with fake window, clock, process runner and portal, and checks the
 * answer bytes or error text. The tests also check the logged order of steps: hide and a 200 ms
 * sleep before the capture, then unminimize, show and focus after it, whatever the outcome. The
 * capture goes through a private folder under the temp directory; most tests assert it is gone
 * afterwards. Tool and portal outcomes, unreadable or linked files, a missing temp directory,
 * concurrent captures and the no-capture case are covered.
 */
#include "commands/capture/capture_screenshot.hpp"
#include "bridge/binary_values.hpp"
#include "commands/capture/capture_tool.hpp"
#include "capture_fakes.hpp"
#include "scratch_dir.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <barrier>
#include <csignal>
#include <fstream>
#include <map>
#include <thread>

namespace fs = std::filesystem;
using namespace markleaf::commands;
using markleaf::bridge::CommandError;
using markleaf::bridge::CommandOutcome;
using markleaf::testing::EventLog;
using markleaf::testing::exited;
using markleaf::testing::FakeClock;
using markleaf::testing::FakePortal;
using markleaf::testing::FakeRunner;
using markleaf::testing::FakeWindow;
using markleaf::testing::ScratchDir;
using ::testing::ElementsAre;
using ::testing::MatchesRegex;

namespace {

// The fake clock's time; it appears in the capture file's name.
constexpr std::uint64_t now_ms = 1765000000123;
// The process id the context reports; it also appears in the capture file's name.
constexpr long fake_pid = 4242;

// Renders either the error as "error: " plus its message, or the JSON answer with binary values as
// arrays of numbers.
std::string answer_text(const CommandOutcome& outcome) {
  if (const auto* error = std::get_if<CommandError>(&outcome)) return "error: " + error->message;
  return markleaf::bridge::with_byte_arrays(std::get<nlohmann::json>(outcome)).dump();
}

// Binary mode writes bytes such as NUL and 0xff unchanged.
void write(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// Everything under `folder`, recursively; empty means the capture left no folder or file behind.
std::vector<fs::path> entries(const fs::path& folder) {
  std::vector<fs::path> found;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) found.push_back(entry.path());
  return found;
}

// One capture with fake window, clock and tool; the tool is the user's
// command "capture-tool --png {file}".
struct CaptureRun {
  ScratchDir temp;
  EventLog log;
  std::map<std::string, std::string> variables{{"MARKLEAF_CAPTURE_COMMAND", "capture-tool --png {file}"}};

  // Fresh fakes per capture, all logging to `log`. Variables come from `variables`, the temp
  // directory is `temp`, and the pid is `fake_pid`. The default variables name a user command, so
  // the tool route is taken.
  CommandOutcome capture(bool visible, FakeRunner::Behaviour tool, FakePortal* portal = nullptr) {
    FakeWindow window(log, visible);
    FakeClock clock(log, now_ms);
    FakeRunner runner(log, std::move(tool));
    CapturePorts ports{window, runner, clock,
                       ProcessContext{[this](const std::string& name) -> std::optional<std::string> {
                                        const auto found = variables.find(name);
                                        if (found == variables.end()) return std::nullopt;
                                        return found->second;
                                      },
                                      [this] { return temp.path(); }, [] { return fake_pid; }},
                       portal};
    return capture_screenshot(ports);
  }
};

// The "{file}" placeholder is the tool's last argument.
fs::path file_argument(const ProcessRequest& request) { return request.argv.back(); }

}  // namespace

// While the tool runs, its folder must be a real directory with mode 0700 (lstat does not follow
// links). It sits directly under the temp directory, and its name is "markleaf-" plus six
// characters. The six bytes written, including NUL and 0xff, must come back unchanged.
TEST(CaptureScreenshot, HidesWaitsRunsTheToolRestoresAndAnswersTheBytes) {
  CaptureRun run;
  fs::path seen;
  const auto answer = run.capture(true, [&](const ProcessRequest& request) {
    seen = file_argument(request);
    struct stat folder {};
    EXPECT_EQ(::lstat(seen.parent_path().c_str(), &folder), 0);
    EXPECT_EQ(folder.st_mode & 0777, 0700u);
    write(seen, std::string("\x89PNG\0\xff", 6));
    return exited(0);
  });
  EXPECT_EQ(answer_text(answer), "[137,80,78,71,0,255]");
  EXPECT_EQ(seen.parent_path().parent_path(), run.temp.path());
  EXPECT_THAT(seen.parent_path().filename().string(), MatchesRegex("markleaf-......"));
  EXPECT_EQ(seen.filename(), "markleaf-4242-1765000000123.png");
  // The sleep falls between hiding and running, and the restore steps come after the tool.
  EXPECT_THAT(run.log.events(), ElementsAre("is_visible", "hide", "sleep 200", "run capture-tool --png " + seen.string(),
                                            "unminimize", "show", "focus"));
  EXPECT_TRUE(entries(run.temp.path()).empty());
}

TEST(CaptureScreenshot, AHiddenWindowIsNotHiddenAgainButComesBack) {
  CaptureRun run;
  // Exit 0 with no file written counts as cancelled.
  const auto answer = run.capture(false, [](const ProcessRequest&) { return exited(0); });
  EXPECT_EQ(answer_text(answer), "error: cancelled");
  const auto events = run.log.events();
  // A window that was not visible is neither hidden nor waited for, yet is still unminimized,
  // shown and focused.
  ASSERT_EQ(events.size(), 5u);
  EXPECT_EQ(events[0], "is_visible");
  EXPECT_THAT(events[1], MatchesRegex("run capture-tool --png .*"));
  EXPECT_THAT(std::vector(events.begin() + 2, events.end()), ElementsAre("unminimize", "show", "focus"));
}

TEST(CaptureScreenshot, ToolOutcomesAndTheirAnswers) {
  struct Case {
    std::string name;
    FakeRunner::Behaviour tool;
    std::string answer;
  };
  // An empty file is an empty answer, not a cancel. A non-zero exit wins even when a file was
  // written. Signals are shown by name, with "(core dumped)" when flagged, and a launch failure's
  // message is passed on.
  const Case cases[] = {
      {"cancelled: exit 0, no file", [](const ProcessRequest&) { return exited(0); }, "error: cancelled"},
      {"empty file", [](const ProcessRequest& r) { write(file_argument(r), ""); return exited(0); }, "[]"},
      {"exit 1 (file written anyway)",
       [](const ProcessRequest& r) { write(file_argument(r), "x"); return exited(1); },
       "error: screencapture exited with status exit status: 1"},
      {"killed",
       [](const ProcessRequest&) -> ProcessResult { return ProcessFinished{ExitStatus::killed(SIGKILL), {}, {}}; },
       "error: screencapture exited with status signal: 9 (SIGKILL)"},
      {"crashed",
       [](const ProcessRequest&) -> ProcessResult {
         return ProcessFinished{ExitStatus::killed(SIGSEGV, true), {}, {}};
       },
       "error: screencapture exited with status signal: 11 (SIGSEGV) (core dumped)"},
      {"not startable",
       [](const ProcessRequest&) -> ProcessResult { return LaunchFailure{"Permission denied (os error 13)"}; },
       "error: Failed to launch screencapture: Permission denied (os error 13)"},
  };
  for (const auto& c : cases) {
    CaptureRun run;
    EXPECT_EQ(answer_text(run.capture(true, c.tool)), c.answer) << c.name;
    const auto events = run.log.events();
    // Whatever the tool did, the last three steps restore the window and nothing stays under the
    // temp directory.
    EXPECT_THAT(std::vector(events.end() - 3, events.end()), ElementsAre("unminimize", "show", "focus")) << c.name;
    EXPECT_TRUE(entries(run.temp.path()).empty()) << c.name;
  }
}

TEST(CaptureScreenshot, AnUnreadableCaptureIsReportedAndLeftInPlace) {
  CaptureRun run;
  fs::path seen;
  const auto answer = run.capture(true, [&](const ProcessRequest& r) {
    seen = file_argument(r);
    // A directory at the capture path makes the read fail with "Is a directory".
    fs::create_directory(seen);
    return exited(0);
  });
  EXPECT_EQ(answer_text(answer), "error: Could not read captured image: Is a directory (os error 21)");
  // After that read error the directory at the path is still there.
  EXPECT_TRUE(fs::is_directory(seen));
}

TEST(CaptureScreenshot, ALinkAtTheCapturePathIsNeverFollowed) {
  CaptureRun run;
  ScratchDir elsewhere;
  write(elsewhere.path() / "secret", "private");
  const auto answer = run.capture(true, [&](const ProcessRequest& r) {
    // The read fails with a too-many-links error instead of returning the linked file's contents.
    fs::create_symlink(elsewhere.path() / "secret", file_argument(r));
    return exited(0);
  });
  EXPECT_EQ(answer_text(answer), "error: Could not read captured image: Too many levels of symbolic links (os error 40)");
}

TEST(CaptureScreenshot, NothingToCaptureWithNamesWhatToInstallAndLeavesTheWindowUp) {
  CaptureRun run;
  ScratchDir empty_path;
  // No user command, an empty PATH and an X display leave no route, so the runner must never be
  // called.
  run.variables = {{"PATH", empty_path.path().string()}, {"DISPLAY", ":0"}};
  const auto answer = run.capture(true, [](const ProcessRequest&) -> ProcessResult {
    ADD_FAILURE() << "nothing to run";
    return exited(0);
  });
  EXPECT_EQ(answer_text(answer),
            "error: Failed to launch screencapture: Install xdg-desktop-portal and your desktop's portal back end, "
            "or one of: gnome-screenshot, spectacle, grim and slurp, maim");
  // The window was never asked about or hidden, but the restore steps still run.
  EXPECT_THAT(run.log.events(), ElementsAre("unminimize", "show", "focus"));
}

TEST(CaptureScreenshot, AMissingTempDirFailsBeforeTouchingTheWindow) {
  CaptureRun run;
  const fs::path gone = run.temp.path() / "gone";
  EventLog log;
  FakeWindow window(log, true);
  FakeClock clock(log, now_ms);
  FakeRunner runner(log, [](const ProcessRequest&) { return exited(0); });
  // Every variable lookup returns "tool", including the user's command, while the temp directory
  // does not exist.
  CapturePorts ports{window, runner, clock,
                     ProcessContext{[](const std::string&) { return std::optional<std::string>("tool"); },
                                    [&] { return gone; }, [] { return 1L; }}};
  EXPECT_EQ(answer_text(capture_screenshot(ports)),
            "error: Failed to launch screencapture: No such file or directory (os error 2)");
  // No event at all: the failure comes before the window is even asked whether it is visible.
  EXPECT_TRUE(log.events().empty());
}

// Both captures use the same pid and time, so their file names match.
TEST(CaptureScreenshot, OverlappingCapturesInTheSameMillisecondBothSucceed) {
  ScratchDir temp;
  std::barrier both_running(2);
  auto one_capture = [&](std::string payload, std::string& answer) {
    EventLog log;
    FakeWindow window(log, true);
    FakeClock clock(log, now_ms);
    FakeRunner runner(log, [&](const ProcessRequest& r) {
      // The barrier holds each tool until both are running, so both private folders exist at the
      // same moment.
      both_running.arrive_and_wait();  // both tools are open at once
      write(file_argument(r), payload);
      return exited(0);
    });
    CapturePorts ports{window, runner, clock,
                       ProcessContext{[](const std::string&) { return std::optional<std::string>("tool"); },
                                      [&] { return temp.path(); }, [] { return fake_pid; }}};
    answer = answer_text(capture_screenshot(ports));
  };
  std::string first, second;
  std::thread a(one_capture, "A", std::ref(first));
  std::thread b(one_capture, "BB", std::ref(second));
  a.join();
  b.join();
  // Each capture reads its own payload: "A" gives [65] and "BB" gives [66,66].
  EXPECT_EQ(first, "[65]");
  EXPECT_EQ(second, "[66,66]");
  EXPECT_TRUE(entries(temp.path()).empty());
}

TEST(CaptureScreenshot, ThePortalsAnswersAreTheToolsAnswers) {
  ScratchDir pictures;
  const fs::path elsewhere = pictures.path() / "Screenshot from today.png";
  // The URI escapes the spaces as "%20"; reading the picture must resolve it to the real file
  // name.
  const std::string elsewhere_uri = "file://" + (pictures.path() / "Screenshot%20from%20today.png").string();
  const auto no_tool = [](const ProcessRequest&) -> ProcessResult {
    ADD_FAILURE() << "the portal, not a tool";
    return exited(0);
  };
  struct Case {
    std::string name;
    FakePortal::Behaviour portal;
    std::string answer;
  };
  // A picked file becomes the answer and a portal cancel is a cancel. A failure is reported as a
  // portal failure, unless its second field is false, in which case it reads as a launch failure.
  // A missing file or a non-file URI is a read error.
  const Case cases[] = {
      {"picked", [&](const std::string&) -> PortalAnswer {
         write(elsewhere, std::string("\x89PNG", 4));
         return PortalPicture{elsewhere_uri};
       }, "[137,80,78,71]"},
      {"cancelled", [](const std::string&) -> PortalAnswer { return PortalCancelled{}; }, "error: cancelled"},
      {"failed", [](const std::string&) -> PortalAnswer { return PortalFailure{"no screen to capture"}; },
       "error: The screenshot portal failed: no screen to capture"},
      {"refused", [](const std::string&) -> PortalAnswer { return PortalFailure{"Access denied", false}; },
       "error: Failed to launch screencapture: Access denied"},
      {"gone", [&](const std::string&) -> PortalAnswer { return PortalPicture{"file://" + (pictures.path() / "gone.png").string()}; },
       "error: Could not read captured image: No such file or directory (os error 2)"},
      {"not local", [](const std::string&) -> PortalAnswer { return PortalPicture{"https://example.org/a.png"}; },
       "error: Could not read captured image: the portal's picture is not a local file: https://example.org/a.png"},
  };
  for (const auto& c : cases) {
    CaptureRun run;
    // A Wayland display and a PATH without tools make the portal the route, so the runner must not
    // be called.
    run.variables = {{"WAYLAND_DISPLAY", "wayland-0"}, {"PATH", pictures.path().string()}};
    FakePortal portal(run.log, 2, c.portal);
    EXPECT_EQ(answer_text(run.capture(true, no_tool, &portal)), c.answer) << c.name;
    // The version is asked before the window. The visible window's parent handle is fetched before
    // hiding and passed to the screenshot call.
    EXPECT_THAT(run.log.events(), ElementsAre("portal version", "is_visible", "portal_parent", "hide", "sleep 200",
                                              "portal screenshot x11:4a00007", "unminimize", "show", "focus"))
        << c.name;
    EXPECT_TRUE(entries(run.temp.path()).empty()) << c.name;
  }
  // The user's own picture is read, never removed.
  EXPECT_TRUE(fs::exists(elsewhere));
}

TEST(CaptureScreenshot, APortalFileInOurPrivateFolderGoesWithItAndAHiddenWindowHasNoParent) {
  CaptureRun run;
  run.variables = {{"XDG_SESSION_TYPE", "wayland"}};
  FakePortal portal(run.log, 2, [&](const std::string&) -> PortalAnswer {
    // The portal writes into the private folder, the temp directory's only entry during the
    // capture.
    const auto folder = entries(run.temp.path()).at(0);
    write(folder / "portal.png", "png");
    return PortalPicture{"file://" + (folder / "portal.png").string()};
  });
  EXPECT_EQ(answer_text(run.capture(false, [](const ProcessRequest&) { return exited(0); }, &portal)), "[112,110,103]");
  // For a hidden window no parent is fetched, so the screenshot call gets an empty parent string.
  EXPECT_THAT(run.log.events(), ElementsAre("portal version", "is_visible", "portal screenshot ", "unminimize", "show",
                                            "focus"));
  // A portal file inside the private folder is removed together with the folder.
  EXPECT_TRUE(entries(run.temp.path()).empty());
}
