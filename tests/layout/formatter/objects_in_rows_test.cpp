// Floating objects met by the rows: placed on the page, wrapped around, restarting the text they
// land on, and text boxes given their content.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>

#include "base/ui_dispatcher.h"
#include "base/utf.h"
#include "formatter_support.h"
#include "layout/boxes/floating_object_boxes.h"
#include "layout/floating/text_box_content_formatter.h"
#include "layout/formatter/rows_controller.h"
#include "model/core/unit_converters.h"
#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "model/document/section.h"
#include "model/document/section_collection.h"
#include "model/drawing/floating_object_anchor_run.h"
#include "model/formatting/paragraph_properties.h"
#include "model/formatting/text_box_properties.h"
#include "model/story/simple_paragraph.h"
#include "model/tables/piece_table_tables.h"
#include "plain_controllers.h"

namespace qw {
namespace {

using HPos = RichEditShapeRelativeHorizontalPosition;
using VPos = RichEditShapeRelativeVerticalPosition;

std::u16string Words(int32_t count) {
  std::u16string text;
  for (int32_t i = 0; i < count; ++i) text += u"word ";
  return text;
}

class ObjectsInRowsTest : public ::testing::Test {
 protected:
  // A square-wrapped object of 2 x 1 inches at the anchor.
  FloatingObjectAnchorRun& AddObject(int32_t log_position, VPos vertical, int32_t y) {
    FloatingObjectAnchorRun* run =
        InsertFloatingObjectAnchor(*model_->MainPieceTable(), log_position);
    FloatingObjectProperties& properties = run->FloatingObjectProperties();
    properties.SetActualSize({2880, 1440});
    properties.SetHorizontalPositionType(HPos::Column);
    properties.SetVerticalPositionType(vertical);
    properties.SetOffset({0, y});
    properties.SetTextWrapType(DrawingObjectTextWrapType::Square);
    return *run;
  }
  // Twips to layout units.
  int32_t LU(int32_t twips) const {
    return model_->ToDocumentLayoutUnitConverter().ToLayoutUnits(twips);
  }
  int32_t ColumnLeft() const { return LU(model_->Sections().First()->Margins().Left()); }
  Page& FirstPage() { return *layout_->Pages().GetItem(0); }
  Column& FirstColumn() { return *FirstPage().Areas().GetItem(0)->Columns().GetItem(0); }
  void Format() {
    layout_ = std::make_unique<PlainLayout>(*model_);
    layout_->FormatToEnd(100000);
    ASSERT_TRUE(layout_->Finished());
  }
  // Every row of the first column that the rectangle's vertical extent crosses starts right of
  // it; every other row starts at the column's left.
  void ExpectRowsWrapAround(const Rect& object) {
    const RowCollection& rows = FirstColumn().Rows();
    int32_t beside = 0;
    for (int32_t i = 0; i < rows.Count(); ++i) {
      const Row& row = *rows.GetItem(i);
      if (row.Boxes().IsEmpty()) continue;
      const int32_t left = row.Boxes().First()->Bounds().left;
      const bool crosses = row.Bounds().top < object.bottom && object.top < row.Bounds().bottom;
      if (crosses) {
        ++beside;
        EXPECT_GE(left, object.right) << "row " << i;
      } else {
        EXPECT_LT(left, object.right) << "row " << i;
      }
    }
    EXPECT_GT(beside, 0);
  }
  const FloatingObjectBox& OnlyObject() {
    FloatingObjectBoxList* objects = FirstPage().InnerFloatingObjects();
    EXPECT_TRUE(objects && objects->Count() == 1);
    return *objects->GetItem(0);
  }

  std::unique_ptr<DocumentModel> model_ = MakeLayoutModel();
  std::unique_ptr<PlainLayout> layout_;
};

TEST_F(ObjectsInRowsTest, TextWrapsAroundAnObjectAnchoredInItsParagraph) {
  SetStoryText(*model_, Words(200));
  AddObject(0, VPos::Paragraph, 0);
  Format();
  const FloatingObjectBox& object = OnlyObject();
  EXPECT_EQ(object.Bounds().left, ColumnLeft());
  EXPECT_EQ(object.Bounds().Width(), LU(2880));
  EXPECT_TRUE(object.LockPosition());
  ExpectRowsWrapAround(object.ExtendedBounds());
}

// The object stands at the top of the page, above the text of the paragraphs before its
// anchor: those paragraphs are laid out again around it.
TEST_F(ObjectsInRowsTest, AnObjectOnTextAlreadyLaidOutRestartsTheFormattingThere) {
  SetStoryText(*model_, Words(60) + u"\r" + Words(60) + u"\r" + Words(60));
  const int32_t third = model_->MainPieceTable()->Paragraphs()[2]->LogPosition();
  AddObject(third, VPos::Page, 1440);
  Format();
  const FloatingObjectBox& object = OnlyObject();
  EXPECT_EQ(object.Bounds().top, LU(1440));
  EXPECT_TRUE(object.WasRestart());
  ExpectRowsWrapAround(object.ExtendedBounds());
}

TEST_F(ObjectsInRowsTest, AnObjectBelowTheCurrentPointLeavesTheRowsAboveAlone) {
  SetStoryText(*model_, Words(300));
  AddObject(0, VPos::Page, 4000);
  Format();
  const FloatingObjectBox& object = OnlyObject();
  ASSERT_GT(FirstColumn().Rows().Last()->Bounds().bottom, object.ExtendedBounds().bottom);
  EXPECT_FALSE(object.WasRestart());
  ExpectRowsWrapAround(object.ExtendedBounds());
}

// Placed by the character and the line it is anchored at: where the anchor stands.
TEST_F(ObjectsInRowsTest, AnObjectAtItsCharacterAndLineStandsAtItsAnchor) {
  SetStoryText(*model_, Words(30) + u"\r" + Words(30));
  const int32_t second = model_->MainPieceTable()->Paragraphs()[1]->LogPosition();
  FloatingObjectAnchorRun& run = AddObject(second, VPos::Line, 0);
  run.FloatingObjectProperties().SetHorizontalPositionType(HPos::Character);
  Format();
  const FloatingObjectBox& object = OnlyObject();
  const RowCollection& rows = FirstColumn().Rows();
  const Row* first_of_second = nullptr;
  for (int32_t i = 0; i < rows.Count() && !first_of_second; ++i)
    if (rows.GetItem(i)->Paragraph() == model_->MainPieceTable()->Paragraphs()[1])
      first_of_second = rows.GetItem(i);
  ASSERT_NE(first_of_second, nullptr);
  EXPECT_EQ(object.Bounds().left, ColumnLeft());
  EXPECT_EQ(object.Bounds().top, first_of_second->Bounds().top);
}

// Many objects, each standing a little above its paragraph: every one restarts the text above
// it once, and the story is laid out to its end.
TEST_F(ObjectsInRowsTest, ObjectsAboveTheirParagraphsRestartOnceEach) {
  std::u16string text;
  for (int32_t i = 0; i < 60; ++i) text += (i ? u"\r" : u"") + Words(40);
  SetStoryText(*model_, text);
  PieceTable& story = *model_->MainPieceTable();
  int32_t objects = 0;
  for (int32_t p = story.Paragraphs().Count() - 1; p > 0; p -= 4)
    AddObject(story.Paragraphs()[p]->LogPosition(), VPos::Paragraph, objects++ % 2 ? -360 : 0);
  layout_ = std::make_unique<PlainLayout>(*model_);
  layout_->FormatToEnd(20000);
  ASSERT_TRUE(layout_->Finished());
  int32_t placed = 0;
  for (int32_t i = 0; i < layout_->Pages().Count(); ++i)
    if (FloatingObjectBoxList* list = layout_->Pages().GetItem(i)->InnerFloatingObjects())
      placed += list->Count();
  EXPECT_EQ(placed, objects);
}

// No box of a row of the first page crosses the object's wrap bounds.
void ExpectNoBoxCrosses(Page& page, const Rect& object) {
  int32_t rows_checked = 0;
  for (int32_t a = 0; a < page.Areas().Count(); ++a) {
    ColumnCollection& columns = page.Areas().GetItem(a)->Columns();
    for (int32_t c = 0; c < columns.Count(); ++c) {
      RowCollection& rows = columns.GetItem(c)->Rows();
      for (int32_t r = 0; r < rows.Count(); ++r) {
        const Row& row = *rows.GetItem(r);
        ++rows_checked;
        for (int32_t b = 0; b < row.Boxes().Count(); ++b) {
          const Box& box = *row.Boxes().GetItem(b);
          if (box.IsParagraphMarkBox() || box.IsFloatingObjectAnchorBox() ||
              box.Bounds().Width() == 0)
            continue;
          // A box's top and bottom are relative to its row.
          const Rect& bounds = box.Bounds();
          const int32_t top = row.Bounds().top + bounds.top;
          const int32_t bottom = row.Bounds().top + bounds.bottom;
          EXPECT_FALSE(bounds.left < object.right && object.left < bounds.right &&
                       top < object.bottom && object.top < bottom)
              << "row " << r << " box " << b;
        }
      }
    }
  }
  EXPECT_GT(rows_checked, 0);
}

// An object anchored in a table cell that falls on rows already laid out moves them: text above
// the table (the section's first paragraph, or one after it) is laid out again from the row it
// covers, earlier rows of its own table from the start of their table row; no box of any row
// crosses the object then. One that falls on nothing laid out restarts nothing.
TEST_F(ObjectsInRowsTest, AnObjectAnchoredInACellRestartsTheRowsItCovers) {
  enum class Over {
    TheSectionsFirstParagraph,
    ALaterParagraphAboveTheTable,
    EarlierRowsOfItsTable,
    Nothing
  };
  for (const Over over : {Over::TheSectionsFirstParagraph, Over::ALaterParagraphAboveTheTable,
                          Over::EarlierRowsOfItsTable, Over::Nothing}) {
    SCOPED_TRACE(static_cast<int>(over));
    layout_.reset();
    model_ = MakeLayoutModel();
    // A short paragraph first when the object is to cover a later one.
    const bool later = over == Over::ALaterParagraphAboveTheTable;
    std::u16string text = later ? Words(20) + u"\r" + Words(80) : Words(80);
    for (int32_t i = 0; i < 6; ++i) text += u"\r" + Words(12);
    text += u"\rafter";
    SetStoryText(*model_, text);
    PieceTable& story = *model_->MainPieceTable();
    const int32_t first_cell = later ? 2 : 1;
    ConvertParagraphsToTable(story, first_cell, 3, 2);
    // The first cell of the last row.
    const int32_t anchor = story.Paragraphs()[first_cell + 4]->LogPosition();
    const int32_t top = model_->Sections().First()->Margins().Top();
    FloatingObjectAnchorRun& run =
        over == Over::TheSectionsFirstParagraph ? AddObject(anchor, VPos::Page, top)
        : over == Over::ALaterParagraphAboveTheTable
            ? AddObject(anchor, VPos::Page, top + 720)
            : AddObject(anchor, VPos::Paragraph, over == Over::Nothing ? 0 : -900);
    run.FloatingObjectProperties().SetHorizontalPositionType(HPos::Margin);
    Format();
    const FloatingObjectBox& object = OnlyObject();
    EXPECT_EQ(object.WasRestart(), over != Over::Nothing);
    ExpectNoBoxCrosses(FirstPage(), object.ExtendedBounds());
    if (later) {
      // The first paragraph lies above the object and keeps the full width.
      const Row& first = *FirstColumn().Rows().First();
      EXPECT_LT(first.Bounds().bottom, object.ExtendedBounds().top);
      EXPECT_EQ(first.Boxes().First()->Bounds().left, ColumnLeft());
    }
  }
}

TEST_F(ObjectsInRowsTest, AnObjectThatDoesNotWrapLeavesTheRowsWhole) {
  SetStoryText(*model_, Words(100));
  AddObject(0, VPos::Paragraph, 0)
      .FloatingObjectProperties()
      .SetTextWrapType(DrawingObjectTextWrapType::None);
  Format();
  const RowCollection& rows = FirstColumn().Rows();
  for (int32_t i = 0; i < rows.Count(); ++i) {
    if (rows.GetItem(i)->Boxes().IsEmpty()) continue;
    EXPECT_LT(rows.GetItem(i)->Boxes().First()->Bounds().left, ColumnLeft() + 100) << i;
  }
}

// A right-to-left paragraph beside an object fills the free space from the right: each row's
// text starts in the area at the right and goes on in the one at the left, and each part stands
// against its area's right edge; left to right, the same paragraph starts at the left and stands
// against the left edges. The object at the column's left, in its middle and at its right.
TEST_F(ObjectsInRowsTest, ARightToLeftParagraphFillsTheSpaceBesideAnObjectFromTheRight) {
  struct Case {
    const char* what;
    int32_t offset;  // twips from the column's left; the column is 9360 wide, the object 2880
  };
  const Case kCases[] = {{"at the left", 0}, {"in the middle", 3240}, {"at the right", 6480}};
  for (const Case& c : kCases) {
    for (const bool right_to_left : {true, false}) {
      SCOPED_TRACE(std::string(c.what) + (right_to_left ? ", right to left" : ", left to right"));
      model_ = MakeLayoutModel();
      std::u16string text;
      for (int32_t i = 100; i < 260; ++i) text += u"w" + Utf8ToUtf16(std::to_string(i)) + u" ";
      SetStoryText(*model_, text);
      model_->MainPieceTable()->Paragraphs()[0]->ParagraphProperties().SetRightToLeft(
          right_to_left);
      AddObject(0, VPos::Paragraph, 0).FloatingObjectProperties().SetOffset({c.offset, 0});
      Format();
      layout_->FormatFinal();
      const Rect object = OnlyObject().ExtendedBounds();
      const RowCollection& rows = FirstColumn().Rows();
      int32_t beside = 0;
      for (int32_t r = 0; r < rows.Count(); ++r) {
        const Row& row = *rows.GetItem(r);
        if (row.Bounds().top >= object.bottom || row.Boxes().Count() < 2) continue;
        SCOPED_TRACE(r);
        ++beside;
        const RowBoxRangeCollection* ranges = row.InnerBoxRanges();
        ASSERT_NE(ranges, nullptr);
        // The row's parts in the order of the text: from the right, or from the left.
        for (size_t k = 0; k < ranges->size(); ++k) {
          const RowBoxRange& range = (*ranges)[k];
          int32_t left = INT32_MAX;
          int32_t right = INT32_MIN;
          for (int32_t i = range.first_box_index; i <= range.last_box_index; ++i) {
            const Box& box = *row.Boxes().GetItem(i);
            if (!box.IsVisible()) continue;
            left = std::min(left, box.Bounds().left);
            right = std::max(right, box.Bounds().right);
          }
          ASSERT_LE(left, right);
          if (right_to_left) {
            EXPECT_EQ(right, range.bounds.right);
          } else {
            EXPECT_EQ(left, range.bounds.left);
          }
          EXPECT_TRUE(right <= object.left || left >= object.right);
          if (k == 0) {
            const bool at_right = left >= object.right;
            // The first part is at the start edge's side of the object when there is room.
            const bool room_at_right = object.right < FirstColumn().Bounds().right - LU(1440);
            const bool room_at_left = object.left > FirstColumn().Bounds().left + LU(1440);
            EXPECT_EQ(at_right, right_to_left ? room_at_right : !room_at_left);
          } else {
            const RowBoxRange& before = (*ranges)[k - 1];
            if (right_to_left) {
              EXPECT_LE(range.bounds.right, before.bounds.left);
            } else {
              EXPECT_GE(range.bounds.left, before.bounds.right);
            }
          }
        }
      }
      EXPECT_GT(beside, 0);
    }
  }
}

// --- text box content, through a formatter double ---

struct FormatterCall {
  Point location;
  Size size;
  int32_t max_bottom = 0;
};

class TextBoxFormatterDouble final : public ITextBoxContentFormatter {
 public:
  TextBoxFormatterDouble(DocumentModel& model, std::vector<FormatterCall>& calls,
                         int32_t content_height)
      : model_(model), calls_(calls), content_height_(content_height) {}
  void SetColumnLocation(Point value) override { call_.location = value; }
  void SetColumnSize(Size value) override { call_.size = value; }
  int32_t FrameParagraphIndex() const override { return -1; }
  void SetFrameParagraphIndex(int32_t) override {}
  int32_t Format(int32_t max_bottom) override {
    call_.max_bottom = max_bottom;
    calls_.push_back(call_);
    return call_.location.y + content_height_;
  }
  // One page, one area, one column at the given place and size.
  std::unique_ptr<DocumentLayout> ReleaseDocumentLayout() override {
    auto layout = std::make_unique<DocumentLayout>(&model_, nullptr);
    auto page = MakeRef<Page>();
    auto area = MakeRef<PageArea>(nullptr, nullptr);
    auto column = MakeRef<Column>();
    const Rect bounds{call_.location.x, call_.location.y, call_.location.x + call_.size.cx,
                      call_.location.y + call_.size.cy};
    column->SetBounds(bounds);
    area->SetBounds(bounds);
    area->Columns().Add(column.Get());
    page->Areas().Add(area.Get());
    layout->Pages().Add(page.Get());
    return layout;
  }

 private:
  DocumentModel& model_;
  std::vector<FormatterCall>& calls_;
  int32_t content_height_;
  FormatterCall call_;
};

class TextBoxContentTest : public ObjectsInRowsTest {
 protected:
  explicit TextBoxContentTest(int32_t content_height = 300) : content_height_(content_height) {
    SetTextBoxContentFormatterFactory([this](PieceTable&, Page*, BoxMeasurer&) {
      return std::make_unique<TextBoxFormatterDouble>(*model_, calls_, content_height_);
    });
  }
  ~TextBoxContentTest() override { SetTextBoxContentFormatterFactory({}); }
  TextBoxProperties& AddTextBox() {
    SetStoryText(*model_, Words(50));
    FloatingObjectAnchorRun& run = AddObject(0, VPos::Paragraph, 0);
    TextBoxContentType* box = TextBoxContentType::Create(*model_);
    box->PieceTable().InsertText(0, u"inside");
    auto content = std::make_unique<TextBoxFloatingObjectContent>(run, box);
    TextBoxProperties& properties = content->TextBoxProperties();
    run.SetContent(std::move(content));
    properties.SetLeftMargin(100);
    properties.SetTopMargin(50);
    properties.SetRightMargin(100);
    properties.SetBottomMargin(50);
    return properties;
  }

  std::vector<FormatterCall> calls_;
  int32_t content_height_;
};

TEST_F(TextBoxContentTest, TheStoryIsLaidOutInsideTheMarginsWithTheTextDecidingTheHeight) {
  AddTextBox();
  Format();
  const FloatingObjectBox& object = OnlyObject();
  ASSERT_FALSE(calls_.empty());
  const FormatterCall& call = calls_.back();
  EXPECT_EQ(call.location,
            (Point{object.ContentBounds().left + LU(100), object.ContentBounds().top + LU(50)}));
  EXPECT_EQ(call.size.cx, object.ContentBounds().Width() - 2 * LU(100));
  EXPECT_EQ(call.size.cy, RowsController::kUnboundedHeight);
  ASSERT_NE(object.GetDocumentLayout(), nullptr);
  // The shape keeps its size: only a box that resizes to its text follows it.
  EXPECT_EQ(object.Bounds().Height(), LU(1440));
  const Column& column =
      *object.GetDocumentLayout()->Pages().First()->Areas().First()->Columns().First();
  EXPECT_EQ(column.Bounds().Height(), LU(1440) - 2 * LU(50));
}

TEST_F(TextBoxContentTest, ABoxThatResizesToItsTextTakesTheTextsHeight) {
  AddTextBox().SetResizeShapeToFitText(true);
  Format();
  const FloatingObjectBox& object = OnlyObject();
  EXPECT_EQ(object.Bounds().Height(), 300 + 2 * LU(50));
  EXPECT_EQ(object.ExtendedBounds().Height(), 300 + 2 * LU(50));
}

// The model keeps the fitted height, without an undo step: at once when layout runs where the
// model lives, through the dispatcher when it runs beside it (and not at all once the layout is
// gone).
TEST_F(TextBoxContentTest, TheFittedHeightReachesTheModel) {
  enum class Writer { Direct, Dispatcher, LayoutGone };
  for (const Writer writer : {Writer::Direct, Writer::Dispatcher, Writer::LayoutGone}) {
    SCOPED_TRACE(static_cast<int>(writer));
    layout_.reset();
    model_ = MakeLayoutModel();
    calls_.clear();
    AddTextBox().SetResizeShapeToFitText(true);
    auto* run = RunAs<FloatingObjectAnchorRun>(model_->MainPieceTable()->Runs()[0]);
    ASSERT_NE(run, nullptr);
    const bool could_undo = model_->History().CanUndo();
    QueueUiDispatcher dispatcher;
    layout_ = std::make_unique<PlainLayout>(*model_);
    if (writer != Writer::Direct) layout_->Layout().SetModelWriteDispatcher(&dispatcher);
    layout_->FormatToEnd(100000);
    // The text's 300 and the margins: the box's new height, back in model units.
    const int32_t fitted = model_->ToDocumentLayoutUnitConverter().ToModelUnits(300 + 2 * LU(50));
    const int32_t expected_now = writer == Writer::Direct ? fitted : 1440;
    EXPECT_NEAR(run->FloatingObjectProperties().ActualSize().cy, expected_now, 2);
    if (writer == Writer::LayoutGone) layout_.reset();
    dispatcher.RunPending();
    EXPECT_NEAR(run->FloatingObjectProperties().ActualSize().cy,
                writer == Writer::LayoutGone ? 1440 : fitted, 2);
    EXPECT_EQ(run->FloatingObjectProperties().ActualSize().cx, 2880);
    EXPECT_EQ(model_->History().CanUndo(), could_undo);
  }
}

// Laying the same model out again gives the box it had: the fitted height the model keeps
// must come back as the same layout height, whatever the rounding between the two units. Text
// heights that fall between model units, a box that shrinks and one that grows, each aligned at
// the top and at the bottom (which moves the box by the height's change).
TEST_F(TextBoxContentTest, LayingOutTheFittedModelAgainGivesTheSameBox) {
  using A = RichEditShapeVerticalAlignment;
  for (const A alignment : {A::Top, A::Bottom}) {
    for (const int32_t text_height : {1, 47, 100, 149, 298, 300, 301, 313, 467, 1001}) {
      SCOPED_TRACE(testing::Message()
                   << "alignment " << static_cast<int>(alignment) << ", text " << text_height);
      layout_.reset();
      model_ = MakeLayoutModel();
      content_height_ = text_height;
      AddTextBox().SetResizeShapeToFitText(true);
      auto* run = RunAs<FloatingObjectAnchorRun>(model_->MainPieceTable()->Runs()[0]);
      ASSERT_NE(run, nullptr);
      run->FloatingObjectProperties().SetVerticalPositionType(VPos::Margin);
      run->FloatingObjectProperties().SetVerticalPositionAlignment(alignment);
      Format();
      const Rect first = OnlyObject().Bounds();
      const Size fitted = run->FloatingObjectProperties().ActualSize();
      EXPECT_EQ(first.Height(), text_height + 2 * LU(50));
      for (int pass = 2; pass <= 4; ++pass) {
        SCOPED_TRACE(pass);
        Format();
        EXPECT_EQ(OnlyObject().Bounds(), first);
        EXPECT_EQ(run->FloatingObjectProperties().ActualSize(), fitted);
      }
    }
  }
}

// A box aligned at the margin's centre or bottom keeps that line when it grows or shrinks to
// its text; one aligned at the top keeps its top.
TEST_F(TextBoxContentTest, AnAlignedBoxKeepsItsLineWhenFittedToItsText) {
  using A = RichEditShapeVerticalAlignment;
  for (const A alignment : {A::Top, A::Center, A::Bottom}) {
    SCOPED_TRACE(static_cast<int>(alignment));
    Rect fixed;
    Rect fitted;
    for (const bool fit : {false, true}) {
      layout_.reset();
      model_ = MakeLayoutModel();
      calls_.clear();
      AddTextBox().SetResizeShapeToFitText(fit);
      auto* run = RunAs<FloatingObjectAnchorRun>(model_->MainPieceTable()->Runs()[0]);
      ASSERT_NE(run, nullptr);
      run->FloatingObjectProperties().SetVerticalPositionType(VPos::Margin);
      run->FloatingObjectProperties().SetVerticalPositionAlignment(alignment);
      Format();
      (fit ? fitted : fixed) = OnlyObject().Bounds();
    }
    ASSERT_NE(fitted.Height(), fixed.Height());
    switch (alignment) {
      case A::Top:
        EXPECT_EQ(fitted.top, fixed.top);
        break;
      case A::Center:
        EXPECT_NEAR((fitted.top + fitted.bottom) / 2, (fixed.top + fixed.bottom) / 2, 1);
        break;
      default:
        EXPECT_EQ(fitted.bottom, fixed.bottom);
        break;
    }
  }
}

TEST_F(TextBoxContentTest, AnUprightBoxTurnedAQuarterIsLaidOutAcrossItsHeight) {
  struct Case {
    int32_t degrees;
    bool across;
  };
  for (const Case& c :
       {Case{0, false}, Case{44, false}, Case{45, true}, Case{90, true}, Case{134, true},
        Case{135, false}, Case{270, true}, Case{315, false}, Case{-90, true}}) {
    SCOPED_TRACE(c.degrees);
    layout_.reset();
    model_ = MakeLayoutModel();
    calls_.clear();
    TextBoxProperties& properties = AddTextBox();
    properties.SetUpright(true);
    auto* run = RunAs<FloatingObjectAnchorRun>(model_->MainPieceTable()->Runs()[0]);
    ASSERT_NE(run, nullptr);
    run->Shape().SetRotation(c.degrees * 60000);
    Format();
    ASSERT_FALSE(calls_.empty());
    const Size size = calls_.front().size;
    const Rect content =
        OnlyObject().GetTextBoxContentBounds(TextBoxMargins{LU(100), LU(50), LU(100), LU(50)});
    if (c.across) {
      EXPECT_EQ(size, (Size{content.Height(), RowsController::kUnboundedHeight}));
    } else {
      EXPECT_EQ(size, (Size{content.Width(), content.Height()}));
    }
  }
}

TEST_F(TextBoxContentTest, WithoutAFormatterTheBoxHasNoContentLayout) {
  AddTextBox();
  SetTextBoxContentFormatterFactory({});
  Format();
  EXPECT_EQ(OnlyObject().GetDocumentLayout(), nullptr);
}

}  // namespace
}  // namespace qw
