// The handles of a selected object: how near the pointer must come, which cursor a turned object
// shows, and the bounds a drag of each handle gives, with and without the kept proportions.
#include "control/input/object_hot_zones.h"

#include <gtest/gtest.h>

#include "layout/boxes/selection_layout_items.h"

namespace qw {
namespace {

using Kind = RectangularObjectHotZoneKind;

// A 200 x 100 object.
constexpr Rect kObject{100, 100, 300, 200};

TEST(ObjectHotZonesTest, ASmallHandleIsCaughtWithinTenPixelsAt300UnitsPerInch) {
  EXPECT_EQ(RectangularObjectHotZone::MinimumSide(96, 1), 31);
  EXPECT_EQ(RectangularObjectHotZone::MinimumSide(300, 1), 10);
  EXPECT_EQ(RectangularObjectHotZone::MinimumSide(96, 0), 0);
  RectangularObjectTopLeftHotZone zone;
  zone.SetBounds({100, 100, 112, 112});
  const RectangularObjectHotZone handle(zone, kObject, 0);
  // The 12-unit zone grows to 31 about its centre: 9 units to its left, 10 to its right.
  struct Row {
    int32_t x;
    bool hit;
  };
  const Row kRows[] = {{90, false}, {91, true}, {121, true}, {122, false}};
  for (const Row& row : kRows) {
    EXPECT_EQ(handle.HitTest({row.x, 106}, 96, 1), row.hit) << row.x;
  }
}

TEST(ObjectHotZonesTest, AHandleOfATurnedObjectIsHitWhereItIsDrawn) {
  RectangularObjectTopMiddleHotZone zone;
  zone.SetBounds({194, 94, 206, 106});  // the top edge's middle, unturned
  const RectangularObjectHotZone handle(zone, kObject, 90);
  // Turned a quarter clockwise about (200, 150), the top middle lies at the right: (250, 150).
  EXPECT_TRUE(handle.HitTest({250, 150}, 300, 1));
  EXPECT_FALSE(handle.HitTest({200, 100}, 300, 1));
}

TEST(ObjectHotZonesTest, TheSizingCursorTurnsWithTheObject) {
  struct Row {
    RichEditCursor cursor;
    float rotation;
    RichEditCursor expected;
  };
  const Row kRows[] = {
      {RichEditCursor::SizeNS, 90, RichEditCursor::SizeWE},
      {RichEditCursor::SizeNS, 22.4F, RichEditCursor::SizeNS},
      {RichEditCursor::SizeNS, 22.5F, RichEditCursor::SizeNESW},
      {RichEditCursor::SizeWE, -22.5F, RichEditCursor::SizeNESW},
      {RichEditCursor::SizeWE, 22.4F, RichEditCursor::SizeWE},
      {RichEditCursor::SizeNWSE, 450, RichEditCursor::SizeNESW},
      {RichEditCursor::SizeNESW, 0, RichEditCursor::SizeNESW},
      {RichEditCursor::BeginRotate, 90, RichEditCursor::BeginRotate},
  };
  for (const Row& row : kRows) {
    EXPECT_EQ(RotateSizingCursor(row.cursor, row.rotation), row.expected)
        << static_cast<int>(row.cursor) << " at " << row.rotation;
  }
  RectangularObjectTopMiddleHotZone top;
  EXPECT_EQ(RectangularObjectHotZone(top, kObject, 90).Cursor(), RichEditCursor::SizeWE);
  EXPECT_EQ(RectangularObjectHotZone(top, kObject, 0).Cursor(), RichEditCursor::SizeNS);
}

TEST(ObjectHotZonesTest, ADraggedHandleGivesBoundsOfAtLeastOneUnit) {
  struct Row {
    Kind kind;
    Point pointer;
    Rect expected;
  };
  RectangularObjectTopLeftHotZone top_left;
  RectangularObjectMiddleRightHotZone middle_right;
  RectangularObjectBottomMiddleHotZone bottom_middle;
  RectangularObjectBottomRightHotZone bottom_right;
  RectangularObjectRotationHotZone rotation;
  const HotZone* zones[] = {&top_left, &middle_right, &bottom_middle, &bottom_right, &rotation};
  const Row kRows[] = {
      {Kind::TopLeft, {50, 60}, {50, 60, 300, 200}},
      {Kind::TopLeft, {400, 400}, {299, 199, 300, 200}},
      {Kind::MiddleRight, {50, 20}, {100, 100, 101, 200}},  // past the left edge
      {Kind::BottomMiddle, {0, 250}, {100, 100, 300, 250}},
      {Kind::BottomRight, {320, 90}, {100, 100, 320, 101}},
      {Kind::Rotation, {10, 10}, kObject},
  };
  for (const Row& row : kRows) {
    for (const HotZone* zone : zones) {
      const RectangularObjectHotZone handle(*zone, kObject, 0);
      if (handle.Kind() != row.kind) continue;
      EXPECT_EQ(handle.CreateValidBoxBounds(row.pointer), row.expected)
          << static_cast<int>(row.kind);
    }
  }
  // The pointer keeps its distance from the edge it drags.
  EXPECT_EQ(RectangularObjectHotZone(top_left, kObject, 0).CalculateOffset({95, 97}),
            (Point{5, 3}));
}

TEST(ObjectHotZonesTest, ALockedCornerKeepsTheProportionsByTheLargerScale) {
  RectangularObjectTopLeftHotZone top_left;
  const RectangularObjectHotZone handle(top_left, kObject, 0);
  // Dragged to 300 x 120: the width grew more, the height follows to 150, anchored bottom-right.
  const Rect dragged = handle.CreateValidBoxBounds({0, 80});
  EXPECT_EQ(dragged, (Rect{0, 80, 300, 200}));
  EXPECT_EQ(handle.ForceKeepOriginalAspectRatio(dragged, {200, 100}, true),
            (Rect{0, 50, 300, 200}));
  EXPECT_EQ(handle.ForceKeepOriginalAspectRatio(dragged, {200, 100}, false), dragged);
  // A degenerate original size keeps the bounds rather than dividing by zero.
  EXPECT_EQ(handle.ForceKeepOriginalAspectRatio(dragged, {0, 100}, true), dragged);
}

TEST(ObjectHotZonesTest, ShiftInvertsTheLockOnCornersOnly) {
  struct Row {
    bool corner;
    bool locked;
    bool shift;
    bool keeps;
  };
  const Row kRows[] = {
      {true, true, false, true},   {true, true, true, false},   {true, false, true, true},
      {true, false, false, false}, {false, true, false, false}, {false, false, true, false},
  };
  RectangularObjectBottomLeftHotZone corner;
  RectangularObjectTopMiddleHotZone edge;
  for (const Row& row : kRows) {
    const RectangularObjectHotZone handle(row.corner ? static_cast<const HotZone&>(corner) : edge,
                                          kObject, 0);
    EXPECT_EQ(handle.CanKeepAspectRatio(row.locked, row.shift), row.keeps)
        << row.corner << row.locked << row.shift;
  }
}

TEST(ObjectHotZonesTest, ARotationSnapsOntoRightAnglesAndWithShiftOntoFifteens) {
  struct Row {
    float angle;
    bool shift;
    float expected;
  };
  const Row kRows[] = {
      {92, false, 90}, {94, false, 94}, {87, false, 90}, {86.9F, false, 86.9F}, {22, true, 15},
      {23, true, 30},  {360, false, 0}, {-2, false, 0},  {358, true, 0},        {-30, false, 330},
  };
  for (const Row& row : kRows) {
    EXPECT_FLOAT_EQ(SnapRotationAngle(row.angle, row.shift), row.expected)
        << row.angle << (row.shift ? " with Shift" : "");
  }
}

TEST(ObjectHotZonesTest, ThePointerAroundTheCentreTurnsTheObjectClockwiseFromUp) {
  struct Row {
    int32_t dx;
    int32_t dy;
    float expected;
  };
  const Row kRows[] = {
      {0, -50, 10},   // straight up: the initial angle
      {50, 0, 100},   // right: a quarter on
      {50, -50, 55},  // up and right
      {0, 50, 190},   // down
      {-50, 0, 280},  // left
      {0, 0, 10},     // on the centre: unchanged
  };
  for (const Row& row : kRows) {
    EXPECT_FLOAT_EQ(CalculateRotationAngle(10, row.dx, row.dy, false), row.expected)
        << row.dx << ", " << row.dy;
  }
}

}  // namespace
}  // namespace qw
