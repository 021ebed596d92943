// The content inserters as the sub-document uses them: nothing to insert opens no update, the
// append mode's final mark, streams through the registered readers with the target's import
// listeners, and copies of ranges with the source's or the destination's formatting.
#include "api/content_inserters.h"

#include <gtest/gtest.h>

#include <string>

#include "api_test_support.h"
#include "base/exception.h"
#include "base/stream.h"
#include "formats/core/internal_api.h"
#include "model/document/document_events.h"
#include "model/formatting/character_properties.h"
#include "model/story/simple_paragraph.h"
#include "model/story/text_run_collection.h"
#include "model/story/text_runs.h"
#include "support/message_of.h"

namespace qw {
namespace {

using testing::ApiDocument;
using testing::Span;
using testing::SpanOf;

TEST(DocumentApiInserters, NothingToInsertOpensNoUpdate) {
  // Counts the updates the document begins. The three empty inserters must leave it at 0, whatever
  // position they are given.
  ApiDocument doc(u"abc");
  int updates = 0;
  const EventToken token = doc.Model().Events().BeginDocumentUpdate().Add(
      [&](DocumentModel*, const EventArgs&) { ++updates; });
  DocumentTextContentInserter text(u"");
  EXPECT_FALSE(text.InsertContent(doc.Story(), 1));
  DocumentSingleLineTextContentInserter line(u"");
  EXPECT_FALSE(line.InsertContent(doc.Story(), 1));
  DocumentRtfTextContentInserter rtf(u"", RichEditInsertOptions::KeepSourceFormatting);
  EXPECT_FALSE(rtf.InsertContent(doc.Story(), 1));
  EXPECT_EQ(updates, 0);
  // The counterpart to the zero above: one character opens exactly one update, which also proves
  // that the handler was connected all along.
  DocumentTextContentInserter some(u"x");
  EXPECT_TRUE(some.InsertContent(doc.Story(), 1));
  EXPECT_EQ(updates, 1);
  // The handler holds a reference to the local counter, and the document is destroyed after that
  // counter, so the handler is taken off first.
  doc.Model().Events().BeginDocumentUpdate().Remove(token);
}

TEST(DocumentApiInserters, AppendModeLeavesOneFinalMarkWithTheInsertedFormatting) {
  ApiDocument doc(u"ab");
  IRichEditDocument& api = doc.Api();
  // The first paragraph is plain and the second is centred and bold, so the properties of the last
  // mark tell which paragraph it came from.
  MemoryStream rtf(std::string_view("{\\rtf1\\ansi one\\par\\qc\\b two}"));
  const DocumentRangePtr appended = api.AppendDocumentContent(rtf, RichEditDocumentFormat::Rtf);
  EXPECT_EQ(doc.Text(), u"ab\rone\rtwo");
  // "ab" takes positions 0 and 1 and its own paragraph mark position 2, so the appended content
  // starts at 3.
  EXPECT_EQ(appended->Start()->ToInt(), 3);
  PieceTable& story = doc.Story();
  story.CheckInvariants();
  // The three are "ab", "one" and "two". A fourth, empty paragraph here would mean that the old
  // final mark was left behind the new text.
  ASSERT_EQ(story.Paragraphs().Count(), 3);
  const SimpleParagraph& last = *story.Paragraphs().Last();
  EXPECT_EQ(last.GetMergedParagraphProperties().Info().alignment, ParagraphAlignment::Center);
  // The last run of the story is its final paragraph mark, so this reads the bold of the mark and
  // not of the letters "two".
  const TextRunBase& mark = *story.Runs().Last();
  EXPECT_TRUE(mark.GetMergedCharacterProperties().Info().font_bold);
}

TEST(DocumentApiInserters, StreamsNeedAReaderAndAreHeardByTheTarget) {
  ApiDocument doc(u"ab");
  IRichEditDocument& api = doc.Api();
  std::vector<RichEditDocumentFormat> heard;
  InternalAPIOf(doc.Model())
      .BeforeImport()
      .Add([&](InternalAPI*, const BeforeImportEventArgs& args) {
        heard.push_back(args.DocumentFormat());
      });
  MemoryStream rtf(std::string_view("{\\rtf1\\ansi x}"));
  api.InsertDocumentContent(api.CreatePosition(0), rtf, RichEditDocumentFormat::Rtf);
  // One entry means that a single insertion raises the event once. The check stands before the
  // refused stream, so it says nothing about that one.
  EXPECT_EQ(heard, (std::vector<RichEditDocumentFormat>{RichEditDocumentFormat::Rtf}));
  MemoryStream unknown(std::string_view("x"));
  EXPECT_EQ(testing_support::MessageOf<Exception>([&] {
              api.InsertDocumentContent(api.CreatePosition(0), unknown,
                                        RichEditDocumentFormat::Undefined);
            }),
            u"File format is not supported");
  EXPECT_EQ(doc.Text(), u"x\rab");  // the stream's last paragraph comes along
  // The refused insertion threw, and an update left open by it would still be counted here.
  EXPECT_FALSE(doc.Model().IsUpdateLocked());
}

TEST(DocumentApiInserters, RangeCopiesKeepOrMatchFormattingByOption) {
  ApiDocument source;
  // Bold comes with the style as well as directly, while italic is set only on the text itself.
  // Italic is therefore the property that does not depend on how styles are carried over.
  source.Api().SetRtfText(
      u"{\\rtf1\\ansi{\\stylesheet{\\s0 Normal;}{\\s1\\b Strong;}}{\\s1\\b\\i copied\\par}}");
  struct Case {
    RichEditInsertOptions options;
    bool italic;
  };
  // Direct italic is expected to survive under both options.
  for (const Case c : {Case{RichEditInsertOptions::KeepSourceFormatting, true},
                       Case{RichEditInsertOptions::MatchDestinationFormatting, true}}) {
    ApiDocument doc(u"ab");
    IRichEditDocument& api = doc.Api();
    // The range covers the six letters without the paragraph mark, so the copy lands between "a"
    // and "b" without splitting the paragraph.
    const DocumentRangePtr inserted =
        api.InsertDocumentContent(api.CreatePosition(1), source.Api().CreateRange(0, 6), c.options);
    EXPECT_EQ(doc.Text(), u"acopiedb");
    // The second number is a length: the copy starts at 1 and ends before 7.
    EXPECT_EQ(SpanOf(inserted), (Span{1, 6}));
    // Position 2 lies inside the inserted text, so the run found is a copied one and not that of
    // "a" or "b".
    const TextRunBase& run = *doc.Story().Runs()[doc.Story().FindRunInfo(2, 1).Start().RunIndex()];
    EXPECT_EQ(run.GetMergedCharacterProperties().Info().font_italic, c.italic);
  }
}

TEST(DocumentApiInserters, ATargetWithoutAnImportManagerIsAnInternalError) {
  auto model = DocumentModel::Create();
  InitializeDocumentEngine();
  AddDocumentFormatServices(*model);
  // Removed only after the format services were added, so that the model has the rest of them and
  // lacks just this one.
  model->Services()->RemoveService<IDocumentImportManagerService>();
  MemoryStream rtf(std::string_view("{\\rtf1\\ansi x}"));
  DocumentStreamContentInserter inserter(rtf, RichEditDocumentFormat::Rtf, u"",
                                         RichEditInsertOptions::MatchDestinationFormatting);
  EXPECT_EQ(testing_support::MessageOf<Exception>(
                [&] { inserter.InsertContent(*model->MainPieceTable(), 0); }),
            u"An internal error occurred");
  // The inserter has failed by throwing, and the model must not stay locked after it.
  EXPECT_FALSE(model->IsUpdateLocked());
}

}  // namespace
}  // namespace qw
