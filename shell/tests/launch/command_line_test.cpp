/*
 * Checks how parse_command_line turns an argument list into either a StartRequest (files made
 * absolute against the caller's folder, capture and automation flags, an optional pending-capture
 * handle) or an ImmediateExit that carries a status plus the text for standard output and standard
 * error. It then checks the next two steps. request_for reduces a StartRequest to at most one
 * LaunchRequest, depending on whether this is the first start. LaunchQueue hands requests out in
 * push order, renders them with to_json, and refuses a new capture while one is waiting, has just
 * been taken, or is held as running by a capture_running guard.
 */
#include "launch/command_line.hpp"
#include "launch/launch_requests.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace markleaf::launch;

namespace {

// The default folder is what every relative name in the tables resolves under; for example
// "../b.png" becomes "/home/ann/b.png", so the result is normalised lexically and not just joined.
CommandLine parse(std::vector<std::string_view> args, const std::filesystem::path& cwd = "/home/ann/shots") {
  return parse_command_line(args, cwd);
}

}  // namespace

TEST(CommandLine, StartsWithFilesResolvedAgainstTheCallersFolder) {
  struct Case {
    std::vector<std::string_view> args;
    std::vector<std::filesystem::path> files;
    bool capture;
  };
  // Each row lists the arguments, the files expected in order, and the capture flag; names are
  // never split at spaces, and once "--" is seen even "--capture" is taken as a file name.
  const Case cases[] = {
      {{}, {}, false},
      {{"--capture"}, {}, true},
      {{"a.png"}, {"/home/ann/shots/a.png"}, false},
      {{"../b.png", "/tmp/c.png"}, {"/home/ann/b.png", "/tmp/c.png"}, false},
      // After "--" a name that looks like an option is a file.
      {{"--", "-odd.png", "--capture"}, {"/home/ann/shots/-odd.png", "/home/ann/shots/--capture"}, false},
      {{"my shot.png"}, {"/home/ann/shots/my shot.png"}, false},
  };
  for (const auto& c : cases) {
    const auto parsed = parse(c.args);
    ASSERT_TRUE(std::holds_alternative<StartRequest>(parsed)) << c.args.size();
    const auto& start = std::get<StartRequest>(parsed);
    EXPECT_EQ(start.files, c.files);
    EXPECT_EQ(start.capture, c.capture);
    EXPECT_FALSE(start.automation);
  }
  // automation is only set by its own option; every row above expects it false.
  EXPECT_TRUE(std::get<StartRequest>(parse({"--automation"})).automation);
}

TEST(CommandLine, TheLaunchersPendingCaptureComesFirstAndMustBeWellFormed) {
  // The handle is two comma-separated numbers, here {5, 4242}, and options after it are still
  // read.
  const auto parsed = parse({"--pending-capture=5,4242", "--capture"});
  ASSERT_TRUE(std::holds_alternative<StartRequest>(parsed));
  EXPECT_EQ(std::get<StartRequest>(parsed).pending_capture, (PendingCaptureHandle{5, 4242}));
  EXPECT_TRUE(std::get<StartRequest>(parsed).capture);
  EXPECT_EQ(std::get<StartRequest>(parse({})).pending_capture, std::nullopt);
  // A standard stream, a missing or signed part, a number too long to be a
  // descriptor: all refused, never read from.
  for (const std::string_view bad : {"--pending-capture=", "--pending-capture=2,10", "--pending-capture=5",
                                     "--pending-capture=5,0", "--pending-capture=5,-3", "--pending-capture=x,1",
                                     "--pending-capture=12345678901,1"}) {
    // Each malformed value ends the run with the usage-error status instead of producing a
    // StartRequest.
    const auto refused = parse({bad});
    ASSERT_TRUE(std::holds_alternative<ImmediateExit>(refused)) << bad;
    EXPECT_EQ(std::get<ImmediateExit>(refused).status, kUsageErrorStatus) << bad;
  }
}

TEST(CommandLine, AnswersHelpVersionAndMistakesAtOnce) {
  struct Case {
    std::vector<std::string_view> args;
    int status;
    std::string out_starts;
    std::string err;
  };
  const std::string try_help = "\nTry 'markleaf --help' for more information.\n";
  // Arguments are read left to right and the first one that ends the run decides: "-h --bogus"
  // prints help with status 0, while "--bogus --help" fails with status 2, and a file before "-V"
  // doesn't stop the version text.
  const Case cases[] = {
      {{"--help"}, 0, "Usage: markleaf [OPTION] [FILE]\n", ""},
      {{"-h", "--bogus"}, 0, "Usage: markleaf", ""},
      {{"--version"}, 0, "markleaf 0.1.4\n", ""},
      {{"a.png", "-V"}, 0, "markleaf 0.1.4\n", ""},
      {{"--bogus", "--help"}, 2, "", "markleaf: unknown option '--bogus'" + try_help},
      {{"-x"}, 2, "", "markleaf: unknown option '-x'" + try_help},
      {{"--capture=now"}, 2, "", "markleaf: unknown option '--capture=now'" + try_help},
      {{""}, 2, "", "markleaf: an empty file name" + try_help},
      {{"--capture", "a.png"}, 2, "",
       "markleaf: --capture takes no file: it captures a new screenshot instead of opening one" + try_help},
  };
  for (const auto& c : cases) {
    const auto parsed = parse(c.args);
    ASSERT_TRUE(std::holds_alternative<ImmediateExit>(parsed)) << c.args.front();
    const auto& exit = std::get<ImmediateExit>(parsed);
    EXPECT_EQ(exit.status, c.status) << c.args.front();
    // Standard output is compared by prefix only, but its emptiness must match, so a mistake
    // prints nothing there and help or version always prints something.
    EXPECT_EQ(exit.out.substr(0, c.out_starts.size()), c.out_starts) << c.args.front();
    EXPECT_EQ(exit.out.empty(), c.out_starts.empty()) << c.args.front();
    EXPECT_EQ(exit.err, c.err) << c.args.front();
  }
}

TEST(LaunchRequests, FirstStartCapturesByItselfAndLaterOnesAsk) {
  const StartRequest none;
  StartRequest capture;
  capture.capture = true;
  StartRequest files;
  files.files = {"/a/first.png", "/a/second.png"};

  // A plain start asks for nothing; a capture start asks only when the app is already running, and
  // a files start opens just the first file, whichever start it is.
  EXPECT_EQ(request_for(none, true), std::nullopt);
  EXPECT_EQ(request_for(none, false), std::nullopt);
  EXPECT_EQ(request_for(capture, true), std::nullopt) << "the start-up capture already does it";
  EXPECT_EQ(request_for(capture, false), LaunchRequest{CaptureNow{}});
  EXPECT_EQ(request_for(files, true), LaunchRequest{OpenFile{"/a/first.png"}});
  EXPECT_EQ(request_for(files, false), LaunchRequest{OpenFile{"/a/first.png"}});

  LaunchQueue queue;
  queue.push(OpenFile{"/a/my shot.png"});
  queue.push(CaptureNow{});
  // Requests come out in push order, and an open request also carries the last path component as
  // its name, space included.
  EXPECT_EQ(to_json(*queue.take()), (nlohmann::json{{"kind", "open"}, {"path", "/a/my shot.png"}, {"name", "my shot.png"}}));
  EXPECT_EQ(to_json(*queue.take()), (nlohmann::json{{"kind", "capture"}}));
  EXPECT_EQ(queue.take(), std::nullopt);
}

// A burst of capture requests once ran as many captures, one after another.
TEST(LaunchRequests, ACaptureRequestWhileACaptureIsUnderWayIsDropped) {
  // A capture request is dropped while another is queued, after one is taken until the next take,
  // and while a capture_running guard lives; file requests are always accepted.
  LaunchQueue queue;
  EXPECT_TRUE(queue.push(CaptureNow{}));
  EXPECT_FALSE(queue.push(CaptureNow{})) << "one already waits";
  EXPECT_TRUE(queue.push(OpenFile{"/a/b.png"})) << "files are never dropped";
  EXPECT_EQ(queue.take(), LaunchRequest{CaptureNow{}});
  EXPECT_FALSE(queue.push(CaptureNow{})) << "the page is on its way to capture";
  {
    const auto running = queue.capture_running();
    EXPECT_FALSE(queue.push(CaptureNow{})) << "capturing";
  }
  EXPECT_EQ(queue.take(), LaunchRequest{OpenFile{"/a/b.png"}}) << "the page came back: the capture has ended";
  EXPECT_TRUE(queue.push(CaptureNow{}));
  EXPECT_EQ(queue.take(), LaunchRequest{CaptureNow{}});
  EXPECT_EQ(queue.take(), std::nullopt);

  // A capture the page started by itself (the start-up one, the button).
  {
    const auto running = queue.capture_running();
    EXPECT_FALSE(queue.push(CaptureNow{}));
  }
  EXPECT_TRUE(queue.push(CaptureNow{}));
}
