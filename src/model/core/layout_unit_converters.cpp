#include "model/core/layout_unit_converters.h"

#include <typeinfo>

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

Size DocumentLayoutUnitConverter::LayoutUnitsToHundredthsOfInch(Size v) const {
  return {LayoutUnitsToHundredthsOfInch(v.cx), LayoutUnitsToHundredthsOfInch(v.cy)};
}

Size DocumentLayoutUnitConverter::LayoutUnitsToPixels(Size v, float dpi_x, float dpi_y) const {
  return {LayoutUnitsToPixels(v.cx, dpi_x), LayoutUnitsToPixels(v.cy, dpi_y)};
}

Point DocumentLayoutUnitConverter::LayoutUnitsToPixels(Point v, float dpi_x, float dpi_y) const {
  return {LayoutUnitsToPixels(v.x, dpi_x), LayoutUnitsToPixels(v.y, dpi_y)};
}

Rect DocumentLayoutUnitConverter::LayoutUnitsToPixels(const Rect& v, float dpi_x,
                                                      float dpi_y) const {
  return PerEdge(v, dpi_x, dpi_y,
                 [this](int32_t x, float dpi) { return LayoutUnitsToPixels(x, dpi); });
}

Point DocumentLayoutUnitConverter::PixelsToLayoutUnits(Point v, float dpi_x, float dpi_y) const {
  return {PixelsToLayoutUnits(v.x, dpi_x), PixelsToLayoutUnits(v.y, dpi_y)};
}

bool DocumentLayoutUnitConverter::Equals(const DocumentLayoutUnitConverter* other) const {
  if (other == this) return true;
  if (other == nullptr || typeid(*other) != typeid(*this)) return false;
  return other->Dpi() == Dpi();
}

// Documents.

float DocumentLayoutUnitDocumentConverter::InchesToFontUnitsF(float v) const {
  return F(v * 300.0);
}
int32_t DocumentLayoutUnitDocumentConverter::LayoutUnitsToPixels(int32_t v, float dpi) const {
  return UpRound(static_cast<double>(dpi) * v / 300.0);
}
float DocumentLayoutUnitDocumentConverter::LayoutUnitsToPixelsF(float v, float dpi) const {
  return DocumentsToPixelsF(v, dpi);
}
float DocumentLayoutUnitDocumentConverter::LayoutUnitsToPointsF(float v) const {
  return DocumentsToPointsF(v);
}
int64_t DocumentLayoutUnitDocumentConverter::LayoutUnitsToTwips(int64_t v) const {
  return Trunc(24.0 * static_cast<double>(v) / 5.0);
}
int32_t DocumentLayoutUnitDocumentConverter::LayoutUnitsToTwips(int32_t v) const {
  return DocumentsToTwips(v);
}
float DocumentLayoutUnitDocumentConverter::MillimetersToFontUnitsF(float v) const {
  return MillimetersToDocumentsF(v);
}
int32_t DocumentLayoutUnitDocumentConverter::PixelsToLayoutUnits(int32_t v, float dpi) const {
  return PixelsToDocumentsByDpi(v, dpi);
}
Size DocumentLayoutUnitDocumentConverter::PixelsToLayoutUnits(Size v, float dpi_x,
                                                              float dpi_y) const {
  if (dpi_x == 0) dpi_x = 300;
  if (dpi_y == 0) dpi_y = 300;
  return {PixelsToDocumentsByDpi(v.cx, dpi_x), PixelsToDocumentsByDpi(v.cy, dpi_y)};
}
Rect DocumentLayoutUnitDocumentConverter::PixelsToLayoutUnits(const Rect& v, float dpi_x,
                                                              float dpi_y) const {
  return PerEdge(v, dpi_x == 0 ? 300 : dpi_x, dpi_y == 0 ? 300 : dpi_y, PixelsToDocumentsByDpi);
}
float DocumentLayoutUnitDocumentConverter::PixelsToLayoutUnitsF(float v, float dpi) const {
  return dpi == 0 ? 0 : F(v * 300.0 / dpi);
}
int32_t DocumentLayoutUnitDocumentConverter::PointsToFontUnits(int32_t v) const {
  return SaturateToInt32(int64_t{25} * v / 6);
}
float DocumentLayoutUnitDocumentConverter::PointsToFontUnitsF(float v) const {
  return PointsToDocumentsF(v);
}
int32_t DocumentLayoutUnitDocumentConverter::PointsToLayoutUnits(int32_t v) const {
  return PointsToFontUnits(v);
}
float DocumentLayoutUnitDocumentConverter::PointsToLayoutUnitsF(float v) const {
  return PointsToDocumentsF(v);
}
int64_t DocumentLayoutUnitDocumentConverter::TwipsToLayoutUnits(int64_t v) const {
  return Trunc(5.0 * static_cast<double>(v) / 24.0);
}
int32_t DocumentLayoutUnitDocumentConverter::TwipsToLayoutUnits(int32_t v) const {
  return TwipsToDocuments(v);
}

// Twips.

float DocumentLayoutUnitTwipsConverter::DocumentsToFontUnitsF(float v) const {
  return DocumentsToPointsF(v);
}
int32_t DocumentLayoutUnitTwipsConverter::DocumentsToLayoutUnits(int32_t v) const {
  return DocumentsToTwips(v);
}
RectF DocumentLayoutUnitTwipsConverter::DocumentsToLayoutUnits(const RectF& v) const {
  return PerValue(v, DocumentsToTwipsF);
}
Rect DocumentLayoutUnitTwipsConverter::DocumentsToLayoutUnits(const Rect& v) const {
  return PerEdge(v, DocumentsToTwips);
}
float DocumentLayoutUnitTwipsConverter::InchesToFontUnitsF(float v) const {
  return InchesToPointsF(v);
}
RectF DocumentLayoutUnitTwipsConverter::LayoutUnitsToDocuments(const RectF& v) const {
  return PerValue(v, TwipsToDocumentsF);
}
Rect DocumentLayoutUnitTwipsConverter::LayoutUnitsToDocuments(const Rect& v) const {
  return PerEdge(v, TwipsToDocuments);
}
int32_t DocumentLayoutUnitTwipsConverter::LayoutUnitsToHundredthsOfInch(int32_t v) const {
  return TwipsToHundredthsOfInch(v);
}
int32_t DocumentLayoutUnitTwipsConverter::LayoutUnitsToPixels(int32_t v, float dpi) const {
  return OneSidedUpRound(static_cast<double>(dpi) * v / 1440.0);
}
float DocumentLayoutUnitTwipsConverter::LayoutUnitsToPixelsF(float v, float dpi) const {
  return TwipsToPixelsF(v, dpi);
}
float DocumentLayoutUnitTwipsConverter::LayoutUnitsToPointsF(float v) const {
  return TwipsToPointsF(v);
}
float DocumentLayoutUnitTwipsConverter::MillimetersToFontUnitsF(float v) const {
  return MillimetersToPointsF(v);
}
int32_t DocumentLayoutUnitTwipsConverter::PixelsToLayoutUnits(int32_t v, float dpi) const {
  return PixelsToTwipsByDpi(v, dpi);
}
Size DocumentLayoutUnitTwipsConverter::PixelsToLayoutUnits(Size v, float dpi_x, float dpi_y) const {
  return PixelsToTwipsSizeByDpi(v, dpi_x, dpi_y);
}
Rect DocumentLayoutUnitTwipsConverter::PixelsToLayoutUnits(const Rect& v, float dpi_x,
                                                           float dpi_y) const {
  return PerEdge(v, dpi_x == 0 ? 1440 : dpi_x, dpi_y == 0 ? 1440 : dpi_y, PixelsToTwipsByDpi);
}
float DocumentLayoutUnitTwipsConverter::PixelsToLayoutUnitsF(float v, float dpi) const {
  return PixelsToTwipsFByDpi(v, dpi);
}
int32_t DocumentLayoutUnitTwipsConverter::PointsToLayoutUnits(int32_t v) const {
  return PointsToTwips(v);
}
float DocumentLayoutUnitTwipsConverter::PointsToLayoutUnitsF(float v) const {
  return PointsToTwipsF(v);
}
int32_t DocumentLayoutUnitTwipsConverter::SnapToPixels(int32_t v, float dpi) const {
  if (dpi == 0) return v;  // no pixel grid to snap to
  const double pixels = static_cast<double>(RoundHalfEven(static_cast<double>(dpi) * v / 1440.0));
  return RoundHalfEvenToInt32(1440.0 * pixels / dpi);
}

// Pixels.

int32_t DocumentLayoutUnitPixelsConverter::Rescale(int32_t v, float dpi) const {
  return dpi == 0 ? 0 : TruncToInt32(static_cast<double>(dpi_) * v / dpi);
}
float DocumentLayoutUnitPixelsConverter::FontSizeScale() const {
  return dpi_ == 0 ? 0 : F(72.0 / dpi_);
}
float DocumentLayoutUnitPixelsConverter::DocumentsToFontUnitsF(float v) const {
  return DocumentsToPointsF(v);
}
int32_t DocumentLayoutUnitPixelsConverter::DocumentsToLayoutUnits(int32_t v) const {
  return UpRound(static_cast<double>(dpi_) * v / 300.0);
}
RectF DocumentLayoutUnitPixelsConverter::DocumentsToLayoutUnits(const RectF& v) const {
  return PerValue(v, [this](float x) { return F(static_cast<double>(x) * dpi_ / 300.0); });
}
Rect DocumentLayoutUnitPixelsConverter::DocumentsToLayoutUnits(const Rect& v) const {
  return PerEdge(v, [this](int32_t x) { return DocumentsToLayoutUnits(x); });
}
float DocumentLayoutUnitPixelsConverter::InchesToFontUnitsF(float v) const {
  return InchesToPointsF(v);
}
RectF DocumentLayoutUnitPixelsConverter::LayoutUnitsToDocuments(const RectF& v) const {
  const double d = dpi_ == 0 ? 300.0 : dpi_;
  return PerValue(v, [d](float x) { return F(x * 300.0 / d); });
}
Rect DocumentLayoutUnitPixelsConverter::LayoutUnitsToDocuments(const Rect& v) const {
  const double d = dpi_ == 0 ? 300.0 : dpi_;
  return PerEdge(v, [d](int32_t x) { return TruncToInt32(x * 300.0 / d); });
}
int32_t DocumentLayoutUnitPixelsConverter::LayoutUnitsToHundredthsOfInch(int32_t v) const {
  return dpi_ == 0 ? 0 : TruncToInt32(v * 100.0 / dpi_);
}
int32_t DocumentLayoutUnitPixelsConverter::LayoutUnitsToPixels(int32_t v, float dpi) const {
  return Rescale(v, dpi);
}
Size DocumentLayoutUnitPixelsConverter::LayoutUnitsToPixels(Size v, float dpi_x,
                                                            float dpi_y) const {
  return PixelsToLayoutUnits(v, dpi_x, dpi_y);  // the same quotient D·v/dpi
}
Point DocumentLayoutUnitPixelsConverter::LayoutUnitsToPixels(Point v, float dpi_x,
                                                             float dpi_y) const {
  return {Rescale(v.x, dpi_x == 0 ? dpi_ : dpi_x), Rescale(v.y, dpi_y == 0 ? dpi_ : dpi_y)};
}
Rect DocumentLayoutUnitPixelsConverter::LayoutUnitsToPixels(const Rect& v, float dpi_x,
                                                            float dpi_y) const {
  return PixelsToLayoutUnits(v, dpi_x, dpi_y);
}
float DocumentLayoutUnitPixelsConverter::LayoutUnitsToPixelsF(float v, float dpi) const {
  return PixelsToLayoutUnitsF(v, dpi);
}
float DocumentLayoutUnitPixelsConverter::LayoutUnitsToPointsF(float v) const {
  return dpi_ == 0 ? 0 : F(v * 72.0 / dpi_);
}
int64_t DocumentLayoutUnitPixelsConverter::LayoutUnitsToTwips(int64_t v) const {
  return dpi_ == 0 ? 0 : Trunc(1440.0 * static_cast<double>(v) / dpi_);
}
int32_t DocumentLayoutUnitPixelsConverter::LayoutUnitsToTwips(int32_t v) const {
  return dpi_ == 0 ? 0 : TruncToInt32(v * 1440.0 / dpi_);
}
float DocumentLayoutUnitPixelsConverter::MillimetersToFontUnitsF(float v) const {
  return MillimetersToPointsF(v);
}
int32_t DocumentLayoutUnitPixelsConverter::PixelsToLayoutUnits(int32_t v, float dpi) const {
  return Rescale(v, dpi);
}
Size DocumentLayoutUnitPixelsConverter::PixelsToLayoutUnits(Size v, float dpi_x,
                                                            float dpi_y) const {
  return {Rescale(v.cx, dpi_x == 0 ? dpi_ : dpi_x), Rescale(v.cy, dpi_y == 0 ? dpi_ : dpi_y)};
}
Rect DocumentLayoutUnitPixelsConverter::PixelsToLayoutUnits(const Rect& v, float dpi_x,
                                                            float dpi_y) const {
  return PerEdge(v, dpi_x == 0 ? dpi_ : dpi_x, dpi_y == 0 ? dpi_ : dpi_y,
                 [this](int32_t x, float dpi) { return Rescale(x, dpi); });
}
float DocumentLayoutUnitPixelsConverter::PixelsToLayoutUnitsF(float v, float dpi) const {
  return dpi == 0 ? 0 : F(static_cast<double>(dpi_) * v / dpi);
}
int32_t DocumentLayoutUnitPixelsConverter::PointsToLayoutUnits(int32_t v) const {
  return UpRound(static_cast<double>(dpi_) * v / 72.0);
}
float DocumentLayoutUnitPixelsConverter::PointsToLayoutUnitsF(float v) const {
  return F(static_cast<double>(dpi_) * v / 72.0);
}
int64_t DocumentLayoutUnitPixelsConverter::TwipsToLayoutUnits(int64_t v) const {
  return Trunc(static_cast<double>(dpi_) * static_cast<double>(v) / 1440.0 + 0.99);
}
int32_t DocumentLayoutUnitPixelsConverter::TwipsToLayoutUnits(int32_t v) const {
  return OneSidedUpRound(static_cast<double>(dpi_) * v / 1440.0);
}

}  // namespace qw
