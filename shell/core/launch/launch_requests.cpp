#include "launch/launch_requests.hpp"

namespace markleaf::launch {

std::optional<LaunchRequest> request_for(const StartRequest& start, bool first_start) {
  if (!start.files.empty()) return OpenFile{start.files.front()};
  if (start.capture && !first_start) return CaptureNow{};
  return std::nullopt;
}

nlohmann::json to_json(const LaunchRequest& request) {
  if (const auto* open = std::get_if<OpenFile>(&request)) {
    return {{"kind", "open"}, {"path", open->path.string()}, {"name", open->path.filename().string()}};
  }
  return {{"kind", "capture"}};
}

std::optional<LaunchRequest> LaunchQueue::take() {
  if (pending_.empty()) return std::nullopt;
  LaunchRequest next = std::move(pending_.front());
  pending_.pop_front();
  return next;
}

}  // namespace markleaf::launch
