// Implements TaskRunner for the GLib main loop: answers from the worker pool
// and window requests reach the main thread through it.
#pragma once

#include "runtime/task_runner.hpp"

namespace markleaf::gtk {

class MainThreadRunner final : public runtime::TaskRunner {
 public:
  void post(std::function<void()> task) override;
};

}  // namespace markleaf::gtk
