#include "spelling/hunspell/suggestion_builder.h"

#include <gtest/gtest.h>

#include <array>
#include <set>

#include "hunspell_test_support.h"
#include "spelling/hunspell/affix_manager.h"
#include "spelling/hunspell/hunspell_dictionary.h"

namespace qw::hunspell {
namespace {

using testing::Bytes;
using testing::Narrow;

std::vector<std::u16string> Suggest(HunspellDictionary& dictionary, std::u16string_view word) {
  SpellCheckerSuggestionList list;
  dictionary.CreateSuggestionBuilder()->AddSuggestions(word, &list);
  return list.Words();
}

bool Has(const std::vector<std::u16string>& list, std::u16string_view word) {
  return std::find(list.begin(), list.end(), word) != list.end();
}

std::unique_ptr<CompleteDictionary<HunspellDictionary>> FromText(std::string_view aff,
                                                                 std::string_view dic) {
  auto dictionary = MakeDictionary<HunspellDictionary>(nullptr);
  dictionary->LoadFromStreams(Bytes(aff), Bytes(dic));
  EXPECT_TRUE(dictionary->Loaded());
  return dictionary;
}

TEST(HunspellSuggestions, CapitalizedWordsGetCapitalizedSwaps) {
  auto dictionary = FromText("TRY esiantrolh\n", "1\nthe\n");
  EXPECT_TRUE(Has(Suggest(*dictionary, u"Hte"), u"The"));
  EXPECT_TRUE(Has(Suggest(*dictionary, u"teh"), u"the"));
}

TEST(HunspellSuggestions, TwoWordSplits) {
  auto dictionary = FromText("TRY abcd\n", "3\nab\ncd\na\nbcd\n");
  std::vector<std::u16string> list = Suggest(*dictionary, u"abcd");
  EXPECT_TRUE(Has(list, u"ab cd"));
  EXPECT_TRUE(Has(list, u"ab-cd"));
  EXPECT_TRUE(Has(list, u"a bcd"));
  EXPECT_FALSE(Has(list, u"a-bcd"));
}

TEST(HunspellSuggestions, NoSplitSugsOffersNoWordPairs) {
  auto dictionary = FromText("NOSPLITSUGS\nTRY abcde\n", "3\nab\ncd\nabcde\n");
  std::vector<std::u16string> list = Suggest(*dictionary, u"abcd");
  EXPECT_FALSE(Has(list, u"ab cd"));
  EXPECT_FALSE(Has(list, u"ab-cd"));
  EXPECT_TRUE(Has(list, u"abcde"));
}

TEST(HunspellSuggestions, NoSplitIsOfferedOnceTheBudgetIsSpent) {
  auto dictionary = FromText("TRY abcd\n", "2\nab\ncd\n");
  auto now = std::make_shared<std::chrono::steady_clock::time_point>();
  dictionary->SetSteadyClock([now] { return *now += std::chrono::milliseconds(300); });
  EXPECT_FALSE(Has(Suggest(*dictionary, u"abcd"), u"ab cd"));
}

TEST(HunspellSuggestions, WithoutTryCharactersNothingIsInserted) {
  auto dictionary = FromText("MAXNGRAMSUGS 0\n", "1\nword\n");
  EXPECT_FALSE(Has(Suggest(*dictionary, u"wrd"), u"word"));
  auto with_try = FromText("MAXNGRAMSUGS 0\nTRY o\n", "1\nword\n");
  EXPECT_TRUE(Has(Suggest(*with_try, u"wrd"), u"word"));
}

TEST(HunspellSuggestions, ReplacementMapAndOutputConversion) {
  auto dictionary =
      FromText("SET UTF-8\nREP 1\nREP f ph\nMAP 1\nMAP c\xC4\x8D\nOCONV 1\nOCONV ph PH\n",
               "2\nphone\n\xC4\x8D"
               "aj\n");
  EXPECT_TRUE(Has(Suggest(*dictionary, u"fone"), u"PHone"));
  EXPECT_TRUE(Has(Suggest(*dictionary, u"caj"), u"\u010Daj"));
}

TEST(HunspellSuggestions, DashPartsGetTheirOwnSuggestions) {
  auto dictionary = FromText("TRY e\n", "2\nAfro\nAmerican\n");
  EXPECT_EQ(Suggest(*dictionary, u"Afro-Amrican").front(), u"Afro-American");
}

TEST(HunspellSuggestions, TrailingDotsComeBackWithSugsWithDots) {
  auto dictionary = FromText("SUGSWITHDOTS\nTRY c\n", "1\netc\n");
  std::vector<std::u16string> list = Suggest(*dictionary, u"etcc.");
  EXPECT_TRUE(Has(list, u"etc."));
}

TEST(HunspellSuggestions, NgramSuggestionsWhenEditsFindNothing) {
  auto dictionary = FromText("TRY x\nSFX S Y 1\nSFX S 0 s .\n", "2\naccommodate/S\nseparate\n");
  std::vector<std::u16string> list = Suggest(*dictionary, u"acomodates");
  EXPECT_TRUE(Has(list, u"accommodates"));
}

// A word list larger than the slots the n-gram search keeps roots in, made of syllables: entries
// in capitals, one with a phonetic field and non-ASCII letters. The scan that picks the roots
// passes over most entries without scoring them; what it keeps, and in which order, must not
// depend on that.
std::string SyllableWordList() {
  static constexpr std::array<std::string_view, 8> kSyllables = {"ka", "ro",         "mi", "sel",
                                                                 "tu", "b\xC3\xA4n", "ze", "ol"};
  std::vector<std::string> words;
  for (std::string_view a : kSyllables) {
    for (std::string_view b : kSyllables) {
      words.push_back(std::string(a) + std::string(b));
      for (std::string_view c : kSyllables)
        words.push_back(std::string(a) + std::string(b) + std::string(c));
    }
  }
  for (size_t i = 0; i < words.size(); i += 7) words[i][0] = static_cast<char>(words[i][0] - 32);
  for (size_t i = 3; i < words.size(); i += 29) {
    for (char& c : words[i]) c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
  }
  words.push_back("kwadrat ph:karomisel");
  std::string dic = std::to_string(words.size()) + "\n";
  for (const std::string& word : words) dic += word + "\n";
  return dic;
}

TEST(HunspellSuggestions, NgramRootsOfALargeListArePinned) {
  static constexpr const char* kPlain = "SET UTF-8\nNOSPLITSUGS\nMAXNGRAMSUGS 6\n";
  static constexpr const char* kPhonetic =
      "SET UTF-8\nNOSPLITSUGS\nMAXNGRAMSUGS 6\nPHONE 2\nPHONE K C\nPHONE SEL ZEL\n";
  struct Case {
    const char* aff;
    const char* misspelling;
    std::vector<const char*> expected;
  };
  const std::vector<Case> cases = {
      {kPlain,
       "karomisbl",
       {"kwadrat", "karomi", "karosel", "karob\xC3\xA4n", "romisel", "karool"}},
      {kPlain,
       "zeolbantu",
       {"zeolb\xC3\xA4n", "zeoltu", "zeolsel", "zeb\xC3\xA4ntu", "zeolmi", "zeolol"}},
      {kPlain,
       "Tuselkaxq",
       {"Tuselka", "Tuselb\xC3\xA4n", "Tuselsel", "Tuselol", "Tuseltu", "Tuselmi"}},
      {kPlain, "MIZEROLL", {"MIZERO", "mizesel", "MIZEOL", "mizeb\xC3\xA4n", "mizeze", "mizemi"}},
      {kPlain,
       "b\xC3\xA4nb\xC3\xA4nbxn",
       {"b\xC3\xA4nb\xC3\xA4nb\xC3\xA4n", "b\xC3\xA4nb\xC3\xA4nze", "b\xC3\xA4nb\xC3\xA4ntu",
        "b\xC3\xA4nb\xC3\xA4nmi", "b\xC3\xA4nb\xC3\xA4nro", "b\xC3\xA4nb\xC3\xA4n"}},
      {kPhonetic, "cazelrox", {"zeselro", "kaselro", "selroze", "selroka", "tuselro", "Selselro"}},
      {kPhonetic,
       "olmizzeka",
       {"olmize", "olmika", "olmisel", "olzeka", "olmib\xC3\xA4n", "mizeka", "rozeka", "Romika"}},
  };
  const std::string dic = SyllableWordList();
  for (const Case& c : cases) {
    auto dictionary = FromText(c.aff, dic);
    std::vector<std::u16string> expected;
    for (const char* word : c.expected) expected.push_back(Utf8ToUtf16(word));
    EXPECT_EQ(Suggest(*dictionary, Utf8ToUtf16(c.misspelling)), expected) << c.misspelling;
  }
}

// The hunspell command answers some misspellings differently from this engine by design: the
// cases below pin the engine's own order of steps and scores, so that a comparison with the
// command can tell them from faults.
TEST(HunspellSuggestions, TwoWordsRunTogetherAreSplitBeforeAnyNgramGuess) {
  // The split is an edit, and with edits found no n-gram guess is made (the command adds
  // "ultranationaliste" after the split, and in a large dictionary, whose edits outlast its own
  // clock, may answer with the n-gram guess alone). With NOSPLITSUGS no pair is made, and the
  // n-gram guesses run.
  const std::string_view dic = "3\nalt\xC3\xA9ration\nfuneste\nultranationaliste\n";
  auto dictionary = FromText("SET UTF-8\nTRY ae\n", dic);
  std::vector<std::u16string> list = Suggest(*dictionary, u"alt\u00E9rationfuneste");
  ASSERT_FALSE(list.empty());
  EXPECT_EQ(list.front(), u"alt\u00E9ration funeste");
  EXPECT_FALSE(Has(list, u"ultranationaliste"));
  auto no_split = FromText("SET UTF-8\nTRY ae\nNOSPLITSUGS\n", dic);
  list = Suggest(*no_split, u"alt\u00E9rationfuneste");
  EXPECT_FALSE(Has(list, u"alt\u00E9ration funeste"));
  EXPECT_FALSE(Has(list, u"alt\u00E9ration-funeste"));
}

TEST(HunspellSuggestions, NgramGuessesRankByCommonSubsequenceAndLeftCommonPart) {
  // Both guesses share "whittle" with the word; the longer one differs in length by one, not
  // two, and so ranks first (the command ranks "whittle" first).
  auto dictionary = FromText("", "2\nwhittle\nwhittler\n");
  std::vector<std::u16string> list = Suggest(*dictionary, u"whittleth");
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0], u"whittler");
  EXPECT_EQ(list[1], u"whittle");
}

TEST(HunspellSuggestions, WordsValidOnlyThroughAnEmptyAffixAreSuggested) {
  // Every entry of "normaliser" needs an affix; the empty suffix A makes the word itself valid.
  auto dictionary = FromText("MAXNGRAMSUGS 0\nTRY s\nNEEDAFFIX X\nSFX A Y 1\nSFX A 0 0 .\n",
                             "1\nnormaliser/XA\n");
  EXPECT_TRUE(dictionary->HasWord(u"normaliser"));
  EXPECT_TRUE(Has(Suggest(*dictionary, u"normalizer"), u"normaliser"));
}

TEST(HunspellSuggestions, MapTriesFewestChangesFirstWithinTheBudget) {
  // A clock that advances 0.1 ms whenever it is read: the 250 ms budget allows 2,500 reads,
  // far fewer than the five-fold combinations of the word's ten vowels.
  auto dictionary = FromText("MAXNGRAMSUGS 0\nMAP 1\nMAP aeiou\n", "1\nrotationalisation\n");
  auto ticks = std::make_shared<int64_t>(0);
  dictionary->SetSteadyClock([ticks] {
    return std::chrono::steady_clock::time_point(std::chrono::microseconds(100 * ++*ticks));
  });
  EXPECT_TRUE(Has(Suggest(*dictionary, u"rutationalisation"), u"rotationalisation"));
}

TEST(HunspellSuggestions, RelatedCharactersLeaveTimeForTheEditsAfterThem) {
  // The same clock: the vowel combinations alone would spend the whole budget, and the swap of
  // "il" that mends the word comes after them.
  auto dictionary = FromText("MAXNGRAMSUGS 0\nMAP 1\nMAP aeiou\n", "1\nrotationalisation\n");
  auto ticks = std::make_shared<int64_t>(0);
  dictionary->SetSteadyClock([ticks] {
    return std::chrono::steady_clock::time_point(std::chrono::microseconds(100 * ++*ticks));
  });
  EXPECT_TRUE(Has(Suggest(*dictionary, u"rotationailsation"), u"rotationalisation"));
}

TEST(HunspellSuggestions, RelatedCharactersStopOnceTheBudgetIsSpent) {
  // The search starts with its budget all but spent (240 of 250 ms); then every read of the
  // clock advances it 0.1 ms. The vowel combinations must not run their own share of the budget
  // past the search's end: with them, the clock is read about as often as without them (each
  // candidate of the other edits reads it once), not hundreds of times more.
  auto clock_reads = [](std::string_view aff) {
    auto dictionary = FromText(aff, "1\nrotationalisation\n");
    auto reads = std::make_shared<int64_t>(0);
    dictionary->SetSteadyClock([reads] {
      const int64_t read = (*reads)++;
      return std::chrono::steady_clock::time_point(
          std::chrono::microseconds(read == 0 ? 0 : 240'000 + 100 * read));
    });
    Suggest(*dictionary, u"rutationalisation");
    return *reads;
  };
  EXPECT_LT(clock_reads("MAXNGRAMSUGS 0\nMAP 1\nMAP aeiou\n"),
            clock_reads("MAXNGRAMSUGS 0\n") + 20);
}

// Twelve compound rules over two short words: a long word of them that no rule ends is tried
// through very many splits, each candidate of a suggestion search again.
constexpr std::string_view kCompoundRulesAff =
    "COMPOUNDMIN 1\nCOMPOUNDRULE 12\nCOMPOUNDRULE a*b\nCOMPOUNDRULE a*c*b\nCOMPOUNDRULE a*ab\n"
    "COMPOUNDRULE aa*b\nCOMPOUNDRULE a*a*b\nCOMPOUNDRULE a?a*b\nCOMPOUNDRULE a*b?b\n"
    "COMPOUNDRULE a*c?b\nCOMPOUNDRULE a*a?b\nCOMPOUNDRULE aa?a*b\nCOMPOUNDRULE a*a*a*b\n"
    "COMPOUNDRULE a*aa*b\n";
constexpr std::string_view kCompoundRulesDic = "4\na/a\naa/a\nc/c\nb/b\n";

// The budget is asked at every step of a compound search, not only between candidates: once it
// is spent the search gives up at its next step, however many splits are left. (A suggestion
// search sets its own budget as the deadline of the compound searches it makes.)
TEST(HunspellSuggestions, CompoundSearchesStopWhenTheBudgetIsSpent) {
  auto dictionary = FromText(kCompoundRulesAff, kCompoundRulesDic);
  EXPECT_TRUE(dictionary->HasWord(u"aaaab"));
  const std::u16string long_word = std::u16string(70, u'a') + u"c";
  int asked = 0;
  {
    const CompoundSearchDeadline deadline([&asked] { return ++asked > 3; });
    EXPECT_FALSE(dictionary->HasWord(long_word));
    EXPECT_LE(asked, 5) << "steps taken after the deadline";
  }
  EXPECT_FALSE(CompoundSearchDeadline::Expired());
}

TEST(HunspellSuggestions, WithoutCompoundingTheEditsRunOnce) {
  // Every candidate is checked once per pass and each check reads the clock. Without
  // compounding no candidate can pass the compound test, so that pass is not run at all.
  auto clock_reads = [](std::string_view aff) {
    auto dictionary = FromText(aff, "1\nrotationalisation\n");
    auto reads = std::make_shared<int64_t>(0);
    dictionary->SetSteadyClock([reads] {
      return std::chrono::steady_clock::time_point(std::chrono::microseconds(++*reads));
    });
    EXPECT_TRUE(Suggest(*dictionary, u"quixotic").empty()) << aff;
    return *reads;
  };
  const int64_t plain = clock_reads("MAXNGRAMSUGS 0\nTRY abcdefgh\n");
  const int64_t compounding = clock_reads("MAXNGRAMSUGS 0\nTRY abcdefgh\nCOMPOUNDFLAG X\n");
  EXPECT_LT(plain * 3 / 2, compounding);
}

// Sanitizer builds are slow: the comparison must not depend on how much fits in the time budget.
class UnhurriedDictionaryBase : public HunspellDictionary {
 public:
  UnhurriedDictionaryBase() : HunspellDictionary(nullptr) {
    SetTimeOut(std::chrono::milliseconds(0));
  }

 protected:
  ~UnhurriedDictionaryBase() override = default;
};
using UnhurriedDictionary = CompleteDictionary<UnhurriedDictionaryBase>;

TEST(HunspellSuggestions, RepeatedCompoundPartsFinish) {
  // Every split of a run of "a"s is a compound of these parts: the search must remember the
  // rests it has already refused instead of trying them again through every first part.
  UnhurriedDictionary dictionary;
  dictionary.LoadFromStreams(Bytes("COMPOUNDFLAG X\nCOMPOUNDMIN 1\nTRY ab\n"),
                             Bytes("4\na/X\naa/X\naaa/X\naaaa/X\n"));
  ASSERT_TRUE(dictionary.Loaded());
  const std::u16string run(60, u'a');
  EXPECT_TRUE(dictionary.HasWord(run));
  EXPECT_FALSE(dictionary.HasWord(run + u"b"));
  EXPECT_FALSE(dictionary.HasWord(u"b" + run));
  const std::u16string short_run(23, u'a');
  EXPECT_TRUE(Has(Suggest(dictionary, short_run + u"b"), short_run));
}

// What `hunspell -d <dictionary> -i utf-8 -a` answers for a misspelling, recorded once: the
// command's own search stops at a clock, so its live answers vary with the machine's load.
struct RecordedSuggestions {
  const char* misspelling;
  std::vector<const char*> theirs;
};

void ExpectOverlap(const std::string& name, const std::vector<RecordedSuggestions>& cases) {
  UnhurriedDictionary dictionary;
  dictionary.SetGrammarPath(Utf8ToUtf16("/usr/share/hunspell/" + name + ".aff"));
  dictionary.SetDictionaryPath(Utf8ToUtf16("/usr/share/hunspell/" + name + ".dic"));
  dictionary.Load(SpellCheckerDictionaryLoadMode::DirectLoad);
  ASSERT_TRUE(dictionary.Loaded());
  for (const RecordedSuggestions& c : cases) {
    const std::vector<std::u16string> ours = Suggest(dictionary, Utf8ToUtf16(c.misspelling));
    ASSERT_FALSE(c.theirs.empty()) << c.misspelling;
    // The command's first choice is among ours, and most of its list too.
    EXPECT_TRUE(Has(ours, Utf8ToUtf16(c.theirs[0]))) << c.misspelling << " -> " << c.theirs[0];
    size_t common = 0;
    for (const char* word : c.theirs) common += Has(ours, Utf8ToUtf16(word)) ? 1 : 0;
    EXPECT_GE(common * 2, std::min<size_t>(c.theirs.size(), ours.size())) << c.misspelling;
  }
}

TEST(HunspellSuggestions, EnglishOverlapsHunspell) {
  ExpectOverlap(
      "en_US",
      {
          {"recieve", {"receive", "relieve", "reverie"}},
          {"teh",
           {"the", "eh", "teth", "tech", "tee", "tea", "ten", "ter", "tel", "ted", "meh", "Neh",
            "t eh"}},
          {"beleive", {"believe", "bevel"}},
          {"acommodate", {"accommodate", "commemorate"}},
          {"thier", {"their", "tier", "shier", "trier", "thief", "thither", "hither"}},
          {"definately",
           {"definitely", "determinately", "effeminately", "definably", "definitively"}},
          {"seperate", {"separate", "perseverate", "desperate", "temperate", "exasperate"}},
          {"occured", {"occurred", "occur ed", "occur-ed", "occur", "recurred", "cured"}},
          {"untill", {"until", "until l", "untimely"}},
          {"becuase", {"because", "barbecue"}},
          {"tommorow", {"tomorrow", "morrow"}},
          {"Febuary", {"February", "Feuar"}},
      });
}

TEST(HunspellSuggestions, CzechOverlapsHunspell) {
  ExpectOverlap(
      "cs_CZ",
      {
          {"kocka",
           {"ko\u010Dka", "Kocka", "koka", "kecka", "kopka", "kozka", "kobka", "ko\u017Eka",
            "Pocka", "Mocka", "Bocka", "Hocka", "Rocka", "Locka", "ko\u0148ka"}},
          {"prilis", {"p\u0159\u00EDli\u0161", "prolis"}},
          {"zlutoucky", {"\u017Elu\u0165ou\u010Dk\u00FD"}},
          {"skola",
           {"\u0161kola", "sloka", "skalo", "smola", "skol", "skla", "kola", "sokola", "skopla",
            "skala", "skol\u00ED", "sk\u00E1la", "skoba", "\u0160kola", "s kola"}},
          {"pocitac", {"po\u010D\u00EDta\u010D"}},
      });
}

}  // namespace
}  // namespace qw::hunspell
