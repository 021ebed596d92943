// Conversions between model units and every unit that readers, writers, dialogs and the layout
// use. Model units are twips (1/1440 inch); DocumentModelUnitTwipsConverter is the converter
// the document model creates.
//
// Arithmetic follows measurement_units.h: floats computed in double and rounded to float once,
// integers truncated toward zero (Round: nearest, ties to even), results saturated to the int32
// range (a 32-bit v·20 or v·635 would overflow, which is undefined behaviour). No operation
// throws, and no resolution of 0 divides.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "model/core/api_enums.h"
#include "model/core/layout_unit_converters.h"
#include "model/core/size.h"

namespace qw {

struct UIUnit;
struct ValueInfo;

// Converts model units to the layout's units and back.
class DocumentModelUnitToLayoutUnitConverter {
 public:
  virtual ~DocumentModelUnitToLayoutUnitConverter() = default;
  virtual int32_t ToLayoutUnits(int32_t value) const = 0;
  virtual float ToLayoutUnits(float value) const = 0;
  virtual int32_t ToModelUnits(int32_t value) const = 0;
  virtual float ToModelUnits(float value) const = 0;
};

// The conversions that formatting caches and other users of the model's converter need.
class IDocumentModelUnitConverter {
 public:
  virtual ~IDocumentModelUnitConverter() = default;
  virtual int32_t TwipsToModelUnits(int32_t v) const = 0;
  virtual Size TwipsToModelUnits(Size v) const = 0;
  virtual float MillimetersToModelUnitsF(float v) const = 0;
  virtual int32_t PointsToModelUnits(int32_t v) const = 0;
  virtual float PointsToModelUnitsF(float v) const = 0;
  virtual int32_t PixelsToModelUnits(int32_t v, float dpi) const = 0;
  virtual Size PixelsToModelUnits(Size v, float dpi_x, float dpi_y) const = 0;
  virtual int32_t HundredthsOfInchToModelUnits(int32_t v) const = 0;
  virtual Size HundredthsOfInchToModelUnits(Size v) const = 0;
  virtual int32_t HundredthsOfMillimeterToModelUnits(int32_t v) const = 0;
  virtual Size HundredthsOfMillimeterToModelUnits(Size v) const = 0;
  virtual int32_t HundredthsOfMillimeterToModelUnitsRound(int32_t v) const = 0;
  virtual float CentimetersToModelUnitsF(float v) const = 0;
  virtual float InchesToModelUnitsF(float v) const = 0;
  virtual float PicasToModelUnitsF(float v) const = 0;
  virtual int32_t DocumentsToModelUnits(int32_t v) const = 0;
  virtual Size DocumentsToModelUnits(Size v) const = 0;
  virtual float DocumentsToModelUnitsF(float v) const = 0;
  virtual int32_t DegreeToModelUnits(float v) const = 0;
  virtual int32_t FDToModelUnits(int32_t v) const = 0;
  virtual int32_t ModelUnitsToTwips(int32_t v) const = 0;
  virtual float ModelUnitsToTwipsF(float v) const = 0;
  virtual Size ModelUnitsToTwips(Size v) const = 0;
  virtual Size ModelUnitsToHundredthsOfMillimeter(Size v) const = 0;
  virtual float ModelUnitsToPointsF(float v) const = 0;
  virtual float ModelUnitsToPointsFRound(float v) const = 0;
  virtual int32_t ModelUnitsToPixels(int32_t v, float dpi) const = 0;
  virtual float ModelUnitsToPixelsF(float v, float dpi) const = 0;
  virtual float ModelUnitsToCentimetersF(float v) const = 0;
  virtual float ModelUnitsToInchesF(float v) const = 0;
  virtual float ModelUnitsToMillimetersF(float v) const = 0;
  virtual float ModelUnitsToDocumentsF(float v) const = 0;
  virtual int32_t ModelUnitsToHundredthsOfInch(int32_t v) const = 0;
  virtual Size ModelUnitsToHundredthsOfInch(Size v) const = 0;
  virtual int32_t ModelUnitsToDegree(int32_t v) const = 0;
  virtual int32_t ModelUnitsToFD(int32_t v) const = 0;
};

class DocumentModelUnitConverter : public DpiSupport, public IDocumentModelUnitConverter {
 public:
  using DpiSupport::DpiSupport;
  using IDocumentModelUnitConverter::PixelsToModelUnits;

  virtual std::unique_ptr<DocumentModelUnitToLayoutUnitConverter> CreateConverterToLayoutUnits(
      DocumentLayoutUnit unit, float dpi) const = 0;
  virtual int32_t EmuToModelUnits(int32_t v) const = 0;
  virtual int64_t EmuToModelUnitsL(int64_t v) const = 0;
  virtual float EmuToModelUnitsF(int32_t v) const = 0;
  virtual int32_t ModelUnitsToEmu(int32_t v) const = 0;
  virtual int64_t ModelUnitsToEmuL(int64_t v) const = 0;
  virtual int32_t ModelUnitsToEmuF(float v) const = 0;

  // At the default screen resolution.
  std::unique_ptr<DocumentModelUnitToLayoutUnitConverter> CreateConverterToLayoutUnits(
      DocumentLayoutUnit unit) const {
    return CreateConverterToLayoutUnits(unit, DefaultScreenDpi());
  }
  // At the object's own screen resolution.
  int32_t PixelsToModelUnits(int32_t v) const { return PixelsToModelUnits(v, ScreenDpi()); }
  Size PixelsToModelUnits(Size v) const {
    return PixelsToModelUnits(v, ScreenDpiX(), ScreenDpiY());
  }

  // Angles in the model are 1/60000 degree; adjustment angles are stored as they come.
  int32_t AdjAngleToModelUnits(int32_t v) const { return v; }
  int32_t ModelUnitsToAdjAngle(int32_t v) const { return v; }
  int32_t DegreeToModelUnits(float v) const final;
  int32_t ModelUnitsToDegree(int32_t v) const final { return v / 60000; }
  float ModelUnitsToDegreeF(int32_t v) const;
  float ModelUnitsToRadians(int32_t v) const;

  // User-interface length values (ui_length.h); values are in twips.
  static int32_t ToInt(double v);
  float ToTwipsUnitF(const UIUnit& value, bool is_value_in_percent = false) const;
  int32_t ToTwipsUnit(const UIUnit& value, bool is_value_in_percent = false) const;
  UIUnit ToUIUnit(int32_t value, RichEditDocumentUnit type, bool is_value_in_percent = false) const;
  UIUnit ToUIUnitF(float value, RichEditDocumentUnit type, bool is_value_in_percent = false) const;
};

class DocumentModelUnitTwipsConverter final : public DocumentModelUnitConverter {
 public:
  using DocumentModelUnitConverter::CreateConverterToLayoutUnits;
  using DocumentModelUnitConverter::DocumentModelUnitConverter;
  using DocumentModelUnitConverter::PixelsToModelUnits;

  std::unique_ptr<DocumentModelUnitToLayoutUnitConverter> CreateConverterToLayoutUnits(
      DocumentLayoutUnit unit, float dpi) const override;
  int32_t TwipsToModelUnits(int32_t v) const override { return v; }
  Size TwipsToModelUnits(Size v) const override { return v; }
  float MillimetersToModelUnitsF(float v) const override;
  int32_t PointsToModelUnits(int32_t v) const override;
  float PointsToModelUnitsF(float v) const override;
  int32_t PixelsToModelUnits(int32_t v, float dpi) const override;
  Size PixelsToModelUnits(Size v, float dpi_x, float dpi_y) const override;
  int32_t EmuToModelUnits(int32_t v) const override;
  int64_t EmuToModelUnitsL(int64_t v) const override;
  float EmuToModelUnitsF(int32_t v) const override;
  int32_t ModelUnitsToEmu(int32_t v) const override;
  int64_t ModelUnitsToEmuL(int64_t v) const override;
  int32_t ModelUnitsToEmuF(float v) const override;
  int32_t HundredthsOfInchToModelUnits(int32_t v) const override;
  Size HundredthsOfInchToModelUnits(Size v) const override;
  int32_t HundredthsOfMillimeterToModelUnits(int32_t v) const override;
  Size HundredthsOfMillimeterToModelUnits(Size v) const override;
  int32_t HundredthsOfMillimeterToModelUnitsRound(int32_t v) const override;
  float CentimetersToModelUnitsF(float v) const override;
  float InchesToModelUnitsF(float v) const override;
  float PicasToModelUnitsF(float v) const override;
  int32_t DocumentsToModelUnits(int32_t v) const override;
  Size DocumentsToModelUnits(Size v) const override;
  float DocumentsToModelUnitsF(float v) const override;
  int32_t FDToModelUnits(int32_t v) const override;
  int32_t ModelUnitsToTwips(int32_t v) const override { return v; }
  float ModelUnitsToTwipsF(float v) const override { return v; }
  Size ModelUnitsToTwips(Size v) const override { return v; }
  Size ModelUnitsToHundredthsOfMillimeter(Size v) const override;
  float ModelUnitsToPointsF(float v) const override;
  float ModelUnitsToPointsFRound(float v) const override;
  int32_t ModelUnitsToPixels(int32_t v, float dpi) const override;
  float ModelUnitsToPixelsF(float v, float dpi) const override;
  float ModelUnitsToCentimetersF(float v) const override;
  float ModelUnitsToInchesF(float v) const override;
  float ModelUnitsToMillimetersF(float v) const override;
  float ModelUnitsToDocumentsF(float v) const override;
  int32_t ModelUnitsToHundredthsOfInch(int32_t v) const override;
  Size ModelUnitsToHundredthsOfInch(Size v) const override;
  int32_t ModelUnitsToFD(int32_t v) const override;
};

// Model and layout in the same unit: nothing to convert.
class SameUnitToLayoutUnitConverter : public DocumentModelUnitToLayoutUnitConverter {
 public:
  int32_t ToLayoutUnits(int32_t value) const override { return value; }
  float ToLayoutUnits(float value) const override { return value; }
  int32_t ToModelUnits(int32_t value) const override { return value; }
  float ToModelUnits(float value) const override { return value; }
};

// Model and layout both in documents (1/300 inch).
class DocumentModelDocumentsToLayoutDocumentsConverter final
    : public SameUnitToLayoutUnitConverter {};

// Twips in the model to the layout's units.
class DocumentModelTwipsToLayoutTwipsConverter final : public SameUnitToLayoutUnitConverter {};

class DocumentModelTwipsToLayoutDocumentsConverter final
    : public DocumentModelUnitToLayoutUnitConverter {
 public:
  int32_t ToLayoutUnits(int32_t value) const override;
  float ToLayoutUnits(float value) const override;
  int32_t ToModelUnits(int32_t value) const override;
  float ToModelUnits(float value) const override;
};

// To pixels at a fixed resolution (rounding up); back gives 0 when the resolution is 0.
class DocumentModelTwipsToLayoutPixelsConverter final
    : public DocumentModelUnitToLayoutUnitConverter {
 public:
  explicit DocumentModelTwipsToLayoutPixelsConverter(float dpi) : dpi_(dpi) {}
  float Dpi() const { return dpi_; }
  int32_t ToLayoutUnits(int32_t value) const override;
  float ToLayoutUnits(float value) const override;
  int32_t ToModelUnits(int32_t value) const override;
  float ToModelUnits(float value) const override;

 private:
  float dpi_;
};

// A unit of an option editor: ToUnits takes a value in the unit to model units, FromUnits back.
class UnitConverter {
 public:
  explicit UnitConverter(const DocumentModelUnitConverter& unit_converter)
      : unit_converter_(&unit_converter) {}
  virtual ~UnitConverter() = default;
  const DocumentModelUnitConverter& Converter() const { return *unit_converter_; }
  virtual float ToUnits(float v) const = 0;
  virtual float FromUnits(float v) const = 0;

 private:
  const DocumentModelUnitConverter* unit_converter_;  // not owned
};

class CentimetersToModelUnitsConverter final : public UnitConverter {
 public:
  using UnitConverter::UnitConverter;
  float ToUnits(float v) const override { return Converter().CentimetersToModelUnitsF(v); }
  float FromUnits(float v) const override { return Converter().ModelUnitsToCentimetersF(v); }
};
class DocumentsToModelUnitsConverter final : public UnitConverter {
 public:
  using UnitConverter::UnitConverter;
  float ToUnits(float v) const override { return Converter().DocumentsToModelUnitsF(v); }
  float FromUnits(float v) const override { return Converter().ModelUnitsToDocumentsF(v); }
};
class InchesToModelUnitsConverter final : public UnitConverter {
 public:
  using UnitConverter::UnitConverter;
  float ToUnits(float v) const override { return Converter().InchesToModelUnitsF(v); }
  float FromUnits(float v) const override { return Converter().ModelUnitsToInchesF(v); }
};
class MillimetersToModelUnitsConverter final : public UnitConverter {
 public:
  using UnitConverter::UnitConverter;
  float ToUnits(float v) const override { return Converter().MillimetersToModelUnitsF(v); }
  float FromUnits(float v) const override { return Converter().ModelUnitsToMillimetersF(v); }
};
class PointsToModelUnitsConverter final : public UnitConverter {
 public:
  using UnitConverter::UnitConverter;
  float ToUnits(float v) const override { return Converter().PointsToModelUnitsF(v); }
  float FromUnits(float v) const override { return Converter().ModelUnitsToPointsF(v); }
};

// Converts between the five user units for the page-size and margin galleries.
float ConvertMeasurementValue(float value, RichEditDocumentUnit from, RichEditDocumentUnit to);

// Converts a parsed length ("12.5pt", "3in", "50%") to model units.
class UnitAbbreviationConverter {
 public:
  explicit UnitAbbreviationConverter(const DocumentModelUnitConverter& unit_converter)
      : unit_converter_(&unit_converter) {}
  // The unit is compared in lower case: km, m, cm, mm, in or inch, ft, mi (miles), pt, pc;
  // "%" gives the value divided by 100; no unit or an unknown one leaves the value as it is.
  float ConvertValueInfoToModelUnits(const ValueInfo& info) const;

 private:
  const DocumentModelUnitConverter* unit_converter_;  // not owned
};

inline UnitAbbreviationConverter CreateUnitAbbreviationConverter(
    const DocumentModelUnitConverter& unit_converter) {
  return UnitAbbreviationConverter(unit_converter);
}

}  // namespace qw
