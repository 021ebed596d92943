// The interface thread's queue on Qt's event loop: work posted from any thread runs from the loop
// in the order posted, and a worker that sends work waits until it has run. RunPending runs what
// is queued at once, so that the interface thread, waiting for a worker that waits for it, never
// deadlocks.
#pragma once

#include <QObject>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "base/ui_dispatcher.h"

namespace qw {

class QtUiDispatcher final : public IUiDispatcher {
 public:
  QtUiDispatcher();
  ~QtUiDispatcher() override;
  void Post(std::function<void()> work) override;
  void Send(const std::function<void()>& work) override;
  void RunPending() override;

 private:
  const std::thread::id interface_thread_ = std::this_thread::get_id();
  // Queued wake-ups are bound to it: they are dropped once the dispatcher is gone.
  std::unique_ptr<QObject> receiver_;
  std::mutex mutex_;
  std::deque<std::function<void()>> pending_;
};

}  // namespace qw
