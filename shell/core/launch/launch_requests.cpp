/*
 * Turns start requests into queued LaunchRequests and keeps at most one capture request
 * outstanding.
 */
#include "launch/launch_requests.hpp"

#include <algorithm>

namespace markleaf::launch {

std::optional<LaunchRequest> request_for(const StartRequest& start, bool first_start) {
  // A file wins over a capture. A capture on the first start yields nothing, as the page's own
  // start-up capture covers it.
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

bool LaunchQueue::push(LaunchRequest request) {
  // Only capture requests are ever dropped; every open-file request is queued.
  if (std::holds_alternative<CaptureNow>(request) && capture_under_way()) return false;
  pending_.push_back(std::move(request));
  return true;
}

std::optional<LaunchRequest> LaunchQueue::take() {
  // Coming back for another request means the capture handed out last has ended, so the flag is
  // cleared first.
  capture_taken_ = false;
  if (pending_.empty()) return std::nullopt;
  LaunchRequest next = std::move(pending_.front());
  pending_.pop_front();
  capture_taken_ = std::holds_alternative<CaptureNow>(next);
  return next;
}

bool LaunchQueue::capture_under_way() const {
  // Under way while a handed-out capture awaits the next take, while any CaptureRun lives, or
  // while a capture waits in the queue.
  if (capture_taken_ || *running_ > 0) return true;
  return std::any_of(pending_.begin(), pending_.end(),
                     [](const LaunchRequest& request) { return std::holds_alternative<CaptureNow>(request); });
}

}  // namespace markleaf::launch
