#include "posix_process_runner.hpp"

#include "commands/system_error.hpp"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <string>
#include <utility>
#include <vector>

extern char** environ;

namespace markleaf::gtk {
namespace {

using commands::ExitStatus;
using commands::LaunchFailure;
using commands::ProcessFinished;

// Both ends close on exec, so a capture started at the same time on another
// thread never inherits (and holds open) our pipe.
struct Pipe {
  int read_end = -1;
  int write_end = -1;
  Pipe() {
    std::array<int, 2> ends{};
    if (::pipe2(ends.data(), O_CLOEXEC) == 0) read_end = ends[0], write_end = ends[1];
  }
  Pipe(const Pipe&) = delete;
  Pipe& operator=(const Pipe&) = delete;
  ~Pipe() {
    close_read();
    close_write();
  }
  [[nodiscard]] bool ok() const { return read_end >= 0; }
  void close_read() {
    if (read_end >= 0) ::close(std::exchange(read_end, -1));
  }
  void close_write() {
    if (write_end >= 0) ::close(std::exchange(write_end, -1));
  }
};

class SpawnSetup {
 public:
  SpawnSetup() {
    ::posix_spawn_file_actions_init(&actions_);
    ::posix_spawnattr_init(&attributes_);
    // The child starts with default signal handling and nothing blocked,
    // whatever this worker thread or GLib set up for itself.
    sigset_t all;
    sigset_t none;
    ::sigfillset(&all);
    ::sigemptyset(&none);
    ::posix_spawnattr_setsigdefault(&attributes_, &all);
    ::posix_spawnattr_setsigmask(&attributes_, &none);
    ::posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  }
  SpawnSetup(const SpawnSetup&) = delete;
  SpawnSetup& operator=(const SpawnSetup&) = delete;
  ~SpawnSetup() {
    ::posix_spawn_file_actions_destroy(&actions_);
    ::posix_spawnattr_destroy(&attributes_);
  }
  void redirect(int from, int to) { ::posix_spawn_file_actions_adddup2(&actions_, from, to); }
  // The tool gets stdin, stdout and stderr only, none of the shell's sockets
  // or files. Add after the redirections: actions run in order.
  void close_all_but_standard_streams() { ::posix_spawn_file_actions_addclosefrom_np(&actions_, 3); }
  posix_spawn_file_actions_t* actions() { return &actions_; }
  posix_spawnattr_t* attributes() { return &attributes_; }

 private:
  posix_spawn_file_actions_t actions_{};
  posix_spawnattr_t attributes_{};
};

// Reads both pipes to their end; reading one at a time could deadlock on a
// child that fills the other.
void drain(Pipe& out, Pipe& err, std::string& out_text, std::string& err_text) {
  std::array<pollfd, 2> fds{pollfd{out.read_end, POLLIN, 0}, pollfd{err.read_end, POLLIN, 0}};
  std::array<std::string*, 2> sinks{&out_text, &err_text};
  int open_count = 2;
  char buffer[16 * 1024];
  while (open_count > 0) {
    if (::poll(fds.data(), fds.size(), -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    for (std::size_t i = 0; i < fds.size(); ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      const ssize_t count = ::read(fds[i].fd, buffer, sizeof buffer);
      if (count > 0) {
        sinks[i]->append(buffer, static_cast<std::size_t>(count));
      } else if (count == 0 || errno != EINTR) {
        fds[i].fd = -1;
        --open_count;
      }
    }
  }
}

[[nodiscard]] ExitStatus wait_for(pid_t pid) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return ExitStatus::exited(-1);
  }
  if (WIFSIGNALED(status)) return ExitStatus::killed(WTERMSIG(status), WCOREDUMP(status));
  return ExitStatus::exited(WEXITSTATUS(status));
}

}  // namespace

commands::ProcessResult PosixProcessRunner::run(const commands::ProcessRequest& request) {
  if (request.argv.empty()) return LaunchFailure{commands::system_error_text(ENOENT)};
  std::vector<char*> argv;
  argv.reserve(request.argv.size() + 1);
  for (const auto& word : request.argv) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);

  SpawnSetup setup;
  Pipe out;
  Pipe err;
  if (request.capture_output) {
    if (!out.ok() || !err.ok()) return LaunchFailure{commands::system_error_text(errno)};
    setup.redirect(out.write_end, STDOUT_FILENO);
    setup.redirect(err.write_end, STDERR_FILENO);
  }

  setup.close_all_but_standard_streams();
  pid_t pid = 0;
  const int error = ::posix_spawnp(&pid, argv[0], setup.actions(), setup.attributes(), argv.data(), environ);
  if (error != 0) return LaunchFailure{commands::system_error_text(error)};

  ProcessFinished finished;
  if (request.capture_output) {
    out.close_write();
    err.close_write();
    drain(out, err, finished.standard_output, finished.standard_error);
  }
  finished.status = wait_for(pid);
  return finished;
}

}  // namespace markleaf::gtk
