// What a start or a later command line asks the page to do instead of (or
// besides) its start-up capture, kept until the page takes it.
#pragma once

#include "launch/command_line.hpp"

#include <nlohmann/json.hpp>

#include <atomic>
#include <deque>
#include <filesystem>
#include <memory>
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

// Marks a capture as running for as long as it lives; any thread.
class CaptureRun {
 public:
  explicit CaptureRun(std::shared_ptr<std::atomic<int>> running) : running_(std::move(running)) { ++*running_; }
  CaptureRun(const CaptureRun&) = delete;
  CaptureRun& operator=(const CaptureRun&) = delete;
  ~CaptureRun() { --*running_; }

 private:
  std::shared_ptr<std::atomic<int>> running_;
};

// Requests in arrival order; used on the main thread only, except
// capture_running.
class LaunchQueue {
 public:
  // Queues `request`, unless it asks for a capture while one is running or
  // already asked for: that capture is the answer (a burst of requests once
  // ran one capture after another for as many as came). False when dropped.
  bool push(LaunchRequest request);
  // A capture request handed out counts as running until the page comes
  // back for the next request, i.e. until that capture has ended.
  [[nodiscard]] std::optional<LaunchRequest> take();
  [[nodiscard]] bool empty() const noexcept { return pending_.empty(); }
  // Held by the capture command while it runs, whoever started it; safe on
  // any thread.
  [[nodiscard]] CaptureRun capture_running() const { return CaptureRun(running_); }

 private:
  [[nodiscard]] bool capture_under_way() const;

  std::deque<LaunchRequest> pending_;
  bool capture_taken_ = false;
  std::shared_ptr<std::atomic<int>> running_ = std::make_shared<std::atomic<int>>(0);
};

}  // namespace markleaf::launch
