#include "commands/capture/capture_screenshot.hpp"

#include "commands/bytes_json.hpp"
#include "commands/capture/capture_route.hpp"
#include "commands/capture/file_uri.hpp"
#include "commands/capture/private_temp_dir.hpp"
#include "commands/files/whole_file.hpp"
#include "commands/system_error.hpp"

#include <sys/stat.h>

#include <string>

namespace markleaf::commands {
namespace {

constexpr std::string_view launch_lead_in = "Failed to launch screencapture: ";
constexpr std::string_view read_lead_in = "Could not read captured image: ";
constexpr auto hide_settle_time = std::chrono::milliseconds(200);

[[nodiscard]] std::string capture_file_name(long pid, std::uint64_t unix_ms) {
  return "markleaf-" + std::to_string(pid) + "-" + std::to_string(unix_ms) + ".png";
}

// A tool's PNG and the portal's are read alike: whole, never through a link.
// A file of ours that cannot be read stays for the user to inspect.
[[nodiscard]] bridge::CommandOutcome answer_file(const std::filesystem::path& file, PrivateTempDir& folder) {
  auto bytes = read_whole_file(file, /*follow_links=*/false);
  if (const auto* error = std::get_if<FileError>(&bytes)) {
    if (file.parent_path() == folder.path()) folder.keep();
    return bridge::fail(std::string(read_lead_in) + file_error_text(*error));
  }
  const auto& data = std::get<std::string>(bytes);
  return bytes_to_json(std::span(reinterpret_cast<const std::uint8_t*>(data.data()), data.size()));
}

[[nodiscard]] bridge::CommandOutcome answer_tool(const ProcessResult& result, const std::filesystem::path& file,
                                                 PrivateTempDir& folder) {
  if (const auto* failure = std::get_if<LaunchFailure>(&result)) {
    return bridge::fail(std::string(launch_lead_in) + failure->message);
  }
  if (const auto& status = std::get<ProcessFinished>(result).status; !status.success()) {
    return bridge::fail("screencapture exited with status " + describe(status));
  }
  struct stat status {};
  if (::lstat(file.c_str(), &status) != 0) return bridge::fail("cancelled");
  return answer_file(file, folder);
}

// The portal's file is the user's: it is read where the portal put it and
// left there. Only our private folder, with whatever lies in it, goes away.
[[nodiscard]] bridge::CommandOutcome answer_portal(const PortalAnswer& answer, PrivateTempDir& folder) {
  if (std::holds_alternative<PortalCancelled>(answer)) return bridge::fail("cancelled");
  if (const auto* failure = std::get_if<PortalFailure>(&answer)) {
    if (!failure->reached) return bridge::fail(std::string(launch_lead_in) + failure->reason);
    return bridge::fail("The screenshot portal failed: " + failure->reason);
  }
  const auto& uri = std::get<PortalPicture>(answer).uri;
  const auto file = local_path_of_uri(uri);
  if (!file || !file->is_absolute()) {
    return bridge::fail(std::string(read_lead_in) + "the portal's picture is not a local file: " + uri);
  }
  return answer_file(*file, folder);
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

  const auto route = choose_capture_route(ports.context.variable, [&ports]() -> unsigned {
    return ports.portal != nullptr ? ports.portal->screenshot_version() : 0;
  });
  const bool by_portal = std::holds_alternative<PortalRoute>(route);
  const auto* nothing = std::get_if<LaunchFailure>(&route);

  // With nothing to capture with, the window is not hidden only to come back.
  std::string parent;
  if (nothing == nullptr && ports.window.is_visible()) {
    // Named while it is on screen: the portal's dialogs belong to it.
    if (by_portal) parent = ports.window.portal_parent();
    ports.window.hide();
    // Lets the compositor take the window off the screen before the tool grabs it.
    ports.clock.sleep_for(hide_settle_time);
  }
  std::variant<ProcessResult, PortalAnswer> result = ProcessResult(LaunchFailure{});
  if (nothing != nullptr) {
    result = ProcessResult(*nothing);
  } else if (by_portal) {
    result = ports.portal->take_screenshot(parent);
  } else {
    result = run_capture_plan(ports.processes, std::get<CapturePlan>(route), file);
  }
  ports.window.unminimize();
  ports.window.show();
  ports.window.focus();

  if (const auto* answer = std::get_if<PortalAnswer>(&result)) return answer_portal(*answer, folder);
  return answer_tool(std::get<ProcessResult>(result), file, folder);
}

}  // namespace markleaf::commands
