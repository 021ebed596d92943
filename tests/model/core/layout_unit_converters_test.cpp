/*
 * Pins the arithmetic of the layout unit converters, whose unit is 1/300 inch, 1/1440 inch or a
 * pixel at a chosen resolution, and of the measurement functions and unit systems that go with
 * them. Most expected values are small conversions picked to show rounding, truncation and sign.
 * Zero resolutions and values near the integer limits have tests of their own, because there the
 * plain formula would divide by zero or overflow.
 */
#include "model/core/layout_unit_converters.h"

#include <gtest/gtest.h>

#include <climits>

#include "base/culture.h"

namespace qw {
namespace {

TEST(LayoutUnitConverter, ResolutionsScalesAndUnits) {
  DocumentLayoutUnitDocumentConverter documents;
  DocumentLayoutUnitTwipsConverter twips;
  auto pixels = DocumentLayoutUnitConverter::CreateConverter(DocumentLayoutUnit::Pixel, 120);
  EXPECT_EQ(documents.Dpi(), 300);
  EXPECT_EQ(twips.Dpi(), 1440);
  EXPECT_EQ(pixels->Dpi(), 120);
  // An inch has 72 points, so at 120 pixels to the inch the scale is 72 / 120 = 0.6.
  EXPECT_FLOAT_EQ(pixels->FontSizeScale(), 0.6f);
  EXPECT_EQ(twips.FontSizeScaleForPrinting(), 20);
  EXPECT_EQ(pixels->FontSizeScaleForPrinting(), 1);
  EXPECT_EQ(twips.GetGraphicsPageUnit(), GraphicsUnit::Point);
  EXPECT_EQ(pixels->GetGraphicsPageUnit(), GraphicsUnit::Pixel);
  EXPECT_EQ(documents.GetFontUnit(), GraphicsUnit::Document);
  EXPECT_EQ(documents.ScreenDpi(), 96);  // the default screen in tests

  // Equality goes by kind and resolution, not by object: a second converter at 120 is equal, while
  // one at 96, a null or another kind is not.
  auto other = DocumentLayoutUnitConverter::CreateConverter(DocumentLayoutUnit::Pixel, 120);
  auto different = DocumentLayoutUnitConverter::CreateConverter(DocumentLayoutUnit::Pixel, 96);
  EXPECT_TRUE(pixels->Equals(other.get()));
  EXPECT_FALSE(pixels->Equals(different.get()));
  EXPECT_FALSE(pixels->Equals(nullptr));
  EXPECT_FALSE(documents.Equals(&twips));
}

TEST(LayoutUnitConverter, ToPixelsRoundsUpBySign) {
  DocumentLayoutUnitDocumentConverter documents;
  DocumentLayoutUnitTwipsConverter twips;
  DocumentLayoutUnitPixelsConverter pixels(96);
  // One unit is 96 / 300 = 0.32 pixel, which rounds away from zero: 1 gives 1 and -1 gives -1. The
  // twips converter below rounds differently for negative values.
  EXPECT_EQ(documents.LayoutUnitsToPixels(1, 96), 1);
  EXPECT_EQ(documents.LayoutUnitsToPixels(-1, 96), -1);
  EXPECT_EQ(documents.LayoutUnitsToPixels(300), 96);
  EXPECT_EQ(twips.LayoutUnitsToPixels(-15, 96), 0);  // one-sided: -1 + 0.99 truncates to 0
  EXPECT_EQ(twips.LayoutUnitsToPixels(15, 96), 1);
  // 16 twips are 1.07 pixels, and adding 0.99 gives 2.06, cut to 2. 15 twips are exactly one
  // pixel, so 1.99 is cut back to 1.
  EXPECT_EQ(twips.LayoutUnitsToPixels(16, 96), 2);
  EXPECT_EQ(twips.LayoutUnitsToPixels(Rect{15, 16, 1440, 0}, 96, 96), (Rect{1, 2, 96, 0}));
  EXPECT_EQ(pixels.PointsToLayoutUnits(72), 96);
  EXPECT_EQ(pixels.PointsToLayoutUnits(0), 0);
  EXPECT_EQ(pixels.TwipsToLayoutUnits(16), 2);
  // -15 twips are -1 pixel, and the one-sided 0.99 brings that to -0.01, cut to 0. The conversion
  // from documents on the next line rounds by sign instead, so -0.32 becomes -1.
  EXPECT_EQ(pixels.TwipsToLayoutUnits(int64_t{-15}), 0);
  EXPECT_EQ(pixels.DocumentsToLayoutUnits(-1), -1);
  EXPECT_EQ(twips.SnapToPixels(100, 96), 105);  // 6.67 pixels round to 7
  // A resolution of 0 gives no pixel grid to snap to, so the value comes back unchanged.
  EXPECT_EQ(twips.SnapToPixels(100, 0), 100);
}

TEST(LayoutUnitConverter, FromPixelsAndBack) {
  DocumentLayoutUnitDocumentConverter documents;
  DocumentLayoutUnitTwipsConverter twips;
  DocumentLayoutUnitPixelsConverter pixels(150);
  EXPECT_EQ(documents.PixelsToLayoutUnits(96, 96), 300);
  EXPECT_EQ(twips.PixelsToLayoutUnits(Point{96, 48}, 96, 96), (Point{1440, 720}));
  // A zero resolution is replaced by the converter's own, here 1440 / 1440, so the width stays 10.
  // The height uses the 96 it was given: 96 pixels are one inch, or 1440 twips.
  EXPECT_EQ(twips.PixelsToLayoutUnits(Size{10, 96}, 0, 96), (Size{10, 1440}));
  EXPECT_EQ(documents.PixelsToLayoutUnits(Rect{0, 0, 10, 10}, 0, 0), (Rect{0, 0, 10, 10}));
  // The pixel converter computes D·v/dpi both ways: the HTML writer relies on it.
  EXPECT_EQ(pixels.PixelsToLayoutUnits(96, 96), 150);
  EXPECT_EQ(pixels.LayoutUnitsToPixels(96, 96), 150);
  EXPECT_EQ(pixels.LayoutUnitsToTwips(150), 1440);
  EXPECT_EQ(pixels.LayoutUnitsToHundredthsOfInch(150), 100);
  EXPECT_FLOAT_EQ(pixels.LayoutUnitsToPointsF(150), 72);
  // A document unit is 1440 / 300 = 4.8 twips, so 24 twips make 5 units and 240 make 50.
  EXPECT_EQ(twips.LayoutUnitsToDocuments(Rect{24, 48, 240, 0}), (Rect{5, 10, 50, 0}));
  EXPECT_EQ(twips.DocumentsToLayoutUnits(RectF{5, 10, 1, 0}), (RectF{24, 48, 4.8f, 0}));
  // -1 unit is -4.8 twips, and the fraction is cut towards zero, not rounded to -5.
  EXPECT_EQ(documents.LayoutUnitsToTwips(int64_t{-1}), -4);
  EXPECT_EQ(documents.LayoutUnitsToHundredthsOfInch(Size{300, -300}), (Size{100, -100}));
}

TEST(LayoutUnitConverter, PixelConverterNeverDividesByZero) {
  DocumentLayoutUnitPixelsConverter pixels(96);
  // An argument resolution of 0: integer and float forms give 0, the size and rectangle forms
  // take the converter's own resolution (as the other converters take theirs).
  EXPECT_EQ(pixels.LayoutUnitsToPixels(50, 0), 0);
  EXPECT_EQ(pixels.PixelsToLayoutUnits(50, 0), 0);
  EXPECT_EQ(pixels.PixelsToLayoutUnitsF(50, 0), 0);
  EXPECT_EQ(pixels.LayoutUnitsToPixelsF(50, 0), 0);
  // The width takes the converter's own 96 and stays 50; the height is 7 * 96 / 48 = 14.
  EXPECT_EQ(pixels.PixelsToLayoutUnits(Size{50, 7}, 0, 48), (Size{50, 14}));
  EXPECT_EQ(pixels.LayoutUnitsToPixels(Rect{1, 2, 3, 4}, 0, 0), (Rect{1, 2, 3, 4}));
  EXPECT_EQ(pixels.LayoutUnitsToPixels(Point{5, 6}, 0, 0), (Point{5, 6}));

  // With a converter resolution of 0 the scalar forms answer 0, while the conversion of a
  // rectangle to documents returns it unchanged.
  DocumentLayoutUnitPixelsConverter no_resolution(0);
  EXPECT_EQ(no_resolution.FontSizeScale(), 0);
  EXPECT_EQ(no_resolution.LayoutUnitsToTwips(50), 0);
  EXPECT_EQ(no_resolution.LayoutUnitsToTwips(int64_t{50}), 0);
  EXPECT_EQ(no_resolution.LayoutUnitsToHundredthsOfInch(50), 0);
  EXPECT_EQ(no_resolution.LayoutUnitsToPointsF(50), 0);
  EXPECT_EQ(no_resolution.LayoutUnitsToDocuments(Rect{0, 0, 30, 30}), (Rect{0, 0, 30, 30}));
  // Both the argument and the converter's own resolution are 0, so the fallback has nothing to
  // offer and the result is 0.
  EXPECT_EQ(no_resolution.PixelsToLayoutUnits(Size{50, 50}, 0, 0), (Size{0, 0}));
}

TEST(LayoutUnitConverter, LargeValuesSaturate) {
  DocumentLayoutUnitTwipsConverter twips;
  DocumentLayoutUnitDocumentConverter documents;
  // A point is 20 twips, so a tenth of the largest integer would come out at about twice the
  // range. The result stops at the limit instead of wrapping, and the negative case below stops at
  // the lower one.
  EXPECT_EQ(twips.PointsToLayoutUnits(INT32_MAX / 10), INT32_MAX);
  EXPECT_EQ(twips.DocumentsToLayoutUnits(INT32_MAX), INT32_MAX);
  EXPECT_EQ(documents.LayoutUnitsToTwips(INT32_MIN), INT32_MIN);
}

TEST(MeasurementUnits, FunctionsAndUnitSystems) {
  // A zero divisor answers -1 here and in PixelsToLoMetric, but 0 in ScaleByResolution, so callers
  // cannot test all three alike.
  EXPECT_EQ(MulDivTrunc(5, 7, 0), -1);
  // -7 * 3 / 2 is -10.5, cut towards zero to -10.
  EXPECT_EQ(MulDivTrunc(-7, 3, 2), -10);
  EXPECT_EQ(ScaleByResolution(10, 96, 0), 0);
  EXPECT_EQ(PixelsToLoMetric(96, 0), -1);
  EXPECT_EQ(PixelsToLoMetric(96, 96), 254);
  EXPECT_EQ(LoMetricToPixels(254, 96), 96);
  // The two axes are worked out separately: 96 pixels at 96 are one inch, or 2540, while the zero
  // resolution makes the height 0 without touching the width.
  EXPECT_EQ(PixelsToHundredthsOfMillimeterSizeByDpi(Size{96, 96}, 96, 0), (Size{2540, 0}));
  EXPECT_EQ(TwipsToPointsFRound(30), 2);
  EXPECT_EQ(GetGraphicsUnitDpi(GraphicsUnit::Pixel), 96);
  EXPECT_EQ(GetGraphicsUnitDpi(GraphicsUnit::Display), 75);
  EXPECT_EQ(GetGraphicsUnitDpi(GraphicsUnit::Millimeter), 25.4f);

  const UnitsConverter& inches = InchesUnits::Instance();
  const UnitsConverter& millimeters = MillimetersUnits::Instance();
  EXPECT_EQ(inches.ToMM(1000), 25400);
  EXPECT_EQ(inches.FromMM(25400), 1000);
  EXPECT_EQ(inches.ToLoMetric(2), 508);
  EXPECT_FLOAT_EQ(inches.FromLoMetric(508), 2);
  EXPECT_EQ(millimeters.FromInch(1000), 25400);
  EXPECT_EQ(millimeters.ToLoMetric(7), 70);
  EXPECT_EQ(millimeters.ToLoMetric(2.5f), 20);  // Round(2.5) = 2, then 20
  // Exact halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4, while 4.4 and 4.6 go to
  // the nearest, 4 and 5.
  EXPECT_EQ(millimeters.FromLoMetric(Rect{25, 35, 44, 46}), (Rect{2, 4, 4, 5}));
  EXPECT_EQ(inches.ToMM(Point{1000, 0}), (Point{25400, 0}));
  EXPECT_EQ(UnitsConverter::Instance().ToMM(7), 7);

  {
    // The block ends this culture before the next one is set. Default is resolved from the culture
    // in force at the call, whereas the explicit Inches below holds under the Czech culture too.
    ScopedCulture us("en-US");
    EXPECT_EQ(ResolveMeasurementUnits(MeasurementUnits::Default), MeasurementUnits::Inches);
  }
  ScopedCulture czech("cs-CZ");
  EXPECT_EQ(ResolveMeasurementUnits(MeasurementUnits::Default), MeasurementUnits::Millimeters);
  EXPECT_EQ(ResolveMeasurementUnits(MeasurementUnits::Inches), MeasurementUnits::Inches);
}

}  // namespace
}  // namespace qw
