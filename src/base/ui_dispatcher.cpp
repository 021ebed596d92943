/*
 * Queues callables from other threads and runs them in posting order on whichever thread calls the
 * run methods. One mutex guards the queue and the completion flag of each `Send`, and one
 * condition variable signals both new work and finished work, so every waiter rechecks its own
 * condition.
 */
#include "base/ui_dispatcher.h"

#include <exception>

namespace qw {

void QueueUiDispatcher::Post(std::function<void()> work) {
  {
    std::lock_guard lock(mutex_);
    pending_.push_back(std::move(work));
  }
  changed_.notify_all();
}

void QueueUiDispatcher::Send(const std::function<void()>& work) {
  if (OnInterfaceThread()) {
    work();
    return;
  }
  bool done = false;
  std::exception_ptr failure;
  // The sender waits below until the flag is set, so the references stay valid while it runs.
  Post([&] {
    // An exception is carried back to the sender; escaping here, it would leave `done` unset and
    // the sender waiting.
    try {
      work();
    } catch (...) {
      failure = std::current_exception();
    }
    // Setting the flag under the mutex keeps the sender from missing it between its check and its
    // sleep; `RunOne` does the notifying afterwards.
    std::lock_guard lock(mutex_);
    done = true;
  });
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return done; });
  lock.unlock();
  if (failure) std::rethrow_exception(failure);
}

void QueueUiDispatcher::RunPending() {
  // Work queued by running work is also run before this returns.
  while (RunOne()) {
  }
}

bool QueueUiDispatcher::RunOne() {
  std::function<void()> work;
  {
    std::lock_guard lock(mutex_);
    if (pending_.empty()) return false;
    work = std::move(pending_.front());
    pending_.pop_front();
  }
  // The mutex is free here, so the work may itself post or run pending work.
  work();
  changed_.notify_all();
  return true;
}

void QueueUiDispatcher::WaitForPending() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return !pending_.empty(); });
}

bool QueueUiDispatcher::WaitForPending(std::chrono::milliseconds limit) {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, limit, [this] { return !pending_.empty(); });
}

void QueueUiDispatcher::PumpUntil(const std::function<bool()>& done) {
  for (;;) {
    RunPending();
    if (done()) return;
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, std::chrono::milliseconds(1), [this] { return !pending_.empty(); });
  }
}

bool QueueUiDispatcher::PumpUntil(const std::function<bool()>& done,
                                  std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    RunPending();
    if (done()) return true;
    // Checked last, so a zero limit still runs pending work once, and long work can overrun the
    // limit.
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, std::chrono::milliseconds(1), [this] { return !pending_.empty(); });
  }
}

void QueueUiDispatcher::StepUntil(const std::function<bool()>& done) {
  while (!done()) {
    WaitForPending();
    RunOne();
  }
}

}  // namespace qw
