/*
 * Checks the selection layout items of a document view without laying out a document: the frames
 * and handles around selected objects and the rectangles over selected rows. The object tests
 * place a box by hand, wrap it in an item and call Update, which puts the handles into the hot
 * zone collection of the fake view. The tests then read that collection by index, so the order in
 * which handles are added is part of what is checked. The row items take two hand-made positions
 * instead and need neither a box nor a view.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "base/exception.h"
#include "layout/boxes/box.h"
#include "layout/boxes/floating_object_boxes.h"
#include "layout/boxes/selection_layout_items.h"
#include "model/core/layout_unit_converters.h"

namespace qw {

CustomPieceTable& AnyStory();

namespace {

// A view in document units at 96 dpi whose layout positions lie in one hand-built row.
class FakeSelectionView : public ISelectionLayoutView {
 public:
  const DocumentLayoutUnitConverter& UnitConverter() const override { return *converter_; }
  float DefaultDpi() const override { return 96.0f; }
  // Both arguments are ignored, so the anchor mark lands at the same place whatever log position
  // an item asks for.
  std::optional<SelectionLayoutPosition> CreateLayoutPosition(const CustomPieceTable&,
                                                              int32_t) override {
    return SelectionLayoutPosition{.row_bounds = {10, 700, 900, 760},
                                   .row_first_box_bounds = Rect{40, 705, 90, 760}};
  }
  // Update fills this collection through the reference, so every test starts with a view of its
  // own and an empty list.
  HotZoneCollection& HotZones() override { return hot_zones_; }
  int32_t Pixels(int32_t layout) const { return converter_->LayoutUnitsToPixels(layout, 96.0f); }

 private:
  std::unique_ptr<DocumentLayoutUnitConverter> converter_ =
      DocumentLayoutUnitConverter::CreateConverter(DocumentLayoutUnit::Document, 96.0f);
  HotZoneCollection hot_zones_;
};

// The items only hand their story on (story_support.cpp: the model's headers and the boxes'
// cannot meet in one file).
CustomPieceTable& NoStory() { return AnyStory(); }

// The box goes out through a reference parameter because the item is built from a plain reference
// to it; the caller's Ref keeps it alive while the item is in use. Floating boxes also get their
// actual size bounds, here equal to the outer bounds, which inline pictures do not need.
template <typename BoxKind>
std::shared_ptr<RectangularObjectSelectionLayout> SelectBox(FakeSelectionView& view, Rect bounds,
                                                            Ref<BoxKind>& box) {
  box = MakeRef<BoxKind>();
  box->SetBounds(bounds);
  if constexpr (std::is_same_v<BoxKind, FloatingObjectBox>) box->SetActualSizeBounds(bounds);
  return RectangularObjectSelectionLayout::CreateResizableLayout(view, *box, 3, NoStory());
}

TEST(SelectionLayoutItems, HandlesAreAnOddNumberOfPixels) {
  FakeSelectionView view;
  Ref<FloatingObjectBox> box;
  auto item = SelectBox(view, {1000, 1000, 2000, 1600}, box);
  ASSERT_TRUE(item->Update());
  auto& resizable = static_cast<ResizableRectangularObjectSelectionLayout&>(*item);
  EXPECT_TRUE(resizable.Resizable());
  // With an odd number of pixels a handle has a middle pixel, so it can sit symmetrically on a
  // frame corner.
  EXPECT_EQ(view.Pixels(resizable.HotZoneSize()) % 2, 1);
  ASSERT_EQ(view.HotZones().size(), 9u);  // rotation first, then eight handles
  const HotZone& top_left = *view.HotZones()[1];
  const int32_t large = top_left.Bounds().Width();
  // The corner handles are a fifth larger than the basic size; the product is aligned again
  // because 6 / 5 of an aligned size need not be an odd number of pixels.
  EXPECT_EQ(large, resizable.AlignSizeToPixel(resizable.HotZoneSize() * 6 / 5));
  EXPECT_EQ(view.Pixels(large) % 2, 1);
  EXPECT_EQ(top_left.Bounds(),
            ResizableRectangularObjectSelectionLayout::RectangleFromCenter(1000, 1000, large));
  // The extended bounds reach 75 units beyond the handle on either side, hence 150 more in width.
  const Rect& extended = top_left.ExtendedBounds();
  EXPECT_EQ(extended.Width(), large + 150);
  EXPECT_EQ(extended.left, top_left.Bounds().left - 75);
  // The bottom-right handle sits on the last pixel row and column inside the frame.
  EXPECT_EQ(view.HotZones()[4]->Bounds(),
            ResizableRectangularObjectSelectionLayout::RectangleFromCenter(1999, 1599, large));
  auto* rotation = dynamic_cast<RectangularObjectRotationHotZone*>(view.HotZones()[0].get());
  ASSERT_NE(rotation, nullptr);
  // The line to the rotation handle meets the frame in the middle of its top edge: (1000 + 2000) /
  // 2 = 1500.
  EXPECT_EQ(rotation->LineEnd(), (Point{1500, 1000}));
  // The anchor mark: 30 square at the row's first box.
  ASSERT_NE(item->Anchor(), nullptr);
  EXPECT_EQ(item->Anchor()->AnchorBounds(), (Rect{40, 705, 70, 735}));
  EXPECT_TRUE(item->Anchor()->HitTest(3, {40, 705}));
  // The right edge is exclusive: x = 70 is the first position outside the mark.
  EXPECT_FALSE(item->Anchor()->HitTest(3, {70, 705}));
}

TEST(SelectionLayoutItems, ASmallObjectGetsAFrameEnlargedAboutItsCentre) {
  FakeSelectionView view;
  Ref<FloatingObjectBox> box;
  auto item = SelectBox(view, {500, 500, 510, 504}, box);
  item->Update();
  // The frame is at least three handle sizes wide and high. If that were 70, the 10 by 4 box would
  // get a frame from 500 - 30 = 470 to 540 across, starting at 500 - 33 = 467 down.
  const int32_t minimum =
      3 * static_cast<ResizableRectangularObjectSelectionLayout&>(*item).HotZoneSize();
  const Rect top_left = view.HotZones()[1]->Bounds();
  const Rect bottom_right = view.HotZones()[4]->Bounds();
  const int32_t half = top_left.Width() / 2;
  EXPECT_EQ(top_left.left + half, 500 - (minimum - 10) / 2);
  EXPECT_EQ(top_left.top + half, 500 - (minimum - 4) / 2);
  // One less than the minimum, since the far handle is centred on the last position inside the
  // frame and not on its exclusive edge.
  EXPECT_EQ(bottom_right.left + half - (top_left.left + half), minimum - 1);
}

TEST(SelectionLayoutItems, AnInlinePictureHasNeitherRotationHandleNorAnchorMark) {
  FakeSelectionView view;
  Ref<InlinePictureBox> box;
  auto item = SelectBox(view, {0, 0, 900, 900}, box);
  ASSERT_TRUE(item->Update());
  EXPECT_EQ(view.HotZones().size(), 8u);
  EXPECT_EQ(item->Anchor(), nullptr);
  // The index 0 that holds the rotation handle for a floating object holds an ordinary handle
  // here.
  EXPECT_EQ(dynamic_cast<RectangularObjectRotationHotZone*>(view.HotZones()[0].get()), nullptr);
}

TEST(SelectionLayoutItems, APlainObjectItemIsHitTestedThroughItsHotZonesOnly) {
  FakeSelectionView view;
  auto box = MakeRef<InlinePictureBox>();
  RectangularObjectSelectionLayout item(view, *box, 0, NoStory());
  EXPECT_FALSE(item.Resizable());
  // An object takes one character of the story, so an item starting at 0 ends at 1.
  EXPECT_EQ(item.LogEnd(), 1);
  try {
    item.HitTest(0, {0, 0});
    FAIL();
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "Not implemented!");
  }
}

TEST(SelectionLayoutItems, RowsCoverTheirCharactersOrTheirWholeRow) {
  const SelectionLayoutPosition start{.character_bounds = {30, 100, 40, 130},
                                      .row_bounds = {0, 100, 1000, 130},
                                      .row_first_box_bounds = Rect{5, 100, 20, 130},
                                      .row_last_box_bounds = Rect{500, 100, 600, 130}};
  // The end position carries character bounds only; the extent of the whole row has to come from
  // the start position.
  const SelectionLayoutPosition end{.character_bounds = {200, 100, 210, 130}};
  RowSelectionLayout row(start, end, nullptr);
  EntireRowSelectionLayout entire(start, end, nullptr);
  ASSERT_TRUE(row.Update());
  ASSERT_TRUE(entire.Update());
  EXPECT_EQ(row.Bounds(), (Rect{30, 100, 210, 130}));
  // The entire row runs from the left of its first box to the right of its last, 5 to 600, and not
  // over the row's own 0 to 1000.
  EXPECT_EQ(entire.Bounds(), (Rect{5, 100, 600, 130}));
  EXPECT_TRUE(row.HitTest(0, {30, 100}));
  EXPECT_FALSE(row.HitTest(0, {210, 100}));
  SelectionLayoutItemList list;
  list.Add(std::make_shared<RowSelectionLayout>(start, end, nullptr));
  SelectionLayoutItemList more;
  more.Add(std::make_shared<EntireRowSelectionLayout>(start, end, nullptr));
  list.AddRange(more);
  EXPECT_EQ(list.Count(), 2);
  EXPECT_EQ(list.Last().Kind(), SelectionLayoutItemKind::EntireRow);
}

}  // namespace
}  // namespace qw
