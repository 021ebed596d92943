// Time of one word's suggestions from installed Hunspell dictionaries, without a time budget, for
// misspellings that no edit mends: their answers come from the n-gram search over the whole word
// list. A dictionary that is not installed is reported as skipped.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "base/utf.h"
#include "spelling/dictionaries/suggestions.h"
#include "spelling/hunspell/hunspell_dictionary.h"

namespace {

class UnhurriedDictionaryBase : public qw::hunspell::HunspellDictionary {
 public:
  UnhurriedDictionaryBase() : HunspellDictionary(nullptr) {
    SetTimeOut(std::chrono::milliseconds(0));
  }

 protected:
  ~UnhurriedDictionaryBase() override = default;
};
using UnhurriedDictionary = qw::CompleteDictionary<UnhurriedDictionaryBase>;

void BM_NgramSuggestions(benchmark::State& state, const std::string& name,
                         const std::u16string& word) {
  UnhurriedDictionary dictionary;
  dictionary.SetGrammarPath(qw::Utf8ToUtf16("/usr/share/hunspell/" + name + ".aff"));
  dictionary.SetDictionaryPath(qw::Utf8ToUtf16("/usr/share/hunspell/" + name + ".dic"));
  try {
    dictionary.Load(qw::SpellCheckerDictionaryLoadMode::DirectLoad);
  } catch (const std::exception&) {
  }
  if (!dictionary.Loaded()) {
    state.SkipWithError(("dictionary not installed: " + name).c_str());
    return;
  }
  for (auto _ : state) {
    qw::SpellCheckerSuggestionList list;
    dictionary.CreateSuggestionBuilder()->AddSuggestions(word, &list);
    benchmark::DoNotOptimize(list.Count());
  }
}

BENCHMARK_CAPTURE(BM_NgramSuggestions, en_US, std::string("en_US"), u"acomodatesz")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_NgramSuggestions, de_DE, std::string("de_DE"), u"W\u00F6rterbuchxq")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_NgramSuggestions, pl_PL, std::string("pl_PL"), u"jadwigabram")
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
