// Framed paragraphs laid out through the printer: the frame stands where its properties put it,
// holds the text of its paragraphs, and the body text flows around it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "base/utf.h"
#include "layout/boxes/column_tables.h"
#include "layout/boxes/document_layout.h"
#include "layout/boxes/floating_object_boxes.h"
#include "layout/boxes/row.h"
#include "layout/formatter/rows_controller.h"
#include "layout/tables/table_view_infos.h"
#include "model/core/text_colors.h"
#include "model/core/unit_converters.h"
#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "model/story/simple_paragraph.h"
#include "model/story/story_tiers.h"
#include "platform/painting/recording_canvas.h"
#include "printing/link/document_printer.h"
#include "printing/link/rich_edit_printer.h"
#include "printing/pdf/document.h"
#include "printing/pdf/export/export_flow.h"
#include "printing/pdf/pdf_test_support.h"
#include "printing/pdf/pdf_true_type_font.h"
#include "support/rtf_document.h"
#include "view/painting/graphics_exporter.h"

namespace qw {
namespace {

constexpr const char* kPage =
    "{\\rtf1\\ansi\\paperw12240\\paperh15840\\margl1440\\margr1440\\margt1440\\margb1440 ";

std::string Words(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += "word" + std::to_string(i) + " ";
  return text;
}

class FramedParagraphs : public ::testing::Test {
 protected:
  void Print(const std::string& rtf) {
    model_ = ReadRtfDocument(rtf);
    printer_ = std::make_unique<BrickDocumentPrinter>(*model_);
    printer_->Format();
    ASSERT_NE(printer_->Pages(), nullptr);
    ASSERT_GE(printer_->Pages()->Count(), 1);
  }
  int32_t Lu(int32_t twips) const {
    return model_->ToDocumentLayoutUnitConverter().ToLayoutUnits(
        model_->UnitConverter().TwipsToModelUnits(twips));
  }
  Page& FirstPage() const { return *printer_->Pages()->GetItem(0); }
  // The paragraph indexes the page's body rows show.
  std::vector<int32_t> BodyParagraphs() const {
    std::vector<int32_t> found;
    for (int32_t a = 0; a < FirstPage().Areas().Count(); ++a) {
      ColumnCollection& columns = FirstPage().Areas().GetItem(a)->Columns();
      for (int32_t c = 0; c < columns.Count(); ++c) {
        RowCollection& rows = columns.GetItem(c)->Rows();
        for (int32_t r = 0; r < rows.Count(); ++r) {
          const int32_t index = rows.GetItem(r)->Paragraph()->Index();
          if (found.empty() || found.back() != index) found.push_back(index);
        }
      }
    }
    return found;
  }
  static Column* ContentColumn(const ParagraphFrameBox& frame) {
    DocumentLayout* layout = frame.GetDocumentLayout();
    if (!layout || layout->Pages().IsEmpty()) return nullptr;
    PageAreaCollection& areas = layout->Pages().First()->Areas();
    if (areas.IsEmpty() || areas.First()->Columns().IsEmpty()) return nullptr;
    return areas.First()->Columns().First();
  }

  std::unique_ptr<DocumentModel> model_;
  std::unique_ptr<BrickDocumentPrinter> printer_;
};

TEST_F(FramedParagraphs, NeighboursWithEqualPropertiesShareOneFrameOnThePage) {
  const std::string frame = "\\pard\\posx2880\\posy4320\\phpg\\pvpg\\absw2880 ";
  Print(std::string(kPage) + "Before\\par " + frame + "Framed one\\par " + frame +
        "Framed two\\par \\pard After\\par}");
  ParagraphFrameBoxList& frames = FirstPage().ParagraphFrames();
  ASSERT_EQ(frames.Count(), 1);
  const ParagraphFrameBox& box = *frames.GetItem(0);
  EXPECT_EQ(box.ParagraphIndex(), 1);
  EXPECT_EQ(box.LastParagraphIndex(), 2);
  EXPECT_EQ(box.Bounds().left, Lu(2880));
  EXPECT_EQ(box.Bounds().top, Lu(4320));
  EXPECT_EQ(box.Bounds().Width(), Lu(2880));
  // Both paragraphs inside the frame, one below the other, and the frame as high as they are.
  Column* column = ContentColumn(box);
  ASSERT_NE(column, nullptr);
  ASSERT_EQ(column->Rows().Count(), 2);
  EXPECT_EQ(column->Rows().GetItem(0)->Paragraph()->Index(), 1);
  EXPECT_EQ(column->Rows().GetItem(1)->Paragraph()->Index(), 2);
  EXPECT_EQ(column->Rows().First()->Bounds().top, box.ContentBounds().top);
  EXPECT_EQ(box.Bounds().Height(),
            column->Rows().Last()->Bounds().bottom - column->Rows().First()->Bounds().top);
  for (int32_t r = 0; r < column->Rows().Count(); ++r) {
    const Row& row = *column->Rows().GetItem(r);
    for (int32_t b = 0; b < row.Boxes().Count(); ++b) {
      EXPECT_GE(row.Boxes().GetItem(b)->Bounds().left, box.Bounds().left);
      EXPECT_LE(row.Boxes().GetItem(b)->Bounds().right, box.Bounds().right);
    }
  }
  // The body keeps only the paragraphs outside the frame.
  EXPECT_EQ(BodyParagraphs(), (std::vector<int32_t>{0, 3}));
}

TEST_F(FramedParagraphs, BordersKeepTheirRoomAroundTheText) {
  std::string border;
  for (const char* side : {"t", "b", "l", "r"})
    border += std::string("\\brdr") + side + "\\brdrs\\brdrw60";
  Print(std::string(kPage) + "\\pard\\posx2880\\posy2880\\phpg\\pvpg\\absw2880" + border +
        " Framed\\par \\pard After\\par}");
  ParagraphFrameBoxList& frames = FirstPage().ParagraphFrames();
  ASSERT_EQ(frames.Count(), 1);
  const ParagraphFrameBox& box = *frames.GetItem(0);
  Column* column = ContentColumn(box);
  ASSERT_NE(column, nullptr);
  ASSERT_FALSE(column->Rows().IsEmpty());
  const int32_t border_width = Lu(60);
  EXPECT_GE(column->Rows().First()->Bounds().top, box.Bounds().top + border_width);
  EXPECT_LE(column->Rows().Last()->Bounds().bottom, box.Bounds().bottom - border_width);
}

TEST_F(FramedParagraphs, BodyTextFlowsAroundTheFrame) {
  Print(std::string(kPage) + "\\pard\\posx0\\posy0\\phmrg\\pvmrg\\absw2880\\absh-1440 Aside\\par " +
        "\\pard " + Words(400) + "\\par}");
  ParagraphFrameBoxList& frames = FirstPage().ParagraphFrames();
  ASSERT_EQ(frames.Count(), 1);
  const Rect frame = frames.GetItem(0)->ExtendedBounds();
  // An exact height is kept whatever the text.
  EXPECT_EQ(frames.GetItem(0)->Bounds().Height(), Lu(1440));
  int beside = 0;
  ColumnCollection& columns = FirstPage().Areas().GetItem(0)->Columns();
  RowCollection& rows = columns.GetItem(0)->Rows();
  for (int32_t r = 0; r < rows.Count(); ++r) {
    const Row& row = *rows.GetItem(r);
    if (row.Bounds().bottom <= frame.top || row.Bounds().top >= frame.bottom) continue;
    ++beside;
    for (int32_t b = 0; b < row.Boxes().Count(); ++b)
      EXPECT_GE(row.Boxes().GetItem(b)->Bounds().left, frame.right) << "row " << r;
  }
  EXPECT_GT(beside, 0);
}

TEST_F(FramedParagraphs, AFrameHoldingOnlyItsMarkHasNoWidth) {
  Print(std::string(kPage) + "\\pard\\posx1440\\posy1440\\phpg\\pvpg\\par \\pard After\\par}");
  ParagraphFrameBoxList& frames = FirstPage().ParagraphFrames();
  ASSERT_EQ(frames.Count(), 1);
  EXPECT_EQ(frames.GetItem(0)->Bounds().left, Lu(1440));
  EXPECT_EQ(frames.GetItem(0)->Bounds().Width(), 0);
  EXPECT_EQ(BodyParagraphs(), (std::vector<int32_t>{1}));
}

TEST_F(FramedParagraphs, AFrameWithoutWidthEndsAtItsText) {
  // Trailing spaces and the paragraph mark do not widen the frame.
  Print(std::string(kPage) + "\\pard\\posx1440\\posy1440\\phpg\\pvpg Short     \\par \\pard " +
        Words(20) + "\\par}");
  ParagraphFrameBoxList& frames = FirstPage().ParagraphFrames();
  ASSERT_EQ(frames.Count(), 1);
  const ParagraphFrameBox& box = *frames.GetItem(0);
  Column* column = ContentColumn(box);
  ASSERT_NE(column, nullptr);
  ASSERT_EQ(column->Rows().Count(), 1);
  const BoxCollection& boxes = column->Rows().First()->Boxes();
  ASSERT_GT(boxes.Count(), 0);
  EXPECT_EQ(box.Bounds().left, Lu(1440));
  EXPECT_EQ(box.Bounds().right, boxes.GetItem(0)->Bounds().right);
  EXPECT_LT(box.Bounds().Width(), Lu(1440));
}

// Frames from files: in table cells, at extreme places and sizes, one on every page, and
// frames whose text restarts the page all lay out to the end.
TEST_F(FramedParagraphs, UnusualFramesLayOutToTheEnd) {
  const std::string cell_frame = "\\pard\\intbl\\posx100\\posy100\\phpg\\pvpg\\absw2000 ";
  const std::vector<std::string> documents = {
      std::string(kPage) + "\\trowd\\cellx3000\\cellx6000" + cell_frame + "In a cell\\cell" +
          cell_frame + "Next cell\\cell\\row\\pard After the table\\par}",
      std::string(kPage) +
          "\\pard\\posx2147483647\\posy2147483647\\absw2147483647\\absh-2147483647 Far\\par " +
          "\\pard\\posx-2147483647\\posy-2147483647\\absw1 Narrow frame text\\par \\pard " +
          Words(50) + "\\par}",
      [] {
        std::string rtf = kPage;
        for (int i = 0; i < 60; ++i) {
          rtf += "\\pard " + Words(40) + "\\par \\pard\\posx0\\posy" + std::to_string(i % 7 * 200) +
                 "\\phmrg\\pvmrg\\absw2000 Frame " + std::to_string(i) + "\\par ";
        }
        return rtf + "}";
      }(),
  };
  for (size_t i = 0; i < documents.size(); ++i) {
    SCOPED_TRACE(i);
    Print(documents[i]);
    int32_t paragraphs_seen = 0;
    for (int32_t p = 0; p < printer_->Pages()->Count(); ++p)
      paragraphs_seen += printer_->Pages()->GetItem(p)->ParagraphFrames().Count();
    EXPECT_GE(paragraphs_seen, 1);
  }
}

TEST(ParagraphFrameAlignment, AFrameWithoutWidthMovesByItsAlignment) {
  using A = ParagraphFrameHorizontalPositionAlignment;
  struct Case {
    A alignment;
    int32_t shift;
  };
  for (const Case c : {Case{A::Right, 300}, Case{A::Outside, 300}, Case{A::Center, 150},
                       Case{A::Left, 0}, Case{A::None, 0}}) {
    ParagraphFrameBox frame(nullptr, 0);
    frame.SetBounds({1000, 50, 1000, 80});
    frame.SetExtendedBounds({1000, 50, 1000, 80});
    frame.SetContentBounds({1000, 50, 1000, 80});
    frame.SetActualSizeBounds({1000, 50, 1000, 80});
    EXPECT_EQ(
        RowsFloatingObjectsController::AlignParagraphFrameBoxHorizontally(frame, c.alignment, 300),
        c.shift);
    const Rect expected{1000 - c.shift, 50, 1300 - c.shift, 80};
    EXPECT_EQ(frame.Bounds(), expected);
    EXPECT_EQ(frame.ExtendedBounds(), expected);
    EXPECT_EQ(frame.ContentBounds(), expected);
    EXPECT_EQ(frame.ActualSizeBounds(), expected);
  }
}

// --- borders ---

// Red borders on all four sides of a framed paragraph, in one style.
std::string BorderWords(const std::string& style) {
  std::string border;
  for (const char* side : {"t", "b", "l", "r"})
    border += std::string("\\brdr") + side + style + "\\brdrw30\\brdrcf1";
  return border;
}
constexpr const char* kRedTable =
    "{\\colortbl;\\red255\\green0\\blue0;\\red255\\green255\\blue200;}";

bool IsRed(uint32_t color) { return (color & 0xFFFFFF) == 0xFF0000; }

// Records the red rectangles and pattern lines drawn, in device pixels (one a layout unit).
class BorderCanvas final : public painting::RecordingCanvas {
 public:
  void FillRect(const painting::Brush& brush, const painting::RectF& rect) override {
    RecordingCanvas::FillRect(brush, rect);
    if (IsRed(brush.color)) red.push_back(rect);
  }
  void DrawLines(const painting::Pen& pen, std::span<const painting::PointF> points) override {
    RecordingCanvas::DrawLines(pen, points);
    if (IsRed(pen.color)) ++red_lines;
  }
  bool Filled(float x, float y) const {
    for (const painting::RectF& r : red)
      if (x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height) return true;
    return false;
  }
  // The runs of filled pixels along a line of pixel centres from `from` to `to`.
  std::vector<std::pair<int32_t, int32_t>> Runs(int32_t from, int32_t to, bool across_x,
                                                int32_t at) const {
    std::vector<std::pair<int32_t, int32_t>> runs;
    for (int32_t i = from; i < to; ++i) {
      const float c = static_cast<float>(i) + 0.5F;
      const float fixed = static_cast<float>(at) + 0.5F;
      if (!(across_x ? Filled(c, fixed) : Filled(fixed, c))) continue;
      if (!runs.empty() && runs.back().second == i) {
        ++runs.back().second;
      } else {
        runs.emplace_back(i, i + 1);
      }
    }
    return runs;
  }
  std::vector<painting::RectF> red;
  int32_t red_lines = 0;
};

class FrameBorders : public FramedParagraphs {
 protected:
  // Draws the first frame of the page's shape on a canvas at one pixel a layout unit.
  void Paint(BorderCanvas& canvas) {
    CanvasPainter painter(canvas, {1, 1, 0, 0}, nullptr);
    GraphicsDocumentLayoutExporter exporter(*model_, painter, Rect{0, 0, 1 << 20, 1 << 20},
                                            DefaultTextColors());
    exporter.ExportParagraphFrameShape(*FirstPage().ParagraphFrames().GetItem(0));
  }
};

// Single, double and triple borders draw one, two and three lines on every side, all inside the
// frame; the outer line runs round the frame without a gap, and at the corners the inner lines
// meet instead of crossing the ones beside them.
TEST_F(FrameBorders, EachStyleDrawsItsLinesAndTheCornersJoinThem) {
  struct Case {
    const char* style;
    size_t lines;
  };
  for (const Case c : {Case{"\\brdrs", 1}, Case{"\\brdrdb", 2}, Case{"\\brdrtriple", 3}}) {
    SCOPED_TRACE(c.style);
    Print(std::string(kPage) + kRedTable + "\\pard\\posx2880\\posy2880\\phpg\\pvpg\\absw2880" +
          BorderWords(c.style) + " Framed\\par \\pard After\\par}");
    ASSERT_EQ(FirstPage().ParagraphFrames().Count(), 1);
    const Rect k = FirstPage().ParagraphFrames().GetItem(0)->ActualSizeBounds();
    BorderCanvas canvas;
    Paint(canvas);
    ASSERT_FALSE(canvas.red.empty());
    for (const painting::RectF& r : canvas.red) {
      EXPECT_GE(r.x, k.left);
      EXPECT_LE(r.x + r.width, k.right);
      EXPECT_GE(r.y, k.top);
      EXPECT_LE(r.y + r.height, k.bottom);
    }
    const int32_t mid_x = (k.left + k.right) / 2;
    const int32_t mid_y = (k.top + k.bottom) / 2;
    const auto left = canvas.Runs(k.left, mid_x, true, mid_y);
    const auto right = canvas.Runs(mid_x, k.right, true, mid_y);
    const auto top = canvas.Runs(k.top, mid_y, false, mid_x);
    const auto bottom = canvas.Runs(mid_y, k.bottom, false, mid_x);
    ASSERT_EQ(left.size(), c.lines);
    ASSERT_EQ(right.size(), c.lines);
    ASSERT_EQ(top.size(), c.lines);
    ASSERT_EQ(bottom.size(), c.lines);
    // The outer line closes round the frame (the lines of the far sides are snapped to whole
    // pixels, so they may end a pixel short of the frame's edge).
    const auto closes = [](const std::vector<std::pair<int32_t, int32_t>>& runs, int32_t from,
                           int32_t to) {
      return runs.size() == 1 && runs[0].first == from && runs[0].second >= to - 1;
    };
    EXPECT_TRUE(closes(canvas.Runs(k.left, k.right, true, top.front().first), k.left, k.right));
    EXPECT_TRUE(closes(canvas.Runs(k.top, k.bottom, false, left.front().first), k.top, k.bottom));
    EXPECT_TRUE(
        closes(canvas.Runs(k.top, k.bottom, false, right.back().second - 1), k.top, k.bottom));
    // The innermost lines make a closed rectangle of their own.
    const int32_t in_left = left.back().first;
    const int32_t in_right = right.front().second;
    const int32_t in_top = top.back().first;
    const int32_t in_bottom = bottom.front().second;
    EXPECT_EQ(canvas.Runs(in_left, in_right, true, in_top).size(), 1u);
    EXPECT_EQ(canvas.Runs(in_top, in_bottom, false, in_left).size(), 1u);
    EXPECT_EQ(canvas.Runs(in_top, in_bottom, false, in_right - 1).size(), 1u);
    EXPECT_EQ(canvas.Runs(in_left, in_right, true, in_bottom - 1).size(), 1u);
    // The text keeps clear of all the lines.
    Column* content = ContentColumn(*FirstPage().ParagraphFrames().GetItem(0));
    ASSERT_NE(content, nullptr);
    const Row& row = *content->Rows().First();
    EXPECT_GE(row.Bounds().top, in_top + 1);
    ASSERT_GT(row.Boxes().Count(), 0);
    EXPECT_GE(row.Boxes().First()->Bounds().left, in_left + 1);
    // Along the innermost top line, the corner shows the lines beside it and nothing across them.
    const std::vector<std::pair<int32_t, int32_t>> outer_lines(left.begin(), left.end() - 1);
    EXPECT_EQ(canvas.Runs(k.left, in_left, true, in_top), outer_lines);
  }
}

// Dotted and dashed borders are drawn as pattern lines, not as filled bars.
TEST_F(FrameBorders, DottedAndDashedBordersArePatternLines) {
  for (const char* style : {"\\brdrdot", "\\brdrdash"}) {
    SCOPED_TRACE(style);
    Print(std::string(kPage) + kRedTable + "\\pard\\posx2880\\posy2880\\phpg\\pvpg\\absw2880" +
          BorderWords(style) + " Framed\\par \\pard After\\par}");
    const Rect k = FirstPage().ParagraphFrames().GetItem(0)->ActualSizeBounds();
    BorderCanvas canvas;
    Paint(canvas);
    EXPECT_GE(canvas.red_lines, 4);
    // Only the small corner squares are filled.
    for (const painting::RectF& r : canvas.red) {
      EXPECT_LT(r.width, k.Width() / 4);
      EXPECT_LT(r.height, k.Height() / 4);
    }
  }
}

// A frame holding a table has one border rectangle above the table and one below it: the
// table's own borders stand between them.
TEST_F(FrameBorders, AFrameHoldingATableBordersEachRunOfOtherRows) {
  const std::string frame = "\\posx2880\\posy2880\\phpg\\pvpg\\absw4320" + BorderWords("\\brdrs");
  Print(std::string(kPage) + kRedTable + "\\pard" + frame + " Above\\par " +
        "\\trowd\\cellx2000\\cellx4000\\pard\\intbl" + frame + " A\\cell B\\cell\\row " + "\\pard" +
        frame + " Below\\par \\pard After\\par}");
  ASSERT_EQ(FirstPage().ParagraphFrames().Count(), 1);
  const ParagraphFrameBox& box = *FirstPage().ParagraphFrames().GetItem(0);
  Column* column = ContentColumn(box);
  ASSERT_NE(column, nullptr);
  ASSERT_NE(column->InnerTables(), nullptr);
  ASSERT_EQ(column->InnerTables()->Count(), 1);
  const ParagraphFrameShape shape = CalculateParagraphFrameShape(box);
  ASSERT_EQ(shape.border_blocks.size(), 2u);
  const Rect k = box.ActualSizeBounds();
  int32_t table_top = INT32_MAX;
  int32_t table_bottom = INT32_MIN;
  for (int32_t r = 0; r < column->Rows().Count(); ++r) {
    const Row& row = *column->Rows().GetItem(r);
    if (!AsSimpleParagraph(row.Paragraph())->IsInCell()) continue;
    table_top = std::min(table_top, row.Bounds().top);
    table_bottom = std::max(table_bottom, row.Bounds().bottom);
  }
  EXPECT_EQ(shape.border_blocks[0].top, k.top);
  EXPECT_LE(shape.border_blocks[0].bottom, table_top);
  EXPECT_GE(shape.border_blocks[1].top, table_bottom);
  EXPECT_EQ(shape.border_blocks[1].bottom, k.bottom);
  // Drawn, no side of either block crosses the table.
  BorderCanvas canvas;
  Paint(canvas);
  for (const painting::RectF& r : canvas.red) {
    EXPECT_TRUE(r.y + r.height <= table_top || r.y >= table_bottom) << r.y << " " << r.height;
  }
}

// Printed to PDF, a framed paragraph's double border shows its two lines on paper; a shaded
// paragraph in the text flow (a frame without frame properties) is given its borders as well.
TEST_F(FrameBorders, DoubleBordersPrintTwoLinesInThePdf) {
  const std::string rtf = std::string(kPage) + kRedTable +
                          "\\pard\\posx2880\\posy2880\\phpg\\pvpg\\absw2880" +
                          BorderWords("\\brdrdb") + " Framed\\par \\pard\\cbpat2" +
                          BorderWords("\\brdrdb") + " Shaded\\par \\pard After\\par}";
  Print(rtf);
  ASSERT_EQ(FirstPage().ParagraphFrames().Count(), 1);
  const Rect framed = FirstPage().ParagraphFrames().GetItem(0)->ActualSizeBounds();
  ParagraphFrameBoxCollection* flow =
      FirstPage().Areas().GetItem(0)->Columns().GetItem(0)->InnerParagraphFrames();
  ASSERT_NE(flow, nullptr);
  ASSERT_EQ(flow->Count(), 1);
  const Rect shaded = flow->GetItem(0)->ContentBounds();

  pdf::testing::TempDir dir;
  DocumentModelPrintingControl control(*model_, false);
  RichEditControlReportLink link(control);
  const auto pdf = dir.File("borders.pdf");
  pdf::ExportEnvironment env;
  env.configure_file = [](pdf::File& f) { f.SetFontFactory(pdf::PDFFontFactory()); };
  ASSERT_TRUE(pdf::ExportToPDF(link, pdf, false, nullptr, env));
  // The layout is in 1/300 inch: at 300 pixels an inch a pixel is a layout unit.
  const auto dark_runs = [&](const std::string& name, int32_t x, int32_t y, int32_t w, int32_t h) {
    const auto run = pdf::testing::RunTool(
        {"pdftoppm", "-r", "300", "-gray", "-x", std::to_string(x), "-y", std::to_string(y), "-W",
         std::to_string(w), "-H", std::to_string(h), pdf.string(), dir.File(name).string()});
    EXPECT_EQ(run.exit_code, 0) << run.output;
    const std::string pgm = pdf::testing::ReadFileBytes(dir.File(name + "-1.pgm"));
    int runs = 0;
    bool in_run = false;
    const size_t pixels = static_cast<size_t>(w) * static_cast<size_t>(h);
    if (pgm.size() < pixels) return -1;
    for (size_t i = pgm.size() - pixels; i < pgm.size(); ++i) {
      const bool dark = static_cast<unsigned char>(pgm[i]) < 160;
      if (dark && !in_run) ++runs;
      in_run = dark;
    }
    return runs;
  };
  // Across the framed paragraph's right border, and down through its top and bottom borders,
  // right of its text.
  EXPECT_EQ(dark_runs("right", framed.right - 30, (framed.top + framed.bottom) / 2, 34, 1), 2);
  EXPECT_EQ(dark_runs("down", framed.right - 100, framed.top - 4, 1, framed.Height() + 8), 4);
  // The shaded paragraph in the text flow has its borders round its content too.
  const ParagraphFrameShape shape = CalculateParagraphFrameShape(*flow->GetItem(0));
  EXPECT_EQ(shape.border_blocks, std::vector<Rect>{shaded});
  EXPECT_EQ(shape.content_bounds, shaded);
  EXPECT_EQ(shape.content_back_color & 0xFFFFFF, 0xFFFFC8u);
}

// --- shaded and bordered paragraphs in the text flow ---

constexpr uint32_t kShade = 0xFFFFC8;  // colour 2 of kRedTable
const std::string kRedBottomBorder = "\\brdrb\\brdrs\\brdrw30\\brdrcf1";

// Records every filled rectangle with its colour, in device pixels (one a layout unit).
class FillCanvas final : public painting::RecordingCanvas {
 public:
  void FillRect(const painting::Brush& brush, const painting::RectF& rect) override {
    RecordingCanvas::FillRect(brush, rect);
    fills.emplace_back(brush.color & 0xFFFFFF, rect);
  }
  std::vector<painting::RectF> Of(uint32_t rgb) const {
    std::vector<painting::RectF> found;
    for (const auto& [color, rect] : fills)
      if (color == rgb) found.push_back(rect);
    return found;
  }
  std::vector<std::pair<uint32_t, painting::RectF>> fills;
};

class FlowParagraphs : public FramedParagraphs {
 protected:
  // The first and last index of the paragraph's rows in the column; {-1, -1} without any.
  static std::pair<int32_t, int32_t> RowsOf(Column& column, int32_t paragraph) {
    std::pair<int32_t, int32_t> found{-1, -1};
    for (int32_t r = 0; r < column.Rows().Count(); ++r) {
      if (column.Rows().GetItem(r)->Paragraph()->Index() != paragraph) continue;
      if (found.first < 0) found.first = r;
      found.second = r;
    }
    return found;
  }
  static Column& FirstColumn(Page& page) { return *page.Areas().GetItem(0)->Columns().GetItem(0); }
  void PaintPage(Page& page, FillCanvas& canvas) {
    CanvasPainter painter(canvas, {1, 1, 0, 0}, nullptr);
    GraphicsDocumentLayoutExporter exporter(*model_, painter, page.Bounds(), DefaultTextColors());
    exporter.ExportPage(page);
  }
  static painting::RectF Drawn(const Rect& r, const Page& page) {
    return {static_cast<float>(r.left + page.Bounds().left),
            static_cast<float>(r.top + page.Bounds().top), static_cast<float>(r.Width()),
            static_cast<float>(r.Height())};
  }
};

// A paragraph with a colour, borders or both gets a frame over its rows, drawn on the page: the
// colour fills it, and the bottom border runs along its foot. A plain paragraph gets none.
TEST_F(FlowParagraphs, ShadingAndBordersAreDrawnOverTheParagraphsRows) {
  struct Case {
    const char* name;
    std::string words;
    bool shaded;
    bool bordered;
  };
  for (const Case& c :
       {Case{"shaded", "\\cbpat2", true, false}, Case{"bordered", kRedBottomBorder, false, true},
        Case{"both", "\\cbpat2" + kRedBottomBorder, true, true}, Case{"plain", "", false, false}}) {
    SCOPED_TRACE(c.name);
    Print(std::string(kPage) + kRedTable + "Before\\par \\pard" + c.words + " " + Words(60) +
          "\\par \\pard After\\par}");
    Column& column = FirstColumn(FirstPage());
    const ParagraphFrameBoxCollection* frames = column.InnerParagraphFrames();
    FillCanvas canvas;
    PaintPage(FirstPage(), canvas);
    if (!c.shaded && !c.bordered) {
      EXPECT_TRUE(!frames || frames->Count() == 0);
      EXPECT_TRUE(canvas.Of(kShade).empty());
      EXPECT_TRUE(canvas.Of(0xFF0000).empty());
      continue;
    }
    ASSERT_NE(frames, nullptr);
    ASSERT_EQ(frames->Count(), 1);
    const ParagraphFrameBox& frame = *frames->GetItem(0);
    EXPECT_EQ(frame.ParagraphIndex(), 1);
    const auto [first, last] = RowsOf(column, 1);
    ASSERT_EQ(first, 1);
    ASSERT_GT(last, first);
    ASSERT_LT(last + 1, column.Rows().Count());
    EXPECT_EQ(frame.FirstRow(), column.Rows().GetItem(first));
    // Across the column, from the first row's text to the last row's, clear of its neighbours.
    const Rect k = frame.Bounds();
    EXPECT_EQ(k.left, column.Bounds().left);
    EXPECT_EQ(k.right, column.Bounds().right);
    EXPECT_GE(k.top, column.Rows().GetItem(first - 1)->Bounds().bottom);
    EXPECT_LT(k.top, column.Rows().GetItem(first)->Bounds().bottom);
    EXPECT_GT(k.bottom, column.Rows().GetItem(last)->Bounds().top);
    EXPECT_LE(k.bottom, column.Rows().GetItem(last + 1)->Bounds().top);
    const painting::RectF drawn = Drawn(k, FirstPage());
    EXPECT_EQ(canvas.Of(kShade),
              c.shaded ? std::vector<painting::RectF>{drawn} : std::vector<painting::RectF>{});
    const std::vector<painting::RectF> red = canvas.Of(0xFF0000);
    ASSERT_EQ(red.empty(), !c.bordered);
    for (const painting::RectF& r : red) {
      EXPECT_GE(r.x, drawn.x);
      EXPECT_LE(r.x + r.width, drawn.x + drawn.width);
      EXPECT_GE(r.y, drawn.y + drawn.height / 2);
      EXPECT_LE(r.y + r.height, drawn.y + drawn.height + 0.5F);
    }
    if (c.bordered) {
      // The bottom border runs the frame's width.
      float left = drawn.x + drawn.width;
      float right = drawn.x;
      for (const painting::RectF& r : red) {
        left = std::min(left, r.x);
        right = std::max(right, r.x + r.width);
      }
      EXPECT_LE(left, drawn.x + 1);
      EXPECT_GE(right, drawn.x + drawn.width - 1);
    }
  }
}

// A paragraph broken over columns and pages has a frame in each column that shows it, over its
// rows there.
TEST_F(FlowParagraphs, AParagraphBrokenAcrossColumnsAndPagesIsFramedInEach) {
  for (const char* columns : {"", "\\cols2"}) {
    SCOPED_TRACE(columns);
    Print(std::string(kPage) + kRedTable + columns + "\\pard\\cbpat2 " + Words(1200) +
          "\\par \\pard After\\par}");
    int32_t framed = 0;
    for (int32_t p = 0; p < printer_->Pages()->Count(); ++p) {
      Page& page = *printer_->Pages()->GetItem(p);
      FillCanvas canvas;
      PaintPage(page, canvas);
      std::vector<painting::RectF> expected;
      for (int32_t a = 0; a < page.Areas().Count(); ++a) {
        ColumnCollection& all = page.Areas().GetItem(a)->Columns();
        for (int32_t c = 0; c < all.Count(); ++c) {
          Column& column = *all.GetItem(c);
          const auto [first, last] = RowsOf(column, 0);
          if (first < 0) continue;
          const ParagraphFrameBoxCollection* frames = column.InnerParagraphFrames();
          ASSERT_NE(frames, nullptr);
          ASSERT_EQ(frames->Count(), 1);
          const ParagraphFrameBox& frame = *frames->GetItem(0);
          EXPECT_EQ(frame.FirstRow(), column.Rows().GetItem(first));
          const Rect k = frame.Bounds();
          EXPECT_GE(k.top, column.Rows().GetItem(first)->Bounds().top);
          EXPECT_LT(k.top, column.Rows().GetItem(first)->Bounds().bottom);
          EXPECT_GT(k.bottom, column.Rows().GetItem(last)->Bounds().top);
          EXPECT_LE(k.bottom, column.Rows().GetItem(last)->Bounds().bottom);
          EXPECT_EQ(k.left, column.Bounds().left);
          EXPECT_EQ(k.right, column.Bounds().right);
          expected.push_back(Drawn(k, page));
          ++framed;
        }
      }
      EXPECT_EQ(canvas.Of(kShade), expected) << "page " << p;
    }
    EXPECT_GE(framed, columns[0] ? 4 : 2);
  }
}

// A shaded paragraph in a table cell is framed within its cell, not across the column.
TEST_F(FlowParagraphs, AShadedParagraphInACellIsFramedWithinItsCell) {
  Print(std::string(kPage) + kRedTable +
        "\\trowd\\cellx3000\\cellx6000\\pard\\intbl Plain\\cell\\cbpat2 Shaded\\cell\\row "
        "\\pard After\\par}");
  Column& column = FirstColumn(FirstPage());
  const ParagraphFrameBoxCollection* frames = column.InnerParagraphFrames();
  ASSERT_NE(frames, nullptr);
  ASSERT_EQ(frames->Count(), 1);
  const ParagraphFrameBox& frame = *frames->GetItem(0);
  EXPECT_EQ(frame.ParagraphIndex(), 1);
  const Row* row = frame.FirstRow();
  ASSERT_NE(row, nullptr);
  ASSERT_TRUE(row->IsTableCellRow());
  const Rect cell = row->GetCellViewInfo()->GetBounds();
  EXPECT_EQ(frame.Bounds().left, cell.left);
  EXPECT_EQ(frame.Bounds().right, cell.right);
  EXPECT_GE(frame.Bounds().top, cell.top);
  EXPECT_LE(frame.Bounds().bottom, cell.bottom);
  FillCanvas canvas;
  PaintPage(FirstPage(), canvas);
  EXPECT_EQ(canvas.Of(kShade), std::vector<painting::RectF>{Drawn(frame.Bounds(), FirstPage())});
}

// Printed to PDF, the flow paragraphs show on paper: the colour beside the text and the bottom
// border under it, and a paragraph with borders but no colour gets its box.
TEST_F(FlowParagraphs, ShadingAndBordersPrintInThePdf) {
  Print(std::string(kPage) + kRedTable + "Before\\par \\pard\\cbpat2" + kRedBottomBorder +
        " Shaded\\par \\pard After\\par \\pard" + BorderWords("\\brdrs") +
        " Boxed\\par \\pard End\\par}");
  Column& column = FirstColumn(FirstPage());
  const ParagraphFrameBoxCollection* frames = column.InnerParagraphFrames();
  ASSERT_NE(frames, nullptr);
  ASSERT_EQ(frames->Count(), 2);
  const Rect shaded = frames->GetItem(0)->Bounds();
  const Rect boxed = frames->GetItem(1)->Bounds();

  pdf::testing::TempDir dir;
  DocumentModelPrintingControl control(*model_, false);
  RichEditControlReportLink link(control);
  const auto pdf = dir.File("flow.pdf");
  pdf::ExportEnvironment env;
  env.configure_file = [](pdf::File& f) { f.SetFontFactory(pdf::PDFFontFactory()); };
  ASSERT_TRUE(pdf::ExportToPDF(link, pdf, false, nullptr, env));
  // The layout is in 1/300 inch: at 300 pixels an inch a pixel is a layout unit. The pixels of
  // a rectangle of the page, three bytes each.
  const auto pixels = [&](const std::string& name, int32_t x, int32_t y, int32_t w, int32_t h) {
    const auto run = pdf::testing::RunTool(
        {"pdftoppm", "-r", "300", "-x", std::to_string(x), "-y", std::to_string(y), "-W",
         std::to_string(w), "-H", std::to_string(h), pdf.string(), dir.File(name).string()});
    EXPECT_EQ(run.exit_code, 0) << run.output;
    const std::string ppm = pdf::testing::ReadFileBytes(dir.File(name + "-1.ppm"));
    const size_t size = static_cast<size_t>(w) * static_cast<size_t>(h) * 3;
    return ppm.size() < size ? std::string() : ppm.substr(ppm.size() - size);
  };
  const auto is_shade = [](const std::string& p, size_t i) {
    const auto c = [&](size_t k) { return static_cast<unsigned char>(p[3 * i + k]); };
    return c(0) > 240 && c(1) > 240 && c(2) > 185 && c(2) < 215;
  };
  const auto is_red = [](const std::string& p, size_t i) {
    const auto c = [&](size_t k) { return static_cast<unsigned char>(p[3 * i + k]); };
    return c(0) > 200 && c(1) < 60 && c(2) < 60;
  };
  // Down through the shaded paragraph right of its text: the colour, then the red border at
  // its foot, then the white page below it.
  const int32_t x = shaded.right - 100;
  const std::string down = pixels("down", x, shaded.top - 4, 1, shaded.Height() + 8);
  ASSERT_FALSE(down.empty());
  EXPECT_FALSE(is_shade(down, 0));
  EXPECT_TRUE(is_shade(down, 4 + static_cast<size_t>(shaded.Height()) / 2));
  EXPECT_TRUE(is_red(down, 4 + static_cast<size_t>(shaded.Height()) - 2));
  EXPECT_FALSE(is_shade(down, down.size() / 3 - 1));
  // Down through the boxed paragraph: its top and bottom borders, nothing between them there.
  const std::string box = pixels("box", x, boxed.top - 4, 1, boxed.Height() + 8);
  ASSERT_FALSE(box.empty());
  int32_t runs = 0;
  bool in_run = false;
  for (size_t i = 0; i < box.size() / 3; ++i) {
    const bool red = is_red(box, i);
    if (red && !in_run) ++runs;
    in_run = red;
  }
  EXPECT_EQ(runs, 2);
  // Across its right side: the right border, at the frame's edge.
  const std::string across =
      pixels("across", boxed.right - 30, (boxed.top + boxed.bottom) / 2, 34, 1);
  ASSERT_FALSE(across.empty());
  EXPECT_TRUE(is_red(across, 29));
  EXPECT_FALSE(is_red(across, 10));
}

}  // namespace
}  // namespace qw
