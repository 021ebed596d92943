// The screen-only pass: grid lines of borderless tables while the option is on, bookmark brackets,
// nothing for range permissions.
#include "view/painting/not_printable_marks.h"
#include "view/painting/graphics_exporter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "layout/boxes/document_layout.h"
#include "layout/boxes/row.h"
#include "model/core/display_options.h"
#include "model/core/text_colors.h"
#include "model/document/document_model.h"
#include "model/document/document_options.h"
#include "model/document/piece_table.h"
#include "model/marks/bookmark.h"
#include "model/marks/piece_table_marks.h"
#include "platform/painting/recording_canvas.h"
#include "printing/link/document_printer.h"
#include "support/rtf_document.h"

namespace qw {
namespace {

struct UnitView final : INotPrintableMarksView {
  float ScaleFactor() const override { return 1; }
  Rect GetPhysicalBounds(const Page& /*page*/, const Rect& bounds) const override { return bounds; }
};

int CountStartingWith(const std::vector<std::string>& drawn, std::string_view prefix) {
  return static_cast<int>(std::count_if(drawn.begin(), drawn.end(), [&](const std::string& line) {
    return line.starts_with(prefix);
  }));
}

TEST(NotPrintableMarks, BorderlessTablesShowDashedGridLinesOnlyWhileTheOptionIsVisible) {
  auto model = ReadRtfDocument(
      "{\\rtf1\\ansi Before\\par\\trowd\\cellx3000\\cellx6000\\intbl one\\cell two\\cell\\row "
      "After\\par}");
  BrickDocumentPrinter printer(*model);
  printer.Format();
  Page& page = *printer.GetDocumentLayout()->Pages().First();
  const UnitView view;
  for (const auto visibility :
       {RichEditTableGridLinesVisibility::Auto, RichEditTableGridLinesVisibility::Hidden,
        RichEditTableGridLinesVisibility::Visible}) {
    model->Options().TableOptions().SetGridLines(visibility);
    painting::RecordingCanvas canvas;
    CanvasPainter painter(canvas, {1, 1, 0, 0}, nullptr);
    ViewNotPrintableGraphicsBoxExporter exporter(*model, painter, view, nullptr);
    exporter.ExportPage(page);
    const std::vector<std::string> drawn = canvas.Drawn();
    const int lines = CountStartingWith(drawn, "DrawLines");
    if (visibility != RichEditTableGridLinesVisibility::Visible) {
      EXPECT_EQ(lines, 0);
      continue;
    }
    ASSERT_GE(lines, 4);  // at least the outer edges of the one row
    for (const std::string& line : drawn) {
      EXPECT_NE(line.find("#ff1e90ff"), std::string::npos) << line;
      EXPECT_NE(line.find("dash"), std::string::npos) << line;
    }
    // No text: the pass draws marks only.
    EXPECT_TRUE(canvas.Runs().empty());
  }
}

// A hand-made page of one row carrying mark boxes.
class MarkRowFixture : public ::testing::Test {
 protected:
  MarkRowFixture() : model_(ReadRtfDocument("{\\rtf1\\ansi Some text here\\par}")) {
    page_ = MakeRef<Page>();
    auto area = MakeRef<PageArea>(nullptr, nullptr);
    auto column = MakeRef<Column>();
    row_ = MakeRef<Row>();
    row_->SetBounds({0, 100, 500, 140});
    column->Rows().Add(row_.Get());
    area->Columns().Add(column.Get());
    page_->Areas().Add(area.Get());
  }

  std::vector<std::string> Export() {
    painting::RecordingCanvas canvas;
    CanvasPainter painter(canvas, {1, 1, 0, 0}, nullptr);
    ViewNotPrintableGraphicsBoxExporter exporter(*model_, painter, view_, nullptr);
    exporter.ExportPage(*page_);
    return canvas.Drawn();
  }

  std::unique_ptr<DocumentModel> model_;
  UnitView view_;
  Ref<Page> page_;
  Ref<Row> row_;
};

TEST_F(MarkRowFixture, AnEmptyBookmarkShowsBothBracketsBackToBack) {
  Bookmark* bookmark = model_->MainPieceTable()->Marks().CreateBookmark(5, 0, u"Empty");
  auto start = std::make_unique<BookmarkStartBox>(bookmark);
  auto end = std::make_unique<BookmarkEndBox>(bookmark);
  start->SetHorizontalPosition(200);
  end->SetHorizontalPosition(200);
  start->SetColor(0xFF808080);
  end->SetColor(0xFF808080);
  row_->BookmarkBoxes().push_back(std::move(start));
  row_->BookmarkBoxes().push_back(std::move(end));
  const std::vector<std::string> drawn = Export();
  ASSERT_EQ(drawn.size(), 2u);
  for (const std::string& line : drawn) {
    EXPECT_TRUE(line.starts_with("DrawLines")) << line;
    EXPECT_NE(line.find("#ff808080"), std::string::npos) << line;
  }
  // Layout units of 1/300 inch: the mark at 200 is pixel 64 at 96 dpi. The opening bracket is
  // 4 pixels wide and faces right from half the 2-pixel pen left of the mark, the closing one
  // faces left: they meet back to back.
  EXPECT_EQ(drawn[0], "DrawLines 67,33 63,33 63,44 67,44 pen 2 #ff808080");
  EXPECT_EQ(drawn[1], "DrawLines 59,33 63,33 63,44 59,44 pen 2 #ff808080");
}

TEST_F(MarkRowFixture, ARangePermissionShowsNoBracket) {
  std::unique_ptr<RangePermission> permission =
      model_->MainPieceTable()->Marks().CreateRangePermission(2, 6, 0);
  auto start = std::make_unique<BookmarkStartBox>(permission.get());
  start->SetHorizontalPosition(50);
  row_->RangePermissionBoxes().push_back(std::move(start));
  EXPECT_TRUE(Export().empty());
}

}  // namespace
}  // namespace qw

namespace qw {
namespace {

// Not a mark, but painted by the same page walk: a table nested in a cell takes its background
// from its cell, on screen as in print.
TEST(GraphicsExporterTables, ANestedTablePaintsItsCellsBackground) {
  auto model = ReadRtfDocument(
      "{\\rtf1\\ansi{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}"
      "\\trowd\\cellx3000\\pard\\intbl Outer\\par"
      "\\pard\\intbl\\itap2 Inner\\nestcell{\\*\\nesttableprops\\trowd\\clcbpat2\\cellx1500"
      "\\nestrow}\\cell\\row\\pard After\\par}");
  BrickDocumentPrinter printer(*model);
  printer.Format();
  Page& page = *printer.GetDocumentLayout()->Pages().First();
  painting::RecordingCanvas canvas;
  CanvasPainter painter(canvas, {1, 1, 0, 0}, nullptr);
  GraphicsDocumentLayoutExporter exporter(*model, painter, page.Bounds(), DefaultTextColors());
  exporter.ExportPage(page);
  const std::vector<std::string> drawn = canvas.Drawn();
  EXPECT_EQ(std::count_if(drawn.begin(), drawn.end(),
                          [](const std::string& line) {
                            return line.starts_with("FillRect") &&
                                   line.find("#ff0000ff") != std::string::npos;
                          }),
            1)
      << ::testing::PrintToString(drawn);
}

}  // namespace
}  // namespace qw
