// Framed paragraphs laid out through the printer: the frame stands where its properties put it,
// holds the text of its paragraphs, and the body text flows around it.
#include <gtest/gtest.h>

#include <string>

#include "base/utf.h"
#include "layout/boxes/document_layout.h"
#include "layout/boxes/floating_object_boxes.h"
#include "layout/boxes/row.h"
#include "layout/formatter/rows_controller.h"
#include "model/core/unit_converters.h"
#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "printing/link/document_printer.h"
#include "support/rtf_document.h"

namespace qw {
namespace {

constexpr const char* kPage =
    "{\\rtf1\\ansi\\paperw12240\\paperh15840\\margl1440\\margr1440\\margt1440\\margb1440 ";

std::string Words(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += "word" + std::to_string(i) + " ";
  return text;
}

class FramedParagraphs : public testing::Test {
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

}  // namespace
}  // namespace qw
