// The sub-document's operations through the document object: what each inserts, deletes or
// replaces and the range it answers, each write one undo step that gives the old text back, and
// the formats a range reads back in.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "api/search_results.h"
#include "api_test_support.h"
#include "base/regex.h"
#include "base/stream.h"
#include "model/core/selection_ranges.h"
#include "model/document/document_model.h"
#include "model/story/simple_paragraph.h"

namespace qw {
namespace {

using testing::ApiDocument;
using testing::Span;
using testing::SpanOf;

// One row of the table below: a starting text, an edit run on it, and what must be true
// afterwards.
struct EditCase {
  const char* name;
  std::u16string text;
  // The edit; answers the range it reports (or null).
  std::function<DocumentRangePtr(IRichEditDocument&)> edit;
  // Unset where the model decides what the text becomes (a line break in a single line).
  std::optional<std::u16string> expected_text;
  // Start and length of the answered range. Edits that answer null are expected as {-1, -1}.
  Span expected_range;
  // The paragraph closed by the final mark counts too, though that mark is not part of the text:
  // "abcd" is one paragraph and "ab\r" is two.
  int32_t expected_paragraphs;
};

// Rows differ only in the edit; the loop at the end puts each through the same checks of text,
// range, paragraph count, undo and redo. A new operation needs just a new row.
TEST(DocumentApiOperations, EditsAnswerWhatTheyChangedAsOneUndoStep) {
  const std::vector<EditCase> cases = {
      {"three letters at 2 of five",
       u"abcde",
       [](IRichEditDocument& d) { return d.InsertText(d.CreatePosition(2), u"xyz"); },
       u"abxyzcde",
       {2, 3},
       1},
      {"an empty text at a clamped position",
       u"abcde",
       [](IRichEditDocument& d) { return d.InsertText(d.CreatePosition(40), u""); },
       u"abcde",
       {5, 0},
       1},
      {"a negative position is clamped to the start",
       u"abc",
       [](IRichEditDocument& d) { return d.InsertText(d.CreatePosition(-3), u"x"); },
       u"xabc",
       {0, 1},
       1},
      {"a line break makes two paragraphs",
       u"abcd",
       [](IRichEditDocument& d) { return d.InsertText(d.CreatePosition(2), u"x\ny"); },
       u"abx\ryc"
       u"d",
       {2, 3},
       2},
      {"a single line does not split the paragraph",
       u"abcd",
       [](IRichEditDocument& d) { return d.InsertSingleLineText(d.CreatePosition(2), u"x\ny"); },
       std::nullopt,
       {2, 3},
       1},
      {"appended text lands before the final mark",
       u"ab",
       [](IRichEditDocument& d) { return d.AppendText(u"cd"); },
       u"abcd",
       {2, 2},
       1},
      {"appended single line",
       u"ab",
       [](IRichEditDocument& d) { return d.AppendSingleLineText(u"cd"); },
       u"abcd",
       {2, 2},
       1},
      {"deleting the whole range keeps the final mark",
       u"ab\rcd",
       [](IRichEditDocument& d) {
         // The range includes the final mark, which a story cannot lose. The mark between the two
         // paragraphs goes with the text, so one empty paragraph remains.
         d.Delete(d.Range());
         return nullptr;
       },
       u"",
       {-1, -1},
       1},
      {"an empty range deletes nothing",
       u"abcd",
       [](IRichEditDocument& d) {
         // As the text stays the same, the loop also requires that no undo step was recorded.
         d.Delete(d.CreateRange(2, 0));
         return nullptr;
       },
       u"abcd",
       {-1, -1},
       1},
      {"a backward range deletes its span",
       u"abcdef",
       [](IRichEditDocument& d) {
         // A negative length reaches back from the start: 4 and -3 cover positions 1 up to 4, so
         // "bcd" goes and "aef" remains.
         d.Delete(d.CreateRange(4, -3));
         return nullptr;
       },
       u"aef",
       {-1, -1},
       1},
      {"a backward range is replaced over its span",
       u"abcdef",
       [](IRichEditDocument& d) {
         // The same span as in the row above, "bcd", gives way to the new text.
         d.Replace(d.CreateRange(4, -3), u"X");
         return nullptr;
       },
       u"aXef",
       {-1, -1},
       1},
      {"a paragraph inserted in the middle",
       u"abcd",
       [](IRichEditDocument& d) {
         d.InsertParagraph(d.CreatePosition(2));
         return nullptr;
       },
       u"ab\rcd",
       {-1, -1},
       2},
      {"an appended paragraph",
       u"ab",
       [](IRichEditDocument& d) {
         // The new mark goes in before the final one, so the second paragraph is empty.
         d.AppendParagraph();
         return nullptr;
       },
       u"ab\r",
       {-1, -1},
       2},
      {"RTF text inserted in the middle",
       u"abcd",
       [](IRichEditDocument& d) {
         // The RTF holds no paragraph break, so its text joins the paragraph it lands in, and the
         // answered range covers just the two letters.
         return d.InsertRtfText(d.CreatePosition(2), u"{\\rtf1\\ansi {\\b XY}}");
       },
       u"abXYcd",
       {2, 2},
       1},
  };
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Every row gets its own document, so an undo step found later can only come from that row's
    // edit.
    ApiDocument doc(c.text);
    const DocumentRangePtr result = c.edit(doc.Api());
    // Kept for two later uses: deciding whether the edit changed anything, and checking that redo
    // restores exactly this text.
    const std::u16string after = doc.Text();
    if (c.expected_text) {
      EXPECT_EQ(after, *c.expected_text);
    }
    EXPECT_EQ(SpanOf(result), c.expected_range);
    EXPECT_EQ(doc.Story().Paragraphs().Count(), c.expected_paragraphs);
    doc.Story().CheckInvariants();
    DocumentHistory& history = doc.Model().History();
    // Rows that leave the text alone stop here, since there is no step to undo or redo.
    if (after == c.text) {
      EXPECT_FALSE(history.CanUndo()) << "nothing changed, so nothing to undo";
      continue;
    }
    // A single undo must bring back the whole old text and leave nothing more to undo; an edit
    // recorded as several steps fails one of the two checks.
    history.Undo();
    EXPECT_EQ(doc.Text(), c.text);
    EXPECT_FALSE(history.CanUndo()) << "more than one undo step";
    history.Redo();
    EXPECT_EQ(doc.Text(), after);
  }
}

TEST(DocumentApiOperations, ReplacingTheWholeRangeKeepsTheFinalMark) {
  ApiDocument doc(u"abc\rdef");
  IRichEditDocument& api = doc.Api();
  // Replace answers the change in length. Seven characters give way to one, so the answer is -6;
  // the final mark stays and is not counted.
  EXPECT_EQ(api.Replace(api.Range(), u"x"), 1 - 7);
  EXPECT_EQ(doc.Text(), u"x");
  EXPECT_EQ(doc.Story().Paragraphs().Count(), 1);
}

TEST(DocumentApiOperations, AppendedContentStartsOnePastTheOldEnd) {
  ApiDocument source(u"xy\rz");
  ApiDocument doc(u"ab");
  IRichEditDocument& api = doc.Api();
  const DocumentRangePtr appended = api.AppendDocumentContent(source.Api().Range());
  // "ab" takes positions 0 and 1 and its mark position 2, so the appended content begins at 3, in
  // a paragraph of its own.
  EXPECT_EQ(appended->Start()->ToInt(), 3);
  EXPECT_EQ(doc.Text(), u"ab\rxy\rz");
  doc.Story().CheckInvariants();
  // A range of no length inserts nothing.
  const DocumentRangePtr nothing =
      api.InsertDocumentContent(api.CreatePosition(1), source.Api().CreateRange(1, 0));
  EXPECT_EQ(nothing->Length(), 0);
  EXPECT_EQ(doc.Text(), u"ab\rxy\rz");
}

TEST(DocumentApiOperations, StreamsGoThroughTheReaders) {
  ApiDocument doc(u"ab");
  IRichEditDocument& api = doc.Api();
  MemoryStream rtf(std::string_view("{\\rtf1\\ansi one\\par two}"));
  const DocumentRangePtr inserted =
      api.InsertDocumentContent(api.CreatePosition(1), rtf, RichEditDocumentFormat::Rtf);
  // The stream's last paragraph comes along; what follows it is the story's own.
  const std::u16string text = doc.Text();
  EXPECT_EQ(text.substr(0, 8), u"aone\rtwo");
  EXPECT_EQ(text.back(), u'b');
  // The range covers everything but the leading "a" and the trailing "b". For a text of
  // "aone\rtwo\rb", ten characters, that is start 1 and length 8.
  EXPECT_EQ(SpanOf(inserted), (Span{1, static_cast<int32_t>(text.size()) - 2}));
  doc.Story().CheckInvariants();
  MemoryStream bytes(std::string_view("whatever"));
  const std::u16string before = doc.Text();
  // With no format named, this overload throws instead of guessing one from the bytes.
  EXPECT_THROW(
      api.InsertDocumentContent(api.CreatePosition(0), bytes, RichEditDocumentFormat::Undefined),
      Exception);
  EXPECT_EQ(doc.Text(), before);
  // The failed insert must also release any update lock it took, or the model would stay locked
  // after the exception.
  EXPECT_FALSE(doc.Model().IsUpdateLocked());
}

TEST(DocumentApiOperations, RangesReadBackAsTextRtfAndDocx) {
  ApiDocument doc(u"hello world");
  IRichEditDocument& api = doc.Api();
  EXPECT_EQ(api.GetText(api.CreateRange(6, 5)), u"world");
  // Read backward from 11, this is the same span as the line before: positions 6 up to 11.
  EXPECT_EQ(api.GetText(api.CreateRange(11, -5)), u"world");
  EXPECT_EQ(api.GetText(api.CreateRange(3, 0)), u"");
  // An empty range gives nothing at all in each format, not an RTF shell or a package without
  // text.
  EXPECT_EQ(api.GetRtfText(api.CreateRange(3, 0)), u"");
  EXPECT_TRUE(api.GetOpenXmlBytes(api.CreateRange(3, 0)).empty());
  EXPECT_NE(api.GetRtfText(api.CreateRange(0, 5)).find(u"hello"), std::u16string::npos);
  const std::vector<uint8_t> docx = api.GetOpenXmlBytes(api.Range());
  // Stops the test before the two index reads below if the result is too short.
  ASSERT_GE(docx.size(), 2U);
  // A DOCX file is a ZIP package, and those begin with the letters PK.
  EXPECT_EQ(docx[0], 'P');
  EXPECT_EQ(docx[1], 'K');
}

TEST(DocumentApiOperations, FindAndReplaceRunOverTheStoryOrARange) {
  ApiDocument doc(u"cat dog cat bird cat");
  IRichEditDocument& api = doc.Api();
  std::vector<Span> found;
  for (const DocumentRangePtr& r : api.FindAll(u"cat", {})) found.push_back(SpanOf(r));
  EXPECT_EQ(found, (std::vector<Span>{{0, 3}, {8, 3}, {17, 3}}));
  // The range covers positions 1 up to 13. The match at 0 starts before it and the one at 17 lies
  // after it, which leaves the one at 8.
  EXPECT_EQ(api.FindAll(u"cat", {}, api.CreateRange(1, 12)).size(), 1U);
  EXPECT_EQ(api.FindAll(std::make_shared<const Regex>(u"\\w+")).size(), 5U);
  // The second match ends at 11, exactly where the range ends, and still counts. The third lies
  // outside and is kept.
  EXPECT_EQ(api.ReplaceAll(u"cat", u"lion", {}, api.CreateRange(0, 11)), 2);
  EXPECT_EQ(doc.Text(), u"lion dog lion bird cat");
  // Both replacements are one undo step.
  doc.Model().History().Undo();
  EXPECT_EQ(doc.Text(), u"cat dog cat bird cat");
  // "$1" stands for what the group caught, so each "cat" shrinks to its "a".
  EXPECT_EQ(api.ReplaceAll(std::make_shared<const Regex>(u"c(a)t"), u"$1"), 3);
  EXPECT_EQ(doc.Text(), u"a dog a bird a");
  // Positions 0 up to 7 hold "a dog a", with matches at 0 and 6.
  const auto backward =
      api.StartSearch(u"a", {}, RichEditSearchDirection::Backward, api.CreateRange(0, 7));
  ASSERT_TRUE(backward->FindNext());
  EXPECT_EQ(SpanOf(backward->CurrentResult()), (Span{6, 1}));  // the last one first
}

TEST(DocumentApiOperations, UpdateBracketsHoldTheModelUpdateUntilClosed) {
  ApiDocument doc(u"abc");
  IRichEditDocument& api = doc.Api();
  api.BeginUpdate();
  EXPECT_TRUE(doc.Model().IsUpdateLocked());
  api.AppendText(u"d");
  api.EndUpdate();
  EXPECT_FALSE(doc.Model().IsUpdateLocked());
  api.SelectAll();
  // The selection takes in the final mark: four letters and the mark make 5.
  EXPECT_EQ(doc.Model().Selection().Length(), 5);
}

}  // namespace
}  // namespace qw
