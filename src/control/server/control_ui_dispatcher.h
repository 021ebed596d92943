// The editing control's interface-thread queue as a service of its document.
//
// Work that a worker thread posts for the document (a picture fetched after the load) may come
// after the control and its queue are gone: the fetch holds this service, not the queue. Once
// the control detaches it, posted work is dropped and nothing reaches the queue.
#pragma once

#include <functional>
#include <mutex>
#include <thread>

#include "base/ui_dispatcher.h"

namespace qw {

// What the dispatchers' Send does off the interface thread: hands `post` the work wrapped so
// that its end, or what it threw, comes back, and waits for that. `post` answers false when it
// queued nothing, and then nothing is waited for; a queue that drops the work before it runs
// breaks the promise, which ends the wait with an exception.
void PostAndWait(const std::function<void()>& work,
                 const std::function<bool(std::function<void()>)>& post);

class ControlUiDispatcher final : public IUiDispatcher {
 public:
  // Made on the interface thread; `target` stays until Detach.
  explicit ControlUiDispatcher(IUiDispatcher& target) : target_(&target) {}

  void Post(std::function<void()> work) override;
  // Work sent once the queue is detached does not run.
  void Send(const std::function<void()>& work) override;
  void RunPending() override;
  // On the interface thread, before the queue goes.
  void Detach();

 private:
  const std::thread::id interface_thread_ = std::this_thread::get_id();
  std::mutex mutex_;
  IUiDispatcher* target_;  // guarded by mutex_; not owned
};

}  // namespace qw
