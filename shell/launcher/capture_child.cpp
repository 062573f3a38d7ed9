#include "capture_child.hpp"

#include "dbus_screenshot_portal.hpp"

#include "launch/early_capture.hpp"
#include "posix_process_runner.hpp"
#include "system_ports.hpp"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <string>
#include <utility>

namespace markleaf::launcher {
namespace {

constexpr char kGo = 'g';

bool write_all(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t count = ::write(fd, text.data() + done, text.size() - done);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return false;
    done += static_cast<std::size_t>(count);
  }
  return true;
}

[[noreturn]] void run_child(int decision, int answer) {
  char word = 0;
  ssize_t count = 0;
  do {
    count = ::read(decision, &word, 1);
  } while (count < 0 && errno == EINTR);
  ::close(decision);
  if (count != 1 || word != kGo) ::_exit(0);

  gtk::PosixProcessRunner processes;
  gtk::SystemClock clock;
  bool written = false;
  try {
    // Forked before the launcher touched the bus, so GIO is this process's own.
    auto context = gtk::system_process_context();
    gtk::DbusScreenshotPortal portal(context.variable);
    written = write_all(answer, launch::encode_outcome(launch::capture_without_window(
                                    processes, clock, std::move(context), &portal)));
  } catch (const std::exception&) {
    written = false;
  }
  // A non-zero exit tells the reader the message may be cut short.
  ::_exit(written ? 0 : 1);
}

}  // namespace

std::optional<CaptureChild> CaptureChild::fork_waiting() {
  std::array<int, 2> decision{};
  std::array<int, 2> answer{};
  if (::pipe2(decision.data(), O_CLOEXEC) != 0) return std::nullopt;
  if (::pipe2(answer.data(), O_CLOEXEC) != 0) {
    ::close(decision[0]);
    ::close(decision[1]);
    return std::nullopt;
  }
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(decision[1]);
    ::close(answer[0]);
    // The application may go away before the answer is out: a write error,
    // not a signal, ends the child then.
    ::signal(SIGPIPE, SIG_IGN);
    run_child(decision[0], answer[1]);
  }
  ::close(decision[0]);
  ::close(answer[1]);
  if (pid < 0) {
    ::close(decision[1]);
    ::close(answer[0]);
    return std::nullopt;
  }
  return CaptureChild(pid, decision[1], answer[0]);
}

CaptureChild::CaptureChild(CaptureChild&& other) noexcept
    : pid_(std::exchange(other.pid_, -1)),
      decision_(std::exchange(other.decision_, -1)),
      answer_(std::exchange(other.answer_, -1)) {}

CaptureChild::~CaptureChild() { call_off(); }

launch::PendingCaptureHandle CaptureChild::go() {
  while (::write(decision_, &kGo, 1) < 0 && errno == EINTR) {
  }
  ::close(std::exchange(decision_, -1));
  // The application inherits the reading end; it keeps it from its own children.
  ::fcntl(answer_, F_SETFD, 0);
  return {std::exchange(answer_, -1), static_cast<long>(std::exchange(pid_, -1))};
}

void CaptureChild::call_off() {
  if (decision_ >= 0) ::close(std::exchange(decision_, -1));
  if (answer_ >= 0) ::close(std::exchange(answer_, -1));
  if (pid_ > 0) {
    while (::waitpid(std::exchange(pid_, -1), nullptr, 0) < 0 && errno == EINTR) {
    }
  }
}

}  // namespace markleaf::launcher
