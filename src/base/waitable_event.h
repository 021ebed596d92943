// Signalled events and a wait for the first of several, for threads that hand work to each other.
//
// A manual-reset event stays signalled until someone resets it, so a pending request survives any
// number of looks; an auto-reset event is taken by the one waiter it wakes, so exactly one side
// proceeds. Every event shares one mutex and condition variable: WaitAny can then watch events of
// different owners at once without a lock order to keep.
#pragma once

#include <chrono>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>

namespace qw {

enum class EventResetMode : uint8_t { Manual, Auto };

class WaitableEvent {
 public:
  WaitableEvent(EventResetMode mode, bool initially_signalled);
  ~WaitableEvent() = default;
  WaitableEvent(const WaitableEvent&) = delete;
  WaitableEvent& operator=(const WaitableEvent&) = delete;

  void Set();
  void Reset();
  bool IsSet() const;
  // True when the event was signalled within the limit (no limit: waits for as long as it takes);
  // an auto-reset event is then unsignalled again.
  bool Wait(std::optional<std::chrono::milliseconds> limit = std::nullopt);

 private:
  friend int32_t WaitAny(std::span<WaitableEvent* const> events,
                         std::optional<std::chrono::milliseconds> limit);
  const EventResetMode mode_;
  bool signalled_;  // guarded by the shared mutex
};

inline constexpr int32_t kWaitTimeout = -1;

// Waits until one of `events` is signalled and answers its index; when several are, the lowest
// index wins and only that one is taken (an auto-reset event among the others stays signalled).
// Answers kWaitTimeout when none was signalled within the limit.
int32_t WaitAny(std::span<WaitableEvent* const> events,
                std::optional<std::chrono::milliseconds> limit = std::nullopt);
inline int32_t WaitAny(std::initializer_list<WaitableEvent*> events,
                       std::optional<std::chrono::milliseconds> limit = std::nullopt) {
  return WaitAny(std::span<WaitableEvent* const>(events.begin(), events.size()), limit);
}

}  // namespace qw
