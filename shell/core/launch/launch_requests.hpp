// What a start or a later command line asks the page to do instead of (or
// besides) its start-up capture, kept until the page takes it.
#pragma once

#include "launch/command_line.hpp"

#include <nlohmann/json.hpp>

#include <deque>
#include <filesystem>
#include <optional>
#include <variant>

namespace markleaf::launch {

struct OpenFile {
  std::filesystem::path path;
  bool operator==(const OpenFile&) const = default;
};
struct CaptureNow {
  bool operator==(const CaptureNow&) const = default;
};
using LaunchRequest = std::variant<OpenFile, CaptureNow>;

// `first_start`: the page has not started yet, so its own start-up capture
// is still to come and a capture request would only repeat it. Markleaf
// shows one picture at a time: of several files only the first is opened.
[[nodiscard]] std::optional<LaunchRequest> request_for(const StartRequest& start, bool first_start);

// The page's view of a request: {"kind": "open", "path", "name"} or
// {"kind": "capture"}.
[[nodiscard]] nlohmann::json to_json(const LaunchRequest& request);

// Requests in arrival order; used on the main thread only.
class LaunchQueue {
 public:
  void push(LaunchRequest request) { pending_.push_back(std::move(request)); }
  [[nodiscard]] std::optional<LaunchRequest> take();
  [[nodiscard]] bool empty() const noexcept { return pending_.empty(); }

 private:
  std::deque<LaunchRequest> pending_;
};

}  // namespace markleaf::launch
