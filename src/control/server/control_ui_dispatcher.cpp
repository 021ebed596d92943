#include "control/server/control_ui_dispatcher.h"

#include <future>
#include <memory>

namespace qw {

void ControlUiDispatcher::Post(std::function<void()> work) {
  const std::lock_guard lock(mutex_);
  if (target_ != nullptr) target_->Post(std::move(work));
}

void ControlUiDispatcher::Send(const std::function<void()>& work) {
  if (std::this_thread::get_id() == interface_thread_) {
    work();
    return;
  }
  auto done = std::make_shared<std::promise<void>>();
  std::future<void> result = done->get_future();
  {
    const std::lock_guard lock(mutex_);
    if (target_ == nullptr) return;
    target_->Post([&work, done] {
      try {
        work();
        done->set_value();
      } catch (...) {
        done->set_exception(std::current_exception());
      }
    });
  }
  // A queue that goes before it runs the work breaks the promise, which ends the wait.
  result.get();
}

void ControlUiDispatcher::RunPending() {
  IUiDispatcher* target = nullptr;
  {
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
