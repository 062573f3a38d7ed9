#pragma once

#include <functional>

namespace markleaf::runtime {

// Somewhere to run work later: the main thread's event loop or the worker pool.
class TaskRunner {
 public:
  virtual ~TaskRunner() = default;
  // Thread-safe; `task` runs exactly once unless the runner is shutting down.
  virtual void post(std::function<void()> task) = 0;
};

}  // namespace markleaf::runtime
