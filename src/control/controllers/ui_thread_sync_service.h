// A queue of work for the interface thread, each item tagged with the object it belongs to.
//
// Any thread may enqueue; the interface thread runs the items first in, first out, one per
// dispatch. An owner that goes away unsubscribes, and its queued items are dropped unrun. Once the
// program terminates, nothing more is queued or run. The queue's state is shared with the work it
// posted, so the dispatcher may run that work even after the service is gone (it then does
// nothing).
#pragma once

#include <exception>
#include <functional>
#include <memory>

#include "base/ui_dispatcher.h"

namespace qw {

class UIThreadSyncService {
 public:
  // Receives what an item threw, with the item's owner; by default the exception is dropped so
  // that one failing item cannot stop the interface thread.
  using ExceptionHandler = std::function<void(const void* guard, std::exception_ptr error)>;

  // The dispatcher outlives the service.
  explicit UIThreadSyncService(IUiDispatcher& dispatcher);
  ~UIThreadSyncService();
  UIThreadSyncService(const UIThreadSyncService&) = delete;
  UIThreadSyncService& operator=(const UIThreadSyncService&) = delete;

  void EnqueueInvokeInUIThread(const void* guard, std::function<void()> procedure);
  // Drops every queued item of the guard.
  void Unsubscribe(const void* guard);
  void UnsubscribeAll();
  // The program is ending: the queue empties and accepts nothing more.
  void Terminate();
  // Set before any item can run.
  void SetExceptionHandler(ExceptionHandler handler);

 private:
  struct State;
  IUiDispatcher& dispatcher_;
  std::shared_ptr<State> state_;
};

}  // namespace qw
