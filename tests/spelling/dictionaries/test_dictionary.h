// A dictionary over a fixed set of words, with hooks that make its load fail, refuse or wait.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "spelling/dictionaries/custom_dictionary.h"

namespace qw::testing {

// Made as SetDictionary, the complete form.
class SetDictionaryBase : public CustomSpellCheckerDictionary {
 public:
  explicit SetDictionaryBase(ISpellCheckerDictionaryHost* host,
                             std::vector<std::u16string> words = {})
      : CustomSpellCheckerDictionary(host), source_(std::move(words)) {}

  std::string ClassName() const override { return "SetDictionary"; }

  std::function<bool()> on_do_load;  // runs inside DoLoad; its answer is DoLoad's
  bool fill_slowly = false;          // DoLoad adds the words one by one, pausing between them
  // Counted on the load thread, read by the test: atomics.
  std::atomic<int> loads{0};
  std::atomic<int> clears{0};

  using CustomSpellCheckerDictionary::SetTimeOut;

  std::atomic<int> lookups{0};

  bool HasWordLocked(std::u16string_view word) override {
    ++lookups;
    return words_ != nullptr && words_->count(std::u16string(word)) != 0;
  }

 protected:
  ~SetDictionaryBase() override = default;
  bool DoLoad() override {
    ++loads;
    if (on_do_load && !on_do_load()) return false;
    if (!fill_slowly) {
      words_ = std::make_unique<std::set<std::u16string>>(source_.begin(), source_.end());
      return true;
    }
    words_ = std::make_unique<std::set<std::u16string>>();
    for (const std::u16string& word : source_) {
      words_->insert(word);
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
  }
  bool DoUnload() override {
    words_.reset();
    return true;
  }
  void ClearContent() override {
    ++clears;
    words_.reset();
  }

 private:
  std::vector<std::u16string> source_;
  // On the heap, so that a read after unloading is caught by the address sanitizer.
  std::unique_ptr<std::set<std::u16string>> words_;
};

using SetDictionary = CompleteDictionary<SetDictionaryBase>;

}  // namespace qw::testing
