/*
 * Converts lengths between twips, documents, EMUs, points, inches, metric units and pixels, and
 * between the unit systems of UnitsConverter. Integer ratios are multiplied in 64 bits before
 * dividing, then saturated to 32 bits, and they drop the fraction, so a round trip can lose a
 * unit. Float forms skip that rounding unless their code asks for it. Pixel conversions take the
 * resolution as a parameter; the shared default resolution is read by its getters and by
 * GetGraphicsUnitDpi.
 */
#include "model/core/measurement_units.h"

#include <atomic>

#include "base/culture.h"
#include "base/rounding.h"

namespace qw {
namespace {

// A function-local static is ready whenever it is first used, even during the start-up of other
// source files. Being atomic, it can be read on one thread while another sets it.
std::atomic<float>& ScreenDpi() {
  static std::atomic<float> dpi{96.0f};
  return dpi;
}

// a·v div b in 64 bits (b is a positive constant here), saturated to 32 bits.
int32_t Ratio(int64_t a, int32_t v, int64_t b) { return SaturateToInt32(a * v / b); }

// Narrows a finished result, so that a formula with double literals such as v * 24.0 / 5.0 is
// rounded to float once, at the end.
float F(double v) { return static_cast<float>(v); }

template <typename Convert>
Size PerAxis(Size v, Convert convert) {
  return {convert(v.cx), convert(v.cy)};
}

}  // namespace

float DefaultScreenDpi() { return ScreenDpi().load(); }
float DefaultScreenDpiX() { return DefaultScreenDpi(); }
float DefaultScreenDpiY() { return DefaultScreenDpi(); }
// Stored as given, without a range check. It affects later reads; lengths already converted keep
// their values.
void SetDefaultScreenDpi(float dpi) { ScreenDpi().store(dpi); }

// The product of two 32-bit values fits in 64 bits, so only the quotient may need saturating. The
// fraction is dropped, not rounded: 7 * 5 / 2 gives 17. A zero divisor gives -1, which is also a
// possible ordinary result.
int32_t MulDivTrunc(int32_t a, int32_t b, int32_t c) {
  if (c == 0) return -1;
  return SaturateToInt32(static_cast<int64_t>(a) * b / c);
}

// Computes v * a / b: 100 at a = 96 and b = 72 gives 133. A zero `b` gives 0 here, unlike the -1
// of MulDivTrunc.
int32_t ScaleByResolution(int32_t v, float a, float b) {
  if (b == 0) return 0;
  return TruncToInt32(static_cast<double>(a) * v / b);
}

// An inch is 1440 twips or 300 documents, hence 24/5. 7 documents give 168 / 5 = 33 twips, and
// TwipsToDocuments turns 33 back into 165 / 24 = 6.
int32_t DocumentsToTwips(int32_t v) { return Ratio(24, v, 5); }
Size DocumentsToTwipsSize(Size v) { return PerAxis(v, DocumentsToTwips); }
float DocumentsToTwipsF(float v) { return F(v * 24.0 / 5.0); }
float DocumentsToPixelsF(float v, float dpi) { return F(static_cast<double>(dpi) * v / 300.0); }
float DocumentsToPointsF(float v) { return F(v * 6.0 / 25.0); }
float DocumentsToInchesF(float v) { return F(v / 300.0); }
float DocumentsToMillimetersF(float v) { return F(v * 127.0 / 1500.0); }
float DocumentsToCentimetersF(float v) { return F(v * 127.0 / 15000.0); }

int32_t TwipsToDocuments(int32_t v) { return Ratio(5, v, 24); }
float TwipsToDocumentsF(float v) { return F(v * 5.0 / 24.0); }
// Saturates above 3,381,864 twips, where the product no longer fits in 32 bits; TwipsToEmuL covers
// longer lengths.
int32_t TwipsToEmu(int32_t v) { return SaturateToInt32(int64_t{v} * 635); }
int64_t TwipsToEmuL(int64_t v) {
  // Beyond ±2^63/635 the product would overflow; no length comes near it, so saturate.
  constexpr int64_t kLimit = INT64_MAX / 635;
  // Tested before multiplying, because signed overflow is undefined. A value of exactly kLimit or
  // -kLimit still multiplies without overflow.
  if (v > kLimit) return INT64_MAX;
  if (v < -kLimit) return INT64_MIN;
  return v * 635;
}
int32_t TwipsToEmuF(float v) { return TruncToInt32(v * 635.0); }
// Division truncates toward zero, so anything shorter than one twip, from -634 to 634, becomes 0.
// The result is never larger than the input and needs no saturation.
int32_t EmuToTwips(int32_t v) { return v / 635; }
int64_t EmuToTwipsL(int64_t v) { return v / 635; }
float EmuToTwipsF(int32_t v) { return F(v / 635.0); }
int32_t TwipsToPixels(int32_t v, float dpi) {
  // Adding 0.99 before truncating takes a positive length up to the next pixel unless its fraction
  // is below about 0.01. At 96 dpi, 15 twips are exactly one pixel and stay 1, while 16 twips give
  // 1.07 + 0.99 and become 2.
  return TruncToInt32(static_cast<double>(dpi) * v / 1440.0 + 0.99);
}
float TwipsToPixelsF(float v, float dpi) { return F(static_cast<double>(dpi) * v / 1440.0); }
float TwipsToPointsF(float v) { return F(v / 20.0); }
// Ties go to the even point: 50 twips are 2.5 points and give 2, 70 twips are 3.5 and give 4.
float TwipsToPointsFRound(float v) {
  return static_cast<float>(RoundHalfEven(static_cast<double>(TwipsToPointsF(v))));
}
float TwipsToInchesF(float v) { return F(v / 1440.0); }
float TwipsToMillimetersF(float v) { return F(v * kMillimetersPerInchF / 1440.0); }
float TwipsToCentimetersF(float v) { return F(v * kCentimetersPerInchF / 1440.0); }
int32_t TwipsToHundredthsOfInch(int32_t v) { return Ratio(5, v, 72); }
Size TwipsToHundredthsOfInchSize(Size v) { return PerAxis(v, TwipsToHundredthsOfInch); }
Size TwipsToHundredthsOfMillimeterSize(Size v) {
  // 2540 hundredths of a millimetre per 1440 twips reduce to 127/72.
  return PerAxis(v, [](int32_t x) { return Ratio(127, x, 72); });
}
int32_t HundredthsOfInchToTwips(int32_t v) { return Ratio(72, v, 5); }
Size HundredthsOfInchToTwipsSize(Size v) { return PerAxis(v, HundredthsOfInchToTwips); }
int32_t HundredthsOfMillimeterToTwips(int32_t v) { return Ratio(72, v, 127); }
Size HundredthsOfMillimeterToTwipsSize(Size v) { return PerAxis(v, HundredthsOfMillimeterToTwips); }

int32_t PointsToTwips(int32_t v) { return SaturateToInt32(int64_t{v} * 20); }
float PointsToTwipsF(float v) { return F(v * 20.0); }
float PointsToDocumentsF(float v) { return F(v * 25.0 / 6.0); }
float PointsToInchesF(float v) { return F(v / 72.0); }
float PointsToMillimetersF(float v) { return F(v * kMillimetersPerInchF / 72.0); }
float PointsToCentimetersF(float v) { return F(v * kCentimetersPerInchF / 72.0); }

float InchesToTwipsF(float v) { return F(v * 1440.0); }
float InchesToDocumentsF(float v) { return F(v * 300.0); }
float InchesToPointsF(float v) { return F(v * 72.0); }
float InchesToMillimetersF(float v) { return F(v * 25.4); }
float InchesToCentimetersF(float v) { return F(v * 2.54); }

float MillimetersToTwipsF(float v) { return F(v * 1440.0 / kMillimetersPerInchF); }
float MillimetersToDocumentsF(float v) { return F(v * 1500.0 / 127.0); }
float MillimetersToPointsF(float v) { return F(v * 72.0 / kMillimetersPerInchF); }
float MillimetersToInchesF(float v) { return F(v / 25.4); }

float CentimetersToTwipsF(float v) { return F(v * 1440.0 / kCentimetersPerInchF); }
float CentimetersToDocumentsF(float v) { return F(v * 15000.0 / 127.0); }
float CentimetersToPointsF(float v) { return F(v * 72.0 / kCentimetersPerInchF); }
float CentimetersToInchesF(float v) { return F(v / 2.54); }

float PicasToTwipsF(float v) { return F(v * 240.0); }

// A zero dpi gives 0 instead of a division by zero, as in the other scalar conversions from pixels
// to twips, documents and points.
int32_t PixelsToTwipsByDpi(int32_t v, float dpi) {
  return dpi == 0 ? 0 : TruncToInt32(v * 1440.0 / dpi);
}
float PixelsToTwipsFByDpi(float v, float dpi) { return dpi == 0 ? 0 : F(v * 1440.0 / dpi); }
Size PixelsToTwipsSizeByDpi(Size v, float dpi_x, float dpi_y) {
  // A zero resolution is replaced by 1440, which makes a pixel one twip, so that axis keeps its
  // number instead of collapsing to 0 as in the scalar forms.
  if (dpi_x == 0) dpi_x = 1440;
  if (dpi_y == 0) dpi_y = 1440;
  return {TruncToInt32(v.cx * 1440.0 / dpi_x), TruncToInt32(v.cy * 1440.0 / dpi_y)};
}
int32_t PixelsToDocumentsByDpi(int32_t v, float dpi) {
  return dpi == 0 ? 0 : TruncToInt32(v * 300.0 / dpi);
}
float PixelsToPointsByDpi(int32_t v, float dpi) { return dpi == 0 ? 0 : F(v * 72.0 / dpi); }
Size PixelsToHundredthsOfMillimeterSizeByDpi(Size v, float dpi_x, float dpi_y) {
  auto convert = [](int32_t x, float dpi) {
    // Rounds to nearest rather than truncating: 10 pixels at 96 dpi are 264.58 and give 265.
    return dpi == 0 ? 0 : RoundHalfEvenToInt32(x / static_cast<double>(dpi) * 2540.0);
  };
  return {convert(v.cx, dpi_x), convert(v.cy, dpi_y)};
}
// Works in tenths of a millimetre, 254 to the inch. At 96 dpi, 100 gives 9600 / 254 = 37 pixels,
// and PixelsToLoMetric returns 97 for those 37.
int32_t LoMetricToPixels(int32_t v, int32_t dpi) { return Ratio(dpi, v, 254); }
Size LoMetricToPixelsSize(Size v, int32_t dpi) {
  return {LoMetricToPixels(v.cx, dpi), LoMetricToPixels(v.cy, dpi)};
}
int32_t PixelsToLoMetric(int32_t v, int32_t dpi) {
  return dpi == 0 ? -1 : SaturateToInt32(int64_t{v} * 254 / dpi);
}

// Gives the number of units per inch. The World and Pixel results follow the current default
// resolution, so they can change between calls; a unit without a case of its own gets 75.
float GetGraphicsUnitDpi(GraphicsUnit unit) {
  switch (unit) {
    case GraphicsUnit::World:
    case GraphicsUnit::Pixel:
      return DefaultScreenDpi();
    case GraphicsUnit::Point:
      return 72;
    case GraphicsUnit::Inch:
      return 1;
    case GraphicsUnit::Document:
      return 300;
    case GraphicsUnit::Millimeter:
      return 25.4f;
    default:
      return 75;
  }
}

// An explicit unit passes through unchanged. Default is resolved from the culture in force at the
// call, and any measurement system other than Metric means inches.
MeasurementUnits ResolveMeasurementUnits(MeasurementUnits units) {
  if (units != MeasurementUnits::Default) return units;
  return CurrentCulture()->Measurement() == MeasurementSystem::Metric
             ? MeasurementUnits::Millimeters
             : MeasurementUnits::Inches;
}

// The Point and Rect forms go through the integer forms of the same name.
#define QW_COORDINATE_FORMS(Name)                                              \
  Point UnitsConverter::Name(Point p) const { return {Name(p.x), Name(p.y)}; } \
  Rect UnitsConverter::Name(const Rect& r) const {                             \
    return {Name(r.left), Name(r.top), Name(r.right), Name(r.bottom)};         \
  }
// FromLoMetric is not in this list because its integer form returns float, so its Point and Rect
// forms round explicitly.
QW_COORDINATE_FORMS(FromInch)
QW_COORDINATE_FORMS(FromMM)
QW_COORDINATE_FORMS(ToInch)
QW_COORDINATE_FORMS(ToLoMetric)
QW_COORDINATE_FORMS(ToMM)
#undef QW_COORDINATE_FORMS

Point UnitsConverter::FromLoMetric(Point p) const {
  return {RoundHalfEvenToInt32(FromLoMetric(p.x)), RoundHalfEvenToInt32(FromLoMetric(p.y))};
}
// Each edge is rounded on its own, so a width can differ from its separately converted value. In
// inches, left 127 (0.5) gives 0 and right 381 (1.5) gives 2, though the distance of 254 is one
// inch.
Rect UnitsConverter::FromLoMetric(const Rect& r) const {
  return {RoundHalfEvenToInt32(FromLoMetric(r.left)), RoundHalfEvenToInt32(FromLoMetric(r.top)),
          RoundHalfEvenToInt32(FromLoMetric(r.right)),
          RoundHalfEvenToInt32(FromLoMetric(r.bottom))};
}

const UnitsConverter& UnitsConverter::Instance() {
  static const UnitsConverter kInstance;
  return kInstance;
}

namespace {

// Round((10·v div 254)/100)·100: whole millimetres' worth of the inch system, in hundreds.
int32_t MillimetersToInchSteps(int32_t v) {
  // Truncates first, then rounds half to even in hundreds: 3810 gives 150, then 1.5, then 200,
  // while 1270 gives 50, then 0.5, then 0.
  return SaturateToInt32(RoundHalfEven(static_cast<double>(int64_t{10} * v / 254) / 100.0) * 100);
}
// Round((254·v div 10)/10)·10.
int32_t InchesToMillimeterSteps(int32_t v) {
  // The early integer division matters: 1 gives 25, not 25.4, then 2.5, which rounds to the even 2
  // and returns 20.
  return SaturateToInt32(RoundHalfEven(static_cast<double>(int64_t{254} * v / 10) / 10.0) * 10);
}

}  // namespace

// The result moves in steps, of 10 towards millimetres and 100 towards inches, whereas the float
// overload is not stepped: 1 inch gives 20 here and 25.4 there.
int32_t UnitsConverter::Convert(int32_t v, System from, System to) {
  if (from == to || from == System::None || to == System::None) return v;
  return from == System::Inches ? InchesToMillimeterSteps(v) : MillimetersToInchSteps(v);
}
float UnitsConverter::Convert(float v, System from, System to) {
  if (from == to || from == System::None || to == System::None) return v;
  return from == System::Inches ? F(v * 25.4) : F(v / 25.4);
}

// Inches keep their fraction, so 127 gives 0.5, but millimetres are rounded to whole ones with
// ties to even: 25 gives 2 and 35 gives 4. With any other system the value passes through.
float UnitsConverter::FromLoMetric(int32_t v) const {
  switch (system_) {
    case System::Inches:
      return F(v / 254.0);
    case System::Millimeters:
      return static_cast<float>(RoundHalfEven(v / 10.0));
    default:
      return static_cast<float>(v);
  }
}
int32_t UnitsConverter::ToLoMetric(int32_t v) const {
  switch (system_) {
    case System::Inches:
      return SaturateToInt32(RoundHalfEven(v * 254.0));
    case System::Millimeters:
      return SaturateToInt32(int64_t{v} * 10);
    default:
      return v;
  }
}
float UnitsConverter::ToLoMetric(float v) const {
  switch (system_) {
    case System::Inches:
      return static_cast<float>(RoundHalfEven(v * 254.0));
    case System::Millimeters:
      // The input is rounded to whole millimetres before scaling, so 2.6 gives 30 rather than 26.
      // The inch case scales first and keeps fractions of an inch: 0.5 gives 127.
      return static_cast<float>(RoundHalfEven(static_cast<double>(RoundHalfEven(v)) * 10.0));
    default:
      return v;
  }
}

// Built on the first call, once even if several threads arrive together, and shared by all callers
// through a const reference.
const InchesUnits& InchesUnits::Instance() {
  static const InchesUnits kInstance;
  return kInstance;
}

const MillimetersUnits& MillimetersUnits::Instance() {
  static const MillimetersUnits kInstance;
  return kInstance;
}

}  // namespace qw
