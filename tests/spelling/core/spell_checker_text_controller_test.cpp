/*
 * Runs the text controller over short strings to check where it finds words and sentences. A
 * helper walks a text word by word and collects the result, and a table of cases compares it with
 * the expected words. The spelling area is set to the whole text before searching.
 */
#include "spelling/core/spell_checker_text_controller.h"

#include <gtest/gtest.h>

namespace qw {
namespace {

std::vector<std::u16string> Words(const std::u16string& text, const std::u16string& meaningful) {
  SpellCheckerTextController controller(text);
  controller.UpdateMeaningfulCharacters(meaningful);
  controller.SetSpellingArea(controller.CreatePosition(0),
                             controller.CreatePosition(static_cast<int32_t>(text.size())));
  std::vector<std::u16string> words;
  SpellCheckerPositionPtr start = controller.CreatePosition(0);
  for (int guard = 0; guard < 100; ++guard) {
    // GetNextWord takes both positions by reference and leaves the word's bounds in them, so the
    // finish is put back to the text's end for each search and the start moves to the end of the
    // last word. The guard ends the loop should the search stop advancing.
    SpellCheckerPositionPtr finish = controller.CreatePosition(static_cast<int32_t>(text.size()));
    if (!controller.GetNextWord(start, finish)) break;
    words.push_back(controller.GetWord(start, finish));
    start = finish;
  }
  return words;
}

struct WordsCase {
  const char* name;
  std::u16string text;
  std::u16string meaningful;
  std::vector<std::u16string> words;
};

class SpellCheckerTextControllerWords : public ::testing::TestWithParam<WordsCase> {};

TEST_P(SpellCheckerTextControllerWords, FindsTheWords) {
  EXPECT_EQ(Words(GetParam().text, GetParam().meaningful), GetParam().words);
}

// The second string decides what a dash does: with it, "well-known" is one word, without it two. A
// web address keeps its inner dots and slashes but not the comma after it, and runs of dashes or
// dots alone give no word.
INSTANTIATE_TEST_SUITE_P(
    Cases, SpellCheckerTextControllerWords,
    ::testing::Values(
        WordsCase{"Punctuation", u"Hello, world.", u"'", {u"Hello", u"world"}},
        WordsCase{"WebAddress",
                  u"see http://x.org/a/b, then",
                  u"'",
                  {u"see", u"http://x.org/a/b", u"then"}},
        WordsCase{"DashMeaningful", u"well-known fact", u"'-", {u"well-known", u"fact"}},
        WordsCase{"DashSplits", u"well-known fact", u"'", {u"well", u"known", u"fact"}},
        WordsCase{"Apostrophe", u"don't (stop) \u201Cnow\u201D", u"'", {u"don't", u"stop", u"now"}},
        WordsCase{"PunctuationOnly", u"a -- ... b", u"'", {u"a", u"b"}},
        WordsCase{"Empty", u"", u"'", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SpellCheckerTextController, SentenceBounds) {
  SpellCheckerTextController controller(u"One. Two");
  controller.SetSpellingArea(controller.CreatePosition(0), controller.CreatePosition(8));
  // "Two" starts at 5, after the space; the first sentence finishes at 4, just past its dot.
  EXPECT_EQ(controller.GetSentenceStartPosition(controller.CreatePosition(6))->ToInteger(), 5);
  EXPECT_EQ(controller.GetSentenceStartPosition(controller.CreatePosition(1))->ToInteger(), 0);
  EXPECT_EQ(controller.GetSentenceFinishPosition(controller.CreatePosition(1))->ToInteger(), 4);
}

}  // namespace
}  // namespace qw
