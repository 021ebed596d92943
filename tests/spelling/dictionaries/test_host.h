// A spell checker stand-in for dictionary tests: it counts notifications and runs the calls that
// load threads hand to the interface thread when the test pumps it.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <thread>

#include "spelling/dictionaries/custom_dictionary.h"
#include "spelling/text/similarity.h"

namespace qw::testing {

class TestHost final : public ISpellCheckerDictionaryHost {
 public:
  bool use_threaded_load = false;
  int32_t metaphone_distance = 3;
  int changed = 0;
  int threaded_finished = 0;
  std::vector<std::string> errors;
  std::thread::id interface_thread = std::this_thread::get_id();

  bool UseThreadedLoad() const override { return use_threaded_load; }
  int32_t MetaphoneDistance() const override { return metaphone_distance; }
  const StringSimilarityCalculator& Similarity() const override { return similarity_; }
  void DictionaryChanged(CustomSpellCheckerDictionary&) override { ++changed; }
  void ThreadedLoadFinished(CustomSpellCheckerDictionary&) override { ++threaded_finished; }
  void ReportError(CustomSpellCheckerDictionary&, const std::exception& error) override {
    errors.emplace_back(error.what());
  }

  void Synchronize(const std::function<void()>& call) override {
    if (std::this_thread::get_id() == interface_thread) {
      call();
      return;
    }
    bool done = false;
    {
      std::lock_guard lock(mutex_);
      pending_.push_back([&] {
        call();
        std::lock_guard inner(mutex_);
        done = true;
        done_.notify_all();
      });
    }
    std::unique_lock lock(mutex_);
    done_.wait(lock, [&] { return done; });
  }

  void CheckSynchronize() override { Pump(); }

  void Queue(std::function<void()> call) override {
    std::lock_guard lock(mutex_);
    pending_.push_back(std::move(call));
  }

  // Waits, without running anything, until a call is queued (or a generous limit passes).
  bool WaitForQueuedCall() {
    for (int i = 0; i < 20000; ++i) {
      {
        std::lock_guard lock(mutex_);
        if (!pending_.empty()) return true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  }

  // Runs what is waiting; called on the interface (test) thread.
  void Pump() {
    for (;;) {
      std::function<void()> call;
      {
        std::lock_guard lock(mutex_);
        if (pending_.empty()) return;
        call = std::move(pending_.front());
        pending_.pop_front();
      }
      call();
    }
  }

  // Pumps until `done` holds (or a generous limit passes, so a broken test fails, not hangs).
  bool PumpUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 20000; ++i) {
      Pump();
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  }

 private:
  StringSimilarityCalculator similarity_;
  std::mutex mutex_;
  std::condition_variable done_;
  std::deque<std::function<void()>> pending_;
};

}  // namespace qw::testing
