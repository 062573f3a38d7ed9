#pragma once

#include "runtime/task_runner.hpp"

#include <memory>

namespace markleaf::runtime {

// A fixed set of detached worker threads. Destroying the pool drops queued
// tasks and lets idle workers end; a task still running (an interactive
// capture, say) is not waited for, so quitting never hangs on it.
class WorkerPool final : public TaskRunner {
 public:
  explicit WorkerPool(unsigned threads);
  ~WorkerPool() override;
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  void post(std::function<void()> task) override;

  struct Queue;  // shared with the workers, which may outlive the pool

 private:
  std::shared_ptr<Queue> queue_;
};

}  // namespace markleaf::runtime
