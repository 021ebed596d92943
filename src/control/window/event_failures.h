// Failures that leave an event handler of the program. A key, a mouse move, a paint, a timer or a
// hand-over from the layout worker runs a command that may raise (a save to a folder that is gone,
// a full disk, a fault of the engine); such a failure must not end the process and take every
// unsaved edit with it. The places where events enter the program's code (the control's event
// entry, its timers, the UI dispatcher and the application's notify) catch what escapes and hand
// it here; the main window shows it in its message path and the document stays as it is.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <string>

namespace qw {

// Where reported failures go. A main window installs one for its lifetime; the newest living one
// takes the reports. Without one a failure is written to standard error.
using EventFailureSink = std::function<void(const std::u16string& message)>;

class EventFailureSinkScope {
 public:
  explicit EventFailureSinkScope(EventFailureSink sink);
  ~EventFailureSinkScope();
  EventFailureSinkScope(const EventFailureSinkScope&) = delete;
  EventFailureSinkScope& operator=(const EventFailureSinkScope&) = delete;

 private:
  uint64_t id_;
};

// Sees every report beside the sink, while it lives (the window tests count them).
class EventFailureWatchScope {
 public:
  explicit EventFailureWatchScope(EventFailureSink watch);
  ~EventFailureWatchScope();
  EventFailureWatchScope(const EventFailureWatchScope&) = delete;
  EventFailureWatchScope& operator=(const EventFailureWatchScope&) = delete;

 private:
  uint64_t id_;
};

// The failure's text in the user's terms: the engine's own message, else what() of a standard
// exception, else a fixed sentence.
std::u16string EventFailureMessage(const std::exception_ptr& failure);

// Hands the failure to the sink; never raises.
void ReportEventFailure(const std::exception_ptr& failure) noexcept;

// Runs `handler`; what it raises is reported. True when it returned normally.
template <typename F>
bool RunGuarded(F&& handler) noexcept {
  try {
    handler();
    return true;
  } catch (...) {
    ReportEventFailure(std::current_exception());
    return false;
  }
}

}  // namespace qw
