// Implements MainThreadRunner with a default-priority idle source, so a task never runs inside its poster.
#include "main_thread_runner.hpp"

#include <glib.h>

#include <memory>

namespace markleaf::gtk {
namespace {

using Task = std::function<void()>;

gboolean run_once(gpointer data) {
  (*static_cast<Task*>(data))();
  return G_SOURCE_REMOVE;
}

void destroy_task(gpointer data) { std::unique_ptr<Task>{static_cast<Task*>(data)}; }

}  // namespace

void MainThreadRunner::post(std::function<void()> task) {
  auto owned = std::make_unique<Task>(std::move(task));
  g_idle_add_full(G_PRIORITY_DEFAULT, run_once, owned.release(), destroy_task);
}

}  // namespace markleaf::gtk
