#include "commands/capture/capture_screenshot.hpp"

#include "commands/bytes_json.hpp"
#include "commands/capture/capture_tool.hpp"
#include "commands/capture/private_temp_dir.hpp"
#include "commands/files/whole_file.hpp"
#include "commands/system_error.hpp"

#include <sys/stat.h>

#include <string>

namespace markleaf::commands {
namespace {

constexpr std::string_view launch_lead_in = "Failed to launch screencapture: ";
constexpr auto hide_settle_time = std::chrono::milliseconds(200);

[[nodiscard]] std::string capture_file_name(long pid, std::uint64_t unix_ms) {
  return "markleaf-" + std::to_string(pid) + "-" + std::to_string(unix_ms) + ".png";
}

[[nodiscard]] ProcessResult run_tool(const ProcessContext& context, ProcessRunner& processes,
                                     const std::filesystem::path& file) {
  const auto plan = choose_capture_plan(context.variable);
  if (const auto* failure = std::get_if<LaunchFailure>(&plan)) return *failure;
  return run_capture_plan(processes, std::get<CapturePlan>(plan), file);
}

}  // namespace

bridge::CommandOutcome capture_screenshot(CapturePorts& ports) {
  // Each call gets its own private folder: overlapping captures never share a
  // file, and no other local user can pre-create the file or plant a link there.
  auto created = PrivateTempDir::create(ports.context.temp_dir());
  if (const int* error = std::get_if<int>(&created)) {
    return bridge::fail(std::string(launch_lead_in) + system_error_text(*error));
  }
  PrivateTempDir& folder = std::get<PrivateTempDir>(created);
  const auto file = folder.path() / capture_file_name(ports.context.pid(), ports.clock.now_unix_ms());

  if (ports.window.is_visible()) {
    ports.window.hide();
    // Lets the compositor take the window off the screen before the tool grabs it.
    ports.clock.sleep_for(hide_settle_time);
  }
  const ProcessResult result = run_tool(ports.context, ports.processes, file);
  ports.window.unminimize();
  ports.window.show();
  ports.window.focus();

  if (const auto* failure = std::get_if<LaunchFailure>(&result)) {
    return bridge::fail(std::string(launch_lead_in) + failure->message);
  }
  if (const auto& status = std::get<ProcessFinished>(result).status; !status.success()) {
    return bridge::fail("screencapture exited with status " + describe(status));
  }
  struct stat status {};
  if (::lstat(file.c_str(), &status) != 0) return bridge::fail("cancelled");

  auto bytes = read_whole_file(file, /*follow_links=*/false);
  if (const auto* error = std::get_if<FileError>(&bytes)) {
    folder.keep();  // the unreadable file stays for the user to inspect
    return bridge::fail("Could not read captured image: " + file_error_text(*error));
  }
  const auto& data = std::get<std::string>(bytes);
  return bytes_to_json(std::span(reinterpret_cast<const std::uint8_t*>(data.data()), data.size()));
}

}  // namespace markleaf::commands
