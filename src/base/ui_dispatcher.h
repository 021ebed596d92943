// Work handed to the user-interface thread, which alone edits the model and the controls.
//
// Worker threads (dictionary loads, the background formatter) never touch what the interface
// thread owns: they post work to it, or send work and wait until it has run. The application
// dispatches through its event loop; tests and headless tools use QueueUiDispatcher and run the
// work when they choose.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace qw {

class IUiDispatcher {
 public:
  virtual ~IUiDispatcher() = default;
  // Runs `work` on the interface thread later; returns at once.
  virtual void Post(std::function<void()> work) = 0;
  // Runs `work` on the interface thread and returns when it has run, passing on what it threw.
  // On the interface thread itself the work runs at once.
  virtual void Send(const std::function<void()>& work) = 0;
  // Runs the work that other threads wait for. The interface thread calls it while it waits for
  // a worker, so that the two never wait for each other.
  virtual void RunPending() = 0;
};

// A dispatcher whose interface thread is the one that made it, and which runs work only when
// that thread calls RunPending (or RunOne, PumpUntil, StepUntil).
//
// The waits without a limit end on events only (work was queued, a condition holds): a machine
// under load makes a caller slower, not wrong. Callers that must give up pass a limit.
class QueueUiDispatcher final : public IUiDispatcher {
 public:
  void Post(std::function<void()> work) override;
  void Send(const std::function<void()>& work) override;
  void RunPending() override;
  // Runs the first pending work; false when none is pending.
  bool RunOne();

  // Waits, without running anything, until work is pending.
  void WaitForPending();
  // The same, false when nothing came within the limit.
  [[nodiscard]] bool WaitForPending(std::chrono::milliseconds limit);
  // Runs pending work until `done` holds. `done` may also change on another thread without work
  // being posted, so the wait between two looks is short.
  void PumpUntil(const std::function<bool()>& done);
  // The same, false when `done` did not hold within the limit.
  [[nodiscard]] bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit);
  // Runs pending work one at a time, each as soon as it is posted, until `done` holds after one;
  // later work stays pending.
  void StepUntil(const std::function<bool()>& done);

  bool OnInterfaceThread() const { return std::this_thread::get_id() == interface_thread_; }

 private:
  const std::thread::id interface_thread_ = std::this_thread::get_id();
  std::mutex mutex_;
  std::condition_variable changed_;  // work was posted, or sent work has run
  std::deque<std::function<void()>> pending_;
};

}  // namespace qw
