// The layout's units (documents, twips or pixels) and their conversions to everything the
// layout and the painters need.
//
// Arithmetic follows measurement_units.h: floats computed in double and rounded once, integers
// truncated toward zero, results saturated to 32 bits. "Up-rounding" is Trunc(x + 0.99) for
// x >= 0 and Trunc(x - 0.99) below 0 (fractions under 0.01 drop); the twips converter's
// "one-sided" up-rounding adds 0.99 whatever the sign.
#pragma once

#include <cstdint>
#include <memory>

#include "model/core/geometry.h"
#include "model/core/measurement_units.h"
#include "model/core/size.h"

namespace qw {

enum class DocumentLayoutUnit : uint8_t { Document, Twip, Pixel };

// The screen resolution an object was created with.
class DpiSupport {
 public:
  DpiSupport() : DpiSupport(DefaultScreenDpiX(), DefaultScreenDpiY(), DefaultScreenDpi()) {}
  DpiSupport(float screen_dpi_x, float screen_dpi_y)
      : DpiSupport(screen_dpi_x, screen_dpi_y, screen_dpi_x) {}
  DpiSupport(float screen_dpi_x, float screen_dpi_y, float screen_dpi)
      : screen_dpi_x_(screen_dpi_x), screen_dpi_y_(screen_dpi_y), screen_dpi_(screen_dpi) {}
  virtual ~DpiSupport() = default;

  float ScreenDpiX() const { return screen_dpi_x_; }
  float ScreenDpiY() const { return screen_dpi_y_; }
  float ScreenDpi() const { return screen_dpi_; }

 private:
  float screen_dpi_x_;
  float screen_dpi_y_;
  float screen_dpi_;
};

class DocumentLayoutUnitConverter : public DpiSupport {
 public:
  using DpiSupport::DpiSupport;

  // Document -> a document converter, Twip -> a twips converter (both at the default screen
  // resolution), anything else -> a pixel converter at `dpi`.
  static std::unique_ptr<DocumentLayoutUnitConverter> CreateConverter(DocumentLayoutUnit unit,
                                                                      float dpi);

  virtual float Dpi() const = 0;
  virtual float FontSizeScale() const = 0;
  virtual float FontSizeScaleForPrinting() const { return 1.0f; }
  virtual GraphicsUnit GetFontUnit() const = 0;
  virtual float GraphicsPageScale() const = 0;
  virtual GraphicsUnit GetGraphicsPageUnit() const = 0;

  virtual float DocumentsToFontUnitsF(float v) const = 0;
  virtual int32_t DocumentsToLayoutUnits(int32_t v) const = 0;
  virtual RectF DocumentsToLayoutUnits(const RectF& v) const = 0;
  virtual Rect DocumentsToLayoutUnits(const Rect& v) const = 0;
  virtual float InchesToFontUnitsF(float v) const = 0;
  virtual RectF LayoutUnitsToDocuments(const RectF& v) const = 0;
  virtual Rect LayoutUnitsToDocuments(const Rect& v) const = 0;
  virtual int32_t LayoutUnitsToHundredthsOfInch(int32_t v) const = 0;
  virtual Size LayoutUnitsToHundredthsOfInch(Size v) const;
  virtual int32_t LayoutUnitsToPixels(int32_t v, float dpi) const = 0;
  virtual Size LayoutUnitsToPixels(Size v, float dpi_x, float dpi_y) const;
  virtual Point LayoutUnitsToPixels(Point v, float dpi_x, float dpi_y) const;
  virtual Rect LayoutUnitsToPixels(const Rect& v, float dpi_x, float dpi_y) const;
  virtual float LayoutUnitsToPixelsF(float v, float dpi) const = 0;
  virtual float LayoutUnitsToPointsF(float v) const = 0;
  virtual int64_t LayoutUnitsToTwips(int64_t v) const = 0;
  virtual int32_t LayoutUnitsToTwips(int32_t v) const = 0;
  virtual float MillimetersToFontUnitsF(float v) const = 0;
  virtual int32_t PixelsToLayoutUnits(int32_t v, float dpi) const = 0;
  virtual Point PixelsToLayoutUnits(Point v, float dpi_x, float dpi_y) const;
  virtual Size PixelsToLayoutUnits(Size v, float dpi_x, float dpi_y) const = 0;
  virtual Rect PixelsToLayoutUnits(const Rect& v, float dpi_x, float dpi_y) const = 0;
  virtual float PixelsToLayoutUnitsF(float v, float dpi) const = 0;
  virtual int32_t PointsToFontUnits(int32_t v) const = 0;
  virtual float PointsToFontUnitsF(float v) const = 0;
  virtual int32_t PointsToLayoutUnits(int32_t v) const = 0;
  virtual float PointsToLayoutUnitsF(float v) const = 0;
  virtual int32_t SnapToPixels(int32_t v, float dpi) const = 0;
  virtual int64_t TwipsToLayoutUnits(int64_t v) const = 0;
  virtual int32_t TwipsToLayoutUnits(int32_t v) const = 0;

  // At the object's own screen resolution.
  int32_t LayoutUnitsToPixels(int32_t v) const { return LayoutUnitsToPixels(v, ScreenDpi()); }
  Size LayoutUnitsToPixels(Size v) const {
    return LayoutUnitsToPixels(v, ScreenDpiX(), ScreenDpiY());
  }
  int32_t PixelsToLayoutUnits(int32_t v) const { return PixelsToLayoutUnits(v, ScreenDpi()); }
  Rect PixelsToLayoutUnits(const Rect& v) const {
    return PixelsToLayoutUnits(v, ScreenDpiX(), ScreenDpiY());
  }

  // Converters are equal when they are of the same kind and report the same Dpi.
  bool Equals(const DocumentLayoutUnitConverter* other) const;
};

// Lays out in documents (1/300 inch).
class DocumentLayoutUnitDocumentConverter final : public DocumentLayoutUnitConverter {
 public:
  using DocumentLayoutUnitConverter::DocumentLayoutUnitConverter;
  using DocumentLayoutUnitConverter::LayoutUnitsToHundredthsOfInch;
  using DocumentLayoutUnitConverter::LayoutUnitsToPixels;
  using DocumentLayoutUnitConverter::PixelsToLayoutUnits;

  float Dpi() const override { return 300; }
  float FontSizeScale() const override { return 1.0f; }
  GraphicsUnit GetFontUnit() const override { return GraphicsUnit::Document; }
  float GraphicsPageScale() const override { return 1.0f; }
  GraphicsUnit GetGraphicsPageUnit() const override { return GraphicsUnit::Document; }
  float DocumentsToFontUnitsF(float v) const override { return v; }
  int32_t DocumentsToLayoutUnits(int32_t v) const override { return v; }
  RectF DocumentsToLayoutUnits(const RectF& v) const override { return v; }
  Rect DocumentsToLayoutUnits(const Rect& v) const override { return v; }
  float InchesToFontUnitsF(float v) const override;
  RectF LayoutUnitsToDocuments(const RectF& v) const override { return v; }
  Rect LayoutUnitsToDocuments(const Rect& v) const override { return v; }
  int32_t LayoutUnitsToHundredthsOfInch(int32_t v) const override { return v / 3; }
  int32_t LayoutUnitsToPixels(int32_t v, float dpi) const override;
  float LayoutUnitsToPixelsF(float v, float dpi) const override;
  float LayoutUnitsToPointsF(float v) const override;
  int64_t LayoutUnitsToTwips(int64_t v) const override;
  int32_t LayoutUnitsToTwips(int32_t v) const override;
  float MillimetersToFontUnitsF(float v) const override;
  int32_t PixelsToLayoutUnits(int32_t v, float dpi) const override;
  Size PixelsToLayoutUnits(Size v, float dpi_x, float dpi_y) const override;
  Rect PixelsToLayoutUnits(const Rect& v, float dpi_x, float dpi_y) const override;
  float PixelsToLayoutUnitsF(float v, float dpi) const override;
  int32_t PointsToFontUnits(int32_t v) const override;
  float PointsToFontUnitsF(float v) const override;
  int32_t PointsToLayoutUnits(int32_t v) const override;
  float PointsToLayoutUnitsF(float v) const override;
  int32_t SnapToPixels(int32_t v, float) const override { return v; }
  int64_t TwipsToLayoutUnits(int64_t v) const override;
  int32_t TwipsToLayoutUnits(int32_t v) const override;
};

// Lays out in twips (1/1440 inch); fonts in points, scaled by 1/20.
class DocumentLayoutUnitTwipsConverter final : public DocumentLayoutUnitConverter {
 public:
  using DocumentLayoutUnitConverter::DocumentLayoutUnitConverter;
  using DocumentLayoutUnitConverter::LayoutUnitsToHundredthsOfInch;
  using DocumentLayoutUnitConverter::LayoutUnitsToPixels;
  using DocumentLayoutUnitConverter::PixelsToLayoutUnits;

  float Dpi() const override { return 1440; }
  float FontSizeScale() const override { return 0.05f; }
  float FontSizeScaleForPrinting() const override { return 20.0f; }
  GraphicsUnit GetFontUnit() const override { return GraphicsUnit::Point; }
  float GraphicsPageScale() const override { return 0.05f; }
  GraphicsUnit GetGraphicsPageUnit() const override { return GraphicsUnit::Point; }
  float DocumentsToFontUnitsF(float v) const override;
  int32_t DocumentsToLayoutUnits(int32_t v) const override;
  RectF DocumentsToLayoutUnits(const RectF& v) const override;
  Rect DocumentsToLayoutUnits(const Rect& v) const override;
  float InchesToFontUnitsF(float v) const override;
  RectF LayoutUnitsToDocuments(const RectF& v) const override;
  Rect LayoutUnitsToDocuments(const Rect& v) const override;
  int32_t LayoutUnitsToHundredthsOfInch(int32_t v) const override;
  int32_t LayoutUnitsToPixels(int32_t v, float dpi) const override;
  float LayoutUnitsToPixelsF(float v, float dpi) const override;
  float LayoutUnitsToPointsF(float v) const override;
  int64_t LayoutUnitsToTwips(int64_t v) const override { return v; }
  int32_t LayoutUnitsToTwips(int32_t v) const override { return v; }
  float MillimetersToFontUnitsF(float v) const override;
  int32_t PixelsToLayoutUnits(int32_t v, float dpi) const override;
  Size PixelsToLayoutUnits(Size v, float dpi_x, float dpi_y) const override;
  Rect PixelsToLayoutUnits(const Rect& v, float dpi_x, float dpi_y) const override;
  float PixelsToLayoutUnitsF(float v, float dpi) const override;
  int32_t PointsToFontUnits(int32_t v) const override { return v; }
  float PointsToFontUnitsF(float v) const override { return v; }
  int32_t PointsToLayoutUnits(int32_t v) const override;
  float PointsToLayoutUnitsF(float v) const override;
  int32_t SnapToPixels(int32_t v, float dpi) const override;
  int64_t TwipsToLayoutUnits(int64_t v) const override { return v; }
  int32_t TwipsToLayoutUnits(int32_t v) const override { return v; }
};

// Lays out in pixels at its own resolution D. Conversions to and from pixels at another
// resolution compute D·v/dpi. A resolution of 0 never divides: the integer and float forms
// give 0, the Size and Rect forms treat an argument resolution of 0 as D (as the other
// converters treat it as their own), and conversions that divide by D give 0 when D is 0.
class DocumentLayoutUnitPixelsConverter final : public DocumentLayoutUnitConverter {
 public:
  explicit DocumentLayoutUnitPixelsConverter(float dpi) : dpi_(dpi) {}
  using DocumentLayoutUnitConverter::LayoutUnitsToHundredthsOfInch;
  using DocumentLayoutUnitConverter::LayoutUnitsToPixels;
  using DocumentLayoutUnitConverter::PixelsToLayoutUnits;

  float Dpi() const override { return dpi_; }
  float FontSizeScale() const override;
  GraphicsUnit GetFontUnit() const override { return GraphicsUnit::Point; }
  float GraphicsPageScale() const override { return 1.0f; }
  GraphicsUnit GetGraphicsPageUnit() const override { return GraphicsUnit::Pixel; }
  float DocumentsToFontUnitsF(float v) const override;
  int32_t DocumentsToLayoutUnits(int32_t v) const override;
  RectF DocumentsToLayoutUnits(const RectF& v) const override;
  Rect DocumentsToLayoutUnits(const Rect& v) const override;
  float InchesToFontUnitsF(float v) const override;
  RectF LayoutUnitsToDocuments(const RectF& v) const override;
  Rect LayoutUnitsToDocuments(const Rect& v) const override;
  int32_t LayoutUnitsToHundredthsOfInch(int32_t v) const override;
  int32_t LayoutUnitsToPixels(int32_t v, float dpi) const override;
  Size LayoutUnitsToPixels(Size v, float dpi_x, float dpi_y) const override;
  Point LayoutUnitsToPixels(Point v, float dpi_x, float dpi_y) const override;
  Rect LayoutUnitsToPixels(const Rect& v, float dpi_x, float dpi_y) const override;
  float LayoutUnitsToPixelsF(float v, float dpi) const override;
  float LayoutUnitsToPointsF(float v) const override;
  int64_t LayoutUnitsToTwips(int64_t v) const override;
  int32_t LayoutUnitsToTwips(int32_t v) const override;
  float MillimetersToFontUnitsF(float v) const override;
  int32_t PixelsToLayoutUnits(int32_t v, float dpi) const override;
  Size PixelsToLayoutUnits(Size v, float dpi_x, float dpi_y) const override;
  Rect PixelsToLayoutUnits(const Rect& v, float dpi_x, float dpi_y) const override;
  float PixelsToLayoutUnitsF(float v, float dpi) const override;
  int32_t PointsToFontUnits(int32_t v) const override { return v; }
  float PointsToFontUnitsF(float v) const override { return v; }
  int32_t PointsToLayoutUnits(int32_t v) const override;
  float PointsToLayoutUnitsF(float v) const override;
  int32_t SnapToPixels(int32_t v, float) const override { return v; }
  int64_t TwipsToLayoutUnits(int64_t v) const override;
  int32_t TwipsToLayoutUnits(int32_t v) const override;

 private:
  // D·v/dpi truncated, with the rules above for the integer forms.
  int32_t Rescale(int32_t v, float dpi) const;
  float dpi_;
};

}  // namespace qw
