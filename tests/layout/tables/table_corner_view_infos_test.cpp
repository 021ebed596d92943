// Corners where table borders meet: which border dominates, which sides stay, the size and kind
// of the corner and the fill pattern of double and triple crossings.
#include "layout/tables/table_corner_view_infos.h"

#include <gtest/gtest.h>

#include "base/exception.h"
#include "model/core/unit_converters.h"
#include "model/formatting/border_info.h"

namespace qw {
namespace {

const SameUnitToLayoutUnitConverter kSameUnits;

std::string Dump(const CornerPattern& pattern) {
  std::string result;
  for (const auto& row : pattern) {
    if (!result.empty()) result += '/';
    for (bool cell : row) result += cell ? '1' : '0';
  }
  return result;
}

TEST(CornerViewInfo, NoBorderGivesTheNoneCorner) {
  auto corner = CornerViewInfoBase::CreateCorner(kSameUnits, {}, 0);
  EXPECT_TRUE(corner->IsNoneLine());
  EXPECT_EQ(corner->CornerType(), CornerViewInfoType::Normal);
  EXPECT_EQ(corner->Color(), 0u);
  // A Nil border dominates nothing it could draw: still no lines.
  const BorderInfo nil{BorderLineStyle::Nil, 0xFF000000, 10};
  EXPECT_TRUE(CornerViewInfoBase::CreateCorner(kSameUnits, {.top = &nil}, 0)->IsNoneLine());
}

TEST(CornerViewInfo, ASideThatDoesNotJoinTheDominantBorderIsDropped) {
  const BorderInfo single{BorderLineStyle::Single, 0xFFFF0000, 10};
  const BorderInfo doubled{BorderLineStyle::Double, 0xFF0000FF, 10};
  auto corner = CornerViewInfoBase::CreateCorner(kSameUnits, {.left = &single, .top = &doubled}, 0);
  // Double weighs 8 against 1: the corner is a double one with only its top kept, so it takes the
  // top's colour and the vertical-only pattern, as wide as the double border (30).
  ASSERT_NE(dynamic_cast<DoubleLineCornerViewInfo*>(corner.get()), nullptr);
  EXPECT_EQ(Dump(corner->Pattern()), "101");
  EXPECT_EQ(corner->Color(), 0xFF0000FFu);
  EXPECT_EQ(corner->Width(), 30);
  // Nothing horizontal stayed, so the height falls back to the given horizontal border.
  EXPECT_EQ(corner->Height(), 10);
}

TEST(CornerViewInfo, CellSpacingSizesACornerWithoutCrossingBorders) {
  const BorderInfo single{BorderLineStyle::Single, 0xFF000000, 4};
  struct Case {
    CornerBorders borders;
    CornerViewInfoType expected;
  };
  const Case cases[] = {
      {{.right = &single}, CornerViewInfoType::OuterHorizontalStart},
      {{.left = &single}, CornerViewInfoType::OuterHorizontalEnd},
      {{.bottom = &single}, CornerViewInfoType::OuterVerticalStart},
      {{.top = &single}, CornerViewInfoType::OuterVerticalEnd},
  };
  for (const Case& c : cases) {
    auto corner = CornerViewInfoBase::CreateCorner(kSameUnits, c.borders, 6);
    EXPECT_EQ(corner->CornerType(), c.expected);
  }
  auto corner = CornerViewInfoBase::CreateCorner(kSameUnits, {.right = &single}, 6);
  EXPECT_EQ(corner->Width(), 3);   // half the spacing: no vertical border crosses
  EXPECT_EQ(corner->Height(), 4);  // the right border's own width
  // Without spacing nothing changes the kind.
  EXPECT_EQ(CornerViewInfoBase::CreateCorner(kSameUnits, {.right = &single}, 0)->CornerType(),
            CornerViewInfoType::Normal);
}

TEST(CornerViewInfo, WidthTruncatesTheFloatWidth) {
  NoneLineCornerViewInfo corner;
  corner.SetWidthF(2.9f);
  corner.SetHeightF(-2.9f);
  EXPECT_EQ(corner.Width(), 2);
  EXPECT_EQ(corner.Height(), -2);
}

TEST(CornerViewInfo, CrossingsFillTheCellsThatJoinTheLines) {
  const BorderInfo doubled{BorderLineStyle::Double, 0xFF000000, 4};
  const BorderInfo triple{BorderLineStyle::Triple, 0xFF000000, 4};
  struct Case {
    const BorderInfo* border;
    bool left, top, right, bottom;
    const char* pattern;
  };
  const Case cases[] = {
      {&doubled, true, true, true, true, "101/000/101"},
      {&doubled, true, false, true, true, "111/000/101"},
      {&doubled, true, false, true, false, "1/0/1"},
      {&doubled, false, true, false, true, "101"},
      {&triple, true, true, true, true, "10101/00100/11111/00100/10101"},
      {&triple, false, false, true, false, "1/0/1/0/1"},
  };
  for (const Case& c : cases) {
    CornerBorders borders{c.left ? c.border : nullptr, c.top ? c.border : nullptr,
                          c.right ? c.border : nullptr, c.bottom ? c.border : nullptr};
    auto corner = CornerViewInfoBase::CreateCorner(kSameUnits, borders, 0);
    EXPECT_EQ(Dump(corner->Pattern()), c.pattern) << c.pattern;
  }
  // The edges across a double crossing are the border's lines and gap.
  auto corner =
      CornerViewInfoBase::CreateCorner(kSameUnits, {&doubled, &doubled, &doubled, &doubled}, 0);
  EXPECT_EQ(corner->Widths().size(), 4u);
  EXPECT_FLOAT_EQ(corner->Widths()[1], 1.0f / 3);
}

TEST(CornerViewInfo, ASingleLineCornerNeedsABorder) {
  EXPECT_THROW(SingleLineCornerViewInfo({}, 1, 1, CornerViewInfoType::Normal), Exception);
  const BorderInfo single{BorderLineStyle::Single, 0xFF00FF00, 4};
  SingleLineCornerViewInfo corner({.bottom = &single}, 1, 1, CornerViewInfoType::Normal);
  EXPECT_EQ(corner.Color(), 0xFF00FF00u);
  EXPECT_EQ(Dump(corner.Pattern()), "1");
}

}  // namespace
}  // namespace qw
