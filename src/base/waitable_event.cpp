/*
 * Implements events on top of one process-wide mutex and condition variable. Set changes a flag
 * and wakes all waiters; WaitAny, which Wait also goes through, checks the flags of its own events
 * and sleeps again if none is set.
 */
#include "base/waitable_event.h"

#include <condition_variable>
#include <mutex>

namespace qw {

namespace {

struct SharedSignal {
  std::mutex mutex;
  std::condition_variable changed;
};

SharedSignal& Signal() {
  static SharedSignal signal;
  return signal;
}

}  // namespace

WaitableEvent::WaitableEvent(EventResetMode mode, bool initially_signalled)
    : mode_(mode), signalled_(initially_signalled) {}

void WaitableEvent::Set() {
  SharedSignal& signal = Signal();
  {
    std::lock_guard lock(signal.mutex);
    signalled_ = true;
  }
  // Waiters on other events share the condition variable, so all must look again.
  signal.changed.notify_all();
}

void WaitableEvent::Reset() {
  std::lock_guard lock(Signal().mutex);
  signalled_ = false;
}

bool WaitableEvent::IsSet() const {
  std::lock_guard lock(Signal().mutex);
  return signalled_;
}

bool WaitableEvent::Wait(std::optional<std::chrono::milliseconds> limit) {
  WaitableEvent* self = this;
  return WaitAny(std::span<WaitableEvent* const>(&self, 1), limit) == 0;
}

int32_t WaitAny(std::span<WaitableEvent* const> events,
                std::optional<std::chrono::milliseconds> limit) {
  SharedSignal& signal = Signal();
  std::unique_lock lock(signal.mutex);
  int32_t found = kWaitTimeout;
  // Runs with the mutex held, and before the first sleep too, so an event that is already set is
  // found at once. It leaves the index in `found`.
  auto first_signalled = [&] {
    for (size_t i = 0; i < events.size(); ++i) {
      if (events[i]->signalled_) {
        found = static_cast<int32_t>(i);
        return true;
      }
    }
    return false;
  };
  if (limit) {
    if (!signal.changed.wait_for(lock, *limit, first_signalled)) return kWaitTimeout;
  } else {
    signal.changed.wait(lock, first_signalled);
  }
  WaitableEvent* taken = events[static_cast<size_t>(found)];
  // Still under the lock that saw the flag, so no second waiter can take the same signal.
  if (taken->mode_ == EventResetMode::Auto) taken->signalled_ = false;
  return found;
}

}  // namespace qw
