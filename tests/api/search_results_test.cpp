// The document API's search results over a range: successive matches, the bounds after a match
// and after a replacement in both directions, regular-expression matches with their groups'
// positions, progress after an empty match, and the current match and range brought back by the
// undo of an edit that took them out.
#include "api/search_results.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "api_test_support.h"
#include "base/regex.h"
#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "model/search/regex_search.h"
#include "support/rtf_document.h"

namespace qw {
namespace {

using testing::ApiDocument;
using testing::Span;
using testing::SpanOf;

std::unique_ptr<ApiDocument> Plain(std::u16string_view text) {
  return std::make_unique<ApiDocument>(text);
}

std::unique_ptr<ApiDocument> Rtf(std::string_view body) {
  return std::make_unique<ApiDocument>(ReadRtfDocument("{\\rtf1\\ansi " + std::string(body) + "}"));
}

DocumentRangePtr Whole(ApiDocument& document) {
  return document.Native().CreateRange(0, document.Story().DocumentEndLogPosition());
}

// The starts of every match FindNext gives, replacing each with `replacement` when there is one.
std::vector<int32_t> Walk(IRichEditSearchResult& result,
                          const std::u16string* replacement = nullptr) {
  std::vector<int32_t> starts;
  while (result.FindNext() && starts.size() < 100) {
    starts.push_back(SpanOf(result.CurrentResult()).start);
    if (replacement != nullptr) result.Replace(*replacement);
  }
  return starts;
}

TEST(SearchResults, PlainResultsGoOnFromOneCharacterAfterEachMatch) {
  auto model = Plain(u"aaaa b aa");
  NativeSubDocument& document = model->Native();
  auto forward =
      NativeSearchResultBase::CreateNativeSearchResultForward(document, u"aa", {}, *Whole(*model));
  EXPECT_EQ(Walk(*forward), (std::vector<int32_t>{0, 1, 2, 7}));
  EXPECT_EQ(SpanOf(forward->CurrentResult()), (Span{7, 2}));  // a failed FindNext keeps it
  forward->Reset();
  EXPECT_EQ(forward->CurrentResult(), nullptr);
  EXPECT_EQ(Walk(*forward), (std::vector<int32_t>{0, 1, 2, 7}));
  auto backward =
      NativeSearchResultBase::CreateNativeSearchResultBackward(document, u"aa", {}, *Whole(*model));
  EXPECT_EQ(Walk(*backward), (std::vector<int32_t>{7, 2, 1, 0}));
  // Only within the range.
  auto inside = NativeSearchResultBase::CreateNativeSearchResultForward(
      document, u"aa", {}, *document.CreateRange(1, 5));
  EXPECT_EQ(Walk(*inside), (std::vector<int32_t>{1, 2}));
}

TEST(SearchResults, AfterAReplacementTheSearchGoesOnPastIt) {
  struct Case {
    std::u16string text;
    std::u16string find;
    std::u16string replacement;
    bool forward;
    std::u16string expected;
  };
  for (const Case& c : {
           // A replacement that holds the search string is not searched again.
           Case{u"ab ab", u"ab", u"abab", true, u"abab abab"},
           Case{u"ab ab", u"ab", u"abab", false, u"abab abab"},
           Case{u"aaaa", u"a", u"", true, u""},
           Case{u"aaaa", u"a", u"", false, u""},
           Case{u"aaaa", u"aa", u"b", false, u"bb"},
           Case{u"cat cat.", u"cat", u"dog", true, u"dog dog."},
       }) {
    auto model = Plain(c.text);
    NativeSubDocument& document = model->Native();
    auto result = c.forward ? NativeSearchResultBase::CreateNativeSearchResultForward(
                                  document, c.find, {}, *Whole(*model))
                            : NativeSearchResultBase::CreateNativeSearchResultBackward(
                                  document, c.find, {}, *Whole(*model));
    Walk(*result, &c.replacement);
    EXPECT_EQ(model->Text(), c.expected)
        << std::string(c.text.begin(), c.text.end()) << (c.forward ? " forward" : " backward");
  }
}

TEST(SearchResults, RegexMatchesGiveTheirGroupsPositions) {
  // The hidden XX lies inside group 1: positions and ranges are the story's, past it.
  auto model = Rtf("ab{\\v XX}cd ef\\par");
  NativeSubDocument& document = model->Native();
  NativeRegexSearchResult result(document, std::make_shared<const Regex>(u"(\\w+) (x)?(\\w+)"),
                                 *Whole(*model), 128);
  ASSERT_TRUE(result.FindNext());
  const std::shared_ptr<IRichEditRegexSearchMatch> match = result.Match();
  EXPECT_EQ(match->Position(), 0);
  EXPECT_EQ(match->Length(), 7);
  EXPECT_EQ(match->Value(), u"abcd ef");
  EXPECT_EQ(SpanOf(match->Range()), (Span{0, 9}));
  EXPECT_EQ(SpanOf(result.CurrentResult()), (Span{0, 9}));
  const std::shared_ptr<IRichEditRegexSearchGroupCollection> groups = match->Groups();
  ASSERT_EQ(groups->Count(), 4);
  EXPECT_EQ(groups->GetItem(4), nullptr);
  struct Expected {
    int32_t position;
    std::u16string value;
    Span range;
  };
  const std::vector<Expected> expected = {
      {0, u"abcd ef", {0, 9}}, {0, u"abcd", {0, 6}}, {0, u"", {0, 0}}, {7, u"ef", {7, 2}}};
  for (int32_t i = 0; i < groups->Count(); ++i) {
    const std::shared_ptr<IRichEditRegexSearchGroup> group = groups->GetItem(i);
    EXPECT_EQ(group->Position(), expected[i].position) << i;
    EXPECT_EQ(group->Value(), expected[i].value) << i;
    EXPECT_EQ(SpanOf(group->Range()), expected[i].range) << i;
  }
  result.Replace(u"$3 $1");
  EXPECT_EQ(model->Text(), u"ef abcd");
  EXPECT_FALSE(result.FindNext());
}

TEST(SearchResults, RegexFindNextAlwaysMovesOn) {
  struct Case {
    std::string rtf_body;
    std::u16string pattern;
    std::u16string replacement;
    std::vector<int32_t> starts;
    std::u16string replaced;
  };
  for (const Case& c : {
           Case{"abc", u"x*", u"-", {0, 1, 2}, u"-a-b-c"},
           // After an empty match, the next visible position: the hidden H is stepped over.
           Case{"a{\\v H}b", u"x*", u"", {0, 2}, u"aHb"},
           Case{"me@home you@work",
                u"(\\w+)@(\\w+)",
                u"$2 at $1",
                {0, 8},
                u"home at me work at you"},
           Case{"aaa", u"a*", u"<$&>", {0}, u"<aaa>"},
       }) {
    auto model = Rtf(c.rtf_body + "\\par");
    NativeSubDocument& document = model->Native();
    auto regex = std::make_shared<const Regex>(c.pattern);
    NativeRegexSearchResult find(document, regex, *Whole(*model), 128);
    EXPECT_EQ(Walk(find), c.starts) << c.rtf_body;
    NativeRegexSearchResult replace(document, regex, *Whole(*model), 128);
    Walk(replace, &c.replacement);
    EXPECT_EQ(model->Text(), c.replaced) << c.rtf_body;
  }
}

// A search that found nothing more after an edit took its match out still stands on that match:
// the undo of the edit brings it back, and the range searched, as it does a range of the caller's.
TEST(SearchResults, TheUndoOfAnEditBringsBackTheMatchAFailedFindNextKept) {
  struct Case {
    const char* search;
    int32_t start;  // of the text deleted
    int32_t length;
  };
  for (const Case& c : {
           Case{"forward", 2, 5},   // around the match
           Case{"forward", 3, 2},   // the match itself
           Case{"backward", 2, 2},  // across its start
           Case{"backward", 0, 8},  // all the text the range held
           Case{"regex", 2, 5},
           Case{"regex", 0, 8},
       }) {
    SCOPED_TRACE(std::string(c.search) + " " + std::to_string(c.start) + "+" +
                 std::to_string(c.length));
    ApiDocument doc(u"xx ab yy");
    IRichEditDocument& api = doc.Api();
    const std::string search = c.search;
    const std::shared_ptr<IRichEditSearchResult> result =
        search == "regex" ? api.StartSearch(std::make_shared<Regex>(u"ab"), api.Range())
                          : api.StartSearch(u"ab", {},
                                            search == "forward" ? RichEditSearchDirection::Forward
                                                                : RichEditSearchDirection::Backward,
                                            api.Range());
    ASSERT_TRUE(result->FindNext());
    const DocumentRangePtr callers = api.CreateRange(3, 2);
    api.Delete(api.CreateRange(c.start, c.length));
    EXPECT_FALSE(result->FindNext());
    doc.Model().History().Undo();
    ASSERT_EQ(doc.Text(), u"xx ab yy");
    EXPECT_EQ(SpanOf(callers), (Span{3, 2}));
    EXPECT_EQ(SpanOf(result->CurrentResult()), (Span{3, 2}));
    result->Reset();
    ASSERT_TRUE(result->FindNext());
    EXPECT_EQ(SpanOf(result->CurrentResult()), (Span{3, 2}));
  }
}

}  // namespace
}  // namespace qw
