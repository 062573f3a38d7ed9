// A message text as the web view hands it to the shell: read with the run's
// token, then dispatched to the real command table over fake platform ports.
// Every call is answered exactly once (or refused unanswered when it is not
// the page's), and file commands never reach outside the folder they are given.
#include "app/app_port.hpp"
#include "bridge/bridge_call.hpp"
#include "bridge/command_registry.hpp"
#include "bridge/dispatcher.hpp"
#include "commands/clipboard/clipboard_port.hpp"
#include "dialog/dialog_port.hpp"
#include "permissions/permission_set.hpp"
#include "runtime/task_runner.hpp"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <variant>

using namespace markleaf;
namespace fs = std::filesystem;

namespace {

constexpr std::string_view kToken = "fuzz-token";

struct FakeApp final : app::AppPort {
  void exit(int) override {}
};
struct FakeDialog final : dialog::DialogPort {
  void show_open(const dialog::OpenDialogOptions&, Done done) override { done(std::nullopt); }
};
struct FakeClipboard final : commands::ClipboardPort {
  std::optional<std::vector<std::uint8_t>> png;
  std::optional<std::vector<std::uint8_t>> read_png() override { return png; }
  bool write_png(std::span<const std::uint8_t> bytes) override {
    png.emplace(bytes.begin(), bytes.end());
    return true;
  }
};
struct QueuedRunner final : runtime::TaskRunner {
  std::deque<std::function<void()>> tasks;
  void post(std::function<void()> task) override { tasks.push_back(std::move(task)); }
};

[[noreturn]] void fail(const std::string& what) {
  std::fprintf(stderr, "broken: %s\n", what.c_str());
  std::abort();
}

// The sandbox folders are named after the process that made them, so a run
// can tell its own from those of runs that have ended.
constexpr std::string_view kSandboxPrefix = "markleaf-fuzz-";

// libFuzzer ends a run that crashes, times out or passes its memory limit
// with _Exit, past every exit handler: the folders of such runs are removed
// by the next run, once their process has gone.
void remove_folders_of_ended_runs(const fs::path& temp) {
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(temp, error)) {
    const std::string name = entry.path().filename().string();
    if (!name.starts_with(kSandboxPrefix)) continue;
    const long pid = std::strtol(name.c_str() + kSandboxPrefix.size(), nullptr, 10);
    if (pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) fs::remove_all(entry.path(), error);
  }
}

// A private folder holding a text file, a PNG, a FIFO and a folder for the
// file commands to meet; the fuzzer's paths are put inside it. It goes when
// the run ends normally.
class Sandbox {
 public:
  Sandbox() {
    const fs::path temp = fs::temp_directory_path();
    remove_folders_of_ended_runs(temp);
    std::string pattern = (temp / (std::string(kSandboxPrefix) + std::to_string(::getpid()) + "-XXXXXX")).string();
    if (mkdtemp(pattern.data()) == nullptr) fail("no temporary folder");
    root_ = pattern;
    std::ofstream(root_ / "config.json") << R"({"outputFolder":"/tmp","imgSrcPrefix":"x"})";
    std::ofstream(root_ / "shot.png", std::ios::binary)
        << std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\1\0\0\0\1\x08\x06\0\0\0", 29);
    mkfifo((root_ / "pipe").c_str(), 0600);
    fs::create_directory(root_ / "folder");
  }
  Sandbox(const Sandbox&) = delete;
  Sandbox& operator=(const Sandbox&) = delete;
  ~Sandbox() {
    std::error_code error;
    fs::remove_all(root_, error);
  }
  [[nodiscard]] const fs::path& root() const { return root_; }

 private:
  fs::path root_;
};

const fs::path& sandbox() {
  // Destroyed by the exit handlers that libFuzzer's normal end runs.
  static const Sandbox made;
  return made.root();
}

// Keeps the call's paths inside the sandbox; false when a path means to
// climb out of it (which the harness, not the shell, must prevent here).
bool confine_paths(nlohmann::json& args) {
  if (!args.is_object()) return true;
  for (const char* key : {"path", "folder"}) {
    auto it = args.find(key);
    if (it == args.end() || !it->is_string()) continue;
    const std::string value = it->get<std::string>();
    if (value.find("..") != std::string::npos) return false;
    *it = (sandbox() / (std::string(key) == "folder" ? "out" : "") ).string() + "/" + value;
  }
  return true;
}

}  // namespace

// Made up front, so that the folders of ended runs go even when no input of
// this run reaches a file command.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  (void)sandbox();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  auto read = bridge::read_bridge_call(text, kToken);
  auto* call = std::get_if<bridge::BridgeCall>(&read);
  if (call == nullptr) return 0;
  if (!confine_paths(call->args)) return -1;

  FakeApp app;
  FakeDialog dialog;
  FakeClipboard clipboard;
  launch::LaunchQueue launch_requests;
  launch_requests.push(launch::OpenFile{sandbox() / "shot.png"});
  recovery::RecoveryCopy recovery_copy;
  QueuedRunner main_thread;
  QueuedRunner workers;
  const bridge::Dispatcher dispatcher(
      bridge::build_command_table({app, dialog, clipboard, [] { return bridge::fail("cancelled"); }, launch_requests,
                                   recovery_copy}),
      permissions::page_permission_set(), main_thread, workers);

  int answers = 0;
  std::optional<bridge::CommandOutcome> answer;
  dispatcher.dispatch(call->cmd, call->args, [&](bridge::CommandOutcome outcome) {
    ++answers;
    answer = std::move(outcome);
  });
  while (!main_thread.tasks.empty() || !workers.tasks.empty()) {
    for (auto* runner : {&workers, &main_thread}) {
      while (!runner->tasks.empty()) {
        auto task = std::move(runner->tasks.front());
        runner->tasks.pop_front();
        task();
      }
    }
  }
  if (answers != 1) fail("a call was answered " + std::to_string(answers) + " times");
  if (call->cmd == "save_image_to_folder" && bridge::succeeded(*answer)) {
    const auto& written = std::get<nlohmann::json>(*answer);
    const std::string out = (sandbox() / "out").string() + "/";
    if (!written.is_string() || !written.get<std::string>().starts_with(out)) fail("a save left its folder");
  }
  fs::remove_all(sandbox() / "out");
  return 0;
}
