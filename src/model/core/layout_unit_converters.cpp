#include "model/core/layout_unit_converters.h"

#include <numeric>

#include "base/rounding.h"

namespace qw {
namespace {

float F(double v) { return static_cast<float>(v); }

int32_t UpRound(double x) { return TruncToInt32(x >= 0 ? x + 0.99 : x - 0.99); }
int32_t OneSidedUpRound(double x) { return TruncToInt32(x + 0.99); }

template <typename Convert>
Rect PerEdge(const Rect& r, float dpi_x, float dpi_y, Convert convert) {
  return {convert(r.left, dpi_x), convert(r.top, dpi_y), convert(r.right, dpi_x),
          convert(r.bottom, dpi_y)};
}

template <typename Convert>
Rect PerEdge(const Rect& r, Convert convert) {
  return {convert(r.left), convert(r.top), convert(r.right), convert(r.bottom)};
}

template <typename Convert>
RectF PerValue(const RectF& r, Convert convert) {
  return {convert(r.x), convert(r.y), convert(r.width), convert(r.height)};
}

}  // namespace

std::unique_ptr<DocumentLayoutUnitConverter> DocumentLayoutUnitConverter::CreateConverter(
    DocumentLayoutUnit unit, float dpi) {
  switch (unit) {
    case DocumentLayoutUnit::Document:
      return std::make_unique<DocumentLayoutUnitDocumentConverter>();
    case DocumentLayoutUnit::Twip:
      return std::make_unique<DocumentLayoutUnitTwipsConverter>();
    default:
      return std::make_unique<DocumentLayoutUnitPixelsConverter>(dpi);
  }
}

bool DocumentLayoutUnitConverter::Equals(const DocumentLayoutUnitConverter* other) const {
  if (other == this) return true;
  return other != nullptr && other->Unit() == Unit() && other->Dpi() == Dpi();
}

int32_t DocumentLayoutUnitConverter::Ratio(int32_t v, int32_t from_per_inch) const {
  return SaturateToInt32(int64_t{traits_.units_per_inch} * v / from_per_inch);
}

std::pair<double, double> DocumentLayoutUnitConverter::TwipsPerUnit() const {
  if (traits_.units_per_inch == 0) return {1440.0, dpi_};
  const int32_t g = std::gcd(1440, traits_.units_per_inch);
  return {1440.0 / g, static_cast<double>(traits_.units_per_inch / g)};
}

float DocumentLayoutUnitConverter::FontSizeScale() const {
  return dpi_ == 0 ? 0 : F((FontsInDocuments() ? 300.0 : 72.0) / dpi_);
}

// Font units.

float DocumentLayoutUnitConverter::DocumentsToFontUnitsF(float v) const {
  return FontsInDocuments() ? v : DocumentsToPointsF(v);
}
float DocumentLayoutUnitConverter::InchesToFontUnitsF(float v) const {
  return FontsInDocuments() ? InchesToDocumentsF(v) : InchesToPointsF(v);
}
float DocumentLayoutUnitConverter::MillimetersToFontUnitsF(float v) const {
  return FontsInDocuments() ? MillimetersToDocumentsF(v) : MillimetersToPointsF(v);
}
int32_t DocumentLayoutUnitConverter::PointsToFontUnits(int32_t v) const {
  return FontsInDocuments() ? SaturateToInt32(int64_t{25} * v / 6) : v;
}
float DocumentLayoutUnitConverter::PointsToFontUnitsF(float v) const {
  return FontsInDocuments() ? PointsToDocumentsF(v) : v;
}

// Documents, points and twips to layout units and back.

int32_t DocumentLayoutUnitConverter::DocumentsToLayoutUnits(int32_t v) const {
  return IsPixels() ? UpRound(static_cast<double>(dpi_) * v / 300.0) : Ratio(v, 300);
}
RectF DocumentLayoutUnitConverter::DocumentsToLayoutUnits(const RectF& v) const {
  return PerValue(v, [this](float x) { return F(static_cast<double>(x) * dpi_ / 300.0); });
}
Rect DocumentLayoutUnitConverter::DocumentsToLayoutUnits(const Rect& v) const {
  return PerEdge(v, [this](int32_t x) { return DocumentsToLayoutUnits(x); });
}
RectF DocumentLayoutUnitConverter::LayoutUnitsToDocuments(const RectF& v) const {
  const double d = dpi_ == 0 ? 300.0 : dpi_;
  return PerValue(v, [d](float x) { return F(x * 300.0 / d); });
}
Rect DocumentLayoutUnitConverter::LayoutUnitsToDocuments(const Rect& v) const {
  const double d = dpi_ == 0 ? 300.0 : dpi_;
  return PerEdge(v, [d](int32_t x) { return TruncToInt32(x * 300.0 / d); });
}
int32_t DocumentLayoutUnitConverter::PointsToLayoutUnits(int32_t v) const {
  return IsPixels() ? UpRound(static_cast<double>(dpi_) * v / 72.0) : Ratio(v, 72);
}
float DocumentLayoutUnitConverter::PointsToLayoutUnitsF(float v) const {
  return F(static_cast<double>(dpi_) * v / 72.0);
}
float DocumentLayoutUnitConverter::LayoutUnitsToPointsF(float v) const {
  return dpi_ == 0 ? 0 : F(v * 72.0 / dpi_);
}
int32_t DocumentLayoutUnitConverter::LayoutUnitsToHundredthsOfInch(int32_t v) const {
  return dpi_ == 0 ? 0 : TruncToInt32(v * 100.0 / dpi_);
}
Size DocumentLayoutUnitConverter::LayoutUnitsToHundredthsOfInch(Size v) const {
  return {LayoutUnitsToHundredthsOfInch(v.cx), LayoutUnitsToHundredthsOfInch(v.cy)};
}

// Pixels round up onto the pixel unit as TwipsToPixels does: one-sided from twips.
int32_t DocumentLayoutUnitConverter::TwipsToLayoutUnits(int32_t v) const {
  return IsPixels() ? OneSidedUpRound(static_cast<double>(dpi_) * v / 1440.0) : Ratio(v, 1440);
}
int64_t DocumentLayoutUnitConverter::TwipsToLayoutUnits(int64_t v) const {
  if (IsTwips()) return v;
  const auto [twips, units] = TwipsPerUnit();
  const double x = units * static_cast<double>(v) / twips;
  return Trunc(IsPixels() ? x + 0.99 : x);
}
float DocumentLayoutUnitConverter::TwipsToLayoutUnitsF(float v) const {
  return F(static_cast<double>(dpi_) * v / 1440.0);
}
int32_t DocumentLayoutUnitConverter::LayoutUnitsToTwips(int32_t v) const {
  return dpi_ == 0 ? 0 : TruncToInt32(v * 1440.0 / dpi_);
}
int64_t DocumentLayoutUnitConverter::LayoutUnitsToTwips(int64_t v) const {
  if (IsTwips()) return v;
  if (dpi_ == 0) return 0;
  const auto [twips, units] = TwipsPerUnit();
  return Trunc(twips * static_cast<double>(v) / units);
}
float DocumentLayoutUnitConverter::LayoutUnitsToTwipsF(float v) const {
  return dpi_ == 0 ? 0 : F(v * 1440.0 / dpi_);
}

// Pixels at a resolution to layout units and back.

int32_t DocumentLayoutUnitConverter::PixelsToLayoutUnits(int32_t v, float dpi) const {
  return dpi == 0 ? 0 : TruncToInt32(static_cast<double>(dpi_) * v / dpi);
}
Point DocumentLayoutUnitConverter::PixelsToLayoutUnits(Point v, float dpi_x, float dpi_y) const {
  return {PixelsToLayoutUnits(v.x, dpi_x), PixelsToLayoutUnits(v.y, dpi_y)};
}
Size DocumentLayoutUnitConverter::PixelsToLayoutUnits(Size v, float dpi_x, float dpi_y) const {
  return {PixelsToLayoutUnits(v.cx, OwnIfZero(dpi_x)), PixelsToLayoutUnits(v.cy, OwnIfZero(dpi_y))};
}
Rect DocumentLayoutUnitConverter::PixelsToLayoutUnits(const Rect& v, float dpi_x,
                                                      float dpi_y) const {
  return PerEdge(v, OwnIfZero(dpi_x), OwnIfZero(dpi_y),
                 [this](int32_t x, float dpi) { return PixelsToLayoutUnits(x, dpi); });
}
float DocumentLayoutUnitConverter::PixelsToLayoutUnitsF(float v, float dpi) const {
  return dpi == 0 ? 0 : F(static_cast<double>(dpi_) * v / dpi);
}

int32_t DocumentLayoutUnitConverter::LayoutUnitsToPixels(int32_t v, float dpi) const {
  switch (traits_.to_pixels) {
    case PixelRounding::UpRound:
      return UpRound(static_cast<double>(dpi) * v / dpi_);
    case PixelRounding::OneSidedUpRound:
      return OneSidedUpRound(static_cast<double>(dpi) * v / dpi_);
    default:
      return PixelsToLayoutUnits(v, dpi);
  }
}
// The rescaling pixel unit takes its own resolution for an axis of 0, as from pixels.
Size DocumentLayoutUnitConverter::LayoutUnitsToPixels(Size v, float dpi_x, float dpi_y) const {
  if (traits_.to_pixels == PixelRounding::Rescale) return PixelsToLayoutUnits(v, dpi_x, dpi_y);
  return {LayoutUnitsToPixels(v.cx, dpi_x), LayoutUnitsToPixels(v.cy, dpi_y)};
}
Point DocumentLayoutUnitConverter::LayoutUnitsToPixels(Point v, float dpi_x, float dpi_y) const {
  if (traits_.to_pixels == PixelRounding::Rescale) {
    dpi_x = OwnIfZero(dpi_x);
    dpi_y = OwnIfZero(dpi_y);
  }
  return {LayoutUnitsToPixels(v.x, dpi_x), LayoutUnitsToPixels(v.y, dpi_y)};
}
Rect DocumentLayoutUnitConverter::LayoutUnitsToPixels(const Rect& v, float dpi_x,
                                                      float dpi_y) const {
  if (traits_.to_pixels == PixelRounding::Rescale) return PixelsToLayoutUnits(v, dpi_x, dpi_y);
  return PerEdge(v, dpi_x, dpi_y,
                 [this](int32_t x, float dpi) { return LayoutUnitsToPixels(x, dpi); });
}
float DocumentLayoutUnitConverter::LayoutUnitsToPixelsF(float v, float dpi) const {
  if (traits_.to_pixels == PixelRounding::Rescale) return PixelsToLayoutUnitsF(v, dpi);
  return F(static_cast<double>(dpi) * v / dpi_);
}

// Only twips lie off the pixel grid by more than rounding; the other units stay as they are.
int32_t DocumentLayoutUnitConverter::SnapToPixels(int32_t v, float dpi) const {
  if (!IsTwips() || dpi == 0) return v;
  const double pixels = static_cast<double>(RoundHalfEven(static_cast<double>(dpi) * v / 1440.0));
  return RoundHalfEvenToInt32(1440.0 * pixels / dpi);
}

}  // namespace qw
