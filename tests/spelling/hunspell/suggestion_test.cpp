#include "spelling/hunspell/suggestion_builder.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "hunspell_test_support.h"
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

std::unique_ptr<HunspellDictionary> FromText(std::string_view aff, std::string_view dic) {
  auto dictionary = std::make_unique<HunspellDictionary>(nullptr);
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

// Runs `hunspell -d <dictionary> -i utf-8 -a` and returns each "&" line's suggestions.
std::vector<std::vector<std::string>> HunspellSuggestions(const std::string& dictionary,
                                                          const std::vector<std::string>& words) {
  const std::filesystem::path input =
      std::filesystem::path(QW_BINARY_DIR) / "hunspell_suggest_input.txt";
  {
    std::ofstream out(input, std::ios::binary | std::ios::trunc);
    for (const std::string& word : words) out << word << '\n';
  }
  int fds[2];
  if (pipe(fds) != 0) return {};
  pid_t pid = fork();
  if (pid == 0) {
    if (std::freopen(input.c_str(), "rb", stdin) == nullptr) _exit(126);
    dup2(fds[1], STDOUT_FILENO);
    close(fds[0]);
    close(fds[1]);
    char* const argv[] = {const_cast<char*>("hunspell"),
                          const_cast<char*>("-d"),
                          const_cast<char*>(dictionary.c_str()),
                          const_cast<char*>("-i"),
                          const_cast<char*>("utf-8"),
                          const_cast<char*>("-a"),
                          nullptr};
    char* const envp[] = {const_cast<char*>("LC_ALL=C.UTF-8"), nullptr};
    execve("/usr/bin/hunspell", argv, envp);
    _exit(127);
  }
  close(fds[1]);
  std::string output;
  char buffer[4096];
  ssize_t n;
  while ((n = read(fds[0], buffer, sizeof buffer)) > 0)
    output.append(buffer, static_cast<size_t>(n));
  close(fds[0]);
  waitpid(pid, nullptr, 0);
  std::vector<std::vector<std::string>> result;
  size_t start = 0;
  while (start < output.size()) {
    size_t end = output.find('\n', start);
    if (end == std::string::npos) end = output.size();
    std::string line = output.substr(start, end - start);
    start = end + 1;
    if (line.empty() || (line[0] != '&' && line[0] != '#' && line[0] != '*')) continue;
    std::vector<std::string> suggestions;
    size_t colon = line.find(": ");
    if (line[0] == '&' && colon != std::string::npos) {
      size_t at = colon + 2;
      while (at < line.size()) {
        size_t comma = line.find(", ", at);
        if (comma == std::string::npos) comma = line.size();
        suggestions.push_back(line.substr(at, comma - at));
        at = comma + 2;
      }
    }
    result.push_back(std::move(suggestions));
  }
  return result;
}

// Sanitizer builds are slow: the comparison must not depend on how much fits in the time budget.
class UnhurriedDictionary : public HunspellDictionary {
 public:
  UnhurriedDictionary() : HunspellDictionary(nullptr) { SetTimeOut(std::chrono::milliseconds(0)); }
};

void ExpectOverlap(const std::string& name, const std::vector<std::string>& misspellings) {
  ASSERT_TRUE(std::filesystem::exists("/usr/bin/hunspell")) << "the hunspell command is missing";
  UnhurriedDictionary dictionary;
  dictionary.SetGrammarPath(Utf8ToUtf16("/usr/share/hunspell/" + name + ".aff"));
  dictionary.SetDictionaryPath(Utf8ToUtf16("/usr/share/hunspell/" + name + ".dic"));
  dictionary.Load(SpellCheckerDictionaryLoadMode::DirectLoad);
  ASSERT_TRUE(dictionary.Loaded());
  const auto theirs = HunspellSuggestions("/usr/share/hunspell/" + name, misspellings);
  ASSERT_EQ(theirs.size(), misspellings.size());
  for (size_t i = 0; i < misspellings.size(); ++i) {
    const std::vector<std::u16string> ours = Suggest(dictionary, Utf8ToUtf16(misspellings[i]));
    ASSERT_FALSE(theirs[i].empty()) << misspellings[i];
    // The command's first choice is among ours, and most of its list too.
    EXPECT_TRUE(Has(ours, Utf8ToUtf16(theirs[i][0]))) << misspellings[i] << " -> " << theirs[i][0];
    size_t common = 0;
    for (const std::string& word : theirs[i]) common += Has(ours, Utf8ToUtf16(word)) ? 1 : 0;
    EXPECT_GE(common * 2, std::min<size_t>(theirs[i].size(), ours.size())) << misspellings[i];
  }
}

TEST(HunspellSuggestions, EnglishOverlapsHunspell) {
  ExpectOverlap("en_US", {"recieve", "teh", "beleive", "acommodate", "thier", "definately",
                          "seperate", "occured", "untill", "becuase", "tommorow", "Febuary"});
}

TEST(HunspellSuggestions, CzechOverlapsHunspell) {
  ExpectOverlap("cs_CZ", {"kocka", "prilis", "zlutoucky", "skola", "pocitac"});
}

}  // namespace
}  // namespace qw::hunspell
