// A spell checker stand-in for dictionary tests: it counts notifications and runs the calls that
// load threads hand to the interface thread when the test pumps it.
//
// Its waits end on events (a call was queued, a condition holds), never on a clock: a machine
// under load makes a test slower, not wrong. A broken test hangs until the test runner's own
// time limit ends it.
#pragma once

#include <atomic>
#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "base/ui_dispatcher.h"
#include "spelling/dictionaries/custom_dictionary.h"
#include "spelling/text/similarity.h"

namespace qw::testing {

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
  QueueUiDispatcher dispatcher_;
};

}  // namespace qw::testing
