#include "model/core/unit_converters.h"

#include <gtest/gtest.h>

#include <climits>

#include "model/core/measurement_units.h"
#include "model/core/number_parser.h"

namespace qw {
namespace {

TEST(ModelUnitConverter, IntegerConversions) {
  const DocumentModelUnitTwipsConverter c;
  struct Case {
    const char* name;
    int32_t (DocumentModelUnitTwipsConverter::*op)(int32_t) const;
    int32_t in, out;
  };
  using T = DocumentModelUnitTwipsConverter;
  const Case cases[] = {
      {"DocumentsToModelUnits -1 truncates toward zero", &T::DocumentsToModelUnits, -1, -4},
      {"DocumentsToModelUnits 1", &T::DocumentsToModelUnits, 1, 4},
      {"PointsToModelUnits", &T::PointsToModelUnits, 12, 240},
      {"EmuToModelUnits", &T::EmuToModelUnits, 12700, 20},
      {"ModelUnitsToEmu", &T::ModelUnitsToEmu, 1440, 914400},
      {"HundredthsOfInchToModelUnits", &T::HundredthsOfInchToModelUnits, 100, 1440},
      {"HundredthsOfMillimeterToModelUnits", &T::HundredthsOfMillimeterToModelUnits, 2540, 1440},
      {"HundredthsOfMillimeterToModelUnitsRound", &T::HundredthsOfMillimeterToModelUnitsRound, 1,
       1},
      {"ModelUnitsToHundredthsOfInch", &T::ModelUnitsToHundredthsOfInch, 1440, 100},
      {"FDToModelUnits", &T::FDToModelUnits, 65536 * 90, 5400000},
      {"ModelUnitsToFD", &T::ModelUnitsToFD, 5400000, 65536 * 90},
      // Products beyond 32 bits saturate instead of wrapping into the opposite sign.
      {"PointsToModelUnits saturates", &T::PointsToModelUnits, INT32_MAX / 10, INT32_MAX},
      {"PointsToModelUnits saturates below", &T::PointsToModelUnits, INT32_MIN / 10, INT32_MIN},
      {"ModelUnitsToEmu saturates", &T::ModelUnitsToEmu, 4000000, INT32_MAX},
      {"HundredthsOfInchToModelUnits saturates", &T::HundredthsOfInchToModelUnits, INT32_MAX,
       INT32_MAX},
  };
  for (const Case& k : cases) EXPECT_EQ((c.*k.op)(k.in), k.out) << k.name;

  EXPECT_EQ(c.ModelUnitsToEmuF(4e6f), INT32_MAX);
  EXPECT_EQ(c.ModelUnitsToEmuF(-4e6f), INT32_MIN);
  EXPECT_EQ(c.ModelUnitsToEmuF(1.5f), 952);
  EXPECT_EQ(c.ModelUnitsToEmuL(4000000), int64_t{2540000000});
  EXPECT_EQ(c.ModelUnitsToEmuL(INT64_MAX / 2), INT64_MAX);
  EXPECT_EQ(c.EmuToModelUnitsL(int64_t{2540000000}), 4000000);
  EXPECT_EQ(c.ModelUnitsToHundredthsOfMillimeter(Size{72, -72}), (Size{127, -127}));

  // Formatting caches see the converter through its interface.
  const IDocumentModelUnitConverter& as_interface = c;
  EXPECT_EQ(as_interface.HundredthsOfMillimeterToModelUnits(Size{127, 254}), (Size{72, 144}));
  EXPECT_EQ(as_interface.PixelsToModelUnits(Size{96, 0}, 96, 96), (Size{1440, 0}));
  EXPECT_EQ(as_interface.DegreeToModelUnits(1.5f), 90000);
}

TEST(ModelUnitConverter, PixelsRoundUpAndNeverDivideByZero) {
  const DocumentModelUnitTwipsConverter c(96, 96);
  struct Case {
    int32_t twips, pixels;
  };
  const Case cases[] = {{0, 0}, {1, 1}, {15, 1}, {16, 2}, {1440, 96}, {-15, 0}};
  for (const Case& k : cases) EXPECT_EQ(c.ModelUnitsToPixels(k.twips, 96), k.pixels) << k.twips;

  EXPECT_EQ(c.PixelsToModelUnits(96), 1440);
  EXPECT_EQ(c.PixelsToModelUnits(96, 0), 0);
  EXPECT_EQ(c.PixelsToModelUnits(Size{10, 20}, 0, 96), (Size{10, 300}));
  EXPECT_EQ(c.PixelsToModelUnits(Size{96, 48}), (Size{1440, 720}));
  EXPECT_FLOAT_EQ(c.ModelUnitsToPixelsF(720, 96), 48);
}

TEST(ModelUnitConverter, FloatConversionsRoundOnceToSingle) {
  const DocumentModelUnitTwipsConverter c;
  // Millimetres and centimetres go through the float constants 25.4f and 2.54f.
  EXPECT_EQ(c.MillimetersToModelUnitsF(25.4f), static_cast<float>(25.4f * 1440.0 / 25.4f));
  EXPECT_EQ(c.CentimetersToModelUnitsF(1), static_cast<float>(1440.0 / static_cast<double>(2.54f)));
  EXPECT_EQ(c.ModelUnitsToMillimetersF(1440), static_cast<float>(static_cast<double>(25.4f)));
  EXPECT_EQ(c.ModelUnitsToPointsFRound(30), 2);  // 1.5 to even
  EXPECT_EQ(c.ModelUnitsToPointsFRound(50), 2);  // 2.5 to even
  EXPECT_EQ(c.ModelUnitsToPointsFRound(70), 4);
  EXPECT_FLOAT_EQ(c.PicasToModelUnitsF(1), 240);
  EXPECT_FLOAT_EQ(c.DocumentsToModelUnitsF(5), 24);
  EXPECT_FLOAT_EQ(c.ModelUnitsToDocumentsF(24), 5);
  EXPECT_EQ(c.DegreeToModelUnits(90.5f), 5430000);
  EXPECT_EQ(c.ModelUnitsToDegree(-5430000), -90);
  EXPECT_FLOAT_EQ(c.ModelUnitsToRadians(10800000), 3.14159265f);
}

TEST(ModelUnitConverter, LayoutConvertersFromTheModel) {
  const DocumentModelUnitTwipsConverter c;
  auto documents = c.CreateConverterToLayoutUnits(DocumentLayoutUnit::Document);
  EXPECT_EQ(documents->ToLayoutUnits(24), 5);
  EXPECT_EQ(documents->ToModelUnits(-1), -4);
  auto twips = c.CreateConverterToLayoutUnits(DocumentLayoutUnit::Twip);
  EXPECT_EQ(twips->ToLayoutUnits(77), 77);
  auto pixels = c.CreateConverterToLayoutUnits(DocumentLayoutUnit::Pixel, 96);
  EXPECT_EQ(pixels->ToLayoutUnits(16), 2);
  EXPECT_EQ(pixels->ToModelUnits(2), 30);
  auto no_resolution = c.CreateConverterToLayoutUnits(DocumentLayoutUnit::Pixel, 0);
  EXPECT_EQ(no_resolution->ToModelUnits(5), 0);
  EXPECT_EQ(no_resolution->ToModelUnits(5.0f), 0);
}

TEST(ModelUnitConverter, PerUnitConvertersForwardBothWays) {
  const DocumentModelUnitTwipsConverter c;
  EXPECT_FLOAT_EQ(InchesToModelUnitsConverter(c).ToUnits(1), 1440);
  EXPECT_FLOAT_EQ(PointsToModelUnitsConverter(c).FromUnits(240), 12);
  EXPECT_FLOAT_EQ(DocumentsToModelUnitsConverter(c).ToUnits(300), 1440);
  EXPECT_NEAR(CentimetersToModelUnitsConverter(c).FromUnits(567), 1.0, 1e-3);
  EXPECT_NEAR(MillimetersToModelUnitsConverter(c).ToUnits(10), 567, 0.5);
}

TEST(ModelUnitConverter, ConvertMeasurementValue) {
  using U = RichEditDocumentUnit;
  struct Case {
    float value;
    U from, to;
    float expected;
  };
  const Case cases[] = {{12.5f, U::Millimeter, U::Millimeter, 12.5f},
                        {25, U::Millimeter, U::Centimeter, 2.5f},
                        {1, U::Inch, U::Millimeter, 25.4f},
                        {300, U::Document, U::Inch, 1},
                        {72, U::Point, U::Inch, 1},
                        {1, U::Centimeter, U::Millimeter, 10},
                        {25, U::Document, U::Point, 6},
                        {6, U::Point, U::Document, 25}};
  for (const Case& k : cases)
    EXPECT_FLOAT_EQ(ConvertMeasurementValue(k.value, k.from, k.to), k.expected)
        << static_cast<int>(k.from) << "->" << static_cast<int>(k.to);
  EXPECT_EQ(ConvertMeasurementValue(25.4f, U::Millimeter, U::Point),
            static_cast<float>(25.4f * 72.0 / static_cast<double>(25.4f)));
}

TEST(ModelUnitConverter, ValueInfoToModelUnits) {
  const DocumentModelUnitTwipsConverter c;
  const UnitAbbreviationConverter units = CreateUnitAbbreviationConverter(c);
  struct Case {
    float value;
    const char16_t* unit;
    float twips;
  };
  const Case cases[] = {{2, u"in", 2880},
                        {1, u"INCH", 1440},
                        {1, u"ft", 17280},
                        {12, u"pt", 240},
                        {1, u"pc", 240},
                        {50, u"%", 0.5f},
                        {7, u"", 7},
                        {7, u"em", 7},
                        {10, u"mm", c.MillimetersToModelUnitsF(10)},
                        {1, u"m", c.CentimetersToModelUnitsF(100)},
                        {1, u"km", c.CentimetersToModelUnitsF(100000)},
                        // A mile, not a percentage.
                        {1, u"mi", 91238400}};
  for (const Case& k : cases)
    EXPECT_FLOAT_EQ(units.ConvertValueInfoToModelUnits(ValueInfo(k.value, k.unit)), k.twips)
        << k.value;
}

}  // namespace
}  // namespace qw
