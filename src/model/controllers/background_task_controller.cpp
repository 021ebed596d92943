/*
 * Worker threads sleep on one condition variable and take tasks from the front of a shared queue,
 * and mutex_ guards both the queue and the stop flag.
 */
#include "model/controllers/background_task_controller.h"

#include <algorithm>

namespace qw {

TaskDispatcher::TaskDispatcher(size_t thread_count) {
  // A request for zero threads still gets one worker, since otherwise queued tasks would wait
  // forever.
  const size_t count = std::max<size_t>(1, thread_count);
  workers_.reserve(count);
  for (size_t i = 0; i < count; ++i) workers_.emplace_back([this] { WorkerLoop(); });
}

TaskDispatcher::~TaskDispatcher() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  has_work_.notify_all();
  for (std::thread& worker : workers_) worker.join();
}

TaskDispatcher& TaskDispatcher::Shared() {
  // Eight hardware threads give seven workers; a reported 0 (unknown) or 1 gives one.
  static TaskDispatcher dispatcher(std::max(2u, std::thread::hardware_concurrency()) - 1);
  return dispatcher;
}

void TaskDispatcher::Run(std::shared_ptr<ITask> task) {
  if (!task) return;
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(task));
  }
  has_work_.notify_one();
}

void TaskDispatcher::WorkerLoop() {
  for (;;) {
    // Declared outside the locked block, so the task runs and is released without holding the
    // mutex.
    std::shared_ptr<ITask> task;
    {
      std::unique_lock lock(mutex_);
      has_work_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      if (queue_.empty()) return;  // stopping, and nothing left to do
      task = std::move(queue_.front());
      queue_.pop_front();
    }
    try {
      task->Execute();
    } catch (...) {  // NOLINT(bugprone-empty-catch): see the class comment
    }
  }
}

}  // namespace qw
