/*
 * Pins down how text colours are derived from a skin's background and text colours, and how an
 * automatic fore colour is then chosen by comparing the brightness of the back colour with the
 * dark boundary. The remaining tests cover the small width structures and the three-way integer
 * comparison.
 */
#include "model/core/text_colors.h"

#include <gtest/gtest.h>

#include <ios>
#include <limits>

#include "model/core/widths_info.h"

namespace qw {
namespace {

// 16711680 is 255 * 65536, so the channel weights add up to 65536. With 19595 for red and 7471 for
// blue, 38470 is left for green.
static_assert(Brightness(0xFFFFFFFF) == 16711680);
static_assert(Brightness(0xFF0000FF) == 7471 * 255);   // blue only
static_assert(Brightness(0x00FF0000) == 19595 * 255);  // alpha is ignored
static_assert(static_cast<int>(FastComparerType::Currency) == 8);

struct AutomaticColorCase {
  AlphaColor back;
  AlphaColor fore;
  AlphaColor expected;
};

TEST(TextColors, LightSkinSplitsAtTheDefaultBoundary) {
  const TextColors colors = TextColors::FromSkinColors(0xFFF0F0F0, kOpaqueBlack);
  EXPECT_EQ(colors.DarkBoundary(), kDefaultDarkBoundary);
  EXPECT_EQ(colors.LightTextColor(), kOpaqueWhite);
  EXPECT_EQ(colors.DarkTextColor(), kOpaqueBlack);
  EXPECT_EQ(colors.DefaultBackgroundColor(), 0xFFF0F0F0u);
  // 0xFF3C3C3C has brightness 3932160, just below the boundary; 0xFF3D3D3D lies above it.
  const AutomaticColorCase cases[] = {
      {kOpaqueBlack, 0, kOpaqueWhite},        {0xFF3C3C3C, 0, kOpaqueWhite},
      {0xFF3D3D3D, 0, kOpaqueBlack},          {0, 0, kOpaqueBlack},  // no back colour
      {kOpaqueBlack, 0xFF112233, 0xFF112233},                        // an own colour is kept
  };
  // On a failure the back colour is printed in hexadecimal, which identifies the case.
  for (const AutomaticColorCase& c : cases) {
    EXPECT_EQ(ResolveAutomaticForeColor(c.back, c.fore, colors), c.expected) << std::hex << c.back;
  }
}

TEST(TextColors, DarkSkinKeepsItsLightTextAboveTheBackground) {
  const AlphaColor background = 0xFF202020;
  const AlphaColor text = 0xFFE0E0E0;
  const TextColors colors = TextColors::FromSkinColors(background, text);
  EXPECT_EQ(colors.LightTextColor(), text);
  EXPECT_EQ(colors.DarkTextColor(), kOpaqueBlack);
  EXPECT_EQ(colors.DarkBoundary(), kDefaultDarkBoundary);
  // The skin's own background counts as dark, whatever its brightness.
  const TextColors grey = TextColors::FromSkinColors(0xFF808080, kOpaqueWhite);
  // Dark means below the boundary, hence the + 1: grey 0x80 has brightness 128 * 65536 = 8388608,
  // the boundary becomes 8388609, and the background itself gets the light text.
  EXPECT_EQ(grey.DarkBoundary(), Brightness(0xFF808080) + 1);
  EXPECT_EQ(ResolveAutomaticForeColor(0xFF808080, 0, grey), kOpaqueWhite);
}

TEST(TextColors, ProcessDefaultsAreWhiteBackgroundWithBlackText) {
  const TextColors& colors = DefaultTextColors();
  EXPECT_EQ(colors.DefaultBackgroundColor(), kOpaqueWhite);
  EXPECT_EQ(colors.DarkTextColor(), kOpaqueBlack);
  EXPECT_EQ(colors.DarkBoundary(), kDefaultDarkBoundary);
  // Comparing addresses shows that repeated calls return the same object, not equal copies.
  EXPECT_EQ(&colors, &DefaultTextColors());
}

TEST(WidthsContentInfo, MaxTakesEachFieldsLargerValue) {
  EXPECT_EQ(WidthsContentInfo::Max({5, 20}, {10, 15}), (WidthsContentInfo{10, 20}));
  EXPECT_EQ(WidthsContentInfo::Empty(), (WidthsContentInfo{0, 0}));
  // The same two numbers in swapped fields must count as different.
  EXPECT_NE((WidthsContentInfo{1, 2}), (WidthsContentInfo{2, 1}));
  EXPECT_EQ(WidthsInfo::Empty(), (WidthsInfo{0, 0, 0}));
}

TEST(CompareIntegerValues, SignFollowsTheOrder) {
  constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  EXPECT_EQ(CompareIntegerValues(kMin, kMax), -1);  // a subtraction would overflow here
  EXPECT_EQ(CompareIntegerValues(kMax, kMin), 1);
  EXPECT_EQ(CompareIntegerValues(3, 3), 0);
}

}  // namespace
}  // namespace qw
