/*
 * Runs posted tasks on detached threads that pull from one queue held by shared_ptr, so the queue
 * lives on for workers still busy after the pool is destroyed.
 */
#include "runtime/worker_pool.hpp"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace markleaf::runtime {

struct WorkerPool::Queue {
  std::mutex mutex;
  std::condition_variable ready;
  std::deque<std::function<void()>> tasks;
  bool stopping = false;
};

namespace {

void work(const std::shared_ptr<WorkerPool::Queue>& queue) {
  for (;;) {
    std::function<void()> task;
    {
      std::unique_lock lock(queue->mutex);
      queue->ready.wait(lock, [&] { return queue->stopping || !queue->tasks.empty(); });
      // Checked before taking a task, so once the pool is gone a worker that finishes its task
      // exits instead of running more.
      if (queue->stopping) return;
      task = std::move(queue->tasks.front());
      queue->tasks.pop_front();
    }
    // Run outside the lock so other workers can take tasks meanwhile.
    task();
  }
}

}  // namespace

WorkerPool::WorkerPool(unsigned threads) : queue_(std::make_shared<Queue>()) {
  for (unsigned i = 0; i < threads; ++i) std::thread([queue = queue_] { work(queue); }).detach();
}

WorkerPool::~WorkerPool() {
  {
    std::lock_guard lock(queue_->mutex);
    queue_->stopping = true;
    queue_->tasks.clear();
  }
  queue_->ready.notify_all();
}

void WorkerPool::post(std::function<void()> task) {
  {
    std::lock_guard lock(queue_->mutex);
    if (queue_->stopping) return;
    queue_->tasks.push_back(std::move(task));
  }
  queue_->ready.notify_one();
}

}  // namespace markleaf::runtime
