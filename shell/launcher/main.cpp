// The markleaf command. It loads neither the toolkit nor the web engine, which
// take the better part of a second to come up: a start that captures starts
// the capture tool at once and then becomes the application (same process),
// which loads while the user picks a region; a command line for a running
// instance is handed over on the session bus, and this process ends.
#include "application_path.hpp"
#include "capture_child.hpp"
#include "launch/command_line.hpp"
#include "running_instance.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace {

constexpr const char* kAppId = "net.markleaf.app";

std::filesystem::path current_folder() {
  std::error_code unknown;
  auto folder = std::filesystem::current_path(unknown);
  return unknown ? std::filesystem::path() : folder;
}

// Becomes the application with the same arguments, plus the pending capture
// first when there is one (an argument after "--" would be a file name).
[[noreturn]] void become_application(const std::filesystem::path& application, int argc, char** argv,
                                     const std::optional<markleaf::launch::PendingCaptureHandle>& pending) {
  std::vector<std::string> words{application.string()};
  if (pending) {
    words.push_back(std::string(markleaf::launch::kPendingCaptureOption) + std::to_string(pending->fd) + "," +
                    std::to_string(pending->pid));
  }
  for (int i = 1; i < argc; ++i) words.emplace_back(argv[i]);
  std::vector<char*> pointers;
  for (auto& word : words) pointers.push_back(word.data());
  pointers.push_back(nullptr);
  ::execve(pointers[0], pointers.data(), environ);
  std::fprintf(stderr, "markleaf: cannot start %s: %s\n", pointers[0], std::strerror(errno));
  std::_Exit(127);
}

}  // namespace

int main(int argc, char** argv) {
  using namespace markleaf;
  const auto application = launcher::find_application();
  if (!application) {
    std::fputs("markleaf: the application is missing beside this launcher\n", stderr);
    return 127;
  }
  const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  const auto command_line = launch::parse_command_line(arguments, current_folder());
  // --help, --version and mistakes are answered here, by the same rules.
  if (const auto* exit = std::get_if<launch::ImmediateExit>(&command_line)) {
    std::fputs(exit->out.c_str(), stdout);
    std::fputs(exit->err.c_str(), stderr);
    return exit->status;
  }
  const auto* start = &std::get<launch::StartRequest>(command_line);
  // A launch that already names its capture is the application's business.
  if (start->pending_capture) become_application(*application, argc, argv, std::nullopt);

  // A start without files captures first. The tool's process is forked
  // before the bus is asked, and waits for the answer. A WebDriver session
  // keeps the page's own start-up capture (its script may call the capture
  // command itself, and must not be handed the start-up one) unless it asks
  // for the start a user gets with --capture.
  const bool capture_first = start->files.empty() && (!start->automation || start->capture);
  auto capture = capture_first ? launcher::CaptureChild::fork_waiting() : std::nullopt;

  // A WebDriver session starts an instance of its own, never handing over.
  if (!start->automation) {
    launcher::SessionBus bus;
    if (bus.instance_running(kAppId)) {
      if (capture) capture->call_off();
      return bus.hand_over(kAppId, *start) ? 0 : 1;
    }
  }
  std::optional<launch::PendingCaptureHandle> pending;
  if (capture) pending = capture->go();
  become_application(*application, argc, argv, pending);
}
