// The background formatter over the real document formatter: a document laid out on the worker,
// then laid out again after an edit, must match a layout made in one go.
#include <gtest/gtest.h>

#include <string>

#include "base/ui_dispatcher.h"
#include "formatter_support.h"
#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "model/formatting/paragraph_properties.h"
#include "model/story/simple_paragraph.h"
#include "plain_controllers.h"
#include "view/core/background_formatter.h"
#include "view/core/formatter_layout_engine.h"
#include "worker_waits.h"

namespace qw {
namespace {

std::unique_ptr<DocumentModel> Paragraphs(int32_t count) {
  std::unique_ptr<DocumentModel> model = MakeLayoutModel();
  std::u16string text;
  for (int32_t i = 0; i < count; ++i) {
    if (i > 0) text += u'\r';
    text += u"paragraph " + std::u16string(static_cast<size_t>(i % 7 + 1), u'x') + u" of text";
  }
  SetStoryText(*model, text);
  // Centred rows: only the final pass moves their boxes into place.
  const auto& paragraphs = model->MainPieceTable()->Paragraphs();
  for (int32_t i = 0; i < paragraphs.Count(); i += 2)
    paragraphs[i]->ParagraphProperties().SetAlignment(ParagraphAlignment::Center);
  return model;
}

int32_t RowCountInOneGo(DocumentModel& model) {
  PlainLayout layout(model);
  layout.FormatToEnd();
  return layout.RowCount();
}

// Every box's bounds, page by page: what the final pass moves (base lines, alignment) shows here.
std::string BoxBounds(PlainLayout& layout) {
  std::string out;
  for (int32_t p = 0; p < layout.Pages().Count(); ++p) {
    Page& page = *layout.Pages().GetItem(p);
    for (int32_t a = 0; a < page.Areas().Count(); ++a) {
      PageArea& area = *page.Areas().GetItem(a);
      for (int32_t c = 0; c < area.Columns().Count(); ++c) {
        Column& column = *area.Columns().GetItem(c);
        for (int32_t r = 0; r < column.Rows().Count(); ++r) {
          Row& row = *column.Rows().GetItem(r);
          for (int32_t b = 0; b < row.Boxes().Count(); ++b) {
            const Rect& bounds = row.Boxes().GetItem(b)->Bounds();
            out += std::to_string(bounds.left) + "," + std::to_string(bounds.top) + "," +
                   std::to_string(bounds.Width()) + "," + std::to_string(bounds.Height()) + " ";
          }
          out += "\n";
        }
      }
    }
  }
  return out;
}

std::string FinalBoxBoundsInOneGo(DocumentModel& model) {
  PlainLayout layout(model);
  layout.FormatToEnd();
  layout.FormatFinal();
  return BoxBounds(layout);
}

TEST(LayoutWorker, LaysOutTheWholeDocumentAndAgainAfterAnEdit) {
  std::unique_ptr<DocumentModel> model = Paragraphs(200);
  PlainLayout layout(*model);
  DocumentFormatterLayoutEngine engine(layout.Formatter(), layout.Layout());
  BackgroundFormatter formatter(engine);
  int32_t pages_seen = 0;
  formatter.PageFormattingComplete().Add(
      [&](BackgroundFormatter&, const PageFormattingCompleteEventArgs&) { ++pages_seen; });
  formatter.Start();
  formatter.BeginDocumentRendering(nullptr);
  formatter.EndDocumentRendering();
  formatter.WaitForPrimaryLayoutComplete();
  ASSERT_TRUE(formatter.PrimaryLayoutComplete());
  ASSERT_GT(layout.Pages().Count(), 1);
  EXPECT_EQ(pages_seen, layout.Pages().Count());
  // The paint finished the pages it asked for; the worker finishes the rest, which the end of
  // layout added to its range.
  EXPECT_TRUE(testing::WaitForTheWorker(formatter, [&] {
    for (int32_t i = 0; i < layout.Pages().Count(); ++i)
      if (!layout.Pages().GetItem(i)->SecondaryFormattingComplete()) return false;
    return true;
  }));
  // The worker's secondary layout is the final pass: boxes stand where a final pass puts them.
  // (Taken before any other layout: the paragraphs' boxes are shared between layouts.)
  // The one-go layouts share those boxes too: the worker, still running, stays suspended.
  formatter.BeginDocumentUpdate();
  const std::string worker_bounds = BoxBounds(layout);
  EXPECT_EQ(worker_bounds, FinalBoxBoundsInOneGo(*model));
  EXPECT_EQ(layout.RowCount(), RowCountInOneGo(*model));
  formatter.EndDocumentUpdate();

  // Type at the start of the second page, as the control does: suspended, the controller reset
  // from the change, then the formatter told.
  PieceTable& story = *model->MainPieceTable();
  formatter.BeginDocumentUpdate();
  const int32_t at = layout.Pages().GetItem(1)->GetFirstPosition(story).LogPosition();
  story.InsertText(at, u"typed text that makes the row longer than it was before ");
  DocumentModelPosition from = DocumentModelPosition::FromLogPosition(&story, at);
  layout.InvalidateParagraph(from.ParagraphIndex());
  layout.Controller().ResetFrom(from, false);
  formatter.UpdateSecondaryPositions(from, from);
  formatter.NotifyDocumentChanged(from, from, DocumentLayoutResetType::PrimaryLayoutFormPosition);
  // Asked while the worker is still suspended: once resumed, it may lay the rest out again before
  // the interface thread looks.
  EXPECT_FALSE(formatter.PrimaryLayoutComplete());
  formatter.EndDocumentUpdate();

  formatter.WaitForPrimaryLayoutComplete();
  EXPECT_TRUE(formatter.PrimaryLayoutComplete());
  // The worker may still be finishing pages, whose boxes the one-go layout shares.
  formatter.BeginDocumentUpdate();
  EXPECT_EQ(layout.RowCount(), RowCountInOneGo(*model));
  formatter.EndDocumentUpdate();
}

// While the worker may run layout, what layout writes into the model (a text box's fitted
// height) is posted to the interface thread; once the worker is gone it is written at once again.
TEST(LayoutWorker, ModelWritesArePostedWhileTheWorkerRuns) {
  std::unique_ptr<DocumentModel> model = Paragraphs(5);
  PlainLayout layout(*model);
  DocumentFormatterLayoutEngine engine(layout.Formatter(), layout.Layout());
  QueueUiDispatcher dispatcher;
  {
    BackgroundFormatter formatter(engine, &dispatcher);
    EXPECT_EQ(layout.Layout().ModelWriteDispatcher(), nullptr);
    formatter.Start();
    EXPECT_EQ(layout.Layout().ModelWriteDispatcher(), &dispatcher);
    formatter.WaitForPrimaryLayoutComplete();
  }
  EXPECT_EQ(layout.Layout().ModelWriteDispatcher(), nullptr);
}

}  // namespace
}  // namespace qw
