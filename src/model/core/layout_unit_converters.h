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
#include <utility>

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

// What tells the layout's units apart. Documents and twips have a fixed number of units per
// inch and convert integers by exact ratios; pixels take the converter's resolution.
enum class PixelRounding : uint8_t {
  UpRound,          // Trunc(x ± 0.99) by the sign of x
  OneSidedUpRound,  // Trunc(x + 0.99) whatever the sign
  Rescale,          // the pixel converter's D·v/dpi, truncated, as from pixels
};

struct LayoutUnitTraits {
  DocumentLayoutUnit unit;
  int32_t units_per_inch;  // 0: the converter's own resolution
  PixelRounding to_pixels;
  GraphicsUnit font_unit;  // Document or Point
  GraphicsUnit graphics_page_unit;
  float graphics_page_scale;
  float font_size_scale_for_printing;
};

inline constexpr LayoutUnitTraits kDocumentLayoutUnits{DocumentLayoutUnit::Document,
                                                       300,
                                                       PixelRounding::UpRound,
                                                       GraphicsUnit::Document,
                                                       GraphicsUnit::Document,
                                                       1.0f,
                                                       1.0f};
// Fonts in points, scaled by 1/20.
inline constexpr LayoutUnitTraits kTwipLayoutUnits{DocumentLayoutUnit::Twip,
                                                   1440,
                                                   PixelRounding::OneSidedUpRound,
                                                   GraphicsUnit::Point,
                                                   GraphicsUnit::Point,
                                                   0.05f,
                                                   20.0f};
// Pixels at the converter's resolution D. Conversions to and from pixels at another resolution
// compute D·v/dpi. A resolution of 0 never divides: the integer and float forms give 0, the Size
// and Rect forms treat an argument resolution of 0 as D (as the other units treat it as their
// own), and conversions that divide by D give 0 when D is 0.
inline constexpr LayoutUnitTraits kPixelLayoutUnits{DocumentLayoutUnit::Pixel,
                                                    0,
                                                    PixelRounding::Rescale,
                                                    GraphicsUnit::Point,
                                                    GraphicsUnit::Pixel,
                                                    1.0f,
                                                    1.0f};

// Converts between the layout's unit and the others; one class for every unit, told apart by
// its traits.
class DocumentLayoutUnitConverter : public DpiSupport {
 public:
  DocumentLayoutUnitConverter(const LayoutUnitTraits& traits, float dpi)
      : traits_(traits), dpi_(traits.units_per_inch != 0 ? traits.units_per_inch : dpi) {}

  // Document -> a document converter, Twip -> a twips converter (both at the default screen
  // resolution), anything else -> a pixel converter at `dpi`.
  static std::unique_ptr<DocumentLayoutUnitConverter> CreateConverter(DocumentLayoutUnit unit,
                                                                      float dpi);

  DocumentLayoutUnit Unit() const { return traits_.unit; }
  float Dpi() const { return dpi_; }
  float FontSizeScale() const;
  float FontSizeScaleForPrinting() const { return traits_.font_size_scale_for_printing; }
  GraphicsUnit GetFontUnit() const { return traits_.font_unit; }
  float GraphicsPageScale() const { return traits_.graphics_page_scale; }
  GraphicsUnit GetGraphicsPageUnit() const { return traits_.graphics_page_unit; }

  float DocumentsToFontUnitsF(float v) const;
  int32_t DocumentsToLayoutUnits(int32_t v) const;
  RectF DocumentsToLayoutUnits(const RectF& v) const;
  Rect DocumentsToLayoutUnits(const Rect& v) const;
  float InchesToFontUnitsF(float v) const;
  RectF LayoutUnitsToDocuments(const RectF& v) const;
  Rect LayoutUnitsToDocuments(const Rect& v) const;
  int32_t LayoutUnitsToHundredthsOfInch(int32_t v) const;
  Size LayoutUnitsToHundredthsOfInch(Size v) const;
  int32_t LayoutUnitsToPixels(int32_t v, float dpi) const;
  Size LayoutUnitsToPixels(Size v, float dpi_x, float dpi_y) const;
  Point LayoutUnitsToPixels(Point v, float dpi_x, float dpi_y) const;
  Rect LayoutUnitsToPixels(const Rect& v, float dpi_x, float dpi_y) const;
  float LayoutUnitsToPixelsF(float v, float dpi) const;
  float LayoutUnitsToPointsF(float v) const;
  int64_t LayoutUnitsToTwips(int64_t v) const;
  int32_t LayoutUnitsToTwips(int32_t v) const;
  float LayoutUnitsToTwipsF(float v) const;
  float MillimetersToFontUnitsF(float v) const;
  int32_t PixelsToLayoutUnits(int32_t v, float dpi) const;
  Point PixelsToLayoutUnits(Point v, float dpi_x, float dpi_y) const;
  Size PixelsToLayoutUnits(Size v, float dpi_x, float dpi_y) const;
  Rect PixelsToLayoutUnits(const Rect& v, float dpi_x, float dpi_y) const;
  float PixelsToLayoutUnitsF(float v, float dpi) const;
  int32_t PointsToFontUnits(int32_t v) const;
  float PointsToFontUnitsF(float v) const;
  int32_t PointsToLayoutUnits(int32_t v) const;
  float PointsToLayoutUnitsF(float v) const;
  int32_t SnapToPixels(int32_t v, float dpi) const;
  int64_t TwipsToLayoutUnits(int64_t v) const;
  int32_t TwipsToLayoutUnits(int32_t v) const;
  float TwipsToLayoutUnitsF(float v) const;

  // At the object's own screen resolution.
  int32_t LayoutUnitsToPixels(int32_t v) const { return LayoutUnitsToPixels(v, ScreenDpi()); }
  Size LayoutUnitsToPixels(Size v) const {
    return LayoutUnitsToPixels(v, ScreenDpiX(), ScreenDpiY());
  }
  int32_t PixelsToLayoutUnits(int32_t v) const { return PixelsToLayoutUnits(v, ScreenDpi()); }
  Rect PixelsToLayoutUnits(const Rect& v) const {
    return PixelsToLayoutUnits(v, ScreenDpiX(), ScreenDpiY());
  }

  // Converters are equal when they are of the same unit and report the same Dpi.
  bool Equals(const DocumentLayoutUnitConverter* other) const;

 private:
  bool IsPixels() const { return traits_.unit == DocumentLayoutUnit::Pixel; }
  bool IsTwips() const { return traits_.unit == DocumentLayoutUnit::Twip; }
  // An argument resolution of 0 stands for the converter's own.
  float OwnIfZero(float dpi) const { return dpi == 0 ? dpi_ : dpi; }
  bool FontsInDocuments() const { return traits_.font_unit == GraphicsUnit::Document; }
  // v in a unit of `from_per_inch` units per inch to documents or twips: exact, truncating.
  int32_t Ratio(int32_t v, int32_t from_per_inch) const;
  // Twips per layout unit as a reduced fraction: 24/5 for documents, 1440/D for pixels.
  std::pair<double, double> TwipsPerUnit() const;

  LayoutUnitTraits traits_;
  float dpi_;
};

// The three units by name.
class DocumentLayoutUnitDocumentConverter final : public DocumentLayoutUnitConverter {
 public:
  DocumentLayoutUnitDocumentConverter() : DocumentLayoutUnitConverter(kDocumentLayoutUnits, 300) {}
};
class DocumentLayoutUnitTwipsConverter final : public DocumentLayoutUnitConverter {
 public:
  DocumentLayoutUnitTwipsConverter() : DocumentLayoutUnitConverter(kTwipLayoutUnits, 1440) {}
};
class DocumentLayoutUnitPixelsConverter final : public DocumentLayoutUnitConverter {
 public:
  explicit DocumentLayoutUnitPixelsConverter(float dpi)
      : DocumentLayoutUnitConverter(kPixelLayoutUnits, dpi) {}
};

}  // namespace qw
