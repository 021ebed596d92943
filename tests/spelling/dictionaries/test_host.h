// A spell checker stand-in for dictionary tests: it counts notifications and runs the calls that
// load threads hand to the interface thread when the test pumps it.
#pragma once

#include <functional>
#include <set>
#include <string>

#include "base/ui_dispatcher.h"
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

  bool UseThreadedLoad() const override { return use_threaded_load; }
  int32_t MetaphoneDistance() const override { return metaphone_distance; }
  const StringSimilarityCalculator& Similarity() const override { return similarity_; }
  void DictionaryChanged(CustomSpellCheckerDictionary&) override { ++changed; }
  void ThreadedLoadFinished(CustomSpellCheckerDictionary&) override { ++threaded_finished; }
  void ReportError(CustomSpellCheckerDictionary&, const std::exception& error) override {
    errors.emplace_back(error.what());
  }

  IUiDispatcher& UiDispatcher() override { return dispatcher_; }

  // Waits, without running anything, until a call is queued (or a generous limit passes).
  bool WaitForQueuedCall() { return dispatcher_.WaitForPending(); }
  // Runs what is waiting; called on the interface (test) thread.
  void Pump() { dispatcher_.RunPending(); }
  // Pumps until `done` holds (or a generous limit passes, so a broken test fails, not hangs).
  bool PumpUntil(const std::function<bool()>& done) { return dispatcher_.PumpUntil(done); }

 private:
  StringSimilarityCalculator similarity_;
  QueueUiDispatcher dispatcher_;
};

}  // namespace qw::testing
