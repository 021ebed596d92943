// Work that the engine hands to worker threads (spelling a document, preparing pictures), and the
// pool of threads that runs it.
//
// A task runs once, on a worker thread, some time after it was added. Tasks must not touch what
// the interface thread owns; they post results back through qw::IUiDispatcher.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace qw {

class ITask {
 public:
  virtual ~ITask() = default;
  virtual void Execute() = 0;
};

class IThreadPoolService {
 public:
  virtual ~IThreadPoolService() = default;
  virtual void AddTask(std::shared_ptr<ITask> task) = 0;
};

// A fixed set of worker threads over one queue. The destructor lets the workers finish the tasks
// already queued, then joins them. A task that throws is dropped with its exception: one failing
// task must not take a worker (or the process) with it.
class TaskDispatcher {
 public:
  explicit TaskDispatcher(size_t thread_count);
  ~TaskDispatcher();
  TaskDispatcher(const TaskDispatcher&) = delete;
  TaskDispatcher& operator=(const TaskDispatcher&) = delete;

  // The pool the whole program shares, started on first use.
  static TaskDispatcher& Shared();

  void Run(std::shared_ptr<ITask> task);

 private:
  void WorkerLoop();

  std::mutex mutex_;
  std::condition_variable has_work_;
  std::deque<std::shared_ptr<ITask>> queue_;  // guarded by mutex_
  bool stopping_ = false;                     // guarded by mutex_
  std::vector<std::thread> workers_;
};

// Hands every task to a dispatcher and keeps nothing itself.
class BackgroundTaskController final : public IThreadPoolService {
 public:
  // The dispatcher outlives the controller.
  explicit BackgroundTaskController(TaskDispatcher& dispatcher = TaskDispatcher::Shared())
      : dispatcher_(dispatcher) {}
  void AddTask(std::shared_ptr<ITask> task) override { dispatcher_.Run(std::move(task)); }

 private:
  TaskDispatcher& dispatcher_;
};

}  // namespace qw
