// spellcheck --aff FILE --dic FILE [--suggest] [--time-out MS]
// spellcheck --check-range FILE [--dictionary NAME]... [--suggest]: the spell checker component's
// figures over a document's text (component_figures.cpp).
//
// Reads words from standard input, one per line (UTF-8), and prints each misspelt word on its own
// line; with --suggest as "word: s1, s2, ...". Figures go to standard error as key=value lines:
// load_ms (loading both files), words (words read), words_per_s (checking only), suggest_ms_p50 and
// suggest_ms_p99 (median and 99th percentile time of one word's suggestions; 0 without --suggest)
// and peak_rss_kb (the process's peak resident memory). --time-out sets the suggestion budget
// (0: none), so that answers can be compared without the machine's speed in them.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "base/utf.h"
#include "component_figures.h"
#include "peak_rss.h"
#include "spelling/dictionaries/suggestions.h"
#include "spelling/hunspell/hunspell_dictionary.h"

namespace {

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

// The value at fraction `q` of sorted samples; 0 without samples.
double Percentile(const std::vector<double>& sorted, double q) {
  if (sorted.empty()) return 0;
  size_t index = static_cast<size_t>(q * static_cast<double>(sorted.size() - 1) + 0.5);
  return sorted[std::min(index, sorted.size() - 1)];
}

using qw::bench::PeakRssKb;

// The dictionary with its suggestion budget open to the command line.
class BudgetedDictionaryBase : public qw::hunspell::HunspellDictionary {
 public:
  BudgetedDictionaryBase() : HunspellDictionary(nullptr) {}
  using HunspellDictionary::SetTimeOut;

 protected:
  ~BudgetedDictionaryBase() override = default;
};

int Usage() {
  std::fprintf(stderr,
               "usage: spellcheck --aff FILE --dic FILE [--suggest] [--time-out MS] < words\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]) == "--check-range") return qw::bench::RunComponentFigures(argc, argv);
  }
  std::string aff;
  std::string dic;
  bool suggest = false;
  // The suggestion budget in milliseconds (0: none); the dictionary's own when not given.
  int time_out_ms = -1;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--aff" && i + 1 < argc) {
      aff = argv[++i];
    } else if (arg == "--dic" && i + 1 < argc) {
      dic = argv[++i];
    } else if (arg == "--suggest") {
      suggest = true;
    } else if (arg == "--time-out" && i + 1 < argc) {
      time_out_ms = std::atoi(argv[++i]);
    } else {
      return Usage();
    }
  }
  if (aff.empty() || dic.empty()) return Usage();

  qw::CompleteDictionary<BudgetedDictionaryBase> dictionary;
  dictionary.SetGrammarPath(qw::Utf8ToUtf16(aff));
  dictionary.SetDictionaryPath(qw::Utf8ToUtf16(dic));
  if (time_out_ms >= 0) dictionary.SetTimeOut(std::chrono::milliseconds(time_out_ms));
  Clock::time_point load_start = Clock::now();
  try {
    dictionary.Load(qw::SpellCheckerDictionaryLoadMode::DirectLoad);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "spellcheck: cannot load the dictionary: %s\n", error.what());
    return 1;
  }
  double load_ms = Milliseconds(Clock::now() - load_start);
  if (!dictionary.Loaded()) {
    const std::optional<qw::hunspell::ReadError>& error = dictionary.LastError();
    if (error) {
      std::fprintf(stderr, "spellcheck: %s: line %d: %s\n", aff.c_str(), error->line,
                   qw::Utf16ToUtf8(error->message).c_str());
    } else {
      std::fprintf(stderr, "spellcheck: the dictionary files are damaged\n");
    }
    return 1;
  }

  std::ios::sync_with_stdio(false);
  std::vector<std::u16string> words;
  for (std::string line; std::getline(std::cin, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) words.push_back(qw::Utf8ToUtf16(line));
  }

  // Checking is timed on its own; suggestions (far slower) are made afterwards.
  std::vector<size_t> misspelt;
  Clock::time_point check_start = Clock::now();
  for (size_t i = 0; i < words.size(); ++i) {
    if (!dictionary.HasWord(words[i])) misspelt.push_back(i);
  }
  double check_s = std::chrono::duration<double>(Clock::now() - check_start).count();

  std::string out;
  std::vector<double> suggest_ms;
  for (size_t i : misspelt) {
    out += qw::Utf16ToUtf8(words[i]);
    if (suggest) {
      Clock::time_point start = Clock::now();
      qw::SpellCheckerSuggestionList list;
      dictionary.CreateSuggestionBuilder()->AddSuggestions(words[i], &list);
      list.RemoveDuplicates();
      suggest_ms.push_back(Milliseconds(Clock::now() - start));
      out += ':';
      for (int32_t k = 0; k < list.Count(); ++k) {
        out += k == 0 ? " " : ", ";
        out += qw::Utf16ToUtf8(list[k].word);
      }
    }
    out += '\n';
  }
  std::fwrite(out.data(), 1, out.size(), stdout);

  std::sort(suggest_ms.begin(), suggest_ms.end());
  double words_per_s = check_s > 0 ? static_cast<double>(words.size()) / check_s : 0;
  std::fprintf(stderr,
               "load_ms=%.1f\nwords=%zu\nwords_per_s=%.0f\nsuggest_ms_p50=%.2f\n"
               "suggest_ms_p99=%.2f\npeak_rss_kb=%ld\n",
               load_ms, words.size(), words_per_s, Percentile(suggest_ms, 0.5),
               Percentile(suggest_ms, 0.99), PeakRssKb());
  return 0;
}
