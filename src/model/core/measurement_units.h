// Conversions between the length units of documents, the screen and the printing system.
//
// Conventions of every function here:
// - float results are computed in double precision from the operands and rounded to float once;
// - integer results truncate toward zero unless the name says Round (nearest, ties to even);
// - integer ratios (24·v/5 and the like) multiply in 64 bits and divide truncating;
// - results that do not fit in 32 bits saturate to the int32 range. Products such as v·20 or
//   v·635 are computed in 64 bits for that reason: a 32-bit product would overflow, which is
//   undefined behaviour, and a wrapped length is garbage anyway.
// - 25.4f and 2.54f are the float constants, widened: millimetres and centimetres convert through
//   them where documents expect it, and the difference shows in results.
// A resolution (dpi) of 0 never divides: each function says what it gives instead.
#pragma once

#include <cstdint>

#include "model/core/geometry.h"
#include "model/core/size.h"

namespace qw {

// The screen's resolution, which the layout starts from. 96 unless the application sets the
// display's value at start-up (before it creates documents); tests keep 96.
float DefaultScreenDpi();
float DefaultScreenDpiX();
float DefaultScreenDpiY();
void SetDefaultScreenDpi(float dpi);

inline constexpr double kMillimetersPerInchF = static_cast<double>(25.4f);
inline constexpr double kCentimetersPerInchF = static_cast<double>(2.54f);

// a·b/c in 64 bits, truncating; -1 when c is 0.
int32_t MulDivTrunc(int32_t a, int32_t b, int32_t c);
// Trunc(a·v/b); 0 when b is 0.
int32_t ScaleByResolution(int32_t v, float a, float b);

int32_t DocumentsToTwips(int32_t v);
Size DocumentsToTwipsSize(Size v);
float DocumentsToTwipsF(float v);
float DocumentsToPixelsF(float v, float dpi);
float DocumentsToPointsF(float v);
float DocumentsToInchesF(float v);
float DocumentsToMillimetersF(float v);
float DocumentsToCentimetersF(float v);

int32_t TwipsToDocuments(int32_t v);
float TwipsToDocumentsF(float v);
int32_t TwipsToEmu(int32_t v);
int64_t TwipsToEmuL(int64_t v);
int32_t TwipsToEmuF(float v);
int32_t EmuToTwips(int32_t v);
int64_t EmuToTwipsL(int64_t v);
float EmuToTwipsF(int32_t v);
// Rounds up: Trunc(dpi·v/1440 + 0.99).
int32_t TwipsToPixels(int32_t v, float dpi);
float TwipsToPixelsF(float v, float dpi);
float TwipsToPointsF(float v);
float TwipsToPointsFRound(float v);
float TwipsToInchesF(float v);
float TwipsToMillimetersF(float v);
float TwipsToCentimetersF(float v);
int32_t TwipsToHundredthsOfInch(int32_t v);
Size TwipsToHundredthsOfInchSize(Size v);
Size TwipsToHundredthsOfMillimeterSize(Size v);
int32_t HundredthsOfInchToTwips(int32_t v);
Size HundredthsOfInchToTwipsSize(Size v);
int32_t HundredthsOfMillimeterToTwips(int32_t v);
Size HundredthsOfMillimeterToTwipsSize(Size v);

int32_t PointsToTwips(int32_t v);
float PointsToTwipsF(float v);
float PointsToDocumentsF(float v);
float PointsToInchesF(float v);
float PointsToMillimetersF(float v);
float PointsToCentimetersF(float v);

float InchesToTwipsF(float v);
float InchesToDocumentsF(float v);
float InchesToPointsF(float v);
float InchesToMillimetersF(float v);
float InchesToCentimetersF(float v);

float MillimetersToTwipsF(float v);
float MillimetersToDocumentsF(float v);
float MillimetersToPointsF(float v);
float MillimetersToInchesF(float v);

float CentimetersToTwipsF(float v);
float CentimetersToDocumentsF(float v);
float CentimetersToPointsF(float v);
float CentimetersToInchesF(float v);

float PicasToTwipsF(float v);

// 0 when dpi is 0.
int32_t PixelsToTwipsByDpi(int32_t v, float dpi);
float PixelsToTwipsFByDpi(float v, float dpi);
// A resolution of 0 counts as 1440 (the value is then already in twips).
Size PixelsToTwipsSizeByDpi(Size v, float dpi_x, float dpi_y);
int32_t PixelsToDocumentsByDpi(int32_t v, float dpi);
float PixelsToPointsByDpi(int32_t v, float dpi);
// Round(v/dpi·2540); an axis with resolution 0 gives 0.
Size PixelsToHundredthsOfMillimeterSizeByDpi(Size v, float dpi_x, float dpi_y);
int32_t LoMetricToPixels(int32_t v, int32_t dpi);
Size LoMetricToPixelsSize(Size v, int32_t dpi);
// -1 when dpi is 0.
int32_t PixelsToLoMetric(int32_t v, int32_t dpi);

// Units per inch of a graphics unit code (0 world and 2 pixel: the screen; 3 point: 72;
// 4 inch: 1; 5 document: 300; 6 millimetre: 25.4f; anything else, the display: 75).
enum class GraphicsUnit : uint8_t {
  World = 0,
  Display = 1,
  Pixel = 2,
  Point = 3,
  Inch = 4,
  Document = 5,
  Millimeter = 6
};
float GetGraphicsUnitDpi(GraphicsUnit unit);

// The printing system's measurement choice; Default follows the current culture.
enum class MeasurementUnits : uint8_t { Default, Inches, Millimeters };
MeasurementUnits ResolveMeasurementUnits(MeasurementUnits units);

// Conversions between a unit system's own values and inches, millimetres and tenths of a
// millimetre ("LoMetric"). The unit system of no kind converts nothing; InchesUnits and
// MillimetersUnits are the two systems. Instances hold no state but their kind: use the shared
// ones.
class UnitsConverter {
 public:
  enum class System : uint8_t { None, Inches, Millimeters };
  constexpr explicit UnitsConverter(System system = System::None) : system_(system) {}

  int32_t FromInch(int32_t v) const { return Convert(v, System::Inches, system_); }
  float FromInch(float v) const { return Convert(v, System::Inches, system_); }
  float FromLoMetric(int32_t v) const;
  int32_t FromMM(int32_t v) const { return Convert(v, System::Millimeters, system_); }
  float FromMM(float v) const { return Convert(v, System::Millimeters, system_); }
  int32_t ToInch(int32_t v) const { return Convert(v, system_, System::Inches); }
  float ToInch(float v) const { return Convert(v, system_, System::Inches); }
  int32_t ToLoMetric(int32_t v) const;
  float ToLoMetric(float v) const;
  int32_t ToMM(int32_t v) const { return Convert(v, system_, System::Millimeters); }
  float ToMM(float v) const { return Convert(v, system_, System::Millimeters); }

  // Coordinate by coordinate through the integer forms; FromLoMetric rounds each result.
  Point FromInch(Point p) const;
  Rect FromInch(const Rect& r) const;
  Point FromLoMetric(Point p) const;
  Rect FromLoMetric(const Rect& r) const;
  Point FromMM(Point p) const;
  Rect FromMM(const Rect& r) const;
  Point ToInch(Point p) const;
  Rect ToInch(const Rect& r) const;
  Point ToLoMetric(Point p) const;
  Rect ToLoMetric(const Rect& r) const;
  Point ToMM(Point p) const;
  Rect ToMM(const Rect& r) const;

  static const UnitsConverter& Instance();

 private:
  // Between the two systems; the same system, or none, converts nothing.
  static int32_t Convert(int32_t v, System from, System to);
  static float Convert(float v, System from, System to);

  System system_;
};

// The inch-based system.
class InchesUnits final : public UnitsConverter {
 public:
  constexpr InchesUnits() : UnitsConverter(System::Inches) {}
  static const InchesUnits& Instance();
};

// The millimetre-based system.
class MillimetersUnits final : public UnitsConverter {
 public:
  constexpr MillimetersUnits() : UnitsConverter(System::Millimeters) {}
  static const MillimetersUnits& Instance();
};

}  // namespace qw
