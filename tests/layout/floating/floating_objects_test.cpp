// Floating objects and frames: sizes, places on the page, and the text areas rows flow in.
#include <gtest/gtest.h>

#include <random>

#include "formatter_support.h"
#include "layout/boxes/floating_object_boxes.h"
#include "layout/floating/floating_object_size_controller.h"
#include "layout/floating/floating_objects_layout.h"
#include "model/core/unit_converters.h"
#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "model/drawing/floating_object_anchor_run.h"
#include "model/formatting/border_info.h"
#include "model/formatting/frame_properties.h"
#include "model/formatting/paragraph_properties.h"
#include "model/story/simple_paragraph.h"

namespace qw {
namespace {

using HPos = RichEditShapeRelativeHorizontalPosition;
using HAlign = RichEditShapeHorizontalAlignment;

// The calculators under test need no layout: a test fills in a placement, asks for a position or a
// width and compares. Offsets and sizes go in as model units, positions come back in layout units,
// and CalculateActualWidth answers in model units. 1440 model units are 300 layout units, so 720
// become 150 and 48 become 10.
class FloatingPlacementTest : public ::testing::Test {
 protected:
  const DocumentModelUnitToLayoutUnitConverter& Converter() const {
    return model_->ToDocumentLayoutUnitConverter();
  }
  // Expected values go through the converter that the calculators are built with, so both sides of
  // a comparison round alike.
  int32_t LU(int32_t value) const { return Converter().ToLayoutUnits(value); }
  int32_t MU(int32_t value) const { return Converter().ToModelUnits(value); }
  // The text runs from 300 to 900 across a page 2550 wide, so the left margin is 300 and the right
  // margin 1650: a result taken from the wrong side cannot pass by chance. The page index counts
  // from 0 and matters only to the inside and outside alignments, which swap edges between the
  // first and the second page.
  static FloatingObjectTargetPlacementInfo Info(int32_t page_index = 0) {
    FloatingObjectTargetPlacementInfo info;
    info.page_bounds = {0, 0, 2550, 3300};
    info.page_client_bounds = {300, 300, 900, 3000};
    info.SetColumnBounds({300, 300, 900, 3000});
    info.page_index = page_index;
    return info;
  }

  std::unique_ptr<DocumentModel> model_ = MakeLayoutModel();
};

// One table covers the three ways to a position: an alignment, an absolute offset and a
// percentage. An alignment needs the object's width, an offset only the left edge of its area.
TEST_F(FloatingPlacementTest, HorizontalPlacesFollowTheirAreaAndAlignment) {
  const FloatingObjectHorizontalPositionCalculator calculator(Converter());
  const int32_t width = 1440;  // model units; 300 layout units
  struct Case {
    const char* what;
    HPos type;
    HAlign alignment;
    int32_t page_index;
    int32_t offset;
    int32_t percent;
    int32_t x;
  };
  // Traced: right in the margin is 900 - 300 = 600, inside on the second page is 2550 - 300 =
  // 2250, and centred is 1275 - 150 = 1125. Percentages count in thousandths, so 10000 is a tenth:
  // the page's 12240 model units give 1224, which are 255 layout units. A tenth of the right
  // margin is 165, so that object stands at 1065.
  const Case cases[] = {
      {"right to the margin", HPos::Margin, HAlign::Right, 0, 0, 0, 900 - LU(width)},
      {"inside the page, first page", HPos::Page, HAlign::Inside, 0, 0, 0, 0},
      {"inside the page, second page", HPos::Page, HAlign::Inside, 1, 0, 0, 2550 - LU(width)},
      {"outside the page, second page", HPos::Page, HAlign::Outside, 1, 0, 0, 0},
      {"centred on the page", HPos::Page, HAlign::Center, 0, 0, 0, 1275 - 150},
      {"absolute offset", HPos::Page, HAlign::None, 0, 720, 0, LU(720)},
      {"percent replaces the offset", HPos::Page, HAlign::None, 0, 720, 10000,
       LU(static_cast<int32_t>(0.1 * MU(2550)))},
      {"offset from the column", HPos::Column, HAlign::None, 0, 720, 0, 300 + LU(720)},
      // A share of the right margin lies in the margin, not back in the text.
      {"percent of the right margin", HPos::RightMargin, HAlign::None, 0, 0, 10000,
       900 + LU(static_cast<int32_t>(0.1 * MU(2550 - 900)))},
      {"percent of the inside margin", HPos::InsideMargin, HAlign::None, 0, 0, 10000,
       LU(static_cast<int32_t>(0.1 * MU(2550 - 900)))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new placement for each case keeps an offset or a percentage from leaking into the next
    // one.
    ExplicitFloatingDrawingObjectPlacement placement;
    placement.actual_width_f = width;
    placement.horizontal_position_type = c.type;
    placement.horizontal_position_alignment = c.alignment;
    placement.horizontal_offset = c.offset;
    placement.percent_horizontal_offset = c.percent;
    EXPECT_EQ(calculator.CalculateAbsolutePosition(placement, Info(c.page_index), width), c.x);
  }
}

// The relative size counts only when its flag is set and its share is above zero; otherwise the
// object's own width stands. With 100000 as the whole, 50000 of a page of 12240 model units gives
// 6120.
TEST_F(FloatingPlacementTest, RelativeWidthIsAShareOfItsBaseTruncated) {
  const FloatingObjectHorizontalPositionCalculator calculator(Converter());
  ExplicitFloatingDrawingObjectPlacement placement;
  placement.actual_width_f = 777;
  EXPECT_EQ(calculator.CalculateActualWidth(placement, Info()), 777);
  placement.use_relative_horizontal_size = true;
  placement.relative_horizontal_size = {50000, DrawingObjectRelativeFromHorizontal::Page};
  EXPECT_EQ(calculator.CalculateActualWidth(placement, Info()), MU(2550) / 2);
  // The flag is still on here, but a share of zero means no relative size, not an object without
  // width.
  placement.relative_horizontal_size = {0, DrawingObjectRelativeFromHorizontal::Page};
  EXPECT_EQ(calculator.CalculateActualWidth(placement, Info()), 777);
  // Values from files stay in range.
  placement.relative_horizontal_size = {INT32_MAX, DrawingObjectRelativeFromHorizontal::Page};
  // 12240 times INT32_MAX is about 2.6e13 and does not fit 32 bits, while the result, about 263
  // million, does. A product cut to 32 bits could turn negative.
  EXPECT_GT(calculator.CalculateActualWidth(placement, Info()), 0);
}

// An x of exactly zero stands for "not placed by offset", so the alignment decides. The two column
// rectangles differ (400 to 800 and 300 to 900) to show which one each path reads.
TEST_F(FloatingPlacementTest, AFrameAtXZeroIsAlignedInItsArea) {
  const ParagraphFrameHorizontalPositionCalculator calculator(Converter());
  FloatingObjectTargetPlacementInfo info = Info();
  info.original_column_bounds = {400, 300, 800, 3000};
  ParagraphFrameLocation location;
  location.horizontal_type = ParagraphFrameHorizontalPositionType::Column;
  location.width = 960;  // 200 layout units
  location.horizontal_alignment = ParagraphFrameHorizontalPositionAlignment::Center;
  // The middle of the original column is 600, and half of the 200 wide frame is 100, so the frame
  // starts at 500.
  EXPECT_EQ(calculator.CalculateAbsolutePosition(location, info, 960), 600 - 100);
  location.horizontal_alignment = ParagraphFrameHorizontalPositionAlignment::None;
  // Without an alignment the frame starts at the left edge of the original column.
  EXPECT_EQ(calculator.CalculateAbsolutePosition(location, info, 960), 400);
  location.x = 480;
  // Any other x is an offset from the left of the column bounds, 300, and no longer from the
  // original column's 400: 480 model units add 100.
  EXPECT_EQ(calculator.CalculateAbsolutePosition(location, info, 960), 300 + 100);
}

// The outline's width alone does not count. The size controller first looks at the colour, so a
// shape can carry a width of 48 and still keep its bare 300 by 150 box.
TEST_F(FloatingPlacementTest, OnlyAVisibleOutlineWidensTheObject) {
  FloatingObjectSizeController sizes(*model_->MainPieceTable());
  ExplicitFloatingDrawingObjectPlacement placement;
  placement.actual_width_f = 1440;
  placement.actual_height_f = 720;
  // Both colours have a zero alpha byte (16777215 is 0x00FFFFFF), so white without alpha is as
  // invisible as no colour.
  for (const AlphaColor colour : {AlphaColor{0}, AlphaColor{16777215}}) {
    ShapeInfo shape;
    shape.outline_color = colour;
    shape.outline_width = 48;
    EXPECT_EQ(sizes.CalculateObjectBounds(placement, shape, false), (Rect{0, 0, 300, 150}));
  }
  ShapeInfo shape;
  shape.outline_color = 0xFFFF0000;
  shape.outline_width = 48;  // 10 layout units
  // The outline lies outside the object: 10 units are added on each of the four sides.
  EXPECT_EQ(sizes.CalculateObjectBounds(placement, shape, false), (Rect{-10, -10, 310, 160}));
  // With the last argument true only the bottom moves, from 150 to 160; left, top and right stay.
  EXPECT_EQ(sizes.CalculateObjectBounds(placement, shape, true), (Rect{0, 0, 300, 160}));
  // The content goes the other way: the same 10 units are taken off every side of the bounds
  // passed in.
  EXPECT_EQ(sizes.CalculateContentBounds(placement, shape, {0, 0, 300, 150}),
            (Rect{10, 10, 290, 140}));
}

// Places real anchors through the size and position controller, which reads the page and column
// from a running layout. The rectangle is in layout units with a margin of 1440, so the page's
// right edge is at 10800 + 1440 = 12240.
class FloatingOnPageTest : public ::testing::Test {
 protected:
  // The order matters: the text has to be in the model before the layout is made over it, and the
  // characters are formatted before the paragraph begins. After that the layout's rows and their
  // floating objects controller are ready for the tests.
  FloatingOnPageTest() {
    SetStoryText(*model_, u"ab");
    layout_ = std::make_unique<StoryLayout>(*model_, Rect{1440, 1440, 10800, 14400});
    layout_->FormatCharacters(0);
    layout_->BeginParagraph(0);
  }
  // The anchor is inserted on first use and then reused, so a test can change its properties
  // between two placements. The pointer is not owned here.
  FloatingObjectAnchorRun& Anchor() {
    if (!anchor_) anchor_ = InsertFloatingObjectAnchor(*model_->MainPieceTable(), 1);
    return *anchor_;
  }
  // Each call makes a new box, so what comes back depends on the anchor's present properties and
  // not on an earlier placement. The bounds are returned by value and outlive the box.
  Rect Place(FloatingObjectSizeAndPositionController& controller) {
    auto box = MakeRef<FloatingObjectAnchorBox>();
    box->SetFloatingObjectRun(&Anchor());
    controller.UpdateFloatingObjectBox(*box);
    return box->ShapeBounds();
  }

  // Members are destroyed in reverse order, so the layout goes before the model it was made from.
  std::unique_ptr<DocumentModel> model_ = MakeLayoutModel();
  std::unique_ptr<StoryLayout> layout_;
  FloatingObjectAnchorRun* anchor_ = nullptr;
};

// The offset of 60000 model units is 12500 layout units, past the page's edge at 12240. A wrapping
// object is moved back until its right side touches that edge; one that does not wrap may stay
// outside.
TEST_F(FloatingOnPageTest, AWrappingObjectIsPulledBackOntoThePage) {
  FloatingObjectSizeAndPositionController controller(
      layout_->Rows().GetFloatingObjectsController());
  FloatingObjectProperties& properties = Anchor().FloatingObjectProperties();
  properties.SetActualSize({2880, 1440});
  properties.SetHorizontalPositionType(HPos::Page);
  properties.SetOffset({12000 * 5, 0});  // far beyond the page's right edge
  properties.SetTextWrapType(DrawingObjectTextWrapType::Square);
  const Rect square = Place(controller);
  EXPECT_EQ(square.right, 12240);
  // The width is still 600, so the object was shifted to 11640 and not clipped.
  EXPECT_EQ(square.Width(), model_->ToDocumentLayoutUnitConverter().ToLayoutUnits(2880));
  properties.SetTextWrapType(DrawingObjectTextWrapType::None);
  // The same offset now holds as given, because text does not have to flow round this object.
  EXPECT_GT(Place(controller).left, 12240);
}

// Rotation leaves the shape bounds alone and shows only in the actual bounds, which enclose the
// turned shape. At 90 degrees a box of 600 by 300 covers 300 by 600 round the same centre.
TEST_F(FloatingOnPageTest, ATurnedObjectPlacedByOffsetKeepsItsCentre) {
  FloatingObjectSizeAndPositionController controller(
      layout_->Rows().GetFloatingObjectsController());
  FloatingObjectProperties& properties = Anchor().FloatingObjectProperties();
  properties.SetActualSize({2880, 1440});
  properties.SetHorizontalPositionType(HPos::Page);
  properties.SetVerticalPositionType(RichEditShapeRelativeVerticalPosition::Page);
  properties.SetOffset({2880, 2880});
  const Rect upright = Place(controller);
  for (const int32_t degrees : {30, 90, 135}) {
    SCOPED_TRACE(degrees);
    // Each angle replaces the one before; the turns do not add up.
    Anchor().Shape().SetRotation(model_->UnitConverter().DegreeToModelUnits(degrees));
    // The box is built by hand because Place returns the shape bounds only, and the actual bounds
    // are needed too.
    auto box = MakeRef<FloatingObjectAnchorBox>();
    box->SetFloatingObjectRun(&Anchor());
    controller.UpdateFloatingObjectBox(*box);
    EXPECT_EQ(box->ShapeBounds(), upright);
    const Rect& turned = box->ActualBounds();
    // The sum of two opposite edges is twice the centre, so nothing is halved. A tolerance of 1
    // lets the centre be off by half a unit, which rounding the turned edges can cause.
    EXPECT_NEAR(turned.left + turned.right, upright.left + upright.right, 1);
    EXPECT_NEAR(turned.top + turned.bottom, upright.top + upright.bottom, 1);
  }
}

// Grows one frame step by step and compares every step with the plain one. The frame widens
// outwards, so its content stays where the plain frame stood.
TEST_F(FloatingOnPageTest, ABorderedFrameGrowsBySpaceBorderAndPadding) {
  FloatingObjectSizeAndPositionController controller(
      layout_->Rows().GetFloatingObjectsController());
  Paragraph& paragraph = *model_->MainPieceTable()->Paragraphs()[0];
  FrameProperties& frame = paragraph.CreateFrameProperties();
  frame.SetWidth(1440);
  frame.SetHeight(720);
  frame.SetX(1440);
  frame.SetY(1440);
  // Each part is converted on its own and then subtracted; converting the sum in one go could
  // round to another value.
  const auto converter = [&](int32_t v) {
    return model_->ToDocumentLayoutUnitConverter().ToLayoutUnits(v);
  };
  // The same box is updated three times. Every update works from the properties, not from the
  // box's last bounds, or the border would be counted twice in the third.
  auto box = MakeRef<ParagraphFrameBox>(model_->MainPieceTable(), 0);
  controller.UpdateParagraphFrameBox(*box);
  const Rect plain = box->Bounds();
  EXPECT_EQ(plain.Width(), converter(1440));
  paragraph.ParagraphProperties().SetLeftBorder(BorderInfo{BorderLineStyle::Single, 0, 20});
  controller.UpdateParagraphFrameBox(*box);
  EXPECT_EQ(box->Bounds().left, plain.left - converter(15) - converter(20));
  // Only the left border is set, so the right side must not move.
  EXPECT_EQ(box->Bounds().right, plain.right);
  frame.SetHorizontalPadding(100);
  controller.UpdateParagraphFrameBox(*box);
  EXPECT_EQ(box->Bounds().left, plain.left - converter(15) - converter(20) - converter(30));
  EXPECT_EQ(box->ContentBounds(), plain);
}

// --- text areas ---

class TextWrapTest : public ::testing::Test {
 protected:
  // The rows are laid out in a column 1800 wide and 3000 high. The controller takes the layout's
  // rows, so it can be made only once the paragraph has begun.
  TextWrapTest() {
    SetStoryText(*model_, u"a");
    layout_ = std::make_unique<StoryLayout>(*model_, Rect{0, 0, 1800, 3000});
    layout_->FormatCharacters(0);
    layout_->BeginParagraph(0);
    controller_ =
        std::make_unique<FloatingObjectsCurrentHorizontalPositionController>(layout_->Rows());
  }
  // The extended bounds are the ones that text keeps clear of. By default text may stand on both
  // sides; with largest set only the wider side is used.
  Ref<FloatingObjectBox> Object(const Rect& bounds, bool left = true, bool right = true,
                                bool largest = false) {
    auto box = MakeRef<FloatingObjectBox>();
    box->SetExtendedBounds(bounds);
    box->SetCanPutTextAtLeft(left);
    box->SetCanPutTextAtRight(right);
    box->SetPutTextAtLargestSide(largest);
    return box;
  }
  // Text areas are worked out for one row rectangle, with no paragraph frames in the way. The
  // boxes come in as plain pointers, so the caller holds its Ref for the length of the call.
  std::vector<TextArea> Areas(std::initializer_list<FloatingObjectBox*> objects,
                              const Rect& row = {0, 0, 1800, 50}) {
    FloatingObjectBoxList list;
    for (FloatingObjectBox* box : objects) list.Add(box);
    return controller_->CalculateTextAreas(ParagraphFrameBoxList(), list, row);
  }

  std::unique_ptr<DocumentModel> model_ = MakeLayoutModel();
  std::unique_ptr<StoryLayout> layout_;
  std::unique_ptr<FloatingObjectsCurrentHorizontalPositionController> controller_;
};

TEST_F(TextWrapTest, AnObjectInTheMiddleLeavesBothSidesOrTheLargerOne) {
  // 1800 layout units: a 6-inch row at 300 units per inch.
  auto middle = Object({700, 0, 1000, 100});
  // The free widths are 700 on the left and 800 on the right, and both are kept.
  EXPECT_EQ(Areas({middle.Get()}), (std::vector<TextArea>{{0, 700}, {1000, 1800}}));
  auto largest = Object({700, 0, 1000, 100}, true, true, true);
  EXPECT_EQ(Areas({largest.Get()}), (std::vector<TextArea>{{1000, 1800}}));
  auto tie = Object({800, 0, 1000, 100}, true, true, true);
  // Both sides are 800 wide here; on a tie the right one wins.
  EXPECT_EQ(Areas({tie.Get()}), (std::vector<TextArea>{{1000, 1800}}));
  auto left_wider = Object({1000, 0, 1200, 100}, true, true, true);
  // Left is 1000 wide and right 600, so the choice follows the width and not the side.
  EXPECT_EQ(Areas({left_wider.Get()}), (std::vector<TextArea>{{0, 1000}}));
}

TEST_F(TextWrapTest, NarrowAreasAreDroppedUnlessTheRowIsNarrower) {
  // 180 twips are 37 layout units at the left edge, 144 twips 30 elsewhere.
  auto near_left = Object({36, 0, 1000, 100});
  EXPECT_EQ(Areas({near_left.Get()}), (std::vector<TextArea>{{1000, 1800}}));
  // Two units more than the case above, and the stretch of 38 passes the left edge's minimum of
  // 37.
  auto wide_left = Object({38, 0, 1000, 100});
  EXPECT_EQ(Areas({wide_left.Get()}), (std::vector<TextArea>{{0, 38}, {1000, 1800}}));
  // The stretch from 1771 to 1800 is 29 wide, one short of the minimum of 30 that holds away from
  // the left edge.
  auto near_right = Object({700, 0, 1771, 100});
  EXPECT_EQ(Areas({near_right.Get()}), (std::vector<TextArea>{{0, 700}}));
  // A row of 25 is below both minimums. Applying them would leave no place for text at all, so its
  // stretches of 10 are kept.
  auto narrow_row = Object({10, 0, 15, 100});
  EXPECT_EQ(Areas({narrow_row.Get()}, {0, 0, 25, 50}), (std::vector<TextArea>{{0, 10}, {15, 25}}));
}

// Objects that text wraps round and objects in front of the text are kept in separate lists, and
// the layout can be asked by anchor run for either.
TEST_F(TextWrapTest, TheLayoutAddsAnAnchorOnceAndClearsFromARun) {
  FloatingObjectsLayout layout;
  PieceTable& story = *model_->MainPieceTable();
  FloatingObjectAnchorRun* first = InsertFloatingObjectAnchor(story, 0);
  FloatingObjectAnchorRun* second = InsertFloatingObjectAnchor(story, 1);
  first->FloatingObjectProperties().SetTextWrapType(DrawingObjectTextWrapType::Square);
  auto a = Object({0, 500, 10, 600});
  a->SetStartPos({0, 0, 0});
  auto b = Object({0, 100, 10, 200});
  b->SetStartPos({1, 0, 0});
  layout.Add(*first, *a);
  // The anchor run is already known, so the second call adds nothing.
  layout.Add(*first, *a);
  layout.Add(*second, *b);
  EXPECT_EQ(layout.Items().Count(), 1);
  EXPECT_EQ(layout.ForegroundItems().Count(), 1);
  EXPECT_TRUE(layout.ContainsRun(second));
  // The boxes are locked after they were added, and the layout still sees it: it works on the
  // caller's boxes, not on copies.
  b->SetLockPosition(true);
  a->SetLockPosition(true);
  // Clearing goes by the run in the start position, not by the place on the page: b starts at run
  // 1 and goes, a starts at run 0 and stays, although b stands higher. A box that is removed also
  // loses its lock.
  layout.ClearFloatingObjects(1);
  EXPECT_TRUE(layout.ContainsRun(first));
  EXPECT_FALSE(layout.ContainsRun(second));
  EXPECT_FALSE(b->LockPosition());
  EXPECT_TRUE(a->LockPosition());
  EXPECT_EQ(layout.Count(), 1);
}

// Objects on the page the rows are laid out on.
class RowBesideObjectsTest : public TextWrapTest {
 protected:
  // This is the collection the layout's own rows look at, so an object added here affects every
  // controller made from those rows.
  FloatingObjectsLayout& Objects() { return layout_->Columns().areas.pages.Objects(); }
  // Each object gets an anchor run of its own, since the layout takes a run only once. Square
  // wrapping is what makes rows flow round it, and boxes_ keeps a reference to the box.
  void AddObject(const Rect& bounds) {
    FloatingObjectAnchorRun* run = InsertFloatingObjectAnchor(*model_->MainPieceTable(), 0);
    run->FloatingObjectProperties().SetTextWrapType(DrawingObjectTextWrapType::Square);
    boxes_.push_back(Object(bounds));
    Objects().Add(*run, *boxes_.back());
  }
  Row& CurrentRow() { return *layout_->Rows().CurrentRow(); }

  std::vector<Ref<FloatingObjectBox>> boxes_;
};

// No stretch is left beside the object, so the row moves to the first line where one is: 501, one
// unit below the bottom edge at 500. The result tells the caller that the text areas it had are
// out of date.
TEST_F(RowBesideObjectsTest, ARowBesideAFullWidthObjectMovesBelowIt) {
  AddObject({0, 0, 1800, 500});
  const int32_t height = CurrentRow().Height();
  FloatingObjectsCurrentHorizontalPositionController controller(layout_->Rows());
  EXPECT_EQ(controller.CanFitCurrentRowToColumn(height),
            CanFitCurrentRowToColumnResult::TextAreasRecreated);
  EXPECT_EQ(CurrentRow().Bounds().top, 501);
  EXPECT_EQ(controller.TextAreas(), (std::vector<TextArea>{{0, 1800}}));
}

// The object reaches to 5000 but the column ends at 3000, so no free line is found. The row stops
// as soon as its bottom passes the column's end, by one unit at most, and takes the whole width
// over the object.
TEST_F(RowBesideObjectsTest, AnEmptyColumnThatEndsFirstGivesTheRowTheFullWidth) {
  AddObject({0, 0, 1800, 5000});
  const int32_t height = CurrentRow().Height();
  FloatingObjectsCurrentHorizontalPositionController controller(layout_->Rows());
  controller.CanFitCurrentRowToColumn(height);
  EXPECT_GT(CurrentRow().Bounds().bottom, 3000);
  EXPECT_LE(CurrentRow().Bounds().bottom, 3001);
  EXPECT_EQ(controller.TextAreas(), (std::vector<TextArea>{{0, 1800}}));
}

// Stepping one unit at a time is slow but simple, and serves as the reference for jumping straight
// to the next height where the free areas change. Both must end with the same row bounds and the
// same areas.
TEST_F(RowBesideObjectsTest, MovingToTheNextChangeGivesTheRowsOfUnitSteps) {
  // The fixed seed repeats the same objects on every run with a given standard library, so a
  // failing trial number can be run again.
  std::mt19937 random(7);
  std::uniform_int_distribution<int32_t> coordinate(0, 3000);
  const Rect start = CurrentRow().Bounds();
  for (int trial = 0; trial < 40; ++trial) {
    SCOPED_TRACE(trial);
    // The layout is emptied before the references are dropped, so it does not list a box the test
    // has let go.
    Objects().Clear();
    boxes_.clear();
    const int count = 1 + trial % 5;
    for (int i = 0; i < count; ++i) {
      const int32_t left = coordinate(random) % 1700;
      const int32_t top = coordinate(random) % 2000;
      // Left is at most 1699, so the right side, capped at 1800, is still at least 100 further on.
      // Heights run from 20 to 919. The braces fix the order of the two draws.
      AddObject({left, top, std::min(1800, left + 100 + coordinate(random) % 1700),
                 top + 20 + coordinate(random) % 900});
    }
    const int32_t height = 40 + trial * 5;
    std::vector<std::pair<Rect, std::vector<TextArea>>> results;
    for (const bool unit_steps : {true, false}) {
      // The controller moves the current row itself, so the second pass has to start again from
      // the same place.
      CurrentRow().SetBounds(start);
      FloatingObjectsCurrentHorizontalPositionController controller(layout_->Rows());
      controller.SetMoveRowByUnitSteps(unit_steps);
      controller.CanFitCurrentRowToColumn(height);
      results.emplace_back(CurrentRow().Bounds(), controller.TextAreas());
    }
    EXPECT_EQ(results[0], results[1]);
  }
}

// The object leaves 800 units free on its right. A table of 700 fits there and stays, and one of
// 1500 has to go below the bottom edge at 400. One of 2000 is wider than the column's 1800, so
// moving down would not help and it stays as well.
TEST_F(RowBesideObjectsTest, ATableGoesBelowAnObjectItCannotStandBeside) {
  AddObject({0, 0, 1000, 400});
  FloatingObjectsCurrentHorizontalPositionController controller(layout_->Rows());
  EXPECT_EQ(controller.MoveCurrentRowDownToFitTable(700, 0), 0);
  EXPECT_EQ(controller.MoveCurrentRowDownToFitTable(1500, 0), 401);
  EXPECT_EQ(controller.MoveCurrentRowDownToFitTable(2000, 0), 0);
}

}  // namespace
}  // namespace qw
