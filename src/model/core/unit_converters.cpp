/*
 * Turns lengths and angles between twips, the model's unit, and the units of readers, dialogs and
 * layout. Apart from a few with arithmetic of their own, the conversions hand the value on to a
 * twips function, so they hold only while one model unit is one twip. UnitConverter picks a pair
 * of these conversions once, when it is built, while UnitAbbreviationConverter picks one for each
 * parsed length by its unit text. ConvertMeasurementValue stands apart: it goes from one user unit
 * to another by a table of ratios, without passing through twips.
 */
#include "model/core/unit_converters.h"

#include <algorithm>
#include <cstddef>
#include <numbers>
#include <string>
#include <tuple>
#include <utility>

#include "base/rounding.h"
#include "model/core/measurement_units.h"
#include "model/core/number_parser.h"

namespace qw {
namespace {

float F(double v) { return static_cast<float>(v); }

// The row of a unit in the tables below, in the enumeration's order; a unit out of its range
// counts as points.
size_t UnitIndex(RichEditDocumentUnit unit) {
  // A negative ordinal would become a huge size_t in the cast, so this single upper limit keeps
  // the index inside the tables at both ends.
  return std::min(static_cast<size_t>(unit), static_cast<size_t>(kRichEditDocumentUnitCount - 1));
}

template <typename Convert>
Size PerAxis(Size v, Convert convert) {
  return {convert(v.cx), convert(v.cy)};
}

}  // namespace

int32_t IDocumentModelUnitConverter::DegreeToModelUnits(float v) const {
  // The product is formed in double, so fractions of a degree survive until the one rounding: 22.5
  // degrees gives 1350000.
  return RoundHalfEvenToInt32(v * 60000.0);
}
// Keeps the fraction that the integer ModelUnitsToDegree drops: 90000 gives 1.5 here and 1 there.
float DocumentModelUnitConverter::ModelUnitsToDegreeF(int32_t v) const { return F(v / 60000.0); }
float DocumentModelUnitConverter::ModelUnitsToRadians(int32_t v) const {
  return F(v / 60000.0 * std::numbers::pi / 180.0);
}

// The caller owns the result, which holds its own layout converter by value and so does not depend
// on this object's lifetime. `dpi` matters for pixels only, and a unit without a case of its own
// gets the twips converter.
std::unique_ptr<DocumentModelUnitToLayoutUnitConverter>
DocumentModelUnitConverter::CreateConverterToLayoutUnits(DocumentLayoutUnit unit, float dpi) const {
  switch (unit) {
    case DocumentLayoutUnit::Document:
      return std::make_unique<DocumentModelTwipsToLayoutDocumentsConverter>();
    case DocumentLayoutUnit::Pixel:
      return std::make_unique<DocumentModelTwipsToLayoutPixelsConverter>(dpi);
    default:
      return std::make_unique<DocumentModelTwipsToLayoutTwipsConverter>();
  }
}

float IDocumentModelUnitConverter::MillimetersToModelUnitsF(float v) const {
  return MillimetersToTwipsF(v);
}
int32_t IDocumentModelUnitConverter::PointsToModelUnits(int32_t v) const {
  return PointsToTwips(v);
}
float IDocumentModelUnitConverter::PointsToModelUnitsF(float v) const { return PointsToTwipsF(v); }
int32_t IDocumentModelUnitConverter::PixelsToModelUnits(int32_t v, float dpi) const {
  return PixelsToTwipsByDpi(v, dpi);
}
Size IDocumentModelUnitConverter::PixelsToModelUnits(Size v, float dpi_x, float dpi_y) const {
  return PixelsToTwipsSizeByDpi(v, dpi_x, dpi_y);
}
// One twip is 635 EMU, so an inch is 1440 twips or 914400 EMU. An int32 EMU result runs out at
// about 3.38 million twips; larger lengths need the int64 variants.
int32_t DocumentModelUnitConverter::EmuToModelUnits(int32_t v) const { return EmuToTwips(v); }
int64_t DocumentModelUnitConverter::EmuToModelUnitsL(int64_t v) const { return EmuToTwipsL(v); }
float DocumentModelUnitConverter::EmuToModelUnitsF(int32_t v) const { return EmuToTwipsF(v); }
int32_t DocumentModelUnitConverter::ModelUnitsToEmu(int32_t v) const { return TwipsToEmu(v); }
int64_t DocumentModelUnitConverter::ModelUnitsToEmuL(int64_t v) const { return TwipsToEmuL(v); }
// The F refers to the argument: a fractional twip count goes in, but whole EMU come out.
int32_t DocumentModelUnitConverter::ModelUnitsToEmuF(float v) const { return TwipsToEmuF(v); }
int32_t IDocumentModelUnitConverter::HundredthsOfInchToModelUnits(int32_t v) const {
  return HundredthsOfInchToTwips(v);
}
Size IDocumentModelUnitConverter::HundredthsOfInchToModelUnits(Size v) const {
  return HundredthsOfInchToTwipsSize(v);
}
int32_t IDocumentModelUnitConverter::HundredthsOfMillimeterToModelUnits(int32_t v) const {
  return HundredthsOfMillimeterToTwips(v);
}
Size IDocumentModelUnitConverter::HundredthsOfMillimeterToModelUnits(Size v) const {
  return HundredthsOfMillimeterToTwipsSize(v);
}
int32_t IDocumentModelUnitConverter::HundredthsOfMillimeterToModelUnitsRound(int32_t v) const {
  // Rounding to nearest instead of truncating matters for small lengths: 100 (1 mm) is 56.69 twips
  // and becomes 57, not 56.
  return RoundHalfEvenToInt32(v / 2540.0 * 1440.0);
}
float IDocumentModelUnitConverter::CentimetersToModelUnitsF(float v) const {
  return CentimetersToTwipsF(v);
}
float IDocumentModelUnitConverter::InchesToModelUnitsF(float v) const { return InchesToTwipsF(v); }
float IDocumentModelUnitConverter::PicasToModelUnitsF(float v) const { return PicasToTwipsF(v); }
int32_t IDocumentModelUnitConverter::DocumentsToModelUnits(int32_t v) const {
  return DocumentsToTwips(v);
}
Size IDocumentModelUnitConverter::DocumentsToModelUnits(Size v) const {
  return DocumentsToTwipsSize(v);
}
float IDocumentModelUnitConverter::DocumentsToModelUnitsF(float v) const {
  return DocumentsToTwipsF(v);
}
// 16.16 fixed-point degrees to 1/60000 degree and back.
int32_t IDocumentModelUnitConverter::FDToModelUnits(int32_t v) const {
  // The factor is 60000 / 65536, so one degree, 65536 in fixed point, gives 60000.
  return TruncToInt32(v * 0.91552734375);
}
int32_t IDocumentModelUnitConverter::ModelUnitsToFD(int32_t v) const {
  // The inverse factor, 65536 / 60000. Both directions truncate, so a round trip can lose a unit:
  // 2 in fixed point becomes 1 in the model and comes back as 1.
  return TruncToInt32(v * 1.0922666666666667);
}
Size IDocumentModelUnitConverter::ModelUnitsToHundredthsOfMillimeter(Size v) const {
  return TwipsToHundredthsOfMillimeterSize(v);
}
float IDocumentModelUnitConverter::ModelUnitsToPointsF(float v) const { return TwipsToPointsF(v); }
float IDocumentModelUnitConverter::ModelUnitsToPointsFRound(float v) const {
  return TwipsToPointsFRound(v);
}
int32_t IDocumentModelUnitConverter::ModelUnitsToPixels(int32_t v, float dpi) const {
  return TwipsToPixels(v, dpi);
}
float IDocumentModelUnitConverter::ModelUnitsToPixelsF(float v, float dpi) const {
  return TwipsToPixelsF(v, dpi);
}
float IDocumentModelUnitConverter::ModelUnitsToCentimetersF(float v) const {
  return TwipsToCentimetersF(v);
}
float IDocumentModelUnitConverter::ModelUnitsToInchesF(float v) const { return TwipsToInchesF(v); }
float IDocumentModelUnitConverter::ModelUnitsToMillimetersF(float v) const {
  return TwipsToMillimetersF(v);
}
float IDocumentModelUnitConverter::ModelUnitsToDocumentsF(float v) const {
  return TwipsToDocumentsF(v);
}
int32_t IDocumentModelUnitConverter::ModelUnitsToHundredthsOfInch(int32_t v) const {
  return TwipsToHundredthsOfInch(v);
}
Size IDocumentModelUnitConverter::ModelUnitsToHundredthsOfInch(Size v) const {
  return TwipsToHundredthsOfInchSize(v);
}

// Keeps a pointer to `unit_converter`, which must therefore outlive this object. The conversions
// are stored as member pointers, so ToUnits and FromUnits need no switch on the unit at each call.
UnitConverter::UnitConverter(const DocumentModelUnitConverter& unit_converter,
                             RichEditDocumentUnit unit)
    : unit_converter_(&unit_converter) {
  using C = IDocumentModelUnitConverter;
  // Each row pairs the way into model units with the way back. Rows are found by ordinal alone, so
  // they must stay in the enumeration's order: Document, Inch, Millimeter, Centimeter, Point.
  static constexpr std::pair<Conversion, Conversion> kConversions[] = {
      {&C::DocumentsToModelUnitsF, &C::ModelUnitsToDocumentsF},
      {&C::InchesToModelUnitsF, &C::ModelUnitsToInchesF},
      {&C::MillimetersToModelUnitsF, &C::ModelUnitsToMillimetersF},
      {&C::CentimetersToModelUnitsF, &C::ModelUnitsToCentimetersF},
      {&C::PointsToModelUnitsF, &C::ModelUnitsToPointsF}};
  // Both directions come from the same row, so FromUnits undoes ToUnits up to float rounding.
  std::tie(to_model_units_, from_model_units_) = kConversions[UnitIndex(unit)];
}

float ConvertMeasurementValue(float value, RichEditDocumentUnit from, RichEditDocumentUnit to) {
  // Equal units return the value bit for bit, without any arithmetic.
  if (from == to) return value;
  struct Ratio {
    double multiplier;
    double divisor;
  };
  // These serve only the cells between points and metric units; the inch cells spell out 25.4 and
  // 2.54 themselves, so a change in one place does not reach the other.
  constexpr double mm_s = kMillimetersPerInchF, cm_s = kCentimetersPerInchF;
  // value * multiplier / divisor. Rows: from; columns: to (Document, Inch, Millimeter,
  // Centimeter, Point).
  static constexpr Ratio kRatios[kRichEditDocumentUnitCount][kRichEditDocumentUnitCount] = {
      {{1, 1}, {1, 300}, {127, 1500}, {127, 15000}, {6, 25}},
      {{300, 1}, {1, 1}, {25.4, 1}, {2.54, 1}, {72, 1}},
      {{1500, 127}, {1, 25.4}, {1, 1}, {1, 10}, {72, mm_s}},
      {{15000, 127}, {1, 2.54}, {10, 1}, {1, 1}, {72, cm_s}},
      {{25, 6}, {1, 72}, {mm_s, 72}, {cm_s, 72}, {1, 1}}};
  const Ratio& ratio = kRatios[UnitIndex(from)][UnitIndex(to)];
  // Widening before the multiplication leaves a single rounding to float at the end. For example,
  // 300 documents to points is 300 * 6 / 25 = 72.
  return F(static_cast<double>(value) * ratio.multiplier / ratio.divisor);
}

float UnitAbbreviationConverter::ConvertValueInfoToModelUnits(const ValueInfo& info) const {
  // Lower-casing works on a copy because `info` is const; only A to Z are folded, which covers the
  // unit names compared below.
  std::u16string unit = info.unit;
  for (char16_t& c : unit)
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  const float v = info.value;
  const DocumentModelUnitConverter& c = *unit_converter_;
  // Units without a conversion of their own are first scaled to centimetres or inches: 2 ft
  // becomes 24 inches, then 34560 twips.
  if (unit == u"km") return c.CentimetersToModelUnitsF(F(v * 100000.0));
  if (unit == u"m") return c.CentimetersToModelUnitsF(F(v * 100.0));
  if (unit == u"cm") return c.CentimetersToModelUnitsF(v);
  if (unit == u"mm") return c.MillimetersToModelUnitsF(v);
  if (unit == u"in" || unit == u"inch") return c.InchesToModelUnitsF(v);
  if (unit == u"ft") return c.InchesToModelUnitsF(F(v * 12.0));
  // A mile is 63360 inches; reading it as a percentage would shrink a length a millionfold.
  if (unit == u"mi") return c.InchesToModelUnitsF(F(v * 63360.0));
  if (unit == u"pt") return c.PointsToModelUnitsF(v);
  if (unit == u"pc") return c.PicasToModelUnitsF(v);
  // The result is a fraction, not a length: 50% gives 0.5. Callers have to look at the unit
  // themselves to tell it from half a twip.
  if (unit == u"%") return F(v / 100.0);
  // A bare number thus counts as model units, so 12 means 12 twips, and an unknown unit is not
  // reported.
  return v;
}

}  // namespace qw
