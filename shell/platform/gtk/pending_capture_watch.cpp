// Implements the pending capture's watch: a detached thread that reads the
// pipe to its end, reaps the capture process (ours since the launcher became
// this program) and posts the end to the main thread.
#include "pending_capture_watch.hpp"

#include "commands/main_thread.hpp"
#include "launch/early_capture.hpp"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <thread>

namespace markleaf::gtk {
namespace {

std::string read_to_end(int fd) {
  std::string message;
  char buffer[64 * 1024];
  for (;;) {
    const ssize_t count = ::read(fd, buffer, sizeof buffer);
    if (count > 0) {
      message.append(buffer, static_cast<std::size_t>(count));
    } else if (count == 0 || errno != EINTR) {
      return message;
    }
  }
}

commands::ExitStatus reap(long pid) {
  int status = 0;
  while (::waitpid(static_cast<pid_t>(pid), &status, 0) < 0) {
    // Not our child (started by hand with a made-up id): nothing vouches
    // for what came through the pipe.
    if (errno != EINTR) return commands::ExitStatus::exited(-1);
  }
  if (WIFSIGNALED(status)) return commands::ExitStatus::killed(WTERMSIG(status), WCOREDUMP(status));
  return commands::ExitStatus::exited(WEXITSTATUS(status));
}

}  // namespace

void keep_pending_capture_to_ourselves(const launch::PendingCaptureHandle& handle) {
  const int flags = ::fcntl(handle.fd, F_GETFD);
  if (flags >= 0) ::fcntl(handle.fd, F_SETFD, flags | FD_CLOEXEC);
}

void watch_pending_capture(const launch::PendingCaptureHandle& handle, std::shared_ptr<launch::PendingCapture> pending,
                           std::function<void()> ended) {
  std::thread([handle, pending = std::move(pending), ended = std::move(ended)]() mutable {
    const std::string message = read_to_end(handle.fd);
    ::close(handle.fd);
    const auto writer = reap(handle.pid);
    try {
      pending->settle(launch::decode_outcome(message, writer));
    } catch (const std::exception& error) {
      pending->settle(bridge::fail(std::string("Could not read captured image: ") + error.what()));
    }
    post_to_main_thread(std::move(ended));
  }).detach();
}

}  // namespace markleaf::gtk
