/*
 * Tests bridge::Dispatcher over the real command table, with fake ports for app exit, the file
 * dialog and the clipboard, a capture callback that only counts calls, and two QueuedRunner queues
 * for the main thread and the worker pool. Shell::call dispatches and returns whatever answer came
 * back during the call, so an empty optional means the answer still waits on a queue or the
 * dialog. The tests check argument validation before any effect, which thread runs and answers
 * each command, dialog replies, the recovery copy handover, and system error texts for overlong
 * names.
 */
#include "app/app_port.hpp"
#include "bridge/binary_values.hpp"
#include "bridge/command_registry.hpp"
#include "bridge/dispatcher.hpp"
#include "commands/one_pixel_png.hpp"
#include "commands/scratch_dir.hpp"
#include "commands/clipboard/clipboard_port.hpp"
#include "dialog/dialog_port.hpp"
#include "permissions/permission_set.hpp"
#include "runtime/task_runner.hpp"

#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <vector>

using namespace markleaf;
using bridge::ArgType;
using bridge::CommandOutcome;
using nlohmann::json;

namespace {

struct FakeApp final : app::AppPort {
  std::vector<int> exits;
  void exit(int status) override { exits.push_back(status); }
};

struct FakeDialog final : dialog::DialogPort {
  std::vector<dialog::OpenDialogOptions> shown;
  // Holds only the latest completion: a second show_open replaces it, and tests call it to close
  // the panel.
  Done pending;
  void show_open(const dialog::OpenDialogOptions& options, Done done) override {
    shown.push_back(options);
    pending = std::move(done);
  }
};

struct FakeClipboard final : commands::ClipboardPort {
  std::optional<std::vector<std::uint8_t>> png;
  int writes = 0;
  std::optional<std::vector<std::uint8_t>> read_png() override { return png; }
  // Unlike the clipboard test's fake, this one never refuses and never clears the image first.
  bool write_png(std::span<const std::uint8_t> bytes) override {
    ++writes;
    png.emplace(bytes.begin(), bytes.end());
    return true;
  }
};

// Runs posted tasks only when told to, so tests see which thread did what.
struct QueuedRunner final : runtime::TaskRunner {
  std::deque<std::function<void()>> tasks;
  void post(std::function<void()> task) override { tasks.push_back(std::move(task)); }
  // Each task is taken out before it runs, so a task that posts to this same queue has its new
  // task run in the same call.
  void run_all() {
    while (!tasks.empty()) {
      auto task = std::move(tasks.front());
      tasks.pop_front();
      task();
    }
  }
};

// A probe command per argument type that echoes what it decoded.
bridge::Command probe(std::string name, std::vector<bridge::ArgDecl> args, std::vector<std::string>& effects) {
  return {std::move(name), std::move(args), bridge::RunsOn::main_thread,
          bridge::answer_with([&effects](const bridge::CommandArgs& a) {
            effects.push_back("ran");
            return CommandOutcome{json{{"text", a.text("path")}, {"bytes", a.bytes("bytes")}}};
          })};
}

// Member order matters: dispatcher is initialized last through make(), after the ports, queues and
// effects it refers to exist.
struct Shell {
  FakeApp app;
  FakeDialog dialog;
  FakeClipboard clipboard;
  int captures = 0;
  launch::LaunchQueue launch_requests;
  recovery::RecoveryCopy recovery_copy;
  QueuedRunner main_thread;
  QueuedRunner workers;
  std::vector<std::string> effects;
  bridge::Dispatcher dispatcher = make();

  bridge::Dispatcher make() {
    // The capture body counts its calls and answers a "cancelled" failure, so tests see where and
    // when it ran.
    auto table = bridge::build_command_table({app, dialog, clipboard, [this] {
                                                ++captures;
                                                return bridge::fail("cancelled");
                                              }, launch_requests, recovery_copy});
    table.add(probe("probe", {{"path", ArgType::text}, {"bytes", ArgType::bytes}}, effects));
    return {std::move(table), permissions::page_permission_set(), main_thread, workers};
  }

  // Main-thread bodies answer during dispatch, so their outcome comes back; worker-pool and dialog
  // answers arrive later, so tests that need them call dispatcher.dispatch with storage of their
  // own, as this target is a local.
  std::optional<CommandOutcome> call(std::string_view name, const json& args) {
    std::optional<CommandOutcome> answer;
    dispatcher.dispatch(name, args, [&](CommandOutcome outcome) { answer = std::move(outcome); });
    return answer;
  }
};

// Pending and successful answers both read as "<no error>".
std::string error_of(const std::optional<CommandOutcome>& answer) {
  if (!answer || bridge::succeeded(*answer)) return "<no error>";
  return std::get<bridge::CommandError>(*answer).message;
}

}  // namespace

// Each case runs on a fresh Shell and must fail with the exact message while no probe body, exit,
// dialog or clipboard write happened. The cases show that names are case-sensitive, keys are
// checked in declaration order with the first bad key winning, args that are not an object read as
// a missing first key, bytes must be integers 0 to 255 in an array, and the ACL check comes before
// the lookup of a body.
TEST(Dispatcher, AnswersTheBridgeMessagesBeforeAnyEffect) {
  struct Case {
    const char* what;
    const char* name;
    json args;
    const char* error;
  };
  const Case cases[] = {
      {"wrong case", "Quit", json::object(), "Command Quit not found"},
      {"unknown", "nope", json::object(), "Command nope not found"},
      {"read_text_file with a number", "read_text_file", {{"path", 7}},
       "invalid args `path` for command `read_text_file`: invalid type: integer `7`, expected a string"},
      {"save without filename", "save_image_to_folder", {{"folder", "/tmp"}, {"bytes", json::array()}},
       "command save_image_to_folder missing required key filename"},
      {"clipboard byte 256", "write_clipboard_png", {{"bytes", {137, 80, 78, 256}}},
       "invalid args `bytes` for command `write_clipboard_png`: invalid value: integer `256`, expected u8"},
      {"missing key", "probe", {{"bytes", json::array()}}, "command probe missing required key path"},
      {"second key missing", "probe", {{"path", "a"}}, "command probe missing required key bytes"},
      {"args not an object", "probe", nullptr, "command probe missing required key path"},
      {"text of wrong type", "probe", {{"path", 5}, {"bytes", json::array()}},
       "invalid args `path` for command `probe`: invalid type: integer `5`, expected a string"},
      {"byte 256", "probe", {{"path", "a"}, {"bytes", {137, 256}}},
       "invalid args `bytes` for command `probe`: invalid value: integer `256`, expected u8"},
      {"negative byte", "probe", {{"path", "a"}, {"bytes", {-1}}},
       "invalid args `bytes` for command `probe`: invalid value: integer `-1`, expected u8"},
      {"fractional byte", "probe", {{"path", "a"}, {"bytes", {1.5}}},
       "invalid args `bytes` for command `probe`: invalid type: floating point `1.5`, expected u8"},
      {"base64 instead of bytes", "probe", {{"path", "a"}, {"bytes", "iVBO"}},
       "invalid args `bytes` for command `probe`: invalid type: string \"iVBO\", expected a sequence"},
      {"first failing key wins", "probe", {{"path", nullptr}, {"bytes", {999}}},
       "invalid args `path` for command `probe`: invalid type: null, expected a string"},
      {"service not granted", "plugin:clipboard-manager|write_text", {{"text", "x"}},
       "Command plugin:clipboard-manager|write_text not allowed by ACL"},
      {"window-changing service", "plugin:window|show", json::object(), "Command plugin:window|show not allowed by ACL"},
      {"granted service without a body", "plugin:opener|open_url", {{"url", "x"}},
       "Command plugin:opener|open_url not found"},
      {"dialog options missing", "plugin:dialog|open", json::object(),
       "command plugin:dialog|open missing required key options"},
      {"dialog options not a record", "plugin:dialog|open", {{"options", "x"}},
       "invalid args `options` for command `plugin:dialog|open`: invalid type: string \"x\", expected a map"},
      {"dialog flag of wrong type", "plugin:dialog|open", {{"options", {{"directory", "yes"}}}},
       "invalid args `options` for command `plugin:dialog|open`: directory: invalid type: string \"yes\", "
       "expected a boolean"},
  };
  for (const Case& c : cases) {
    Shell shell;
    EXPECT_EQ(error_of(shell.call(c.name, c.args)), c.error) << c.what;
    EXPECT_TRUE(shell.effects.empty()) << c.what;
    EXPECT_TRUE(shell.app.exits.empty()) << c.what;
    EXPECT_TRUE(shell.dialog.shown.empty()) << c.what;
    EXPECT_EQ(shell.clipboard.writes, 0) << c.what;
  }
  Shell shell;
  // Extra keys are ignored, and the text arrives with its tilde unexpanded.
  const auto answer = shell.call("probe", json{{"extra", true}, {"path", "~/a.png"}, {"bytes", {137, 80, 78, 71}}});
  ASSERT_TRUE(answer && bridge::succeeded(*answer));
  EXPECT_EQ(std::get<json>(*answer), (json{{"text", "~/a.png"}, {"bytes", {137, 80, 78, 71}}}));
}

TEST(Dispatcher, ClipboardBytesCrossAsArraysOfNumbersAndCaptureRunsOnTheWorkerPool) {
  Shell shell;
  auto answer = shell.call("write_clipboard_png", json{{"bytes", markleaf::testing::kOnePixelPng}});
  ASSERT_TRUE(answer && bridge::succeeded(*answer));
  EXPECT_TRUE(std::get<json>(*answer).is_null());
  answer = shell.call("read_clipboard_png", json::object());
  ASSERT_TRUE(answer && bridge::succeeded(*answer));
  // The read answer is compared after with_byte_arrays, the same conversion the clipboard tests
  // apply.
  EXPECT_EQ(bridge::with_byte_arrays(std::get<json>(*answer)), json(markleaf::testing::kOnePixelPng));

  answer.reset();
  // Capture is posted to the worker queue, so nothing runs during dispatch; running the workers
  // calls it once and posts the reply to the main queue, and only running that queue delivers
  // "cancelled".
  shell.dispatcher.dispatch("capture_screenshot", json::object(), [&](CommandOutcome o) { answer = std::move(o); });
  EXPECT_FALSE(answer);
  EXPECT_EQ(shell.captures, 0) << "ran on the main thread";
  shell.workers.run_all();
  EXPECT_EQ(shell.captures, 1);
  shell.main_thread.run_all();
  EXPECT_EQ(error_of(answer), "cancelled");
}

TEST(Dispatcher, QuitAsksTheAppToExitWithZeroAndAnswersNull) {
  Shell shell;
  const auto answer = shell.call("quit", json{{"ignored", 1}});
  ASSERT_TRUE(answer && bridge::succeeded(*answer));
  EXPECT_TRUE(std::get<json>(*answer).is_null());
  EXPECT_EQ(shell.app.exits, std::vector<int>{0});
}

TEST(Dispatcher, DialogAnswersWhenThePanelClosesNullOnCancel) {
  Shell shell;
  const json folder = {{"options", {{"multiple", false}, {"directory", true}, {"title", "Output folder"},
                                    {"defaultPath", "~/Pictures"}}}};
  // This reply target ends with call, so the panel is left open; the next dispatch stores into
  // late, and its Done replaces pending.
  auto answer = shell.call("plugin:dialog|open", folder);
  EXPECT_FALSE(answer) << "answered before the panel closed";
  ASSERT_EQ(shell.dialog.shown.size(), 1u);
  EXPECT_TRUE(shell.dialog.shown[0].directory);
  EXPECT_EQ(shell.dialog.shown[0].title, "Output folder");
  EXPECT_EQ(shell.dialog.shown[0].default_path, "~/Pictures");

  std::optional<CommandOutcome> late;
  shell.dispatcher.dispatch("plugin:dialog|open", folder, [&](CommandOutcome o) { late = std::move(o); });
  // With multiple false, one chosen path answers as a plain string, not an array.
  shell.dialog.pending(std::vector<std::string>{"/home/u/out"});
  ASSERT_TRUE(late && bridge::succeeded(*late));
  EXPECT_EQ(std::get<json>(*late), "/home/u/out");

  const json json_file = {{"options", {{"multiple", false}, {"title", "Config file"},
                                       {"filters", {{{"name", "JSON"}, {"extensions", {"json"}}}}}}}};
  shell.dispatcher.dispatch("plugin:dialog|open", json_file, [&](CommandOutcome o) { late = std::move(o); });
  ASSERT_EQ(shell.dialog.shown.back().filters.size(), 1u);
  EXPECT_EQ(shell.dialog.shown.back().filters[0].extensions, std::vector<std::string>{"json"});
  // A closed panel with no choice answers null.
  shell.dialog.pending(std::nullopt);
  EXPECT_TRUE(std::get<json>(*late).is_null());
}

TEST(Dispatcher, WorkerPoolBodiesRunOffTheMainThreadAndAnswerOnIt) {
  Shell shell;
  bridge::CommandTable table;
  table.add({"slow", {}, bridge::RunsOn::worker_pool,
             bridge::answer_with([](const bridge::CommandArgs&) { return CommandOutcome{json::array({1, 2})}; })});
  table.add({"throws", {}, bridge::RunsOn::main_thread,
             [](const bridge::CommandArgs&, const bridge::Reply&) { throw std::runtime_error("boom"); }});
  const bridge::Dispatcher dispatcher(std::move(table), {}, shell.main_thread, shell.workers);

  std::optional<CommandOutcome> answer;
  dispatcher.dispatch("slow", json::object(), [&](CommandOutcome o) { answer = std::move(o); });
  EXPECT_FALSE(answer);
  shell.workers.run_all();
  EXPECT_FALSE(answer) << "answered on the worker thread";
  shell.main_thread.run_all();
  ASSERT_TRUE(answer);
  EXPECT_EQ(std::get<json>(*answer), json::array({1, 2}));

  dispatcher.dispatch("throws", json::object(), [&](CommandOutcome o) { answer = std::move(o); });
  EXPECT_EQ(error_of(answer), "throws failed: boom");
}

// A page reloaded after its renderer died gets the drawing its predecessor
// handed over; an ordinary load starts empty.
TEST(Dispatcher, TheRecoveryCopyGoesOnlyToAPageLoadedAfterALoss) {
  Shell shell;
  const auto take = [&] { return shell.call("take_recovery_copy", json::object()); };
  const auto kept = [](const std::optional<CommandOutcome>& answer) {
    return answer && bridge::succeeded(*answer) ? bridge::with_byte_arrays(std::get<json>(*answer)) : json("<failed>");
  };
  // Without a loss, a take answers null.
  EXPECT_EQ(kept(take()), nullptr);
  shell.recovery_copy.page_lost();
  // A loss before anything was kept hands over an empty array, not null.
  EXPECT_EQ(kept(take()), json::array()) << "lost before anything was kept";

  ASSERT_TRUE(bridge::succeeded(*shell.call("keep_recovery_copy", json{{"copy", {1, 2}}})));
  // The second keep replaces the first, and neither reaches an ordinary load.
  ASSERT_TRUE(bridge::succeeded(*shell.call("keep_recovery_copy", json{{"copy", {3, 4, 5}}})));
  EXPECT_EQ(kept(take()), nullptr) << "an ordinary load";
  ASSERT_TRUE(bridge::succeeded(*shell.call("keep_recovery_copy", json{{"copy", {6}}})));
  shell.recovery_copy.page_lost();
  EXPECT_EQ(kept(take()), json::array({6}));
  // A second loss with nothing newly kept hands over the same copy again; each take consumes the
  // loss, so later ordinary takes answer null.
  shell.recovery_copy.page_lost();
  EXPECT_EQ(kept(take()), json::array({6})) << "lost again before the new page kept anything";
  EXPECT_EQ(kept(take()), nullptr);
  EXPECT_EQ(kept(take()), nullptr);
  // The copy must be a number array.
  EXPECT_EQ(error_of(shell.call("keep_recovery_copy", json{{"copy", "x"}})),
            "invalid args `copy` for command `keep_recovery_copy`: invalid type: string \"x\", expected a sequence");
}

// Names far past what the system takes are answered with its reason, and
// nothing is left behind.
TEST(Dispatcher, NamesOfAHundredThousandBytesAreAnsweredWithTheSystemsReason) {
  Shell shell;
  const markleaf::testing::ScratchDir scratch;
  // One name of 100,000 bytes is far past the system's name limit.
  const std::string name(100000, 'n');
  EXPECT_EQ(error_of(shell.call("save_image_to_folder",
                                json{{"folder", scratch.path().string()}, {"filename", name}, {"bytes", {1, 2}}})),
            "Could not write file: File name too long (os error 36)");
  // The failed write left nothing in the folder, not even a temporary file.
  EXPECT_TRUE(std::filesystem::is_empty(scratch.path()));
  EXPECT_EQ(error_of(shell.call("save_image_to_folder",
                                json{{"folder", scratch.path().string() + "/" + name}, {"filename", "a.png"}, {"bytes", {1}}})),
            "Could not create folder: File name too long (os error 36)");
  EXPECT_EQ(error_of(shell.call("read_text_file", json{{"path", "/" + name}})),
            "Could not read file: File name too long (os error 36)");
}
