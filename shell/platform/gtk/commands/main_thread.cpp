#include "main_thread.hpp"

#include <glib.h>

#include <future>
#include <memory>

namespace markleaf::gtk {
namespace {

struct Job {
  std::function<void()> work;
  std::promise<void> done;
};

gboolean run_job(gpointer data) {
  auto& job = *static_cast<std::shared_ptr<Job>*>(data);
  job->work();
  job->done.set_value();
  return G_SOURCE_REMOVE;
}

void release_job(gpointer data) { std::unique_ptr<std::shared_ptr<Job>>(static_cast<std::shared_ptr<Job>*>(data)); }

}  // namespace

bool run_on_main_thread(std::function<void()> work, std::chrono::milliseconds limit) {
  if (g_main_context_is_owner(g_main_context_default())) {
    work();
    return true;
  }
  // Always through an idle source, never g_main_context_invoke: that would run
  // the work on this very thread whenever the main loop is between iterations
  // (or has stopped) and the context happens to be free to acquire.
  auto job = std::make_shared<Job>();
  job->work = std::move(work);
  auto finished = job->done.get_future();
  // The job outlives a caller that stopped waiting: GLib holds its own share.
  g_idle_add_full(G_PRIORITY_DEFAULT, run_job, std::make_unique<std::shared_ptr<Job>>(job).release(), release_job);
  return finished.wait_for(limit) == std::future_status::ready;
}

void post_to_main_thread(std::function<void()> work) {
  auto job = std::make_shared<Job>();
  job->work = std::move(work);
  g_idle_add_full(G_PRIORITY_DEFAULT, run_job, std::make_unique<std::shared_ptr<Job>>(job).release(), release_job);
}

}  // namespace markleaf::gtk
