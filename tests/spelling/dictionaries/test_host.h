// A spell checker stand-in for dictionary tests: it counts notifications and runs the calls that
// load threads hand to the interface thread when the test pumps it.
//
// Its waits end on events (a call was queued, a condition holds), never on a clock: a machine
// under load makes a test slower, not wrong. A broken test hangs until the test runner's own
// time limit ends it.
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "base/ui_dispatcher.h"
#include "spelling/dictionaries/custom_dictionary.h"
#include "spelling/text/similarity.h"

namespace qw::testing {

// Runs queued calls only when the test (its interface thread) asks, one or all at a time.
class StepUiDispatcher final : public IUiDispatcher {
 public:
  void Post(std::function<void()> work) override {
    {
      std::lock_guard lock(mutex_);
      pending_.push_back(std::move(work));
    }
    changed_.notify_all();
  }

  void Send(const std::function<void()>& work) override {
    if (std::this_thread::get_id() == interface_thread_) {
      work();
      return;
    }
    bool done = false;
    std::exception_ptr failure;
    Post([&] {
      try {
        work();
      } catch (...) {
        failure = std::current_exception();
      }
      std::lock_guard lock(mutex_);
      done = true;
    });
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return done; });
    lock.unlock();
    if (failure) std::rethrow_exception(failure);
  }

  void RunPending() override {
    while (RunOne()) {
    }
  }

  // Runs the first queued call; false when none is queued.
  bool RunOne() {
    std::function<void()> work;
    {
      std::lock_guard lock(mutex_);
      if (pending_.empty()) return false;
      work = std::move(pending_.front());
      pending_.pop_front();
    }
    work();
    changed_.notify_all();
    return true;
  }

  // Waits, without running anything, until a call is queued.
  void WaitForPending() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return !pending_.empty(); });
  }

  // Runs queued calls until `done` holds. `done` may also change on another thread without a
  // call being queued, so the wait between two looks is short.
  void PumpUntil(const std::function<bool()>& done) {
    for (;;) {
      RunPending();
      if (done()) return;
      std::unique_lock lock(mutex_);
      changed_.wait_for(lock, std::chrono::milliseconds(1), [this] { return !pending_.empty(); });
    }
  }

  // Runs queued calls one at a time, each as soon as it is queued, until `done` holds after one.
  void StepUntil(const std::function<bool()>& done) {
    while (!done()) {
      WaitForPending();
      RunOne();
    }
  }

 private:
  const std::thread::id interface_thread_ = std::this_thread::get_id();
  std::mutex mutex_;
  std::condition_variable changed_;  // a call was queued, or one has run
  std::deque<std::function<void()>> pending_;
};

class TestHost final : public ISpellCheckerDictionaryHost {
 public:
  bool use_threaded_load = false;
  int32_t metaphone_distance = 3;
  std::atomic<int> changed{0};
  std::atomic<int> threaded_finished{0};
  std::vector<std::string> errors;

  bool UseThreadedLoad() const override { return use_threaded_load; }
  int32_t MetaphoneDistance() const override { return metaphone_distance; }
  const StringSimilarityCalculator& Similarity() const override { return similarity_; }
  void DictionaryChanged(CustomSpellCheckerDictionary&) override { ++changed; }
  void ThreadedLoadFinished(CustomSpellCheckerDictionary&) override { ++threaded_finished; }
  void ReportError(CustomSpellCheckerDictionary&, const std::exception& error) override {
    errors.emplace_back(error.what());
  }

  IUiDispatcher& UiDispatcher() override { return dispatcher_; }

  // Waits, without running anything, until a call is queued.
  bool WaitForQueuedCall() {
    dispatcher_.WaitForPending();
    return true;
  }
  // Runs what is waiting; called on the interface (test) thread.
  void Pump() { dispatcher_.RunPending(); }
  // Pumps until `done` holds.
  bool PumpUntil(const std::function<bool()>& done) {
    dispatcher_.PumpUntil(done);
    return true;
  }
  // Runs queued calls one at a time until `done` holds, leaving later calls queued.
  bool StepUntil(const std::function<bool()>& done) {
    dispatcher_.StepUntil(done);
    return true;
  }

 private:
  StringSimilarityCalculator similarity_;
  StepUiDispatcher dispatcher_;
};

}  // namespace qw::testing
