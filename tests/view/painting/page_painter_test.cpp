// The page painter's walk over the layout API, on hand-made pages and a logging exporter: what is
// drawn, skipped and clipped, and what the row export lists.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/exception.h"
#include "layout/boxes/box.h"
#include "layout/boxes/document_layout.h"
#include "layout/boxes/floating_object_boxes.h"
#include "layout/boxes/row.h"
#include "model/document/document_model.h"
#include "model/document/document_stories.h"
#include "model/document/piece_table.h"
#include "model/drawing/floating_object_anchor_run.h"
#include "model/drawing/foot_notes.h"
#include "view/layout_api/rich_edit_document_layout.h"
#include "view/painting/document_layout_exporter.h"
#include "view/painting/page_painter.h"

namespace qw {
namespace {

// Turns each export call into a word in the log, so a test can compare a whole paint with one
// expected list. The public fields steer the answers the walk gets and are set before painting.
class LoggingExporter : public DocumentLayoutExporter {
 public:
  LoggingExporter(CustomDocumentModel& model, std::vector<std::string>& log)
      : DocumentLayoutExporter(model), log_(log) {}
  Painter& GetPainter() override { throw NotImplementedException(); }
  RectF GetClipBounds() override { return clip; }
  // Unlike the drawing calls this is not logged, so clip changes do not show up in the expected
  // lists. The clip itself can be read from the text entries when log_stories is set.
  void SetClipBounds(const RectF& bounds) override { clip = bounds; }
  // The limit is exclusive: with visible_bottom at 500 a row with its top at 0 is shown, and one
  // at 500 or 600 is not. The default lets through any row whose top is below INT32_MAX.
  bool ShouldExportRow(Row& row) override { return row.Bounds().top < visible_bottom; }
  void ExportTextBox(Box& /*box*/) override {
    if (log_stories) {
      const bool main = PieceTable() == DocumentModel().MainPieceTable();
      // The clip's bottom edge is its top plus its height, so {0, 0, 1000, 1000} gives 1000. The
      // cast drops the fraction, which keeps the logged text exact.
      log_.push_back(std::string(main ? "text main" : "text other") + " clip bottom " +
                     std::to_string(static_cast<int64_t>(clip.y + clip.height)));
      return;
    }
    log_.push_back("text");
  }
  void ExportUnderlineBox(SimpleRow& /*row*/, UnderlineBox& /*box*/) override {
    log_.push_back("underline");
  }
  void ExportStrikeoutBox(SimpleRow& /*row*/, UnderlineBox& /*box*/) override {
    log_.push_back("strikeout");
  }
  void ExportErrorBox(ErrorBox& /*box*/) override { log_.push_back("error"); }
  void ExportNumberingListBox(Box& /*box*/) override { log_.push_back("number"); }
  void ExportTabSpaceBox(Box& /*box*/) override { log_.push_back("tab"); }
  void ExportHighlightArea(const HighlightArea& /*area*/) override { log_.push_back("highlight"); }
  // Answers true without looking at the box's angle, so the rotation bracket is logged even around
  // an object that is not turned.
  bool BeginExportRotatedBox(FloatingObjectBox& /*box*/) override {
    log_.push_back("rotate");
    return true;
  }
  void EndExportRotatedBox(bool /*pushed*/) override { log_.push_back("end rotate"); }
  void ExportFloatingObjectShape(FloatingObjectBox& /*box*/) override { log_.push_back("shape"); }
  void ExportParagraphFrameShape(ParagraphFrameBox& /*frame*/) override {
    log_.push_back("paragraph frame");
  }
  // The output arguments are left as they came; just the returned flag tells the walk whether the
  // content of the text box may be painted.
  bool BeginExportCompositeObject(const Rect& /*bounds*/, CustomPieceTable* /*piece_table*/,
                                  RectF& /*old_clip*/, RectF& /*clip*/,
                                  CustomPieceTable*& /*old_piece_table*/) override {
    log_.push_back("composite");
    return composite_succeeds;
  }

  RectF clip = InfiniteClipBounds();
  int32_t visible_bottom = INT32_MAX;
  bool composite_succeeds = true;
  bool log_stories = false;

 private:
  std::vector<std::string>& log_;
};

class PagePainterFixture : public ::testing::Test {
 protected:
  // Builds a page with one body area and one empty column. Rows are left to the tests, which add
  // them through AddRow.
  PagePainterFixture() {
    page_ = MakeRef<Page>();
    page_->SetBounds({0, 0, 1000, 1000});
    area_ = MakeRef<PageArea>(nullptr, nullptr);
    column_ = MakeRef<Column>();
    area_->Columns().Add(column_.Get());
    page_->Areas().Add(area_.Get());
  }

  // Rectangles hold edges, not sizes, so the height is added to the top: AddRow(600, 50) gives a
  // row from 600 to 650. The returned reference is good for as long as the column keeps the row,
  // that is until Rows().Clear().
  Row& AddRow(int32_t top, int32_t height) {
    auto row = MakeRef<Row>();
    row->SetBounds({0, top, 500, top + height});
    auto box = MakeRef<TextBox>();
    box->SetBounds({0, top, 100, top + height});
    row->Boxes().Add(box.Get());
    column_->Rows().Add(row.Get());
    return *row;
  }

  // Paints the page as it stands and returns a copy of the log, which the next call empties. An
  // exporter passed in must write to log_ too, or the result is empty. The layout page is built
  // anew on each call, so changes made to the model page between two paints are seen.
  std::vector<std::string> Paint(LoggingExporter* exporter = nullptr) {
    log_.clear();
    LoggingExporter own(*model_, log_);
    api_page_ = std::make_unique<RichEditLayoutPage>(*page_, nullptr);
    // Without handlers the default painter does the drawing.
    const BeforePagePaintEvent no_handlers;
    PaintPageContent(no_handlers, exporter ? *exporter : own, *page_, 0, api_page_.get());
    return log_;
  }

  std::unique_ptr<DocumentModel> model_ = DocumentModel::Create();
  Ref<Page> page_;
  Ref<PageArea> area_;
  Ref<Column> column_;
  // Kept after Paint so that a test can look into the layout tree. Declared after page_, so it is
  // destroyed before the page it was built from.
  std::unique_ptr<RichEditLayoutPage> api_page_;
  std::vector<std::string> log_;
};

TEST_F(PagePainterFixture, UnderlinesNeedAReadableRowAndErrorMarksDoNot) {
  struct Case {
    int32_t height;
    std::vector<std::string> drawn;
  };
  // The limit is inclusive: a row 40 high keeps its underline and strikeout, one 39 high loses
  // both, and the text and the error mark stay in either case.
  const int32_t readable = 40;
  for (const Case& c : {Case{readable, {"text", "underline", "strikeout", "error"}},
                        Case{readable - 1, {"text", "error"}}}) {
    // The cases share one column; without this the second paint would list the first case's row as
    // well.
    column_->Rows().Clear();
    Row& row = AddRow(0, c.height);
    row.Underlines().Add(MakeRef<UnderlineBox>(0, 1).Get());
    row.Strikeouts().Add(MakeRef<UnderlineBox>(0, 1).Get());
    row.Errors().Add(MakeRef<ErrorBox>().Get());
    LoggingExporter exporter(*model_, log_);
    exporter.SetMinReadableTextHeight(readable);
    EXPECT_EQ(Paint(&exporter), c.drawn) << c.height;
  }
}

TEST_F(PagePainterFixture, ARowReportedInvisibleLosesEverythingAndHighlightsComeFirst) {
  Row& shown = AddRow(0, 50);
  shown.HighlightAreas().Add(HighlightArea(0xFFFFFF00, {0, 0, 50, 50}));
  Row& hidden = AddRow(600, 50);
  // The hidden row carries a highlight, a text box and an error mark, so a missed check for any of
  // these kinds would add a word to the log.
  hidden.HighlightAreas().Add(HighlightArea(0xFFFFFF00, {0, 600, 50, 650}));
  hidden.Errors().Add(MakeRef<ErrorBox>().Get());
  LoggingExporter exporter(*model_, log_);
  exporter.visible_bottom = 500;
  EXPECT_EQ(Paint(&exporter), (std::vector<std::string>{"highlight", "text"}));
}

TEST_F(PagePainterFixture, ANumberWithATabSeparatorIsExportedOnce) {
  Row& row = AddRow(0, 50);
  auto number = MakeRef<NumberingListBoxWithSeparator>();
  number->SetBounds({0, 0, 30, 50});
  number->SetNumberingListText(u"1.");
  auto tab = MakeRef<TabSpaceBox>();
  tab->SetBounds({30, 10, 80, 40});
  // The tab hangs on the number, not in the row's boxes. No "tab" entry is expected: the number's
  // export stands for both.
  number->SetSeparatorBox(tab.Get());
  row.SetNumberingListBox(number.Get());
  EXPECT_EQ(Paint(), (std::vector<std::string>{"number", "text"}));
  // The separator stands as a tab over the number's height.
  auto& mark = static_cast<RichEditNumberingListWithSeparatorBox&>(
      *api_page_->PageAreas().First()->Columns().First()->Rows().First()->NumberingListBox());
  EXPECT_EQ(mark.Separator().Type(), RichEditLayoutType::TabSpaceBox);
  // Left and right come from the tab, 30 to 80, top and bottom from the number, 0 to 50. The
  // layout bounds keep the tab's own 10 to 40.
  EXPECT_EQ(mark.Separator().Bounds(), (Rect{30, 0, 80, 50}));
  EXPECT_EQ(mark.Separator().GetLayoutBounds(), (Rect{30, 10, 80, 40}));
}

// A shaded or bordered paragraph's frame in the text flow is drawn beneath the column's rows, once,
// and only when layout has given it the row it starts with.
TEST_F(PagePainterFixture, AParagraphFrameInTheFlowIsDrawnBeneathTheRowsOnceItHasAFirstRow) {
  Row& first = AddRow(0, 50);
  AddRow(50, 50);
  auto frame = MakeRef<ParagraphFrameBox>(model_->MainPieceTable(), 0);
  frame->SetBounds({0, 0, 500, 100});
  column_->ParagraphFrames().Add(frame.Get());
  // The frame is already in the column at this point, yet nothing is drawn for it. Setting its
  // first row is the sole change before the second paint.
  EXPECT_EQ(Paint(), (std::vector<std::string>{"text", "text"}));
  frame->SetFirstRow(&first);
  EXPECT_EQ(Paint(), (std::vector<std::string>{"paragraph frame", "text", "text"}));
}

TEST_F(PagePainterFixture, ATextBoxWhoseContentCannotBeginStillShowsItsShapeAndEndsItsRotation) {
  AddRow(0, 50);
  auto object = MakeRef<FloatingObjectBox>();
  object->SetBounds({100, 100, 300, 300});
  // The box takes over the layout, which gives it content to begin and so brings the walk to the
  // composite call.
  object->SetDocumentLayout(std::make_unique<DocumentLayout>(model_.get(), nullptr));
  page_->FloatingObjects().Add(object.Get());
  LoggingExporter exporter(*model_, log_);
  // A refused composite must skip just the content. Were the end of the rotation skipped with it,
  // whatever is drawn next would still be turned.
  exporter.composite_succeeds = false;
  EXPECT_EQ(Paint(&exporter),
            (std::vector<std::string>{"text", "rotate", "shape", "composite", "end rotate"}));
}

TEST_F(PagePainterFixture, HeadersAndFootersAreClippedAtTheirContentAndSkippedWhenNothingIsLeft) {
  AddRow(100, 50);
  // Takes the area by its own type, so one helper serves header and footer and SetContentBounds
  // can be called on both. Each area gets one row 40 high, lying within its content.
  const auto add_area = [&](auto area, const Rect& content, int32_t row_top) {
    auto column = MakeRef<Column>();
    auto row = MakeRef<Row>();
    row->SetBounds({0, row_top, 500, row_top + 40});
    // The text box needs no bounds: the exporter logs the clip and the story, not where the box
    // lies.
    auto box = MakeRef<TextBox>();
    row->Boxes().Add(box.Get());
    column->Rows().Add(row.Get());
    area->Columns().Add(column.Get());
    area->SetContentBounds(content);
    return area;
  };
  TextBoxContentType* header_story = TextBoxContentType::Create(*model_);
  TextBoxContentType* footer_story = TextBoxContentType::Create(*model_);
  page_->SetHeader(
      add_area(MakeRef<HeaderPageArea>(header_story, nullptr), Rect{0, 0, 500, 80}, 10).Get());
  page_->SetFooter(
      add_area(MakeRef<FooterPageArea>(footer_story, nullptr), Rect{0, 900, 500, 960}, 910).Get());
  LoggingExporter exporter(*model_, log_);
  exporter.log_stories = true;
  // A finite clip makes the cuts visible. The header's bottom is the smaller of 1000 and 80, the
  // footer's the smaller of 1000 and 960. The body's 1000 shows that the clip was put back after
  // both.
  exporter.clip = RectF{0, 0, 1000, 1000};
  // The footer's column ends at the footer's content; the body's column is not cut.
  EXPECT_EQ(Paint(&exporter),
            (std::vector<std::string>{"text other clip bottom 80", "text other clip bottom 960",
                                      "text main clip bottom 1000"}));
  // A header whose clip comes to nothing is left out; footer and body still draw.
  static_cast<HeaderPageArea*>(page_->Header())->SetContentBounds({0, -10, 0, 0});
  // A fresh exporter, because the clip is state that the first paint has worked on.
  LoggingExporter empty_clip(*model_, log_);
  empty_clip.log_stories = true;
  empty_clip.clip = RectF{};
  const std::vector<std::string> drawn = Paint(&empty_clip);
  // An assertion, not an expectation, since the next lines index into the list. They compare
  // beginnings because the clip's bottom does not matter here.
  ASSERT_EQ(drawn.size(), 2u);
  EXPECT_TRUE(drawn[0].starts_with("text other"));
  EXPECT_TRUE(drawn[1].starts_with("text main"));
}

TEST_F(PagePainterFixture, TheNotesAtThePageFootArePaintedFromTheirStoryBelowTheirSeparator) {
  AddRow(100, 50);
  auto note = MakeRef<FootNotePageArea>(model_->Stories().CreateFootNote(), nullptr, 0);
  auto column = MakeRef<Column>();
  auto row = MakeRef<Row>();
  row->SetBounds({0, 900, 500, 940});
  row->Boxes().Add(MakeRef<TextBox>().Get());
  column->Rows().Add(row.Get());
  note->Columns().Add(column.Get());
  note->SetBounds({0, 900, 500, 940});
  // The separator is a bar 200 wide and 2 high, 18 units above the note. It is logged as
  // "highlight", since it is filled through the same call as a highlight area.
  note->SetSeparatorBounds({0, 880, 200, 882});
  page_->FootNotes().Add(note.Get());
  LoggingExporter exporter(*model_, log_);
  exporter.log_stories = true;
  exporter.clip = RectF{0, 0, 1000, 1000};
  // The body comes first, then the separator, then the note's text in its own story. The note is
  // not cut at its own bounds: its clip still ends at 1000.
  EXPECT_EQ(Paint(&exporter), (std::vector<std::string>{"text main clip bottom 1000", "highlight",
                                                        "text other clip bottom 1000"}));
}

TEST_F(PagePainterFixture, RowExportRefusesWhatItDoesNotExport) {
  Row& row = AddRow(0, 50);
  auto api_row = std::make_unique<RichEditLayoutRow>(row, nullptr);
  RichEditLayoutRowExporter exporter(*api_row);
  SimpleRow simple;
  // The request is refused with an exception, so a caller cannot mistake an unsupported row for an
  // empty one.
  EXPECT_THROW(exporter.ExportSimpleRow(simple), NotImplemented);
}

}  // namespace
}  // namespace qw
