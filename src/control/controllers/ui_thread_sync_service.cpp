#include "control/controllers/ui_thread_sync_service.h"

#include <algorithm>
#include <deque>
#include <mutex>

namespace qw {

struct UIThreadSyncService::State {
  struct Item {
    const void* guard;
    std::function<void()> procedure;
  };

  // Runs the front item, if the queue still has one: an unsubscribed item leaves its dispatch
  // with nothing to do.
  void RunNext() {
    Item item;
    {
      std::lock_guard lock(mutex);
      if (terminating || queue.empty()) return;
      item = std::move(queue.front());
      queue.pop_front();
    }
    try {
      item.procedure();
    } catch (...) {
      if (exception_handler) exception_handler(item.guard, std::current_exception());
    }
  }

  std::mutex mutex;
  std::deque<Item> queue;    // guarded by mutex
  bool terminating = false;  // guarded by mutex
  ExceptionHandler exception_handler;
};

UIThreadSyncService::UIThreadSyncService(IUiDispatcher& dispatcher)
    : dispatcher_(dispatcher), state_(std::make_shared<State>()) {}

UIThreadSyncService::~UIThreadSyncService() { UnsubscribeAll(); }

void UIThreadSyncService::EnqueueInvokeInUIThread(const void* guard,
                                                  std::function<void()> procedure) {
  {
    std::lock_guard lock(state_->mutex);
    if (state_->terminating) return;
    state_->queue.push_back({guard, std::move(procedure)});
  }
  dispatcher_.Post([state = state_] { state->RunNext(); });
}

void UIThreadSyncService::Unsubscribe(const void* guard) {
  std::lock_guard lock(state_->mutex);
  std::erase_if(state_->queue, [guard](const State::Item& item) { return item.guard == guard; });
}

void UIThreadSyncService::UnsubscribeAll() {
  std::lock_guard lock(state_->mutex);
  state_->queue.clear();
}

void UIThreadSyncService::Terminate() {
  std::lock_guard lock(state_->mutex);
  state_->terminating = true;
  state_->queue.clear();
}

void UIThreadSyncService::SetExceptionHandler(ExceptionHandler handler) {
  std::lock_guard lock(state_->mutex);
  state_->exception_handler = std::move(handler);
}

}  // namespace qw
