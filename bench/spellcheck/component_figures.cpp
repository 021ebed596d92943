// spellcheck --check-range FILE [--dictionary NAME]... [--suggest]
//
// Figures of the program's spell checker (the component, not a bare dictionary) over a document's
// text: FILE is a .docx (the text of its paragraphs) or UTF-8 text. NAME is a Hunspell dictionary
// of /usr/share/hunspell (en_US when none is given); each is one active dictionary of the checker.
// Printed as key=value lines:
// - words, errors: the words CheckRange walked and the misspellings its callback counted;
// - check_range_words_per_s: CheckRange alone; hunspell_words_per_s: `hunspell -l` over the same
//   text and dictionaries, its load time (a run over an empty file) taken off;
// - busy_check_range_words_per_s, busy_ui_calls: CheckRange on a worker while this thread asks
//   for suggestions and word checks the whole time, as the interface does while the user types;
// - with --suggest, suggestions of the misspellings found through the component:
//   suggest_miss_ms_p50/p99 (first request: the cache misses) and suggest_hit_ms_p50/p99 (the
//   same words again), and per dictionary its own search's slowest time beside its budget
//   (dictionary_N_search_ms_max, dictionary_N_budget_ms, dictionary_N_over_budget).
#include "component_figures.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "base/ui_dispatcher.h"
#include "base/utf.h"
#include "spelling/core/spell_checker_control.h"
#include "spelling/core/spell_checker_text_controller.h"
#include "spelling/dictionaries/suggestions.h"
#include "spelling/editors/spell_checker.h"
#include "spelling/hunspell/hunspell_dictionary.h"

#include "../../tests/support/docx_paragraph_text.h"

namespace qw::bench {
namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }
double Milliseconds(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

double Percentile(std::vector<double> samples, double q) {
  if (samples.empty()) return 0;
  std::sort(samples.begin(), samples.end());
  const size_t index = static_cast<size_t>(q * static_cast<double>(samples.size() - 1) + 0.5);
  return samples[std::min(index, samples.size() - 1)];
}

std::optional<std::vector<uint8_t>> ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(file)),
                              std::istreambuf_iterator<char>());
}

// The text of a .docx's paragraphs, one line each; the file as UTF-8 otherwise.
std::optional<std::u16string> DocumentText(const std::string& path) {
  std::optional<std::vector<uint8_t>> bytes = ReadFile(path);
  if (!bytes) return std::nullopt;
  if (!path.ends_with(".docx")) {
    return Utf8ToUtf16(
        std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
  }
  return qw::testing::DocxParagraphText(std::move(*bytes));
}

// A dictionary name is a file name of /usr/share/hunspell and nothing else.
bool IsDictionaryName(const std::string& name) {
  return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-';
  });
}

// An edit box that is always there: CheckRange reports nothing without a control.
class BenchControl final : public Control {
 public:
  ~BenchControl() override { NotifyDestroying(); }
  Control* Parent() const override { return nullptr; }
  bool HandleAllocated() const override { return true; }
  std::vector<std::string> ClassChain() const override { return {"BenchEdit"}; }
};

struct RangeRun {
  int64_t words = 0;
  std::vector<std::u16string> errors;
};

RangeRun CheckRange(SpellChecker& checker, Control& control, const std::u16string& text) {
  auto controller = std::make_shared<SpellCheckerTextController>(text);
  auto start = controller->CreatePosition(0);
  auto finish = controller->CreatePosition(static_cast<int32_t>(text.size()));
  controller->SetSpellingArea(start, finish);
  RangeRun run;
  checker.CheckRange(&control, controller, start, finish,
                     [&run](const SpellingErrorInfoPtr& error) {
                       run.errors.push_back(error->GetWord());
                       return true;
                     },
                     {});
  return run;
}

// The words the plain-text controller finds, counted once outside the timings.
int64_t CountWords(const std::u16string& text, const std::u16string& meaningful) {
  SpellCheckerTextController controller(text);
  controller.UpdateMeaningfulCharacters(meaningful);
  const int32_t size = static_cast<int32_t>(text.size());
  controller.SetSpellingArea(controller.CreatePosition(0), controller.CreatePosition(size));
  int64_t words = 0;
  SpellCheckerPositionPtr start = controller.CreatePosition(0);
  while (true) {
    SpellCheckerPositionPtr finish = controller.CreatePosition(size);
    if (!controller.GetNextWord(start, finish)) break;
    ++words;
    start = finish;
  }
  return words;
}

// Seconds `hunspell -l -d DICTIONARIES FILE` takes, its output thrown away; nullopt when it did
// not run. Started without a shell: the arguments are passed as they are.
std::optional<double> TimeHunspell(const std::string& dictionaries, const std::string& file) {
  const Clock::time_point start = Clock::now();
  const pid_t pid = fork();
  if (pid < 0) return std::nullopt;
  if (pid == 0) {
    const int null = open("/dev/null", O_WRONLY);
    if (null >= 0) {
      dup2(null, STDOUT_FILENO);
      dup2(null, STDERR_FILENO);
    }
    execlp("hunspell", "hunspell", "-l", "-d", dictionaries.c_str(), file.c_str(),
           static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    return std::nullopt;
  }
  return Seconds(Clock::now() - start);
}

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

int Usage() {
  std::fprintf(stderr, "usage: spellcheck --check-range FILE [--dictionary NAME]... [--suggest]\n");
  return 2;
}

}  // namespace

int RunComponentFigures(int argc, char** argv) {
  std::string file;
  std::vector<std::string> names;
  bool suggest = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--check-range" && i + 1 < argc) {
      file = argv[++i];
    } else if (arg == "--dictionary" && i + 1 < argc) {
      names.emplace_back(argv[++i]);
    } else if (arg == "--suggest") {
      suggest = true;
    } else {
      return Usage();
    }
  }
  if (file.empty()) return Usage();
  if (names.empty()) names.emplace_back("en_US");
  for (const std::string& name : names) {
    if (!IsDictionaryName(name)) {
      std::fprintf(stderr, "spellcheck: not a dictionary name: %s\n", name.c_str());
      return 2;
    }
  }
  const std::optional<std::u16string> text = DocumentText(file);
  if (!text) {
    std::fprintf(stderr, "spellcheck: cannot read the text of %s\n", file.c_str());
    return 1;
  }

  hunspell::RegisterHunspellDictionaryType();
  QueueUiDispatcher dispatcher;
  SpellChecker checker(dispatcher);
  checker.SpellingOptions().SetIgnoreRepeatedWords(true);  // as `hunspell -l` does
  for (const std::string& name : names) {
    SpellCheckerDictionaryItem& item = checker.DictionaryItems().Add();
    item.SetDictionaryTypeClassName("Hunspell");
    auto& dictionary = dynamic_cast<hunspell::HunspellDictionary&>(*item.DictionaryType());
    const std::u16string base = Utf8ToUtf16("/usr/share/hunspell/" + name);
    dictionary.SetGrammarPath(base + u".aff");
    dictionary.SetDictionaryPath(base + u".dic");
    try {
      dictionary.Load(SpellCheckerDictionaryLoadMode::DirectLoad);
    } catch (const std::exception& error) {
      std::fprintf(stderr, "spellcheck: cannot load %s: %s\n", name.c_str(), error.what());
      return 1;
    }
    if (!dictionary.Loaded()) {
      std::fprintf(stderr, "spellcheck: cannot load %s\n", name.c_str());
      return 1;
    }
  }
  BenchControl control;
  const int64_t words = CountWords(*text, checker.GetMeaningfulCharacters());

  Clock::time_point start = Clock::now();
  const RangeRun alone = CheckRange(checker, control, *text);
  const double alone_s = Seconds(Clock::now() - start);
  std::printf("words=%lld\nerrors=%zu\ncheck_range_words_per_s=%.0f\n",
              static_cast<long long>(words), alone.errors.size(),
              alone_s > 0 ? static_cast<double>(words) / alone_s : 0);
  std::fflush(stdout);

  // `hunspell -l` over the same text, less the time it takes over nothing (its load).
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("qw_spellcheck_" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  WriteFile(folder / "text.txt", Utf16ToUtf8(*text));
  WriteFile(folder / "empty.txt", "");
  std::string dictionaries;
  for (const std::string& name : names) {
    dictionaries +=
        (dictionaries.empty() ? "/usr/share/hunspell/" : ",/usr/share/hunspell/") + name;
  }
  const std::optional<double> empty_s = TimeHunspell(dictionaries, (folder / "empty.txt").string());
  const std::optional<double> full_s = TimeHunspell(dictionaries, (folder / "text.txt").string());
  std::filesystem::remove_all(folder);
  if (empty_s && full_s && *full_s > *empty_s) {
    std::printf("hunspell_load_ms=%.1f\nhunspell_words_per_s=%.0f\n", *empty_s * 1000,
                static_cast<double>(words) / (*full_s - *empty_s));
  } else {
    std::printf("hunspell_words_per_s=unavailable\n");
  }
  std::fflush(stdout);

  // The same check on a worker while this thread keeps asking, as the interface does.
  std::vector<std::u16string> asked(
      alone.errors.begin(), alone.errors.begin() + static_cast<std::ptrdiff_t>(
                                                       std::min<size_t>(alone.errors.size(), 16)));
  if (asked.empty()) asked.emplace_back(u"hous");
  std::atomic<bool> done{false};
  double busy_s = 0;
  std::thread worker([&] {
    const Clock::time_point worker_start = Clock::now();
    CheckRange(checker, control, *text);
    busy_s = Seconds(Clock::now() - worker_start);
    done = true;
  });
  int64_t ui_calls = 0;
  while (!done) {
    const std::u16string& word = asked[static_cast<size_t>(ui_calls) % asked.size()];
    (void)checker.GetSuggestions(word);
    (void)checker.IsValidWord(u"house");
    ++ui_calls;
  }
  worker.join();
  std::printf("busy_check_range_words_per_s=%.0f\nbusy_ui_calls=%lld\n",
              busy_s > 0 ? static_cast<double>(words) / busy_s : 0,
              static_cast<long long>(ui_calls));
  std::fflush(stdout);

  if (!suggest) return 0;
  // Distinct misspellings, no more than the cache holds, so that the second pass hits.
  std::vector<std::u16string> misspelt;
  std::set<std::u16string> seen;
  for (const std::u16string& word : alone.errors) {
    if (misspelt.size() >= 200) break;
    if (seen.insert(word).second) misspelt.push_back(word);
  }
  // The busy pass above put some of these words in the cache: a dictionary change empties it.
  checker.DictionaryChanged(*checker.GetActiveDictionary(0));
  std::vector<double> miss_ms;
  std::vector<double> hit_ms;
  for (std::vector<double>* samples : {&miss_ms, &hit_ms}) {
    for (const std::u16string& word : misspelt) {
      const Clock::time_point call = Clock::now();
      (void)checker.GetSuggestions(word);
      samples->push_back(Milliseconds(Clock::now() - call));
    }
  }
  std::printf(
      "suggest_words=%zu\nsuggest_miss_ms_p50=%.2f\nsuggest_miss_ms_p99=%.2f\n"
      "suggest_hit_ms_p50=%.3f\nsuggest_hit_ms_p99=%.3f\n",
      misspelt.size(), Percentile(miss_ms, 0.5), Percentile(miss_ms, 0.99), Percentile(hit_ms, 0.5),
      Percentile(hit_ms, 0.99));
  // Each active dictionary's own search, against its budget.
  for (int32_t i = 0; i < checker.ActiveDictionaryCount(); ++i) {
    CustomSpellCheckerDictionary* dictionary = checker.GetActiveDictionary(i);
    double slowest = 0;
    int over = 0;
    const double budget = static_cast<double>(dictionary->TimeOut().count());
    for (const std::u16string& word : misspelt) {
      SpellCheckerSuggestionList list;
      const Clock::time_point call = Clock::now();
      dictionary->CreateSuggestionBuilder()->AddSuggestions(word, &list);
      const double ms = Milliseconds(Clock::now() - call);
      slowest = std::max(slowest, ms);
      // A search stops at its budget; one finished step past it is the allowed overrun.
      if (ms > budget * 1.1) ++over;
    }
    std::printf(
        "dictionary_%d_search_ms_max=%.1f\ndictionary_%d_budget_ms=%.0f\n"
        "dictionary_%d_over_budget=%d\n",
        i, slowest, i, budget, i, over);
  }
  return 0;
}

}  // namespace qw::bench
