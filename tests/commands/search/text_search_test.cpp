// Plain-text search over a story: matches by direction, case and whole words, across paragraphs
// and around hidden text and objects, and a seeded comparison with a naive search.
#include "model/search/text_search.h"

#include <algorithm>
#include <vector>

#include <gtest/gtest.h>
#include <unicode/uchar.h>

#include <memory>
#include <random>
#include <string>

#include "base/exception.h"
#include "base/utf.h"
#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "model/search/regex_search.h"
#include "model/story/inline_picture_run.h"
#include "platform/images/picture.h"
#include "search_test_support.h"

namespace qw {
namespace {

using testing::Found;
using testing::ReadRtf;

Found Find(DocumentModel& model, std::u16string_view pattern, RichEditSearchOptions options,
           bool forward, int32_t start = 0, int32_t end = -1) {
  return testing::FindWith<TextSearchByStringForwardStrategy, TextSearchByStringBackwardStrategy>(
      model, pattern, options, forward, start, end);
}

constexpr RichEditSearchOptions kNone{};
const RichEditSearchOptions kCase{RichEditSearchOption::CaseSensitive};
const RichEditSearchOptions kWord{RichEditSearchOption::WholeWord};

TEST(TextSearch, FindsByDirectionCaseAndWholeWords) {
  auto model = ReadRtf("The quick brown fox jumps over the lazy fox. Other theme the end\\par");
  struct Case {
    std::u16string pattern;
    RichEditSearchOptions options;
    bool forward;
    Found found;
  };
  for (const Case& c : {
           Case{u"fox", kNone, true, {16, 19}},
           Case{u"fox", kNone, false, {40, 43}},
           Case{u"FOX", kNone, true, {16, 19}},
           Case{u"FOX", kCase, true, {}},
           Case{u"the", kCase, true, {31, 34}},
           Case{u"the", kNone, true, {0, 3}},
           Case{u"the", kNone, false, {57, 60}},
           // "Other" and "theme" hold "the" inside words.
           Case{u"the",
                RichEditSearchOptions{RichEditSearchOption::WholeWord,
                                      RichEditSearchOption::CaseSensitive},
                true,
                {31, 34}},
           Case{u"the", kWord, false, {57, 60}},
           Case{u"the end", kWord, true, {57, 64}},
           Case{u"end.", kNone, true, {}},
           Case{u"x", kNone, true, {18, 19}},
       }) {
    EXPECT_EQ(Find(*model, c.pattern, c.options, c.forward), c.found)
        << Utf16ToUtf8(c.pattern) << (c.forward ? " forward" : " backward");
  }
}

TEST(TextSearch, TheRememberedFactorReportsOnlyTrueMatchesAndWholeWordsGoOn) {
  EXPECT_EQ(Find(*ReadRtf("aabbababbb\\par"), u"bbbb", kNone, true), (Found{}));
  EXPECT_EQ(Find(*ReadRtf("bbbababbaa\\par"), u"bbbb", kNone, false), (Found{}));
  auto cats = ReadRtf("concat cats cat.\\par");
  EXPECT_EQ(Find(*cats, u"cat", kWord, true), (Found{12, 15}));
  EXPECT_EQ(Find(*cats, u"cat", kWord, false), (Found{12, 15}));
  auto four = ReadRtf("aaaa\\par");
  EXPECT_EQ(Find(*four, u"aa", kNone, false), (Found{2, 4}));
  EXPECT_EQ(Find(*four, u"aa", kNone, false, 0, 3), (Found{1, 3}));
}

TEST(TextSearch, KeepsWithinTheIntervalAndRefusesAnEmptyPattern) {
  auto model = ReadRtf("fox fox fox\\par");
  EXPECT_EQ(Find(*model, u"fox", kNone, true, 1), (Found{4, 7}));
  EXPECT_EQ(Find(*model, u"fox", kNone, true, 0, 6), (Found{0, 3}));
  EXPECT_EQ(Find(*model, u"fox", kNone, true, 1, 6), (Found{}));  // the match would end past 6
  EXPECT_EQ(Find(*model, u"fox", kNone, false, 0, 10), (Found{4, 7}));
  EXPECT_EQ(Find(*model, u"fox", kNone, false, 5, 11), (Found{8, 11}));
  EXPECT_EQ(Find(*model, u"fox", kNone, false, 5, 10), (Found{}));
  try {
    Find(*model, u"", kNone, true);
    FAIL();
  } catch (const ArgumentException& e) {
    EXPECT_STREQ(e.what(), "pattern");
  }
}

TEST(TextSearch, ParagraphMarksHiddenTextAndObjects) {
  auto model = ReadRtf("one end\\par start two\\par ab{\\v XX}cd\\par");
  // A paragraph mark is a carriage return; line feed then carriage return means one.
  EXPECT_EQ(Find(*model, u"end\rstart", kNone, true), (Found{4, 13}));
  EXPECT_EQ(Find(*model, u"end\n\rstart", kNone, true), (Found{4, 13}));
  EXPECT_EQ(Find(*model, u"end\rstart", kNone, false), (Found{4, 13}));
  // Hidden text takes no part: the text on both sides is adjacent, and the range spans it.
  EXPECT_EQ(Find(*model, u"abcd", kNone, true), (Found{18, 24}));
  EXPECT_EQ(Find(*model, u"abcd", kNone, false), (Found{18, 24}));
  EXPECT_EQ(Find(*model, u"bXX", kNone, true), (Found{}));
  // A match ends right after its last character: hidden text after it stays outside.
  EXPECT_EQ(Find(*model, u"ab", kNone, true), (Found{18, 20}));
  EXPECT_EQ(Find(*model, u"ab", kNone, false), (Found{18, 20}));
}

// A naive search over the visible text gives the same first (last) match.
TEST(TextSearch, AgreesWithANaiveSearchOnSeededTexts) {
  std::mt19937 random(20261219);
  for (int trial = 0; trial < 300; ++trial) {
    std::string text;
    const int length = 1 + static_cast<int>(random() % 60);
    for (int i = 0; i < length; ++i) text += "abAB"[random() % (trial % 2 ? 4 : 2)];
    auto model = ReadRtf(text + "\\par");
    std::u16string pattern;
    const int pattern_length = 1 + static_cast<int>(random() % 5);
    for (int i = 0; i < pattern_length; ++i) pattern += u"abAB"[random() % (trial % 2 ? 4 : 2)];
    const std::u16string haystack(text.begin(), text.end());
    const bool ignore_case = trial % 3 == 0;
    const auto fold = [&](std::u16string s) {
      if (ignore_case)
        for (char16_t& c : s) c = AsciiLower(c);
      return s;
    };
    const RichEditSearchOptions options = ignore_case ? kNone : kCase;
    const size_t first = fold(haystack).find(fold(pattern));
    const size_t last = fold(haystack).rfind(fold(pattern));
    const Found expected_first =
        first == std::u16string::npos
            ? Found{}
            : Found{static_cast<int32_t>(first), static_cast<int32_t>(first + pattern.size())};
    const Found expected_last =
        last == std::u16string::npos
            ? Found{}
            : Found{static_cast<int32_t>(last), static_cast<int32_t>(last + pattern.size())};
    EXPECT_EQ(Find(*model, pattern, options, true), expected_first)
        << text << " / " << Utf16ToUtf8(pattern);
    EXPECT_EQ(Find(*model, pattern, options, false), expected_last)
        << text << " / " << Utf16ToUtf8(pattern);
  }
}

TEST(TextSearch, WordsAcrossFormatsParagraphEndsAndCaseBothWays) {
  // "word" is split over bold, italic and underlined runs.
  auto model = ReadRtf("a {\\b w}{\\i or}{\\ul d} b\\par");
  EXPECT_EQ(Find(*model, u"word", kNone, true), (Found{2, 6}));
  EXPECT_EQ(Find(*model, u"word", kNone, false), (Found{2, 6}));
  // A search string ending in a paragraph mark matches at a paragraph's end, never at the
  // story's final mark.
  auto ends = ReadRtf("one end\\par two end\\par");
  EXPECT_EQ(Find(*ends, u"end\r", kNone, true), (Found{4, 8}));
  EXPECT_EQ(Find(*ends, u"end\r", kNone, false), (Found{4, 8}));
  EXPECT_EQ(Find(*ends, u"end\r", kNone, true, 5), (Found{}));
  // Capitals, small letters and a capital first letter alike, in both directions.
  auto cats = ReadRtf("CAT x Cat x cat\\par");
  struct Case {
    int32_t start;
    bool forward;
    Found found;
  };
  for (const Case& c : {Case{0, true, {0, 3}}, Case{1, true, {6, 9}}, Case{7, true, {12, 15}},
                        Case{0, false, {12, 15}}}) {
    EXPECT_EQ(Find(*cats, u"cAt", kNone, c.forward, c.start), c.found) << c.start;
  }
  EXPECT_EQ(Find(*cats, u"cAt", kNone, false, 0, 11), (Found{6, 9}));
  // Whole words at the very start and end of the story.
  auto both = ReadRtf("cat x cat\\par");
  EXPECT_EQ(Find(*both, u"cat", kWord, true), (Found{0, 3}));
  EXPECT_EQ(Find(*both, u"cat", kWord, false), (Found{6, 9}));
}

TEST(TextSearch, AnObjectReplacementCharacterMatchesOnlyTypedText) {
  auto model = DocumentModel::Create();
  PieceTable& story = *model->MainPieceTable();
  story.InsertText(0, u"a\uFFFCb ab");
  InsertInlinePicture(story, 5,
                      *model->CreateImage(EncodePng(Bitmap::Create(2, 2, PixelFormat::Rgb24))));
  // "a\uFFFCb ab" with the picture between the last a and b: "a\uFFFCb a[picture]b".
  EXPECT_EQ(Find(*model, u"a\uFFFCb", kNone, true), (Found{0, 3}));
  EXPECT_EQ(Find(*model, u"a\uFFFCb", kNone, true, 1), (Found{}));
  EXPECT_EQ(Find(*model, u"a\uFFFCb", kNone, false), (Found{0, 3}));
  EXPECT_EQ(Find(*model, u"\uFFFC", kNone, false), (Found{1, 2}));
}

// One case folding per code unit for tables, skips and comparison: characters that fold onto
// another letter (the Kelvin sign onto k, the Angstrom sign onto a ring), title-case digraphs and
// the sharp s never make a shift jump over a match. A naive folded search is the reference.
TEST(TextSearch, CaseFoldingNeverMisalignsTheShifts) {
  const std::u16string alphabet = u"kK\u212Ax\u00DF\u01C4\u01C5\u01C6\u00E5\u212B";
  const auto fold = [](std::u16string s) {
    for (char16_t& c : s) c = static_cast<char16_t>(u_tolower(c));
    return s;
  };
  std::mt19937 random(560131);
  for (int trial = 0; trial < 400; ++trial) {
    std::u16string text;
    const int length = 1 + static_cast<int>(random() % 40);
    for (int i = 0; i < length; ++i) text += alphabet[random() % alphabet.size()];
    std::u16string pattern;
    const int pattern_length = 1 + static_cast<int>(random() % 4);
    for (int i = 0; i < pattern_length; ++i) pattern += alphabet[random() % alphabet.size()];
    auto model = DocumentModel::Create();
    model->MainPieceTable()->InsertText(0, text);
    const size_t first = fold(text).find(fold(pattern));
    const size_t last = fold(text).rfind(fold(pattern));
    const auto as_found = [&](size_t at) {
      return at == std::u16string::npos
                 ? Found{}
                 : Found{static_cast<int32_t>(at), static_cast<int32_t>(at + pattern.size())};
    };
    EXPECT_EQ(Find(*model, pattern, kNone, true), as_found(first))
        << Utf16ToUtf8(text) << " / " << Utf16ToUtf8(pattern);
    EXPECT_EQ(Find(*model, pattern, kNone, false), as_found(last))
        << Utf16ToUtf8(text) << " / " << Utf16ToUtf8(pattern);
  }
}

// A run is read a few thousand characters at a time: matches across the pieces' edges are found
// in both directions, plain and regular, as a naive search over the text finds them.
TEST(TextSearch, ALongRunIsReadAPieceAtATime) {
  std::u16string text(20000, u'x');
  const std::vector<size_t> at = {0, 4093, 4100, 8190, 12000, 19994};
  for (const size_t start : at) text.replace(start, 6, u"needle");
  auto model = DocumentModel::Create();
  model->MainPieceTable()->InsertText(0, text);
  for (const bool regex : {false, true}) {
    for (const bool forward : {true, false}) {
      std::vector<size_t> found;
      int32_t start = 0;
      int32_t end = static_cast<int32_t>(text.size());
      for (;;) {
        const Found match = regex ? testing::FindWith<TextSearchByRegexForwardStrategy,
                                                      TextSearchByRegexBackwardStrategy>(
                                        *model, u"ne+dle", kCase, forward, start, end)
                                  : Find(*model, u"needle", kCase, forward, start, end);
        if (match.start < 0) break;
        found.push_back(static_cast<size_t>(match.start));
        if (forward)
          start = match.end;
        else
          end = match.start;
      }
      if (!forward) std::reverse(found.begin(), found.end());
      EXPECT_EQ(found, at) << (regex ? "regex " : "plain ") << (forward ? "forward" : "backward");
    }
  }
}

}  // namespace
}  // namespace qw
