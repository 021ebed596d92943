/*
 * Passes work on to the interface thread's queue until Detach clears the target, under the same
 * mutex that Post and Send hold while queuing. Off the interface thread, Send goes through
 * PostAndWait.
 */
#include "control/server/control_ui_dispatcher.h"

#include <future>
#include <memory>

namespace qw {

void PostAndWait(const std::function<void()>& work,
                 const std::function<bool(std::function<void()>)>& post) {
  auto done = std::make_shared<std::promise<void>>();
  std::future<void> result = done->get_future();
  // The job may hold `work` by reference because the caller stays blocked below until the job has
  // finished with it.
  const bool queued = post([&work, done] {
    try {
      work();
      done->set_value();
    } catch (...) {
      done->set_exception(std::current_exception());
    }
  });
  if (queued) result.get();
}

void ControlUiDispatcher::Post(std::function<void()> work) {
  const std::lock_guard lock(mutex_);
  if (target_ != nullptr) target_->Post(std::move(work));
}

void ControlUiDispatcher::Send(const std::function<void()>& work) {
  // Queuing and waiting here would block the very thread that runs the queue.
  if (std::this_thread::get_id() == interface_thread_) {
    work();
    return;
  }
  PostAndWait(work, [this](std::function<void()> job) {
    // Held only while queuing and released before the wait, so the work itself can call Post.
    const std::lock_guard lock(mutex_);
    if (target_ == nullptr) return false;
    target_->Post(std::move(job));
    return true;
  });
}

void ControlUiDispatcher::RunPending() {
  IUiDispatcher* target = nullptr;
  {
    // Jobs run outside the lock, since one that calls Post locks this non-recursive mutex again.
    const std::lock_guard lock(mutex_);
    target = target_;
  }
  // Detach runs on this same thread, so the queue stays while it runs.
  if (target != nullptr) target->RunPending();
}

void ControlUiDispatcher::Detach() {
  const std::lock_guard lock(mutex_);
  target_ = nullptr;
}

}  // namespace qw
