/*
 * Tests the start-up capture path. PendingCapture holds the outcome of a capture begun at launch:
 * the first claim gets it, waiting if it hasn't come yet, and later claims get nothing.
 * encode_outcome and decode_outcome carry an outcome from a writer process, and the writer's exit
 * status decides whether that outcome is believed. capture_without_window runs the capture tool,
 * or the desktop portal on Wayland, with no window hiding and no wait, and leaves its scratch
 * folder empty.
 */
#include "launch/early_capture.hpp"
#include "launch/pending_capture.hpp"
#include "../commands/capture_fakes.hpp"
#include "../commands/scratch_dir.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <map>
#include <thread>

namespace fs = std::filesystem;
using namespace markleaf::launch;
using markleaf::bridge::CommandError;
using markleaf::bridge::CommandOutcome;
using markleaf::commands::ExitStatus;
using markleaf::commands::LaunchFailure;
using markleaf::commands::ProcessRequest;
using markleaf::commands::ProcessResult;

namespace {

// Turns any outcome into one comparable string: "nothing" for none, "error: " plus the message,
// the raw bytes for a binary value, or the JSON text otherwise.
std::string text_of(const std::optional<CommandOutcome>& outcome) {
  if (!outcome) return "nothing";
  if (const auto* error = std::get_if<CommandError>(&*outcome)) return "error: " + error->message;
  const auto& value = std::get<nlohmann::json>(*outcome);
  if (!value.is_binary()) return value.dump();
  const auto& bytes = value.get_binary();
  return "bytes: " + std::string(bytes.begin(), bytes.end());
}

// A successful capture is represented as a JSON binary value holding the image bytes.
CommandOutcome png_bytes(const std::string& text) {
  return nlohmann::json::binary(std::vector<std::uint8_t>(text.begin(), text.end()));
}

}  // namespace

TEST(PendingCapture, TheFirstClaimGetsTheAnswerAndEveryLaterOneCapturesAnew) {
  auto pending = PendingCapture::under_way();
  pending.settle(png_bytes("\x89PNG"));
  // The second settle changes nothing, so a late cancel can't replace an image that has already
  // arrived.
  pending.settle(markleaf::bridge::fail("cancelled"));  // only the first answer counts
  EXPECT_EQ(text_of(pending.claim()), "bytes: \x89PNG");
  // A reloaded page's automatic capture, or the capture button.
  EXPECT_EQ(text_of(pending.claim()), "nothing");

  // A default-constructed PendingCapture has no capture under way, so its first claim already gets
  // nothing.
  PendingCapture none;
  EXPECT_EQ(text_of(none.claim()), "nothing");
}

TEST(PendingCapture, AClaimWhileTheCaptureRunsWaitsForItsAnswer) {
  auto pending = PendingCapture::under_way();
  std::optional<CommandOutcome> first;
  std::thread page([&] { first = pending.claim(); });
  while (!pending.claimed()) std::this_thread::yield();
  // The answer is only given once claimed() reports the claim, so the thread really was waiting,
  // and it must then receive the later answer, not "nothing".
  pending.settle(markleaf::bridge::fail("cancelled"));
  page.join();
  EXPECT_EQ(text_of(first), "error: cancelled");
  EXPECT_EQ(text_of(pending.claim()), "nothing");
}

TEST(EarlyCapture, AnswersCrossThePipeUnchanged) {
  // The length argument keeps the bytes after the embedded zero byte, so the round trip below must
  // be exact for binary data.
  const std::string png("\x89PNG\r\n\x1a\n\0\xff", 10);
  const std::vector<CommandOutcome> outcomes{
      png_bytes(png),
      png_bytes(""),
      markleaf::bridge::fail("cancelled"),
      markleaf::bridge::fail("Failed to launch screencapture: No such file or directory (os error 2)"),
      markleaf::bridge::fail("screencapture exited with status exit status: 1"),
  };
  for (const auto& outcome : outcomes) {
    // With a writer that exited with status 0, every outcome decodes to exactly what was encoded,
    // including empty bytes and error messages.
    EXPECT_EQ(text_of(decode_outcome(encode_outcome(outcome), ExitStatus::exited(0))), text_of(outcome));
  }
}

TEST(EarlyCapture, AWriterThatDidNotFinishNeverYieldsAPicture) {
  const auto whole = encode_outcome(png_bytes("\x89PNG whole"));
  struct Case {
    std::string message;
    ExitStatus writer;
    std::string answer;
  };
  // A cut-off message from a killed writer reports the signal. A whole message from a writer that
  // exited with status 1 still becomes an error, because the status wins. Empty or unreadable text
  // after a clean exit reads as "ended without an answer".
  const Case cases[] = {
      {whole.substr(0, 5), ExitStatus::killed(SIGKILL), "error: screencapture exited with status signal: 9 (SIGKILL)"},
      {whole, ExitStatus::exited(1), "error: screencapture exited with status exit status: 1"},
      {"", ExitStatus::exited(0), "error: Could not read captured image: the capture ended without an answer"},
      {"?junk", ExitStatus::exited(0), "error: Could not read captured image: the capture ended without an answer"},
  };
  for (const auto& c : cases) EXPECT_EQ(text_of(decode_outcome(c.message, c.writer)), c.answer) << c.message;
}

TEST(EarlyCapture, RunsTheToolWithoutWaitingForAWindowAndLeavesNoFile) {
  struct Case {
    std::string name;
    markleaf::testing::FakeRunner::Behaviour tool;
    std::string answer;
  };
  // A tool that exits with status 0 but writes nothing counts as a cancel. A tool that can't start
  // gets its system error behind "Failed to launch screencapture".
  const Case cases[] = {
      {"picked",
       [](const ProcessRequest& r) {
         // The last argument is the scratch path that replaced {file} in the
         // MARKLEAF_CAPTURE_COMMAND template.
         std::ofstream(r.argv.back(), std::ios::binary) << "\x89PNG";
         return markleaf::testing::exited(0);
       },
       "bytes: \x89PNG"},
      {"cancelled", [](const ProcessRequest&) { return markleaf::testing::exited(0); }, "error: cancelled"},
      {"not startable",
       [](const ProcessRequest&) -> ProcessResult { return LaunchFailure{"No such file or directory (os error 2)"}; },
       "error: Failed to launch screencapture: No such file or directory (os error 2)"},
  };
  for (const auto& c : cases) {
    markleaf::testing::ScratchDir temp;
    markleaf::testing::EventLog log;
    markleaf::testing::FakeRunner runner(log, c.tool);
    markleaf::testing::FakeClock clock(log, 1765000000123);
    const markleaf::commands::ProcessContext context{
        [](const std::string& name) -> std::optional<std::string> {
          if (name == "MARKLEAF_CAPTURE_COMMAND") return "capture-tool {file}";
          return std::nullopt;
        },
        [&temp] { return temp.path(); }, [] { return 77L; }};
    // No portal is passed, because the environment names no Wayland session, so the runner is
    // used.
    EXPECT_EQ(text_of(capture_without_window(runner, clock, context, nullptr)), c.answer) << c.name;
    const auto events = log.events();
    // The clock and the runner write to the same log, so any sleep or any extra process run would
    // add a second event.
    ASSERT_EQ(events.size(), 1u) << c.name << ": no hiding, no 200 ms wait";
    EXPECT_EQ(events[0].rfind("run capture-tool ", 0), 0u) << c.name;
    // The scratch folder must be empty afterwards in every case, including the one where the tool
    // wrote the image.
    EXPECT_TRUE(fs::is_empty(temp.path())) << c.name;
  }
}

// On Wayland the start-up capture asks the desktop's portal, with no window
// to name as its parent; a cancel there is the same silent "cancelled".
TEST(EarlyCapture, OnWaylandAsksThePortalWithNoParentWindow) {
  markleaf::testing::ScratchDir temp;
  markleaf::testing::EventLog log;
  markleaf::testing::FakeRunner runner(log, [](const ProcessRequest&) { return markleaf::testing::exited(0); });
  markleaf::testing::FakeClock clock(log, 1765000000123);
  markleaf::testing::FakePortal portal(log, 2, [](const std::string&) -> markleaf::commands::PortalAnswer {
    return markleaf::commands::PortalCancelled{};
  });
  const markleaf::commands::ProcessContext context{
      [](const std::string& name) -> std::optional<std::string> {
        // Both the session type and the display name are set, and with them the portal is used
        // instead of the runner.
        if (name == "XDG_SESSION_TYPE") return "wayland";
        if (name == "WAYLAND_DISPLAY") return "wayland-0";
        return std::nullopt;
      },
      [&temp] { return temp.path(); }, [] { return 77L; }};
  EXPECT_EQ(text_of(capture_without_window(runner, clock, context, &portal)), "error: cancelled");
  const auto events = log.events();
  // The event is matched as a whole string, so anything logged after "portal screenshot " would
  // fail this check.
  EXPECT_NE(std::find(events.begin(), events.end(), "portal screenshot "), events.end());
  EXPECT_TRUE(fs::is_empty(temp.path()));
}
