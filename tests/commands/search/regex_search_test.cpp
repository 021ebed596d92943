// Regular-expression search through the bounded buffer: matches found whole across fillings, the
// context characters of the interval, the backward scan's choice, and a seeded comparison with
// the engine over the whole text.
#include "model/search/regex_search.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "base/utf.h"
#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "search_test_support.h"

namespace qw {
namespace {

using testing::Found;
using testing::ReadRtf;

Found Find(DocumentModel& model, std::u16string_view pattern, RichEditSearchOptions options,
           bool forward, int32_t start = 0, int32_t end = -1) {
  return testing::FindWith<TextSearchByRegexForwardStrategy, TextSearchByRegexBackwardStrategy>(
      model, pattern, options, forward, start, end);
}

const RichEditSearchOptions kCase{RichEditSearchOption::CaseSensitive};

TEST(RegexSearch, AMatchOfTheGuaranteedLengthAcrossTwoFillingsIsFoundWhole) {
  for (const int before : {100, 200, 250}) {
    auto model = ReadRtf(std::string(before, 'x') + std::string(128, 'a') + "xxxxxxxxxx\\par");
    EXPECT_EQ(Find(*model, u"a{128}", kCase, true), (Found{before, before + 128})) << before;
    EXPECT_EQ(Find(*model, u"a+", kCase, true), (Found{before, before + 128})) << before;
  }
}

TEST(RegexSearch, TheIntervalsContextIsSeenButNeverMatched) {
  auto model = ReadRtf("xab ab\\par");
  // The "a" at 1 is the context before an interval from 2: a match there is refused.
  EXPECT_EQ(Find(*model, u"ab", kCase, true, 2), (Found{4, 6}));
  // ...but anchors see it: "b" at 2 follows a letter, so it is inside a word.
  EXPECT_EQ(Find(*model, u"\\Bb", kCase, true, 2), (Found{2, 3}));
  EXPECT_EQ(Find(*model, u"\\bb", kCase, true, 2), (Found{}));
  // The context after the interval's end: "a" at 4 is not before the boundary at 5.
  EXPECT_EQ(Find(*model, u"a\\b", kCase, true, 0, 5), (Found{}));
  EXPECT_EQ(Find(*model, u"ab", kCase, false, 0, 5), (Found{1, 3}));
}

TEST(RegexSearch, BackwardTakesTheLastMatchOfTheLeftToRightScan) {
  auto model = ReadRtf("aaa\\par");
  EXPECT_EQ(Find(*model, u"aa", kCase, false), (Found{0, 2}));
  auto fox = ReadRtf("The Fox and the fox\\par");
  EXPECT_EQ(Find(*fox, u"fox", {}, false), (Found{16, 19}));
  EXPECT_EQ(Find(*fox, u"FOX", {}, true), (Found{4, 7}));
  EXPECT_EQ(Find(*fox, u"FOX", kCase, true), (Found{}));
  auto cats = ReadRtf("concat cats cat.\\par");
  EXPECT_EQ(Find(*cats, u"cat", RichEditSearchOptions{RichEditSearchOption::WholeWord}, true),
            (Found{12, 15}));
}

TEST(RegexSearch, HiddenTextIsSkippedAndABadPatternRaises) {
  auto model = ReadRtf("ab{\\v XX}cd\\par");
  EXPECT_EQ(Find(*model, u"bc", kCase, true), (Found{1, 5}));
  EXPECT_EQ(Find(*model, u"bc", kCase, false), (Found{1, 5}));
  EXPECT_EQ(Find(*model, u"ab", kCase, true), (Found{0, 2}));  // the hidden XX stays outside
  EXPECT_THROW(Find(*model, u"(", kCase, true), IncorrectRegularExpressionException);
}

// Forward search and find-all through a small buffer agree with the engine over the whole text,
// for matches within the guaranteed length.
TEST(RegexSearch, SmallBuffersAgreeWithTheEngineOnSeededTexts) {
  std::mt19937 random(1219);
  const std::vector<std::u16string> patterns = {u"ab",      u"b?a", u"\\ba", u"a\\b",
                                                u"[ab]{3}", u"a b", u"^b",   u"b$"};
  for (int trial = 0; trial < 200; ++trial) {
    std::string text;
    const int length = 1 + static_cast<int>(random() % 120);
    for (int i = 0; i < length; ++i) text += "ab "[random() % 3];
    auto model = ReadRtf(text + "\\par");
    PieceTable& story = *model->MainPieceTable();
    const std::u16string& pattern = patterns[random() % patterns.size()];
    RegexOptions options;
    options.multiline = true;
    auto regex = std::make_shared<const Regex>(pattern, options);
    const std::u16string whole(text.begin(), text.end());
    // The engine's own left-to-right sequence over the paragraph's text and its mark.
    const std::u16string subject = whole + u"\r";
    std::vector<Found> expected;
    for (size_t at = 0; at <= whole.size();) {
      const RegexMatch match = regex->Match(subject, at);
      if (!match.Success() || match.Index() + match.Length() > static_cast<int32_t>(whole.size()))
        break;
      expected.push_back({match.Index(), match.Index() + match.Length()});
      at = static_cast<size_t>(match.Index() + std::max(1, match.Length()));
    }
    const int32_t end = static_cast<int32_t>(whole.size());
    BufferedRegexSearchForward first(story, regex, 8);
    const std::unique_ptr<BufferedRegexSearchResult> found = first.Match(0, end);
    if (expected.empty()) {
      EXPECT_EQ(found, nullptr) << text << " / " << Utf16ToUtf8(pattern);
      continue;
    }
    ASSERT_NE(found, nullptr) << text << " / " << Utf16ToUtf8(pattern);
    const int32_t start = found->Offset().LogPosition() + found->Match().Index();
    EXPECT_EQ((Found{start, start + found->Match().Length()}), expected.front())
        << text << " / " << Utf16ToUtf8(pattern);
    BufferedRegexSearchForward all(story, regex, 8);
    std::vector<Found> listed;
    for (const auto& result : all.Matches(0, end)) {
      const int32_t at = result->Offset().LogPosition() + result->Match().Index();
      listed.push_back({at, at + result->Match().Length()});
    }
    EXPECT_EQ(listed, expected) << text << " / " << Utf16ToUtf8(pattern);
  }
}

}  // namespace
}  // namespace qw
