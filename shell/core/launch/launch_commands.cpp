/*
 * Builds the two page commands over a LaunchQueue and read_image_file.
 */
#include "launch/launch_commands.hpp"

#include "launch/read_image_file.hpp"

namespace markleaf::launch {

bridge::Command take_launch_request_command(LaunchQueue& queue) {
  // Runs on the main thread because the queue is used only there; `queue` is captured by reference
  // and must outlive the command.
  return {"take_launch_request", {}, bridge::RunsOn::main_thread,
          bridge::answer_with([&queue](const bridge::CommandArgs&) -> bridge::CommandOutcome {
            const auto next = queue.take();
            return next ? to_json(*next) : nlohmann::json(nullptr);
          })};
}

bridge::Command read_image_file_command() {
  // The declared `path` text argument is what args.text reads; the file is then read off the main
  // thread.
  return {"read_image_file", {{"path", bridge::ArgType::text}}, bridge::RunsOn::worker_pool,
          bridge::answer_with([](const bridge::CommandArgs& args) {
            return read_image_file(std::filesystem::path(args.text("path")));
          })};
}

}  // namespace markleaf::launch
