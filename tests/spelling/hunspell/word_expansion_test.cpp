/*
 * Checks which affixed forms of a dictionary word are listed as guesses for a misspelt word. Each
 * test builds a small affix file and word list from strings. Expand then looks up the root, hands
 * its affix flags to ExpandWordStem and keeps just the words, so the expected vectors fix the
 * order of the forms as well as their content.
 */
#include <gtest/gtest.h>

#include "hunspell_test_support.h"

namespace qw::hunspell {
namespace {

using testing::MakeContent;

// The root has to be an entry of the content's word list, because its stem is dereferenced for the
// affix flags.
std::vector<std::u16string> Expand(const HunspellContent& content, std::u16string_view root,
                                   std::u16string_view bad, size_t max_count = 100) {
  const WordStem* stem = content.Words().Lookup(root);
  EXPECT_NE(stem, nullptr);
  std::vector<GuessWord> forms;
  content.Affixes().ExpandWordStem(forms, max_count, root, content.Words().AffixFlags(*stem), bad,
                                   {});
  std::vector<std::u16string> words;
  for (const GuessWord& form : forms) words.push_back(form.word);
  return words;
}

TEST(WordExpansion, FormsMatchingTheMisspeltWord) {
  auto content =
      MakeContent("PFX U Y 1\nPFX U 0 un .\nSFX A Y 1\nSFX A 0 able .\nSFX S Y 1\nSFX S 0 s .\n",
                  "1\nbeat/UAS\n");
  // Only affixes whose text the misspelt word shows are applied; cross products follow suffixes
  // that allow them.
  EXPECT_EQ(Expand(*content, u"beat", u"unbeatable"),
            (std::vector<std::u16string>{u"beat", u"beatable", u"unbeatable", u"unbeat"}));
  EXPECT_EQ(Expand(*content, u"beat", u"beatss"), (std::vector<std::u16string>{u"beat", u"beats"}));
  // The limit counts the bare root too, so 2 leaves room for one affixed form.
  EXPECT_EQ(Expand(*content, u"beat", u"unbeatable", 2),
            (std::vector<std::u16string>{u"beat", u"beatable"}));
}

TEST(WordExpansion, NeedAffixRootsAreNotListed) {
  auto content = MakeContent("NEEDAFFIX X\nSFX S Y 1\nSFX S 0 s .\n", "1\nfoo/XS\n");
  EXPECT_EQ(Expand(*content, u"foo", u"foos"), (std::vector<std::u16string>{u"foos"}));
}

TEST(WordExpansion, ConditionsAndStripsApply) {
  auto content =
      MakeContent("SFX Y Y 2\nSFX Y y ies [^aeiou]y\nSFX Y 0 s [aeiou]y\n", "2\ntry/Y\nplay/Y\n");
  // "trys" gets no form: the ending s needs a vowel before the y, and "trys" does not end in
  // "ies".
  EXPECT_EQ(Expand(*content, u"try", u"trys"), (std::vector<std::u16string>{u"try"}));
  EXPECT_EQ(Expand(*content, u"try", u"tries"), (std::vector<std::u16string>{u"try", u"tries"}));
  EXPECT_EQ(Expand(*content, u"play", u"plays"), (std::vector<std::u16string>{u"play", u"plays"}));
}

}  // namespace
}  // namespace qw::hunspell
