/*
 * Fakes for each port the screenshot command uses: the window, the clock, the process runner and
 * the screenshot portal. Each one appends a line to a shared `EventLog` when called, so a test can
 * check the exact order of window, sleep, tool and portal steps. The window's visibility, the
 * tool's result and the portal's answer come from the constructor. Nothing real is hidden, slept,
 * run or asked.
 */
#pragma once

#include "commands/capture/ports.hpp"
#include "commands/capture/screenshot_portal.hpp"

#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace markleaf::testing {

// One shared, ordered log of everything the capture command asked for.
class EventLog {
 public:
  void add(std::string event) {
    // The lock keeps concurrent `add` calls from corrupting the vector.
    const std::lock_guard lock(mutex_);
    events_.push_back(std::move(event));
  }
  [[nodiscard]] std::vector<std::string> events() const {
    // Returns a copy taken under the lock, so callers can inspect it while other threads keep
    // logging.
    const std::lock_guard lock(mutex_);
    return events_;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> events_;
};

class FakeWindow final : public commands::WindowPort {
 public:
  FakeWindow(EventLog& log, bool visible) : log_(log), visible_(visible) {}
  // Only this method answers with configured state; the other window calls just record their name.
  bool is_visible() override {
    log_.add("is_visible");
    return visible_;
  }
  void hide() override { log_.add("hide"); }
  void unminimize() override { log_.add("unminimize"); }
  void show() override { log_.add("show"); }
  void focus() override { log_.add("focus"); }
  // Returns a fixed handle string, which tests expect to see passed on to the portal.
  std::string portal_parent() override {
    log_.add("portal_parent");
    return "x11:4a00007";
  }

 private:
  EventLog& log_;
  bool visible_;
};

class FakeClock final : public commands::Clock {
 public:
  FakeClock(EventLog& log, std::uint64_t now) : log_(log), now_(now) {}
  // Always the constructor's time, so names built from it are predictable.
  std::uint64_t now_unix_ms() override { return now_; }
  // Never sleeps; it logs the wait in milliseconds, e.g. "sleep 200".
  void sleep_for(std::chrono::milliseconds duration) override {
    log_.add("sleep " + std::to_string(duration.count()));
  }

 private:
  EventLog& log_;
  std::uint64_t now_;
};

// Plays the capture tool: `behave` gets the argv and answers like a process.
class FakeRunner final : public commands::ProcessRunner {
 public:
  using Behaviour = std::function<commands::ProcessResult(const commands::ProcessRequest&)>;
  FakeRunner(EventLog& log, Behaviour behave) : log_(log), behave_(std::move(behave)) {}
  // Logs "run" followed by each argv word separated by spaces, then lets `behave_` decide the
  // outcome.
  commands::ProcessResult run(const commands::ProcessRequest& request) override {
    std::string line = "run";
    for (const auto& word : request.argv) line += " " + word;
    log_.add(line);
    return behave_(request);
  }

 private:
  EventLog& log_;
  Behaviour behave_;
};

// Plays the desktop's screenshot portal: `answer` gets the parent window.
class FakePortal final : public commands::ScreenshotPortal {
 public:
  using Behaviour = std::function<commands::PortalAnswer(const std::string& parent_window)>;
  FakePortal(EventLog& log, unsigned version, Behaviour answer)
      : log_(log), version_(version), answer_(std::move(answer)) {}
  unsigned screenshot_version() override {
    log_.add("portal version");
    return version_;
  }
  commands::PortalAnswer take_screenshot(const std::string& parent_window) override {
    log_.add("portal screenshot " + parent_window);
    return answer_(parent_window);
  }

 private:
  EventLog& log_;
  unsigned version_;
  Behaviour answer_;
};

// A finished process with a normal exit `code`. The parameters take stderr before stdout, while
// `ProcessFinished` receives stdout first.
[[nodiscard]] inline commands::ProcessResult exited(int code, std::string standard_error = {},
                                                    std::string standard_output = {}) {
  return commands::ProcessFinished{commands::ExitStatus::exited(code), std::move(standard_output),
                                   std::move(standard_error)};
}

}  // namespace markleaf::testing
