// The page's two commands for what the command line asked: take the next
// request, and read a named image file's bytes.
#pragma once

#include "bridge/command.hpp"
#include "launch/launch_requests.hpp"

namespace markleaf::launch {

// Answers the oldest waiting request (see to_json) and forgets it, or null.
[[nodiscard]] bridge::Command take_launch_request_command(LaunchQueue& queue);
// {path} → the file's bytes; runs on the worker pool, as a file can be large.
[[nodiscard]] bridge::Command read_image_file_command();

}  // namespace markleaf::launch
