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

// The conversions that formatting caches and other users of the model's converter need, from
// and to the model's unit, the twip.
class IDocumentModelUnitConverter {
 public:
  int32_t TwipsToModelUnits(int32_t v) const { return v; }
  Size TwipsToModelUnits(Size v) const { return v; }
  float MillimetersToModelUnitsF(float v) const;
  int32_t PointsToModelUnits(int32_t v) const;
  float PointsToModelUnitsF(float v) const;
  int32_t PixelsToModelUnits(int32_t v, float dpi) const;
  Size PixelsToModelUnits(Size v, float dpi_x, float dpi_y) const;
  int32_t HundredthsOfInchToModelUnits(int32_t v) const;
  Size HundredthsOfInchToModelUnits(Size v) const;
  int32_t HundredthsOfMillimeterToModelUnits(int32_t v) const;
  Size HundredthsOfMillimeterToModelUnits(Size v) const;
  int32_t HundredthsOfMillimeterToModelUnitsRound(int32_t v) const;
  float CentimetersToModelUnitsF(float v) const;
  float InchesToModelUnitsF(float v) const;
  float PicasToModelUnitsF(float v) const;
  int32_t DocumentsToModelUnits(int32_t v) const;
  Size DocumentsToModelUnits(Size v) const;
  float DocumentsToModelUnitsF(float v) const;
  int32_t DegreeToModelUnits(float v) const;
  int32_t FDToModelUnits(int32_t v) const;
  int32_t ModelUnitsToTwips(int32_t v) const { return v; }
  float ModelUnitsToTwipsF(float v) const { return v; }
  Size ModelUnitsToTwips(Size v) const { return v; }
  Size ModelUnitsToHundredthsOfMillimeter(Size v) const;
  float ModelUnitsToPointsF(float v) const;
  float ModelUnitsToPointsFRound(float v) const;
  int32_t ModelUnitsToPixels(int32_t v, float dpi) const;
  float ModelUnitsToPixelsF(float v, float dpi) const;
  float ModelUnitsToCentimetersF(float v) const;
  float ModelUnitsToInchesF(float v) const;
  float ModelUnitsToMillimetersF(float v) const;
  float ModelUnitsToDocumentsF(float v) const;
  int32_t ModelUnitsToHundredthsOfInch(int32_t v) const;
  Size ModelUnitsToHundredthsOfInch(Size v) const;
  int32_t ModelUnitsToDegree(int32_t v) const { return v / 60000; }
  int32_t ModelUnitsToFD(int32_t v) const;
};

class DocumentModelUnitConverter : public DpiSupport, public IDocumentModelUnitConverter {
 public:
  using DpiSupport::DpiSupport;
  using IDocumentModelUnitConverter::PixelsToModelUnits;

  std::unique_ptr<DocumentModelUnitToLayoutUnitConverter> CreateConverterToLayoutUnits(
      DocumentLayoutUnit unit, float dpi) const;
  int32_t EmuToModelUnits(int32_t v) const;
  int64_t EmuToModelUnitsL(int64_t v) const;
  float EmuToModelUnitsF(int32_t v) const;
  int32_t ModelUnitsToEmu(int32_t v) const;
  int64_t ModelUnitsToEmuL(int64_t v) const;
  int32_t ModelUnitsToEmuF(float v) const;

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
  float ModelUnitsToDegreeF(int32_t v) const;
  float ModelUnitsToRadians(int32_t v) const;

  // User-interface length values (ui_length.h); values are in twips.
  static int32_t ToInt(double v);
  float ToTwipsUnitF(const UIUnit& value, bool is_value_in_percent = false) const;
  int32_t ToTwipsUnit(const UIUnit& value, bool is_value_in_percent = false) const;
  UIUnit ToUIUnit(int32_t value, RichEditDocumentUnit type, bool is_value_in_percent = false) const;
  UIUnit ToUIUnitF(float value, RichEditDocumentUnit type, bool is_value_in_percent = false) const;
};

// The converter the document model creates: its unit is the twip.
class DocumentModelUnitTwipsConverter final : public DocumentModelUnitConverter {
 public:
  using DocumentModelUnitConverter::DocumentModelUnitConverter;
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

// Twips in the model to the layout's units, through the layout's converter of that unit.
class DocumentModelTwipsToLayoutUnitConverter : public DocumentModelUnitToLayoutUnitConverter {
 public:
  explicit DocumentModelTwipsToLayoutUnitConverter(const DocumentLayoutUnitConverter& layout)
      : layout_(layout) {}
  float Dpi() const { return layout_.Dpi(); }
  int32_t ToLayoutUnits(int32_t value) const override { return layout_.TwipsToLayoutUnits(value); }
  float ToLayoutUnits(float value) const override { return layout_.TwipsToLayoutUnitsF(value); }
  int32_t ToModelUnits(int32_t value) const override { return layout_.LayoutUnitsToTwips(value); }
  float ToModelUnits(float value) const override { return layout_.LayoutUnitsToTwipsF(value); }

 private:
  DocumentLayoutUnitConverter layout_;
};

class DocumentModelTwipsToLayoutTwipsConverter final
    : public DocumentModelTwipsToLayoutUnitConverter {
 public:
  DocumentModelTwipsToLayoutTwipsConverter()
      : DocumentModelTwipsToLayoutUnitConverter(DocumentLayoutUnitTwipsConverter()) {}
};
class DocumentModelTwipsToLayoutDocumentsConverter final
    : public DocumentModelTwipsToLayoutUnitConverter {
 public:
  DocumentModelTwipsToLayoutDocumentsConverter()
      : DocumentModelTwipsToLayoutUnitConverter(DocumentLayoutUnitDocumentConverter()) {}
};
// To pixels at a fixed resolution (rounding up); back gives 0 when the resolution is 0.
class DocumentModelTwipsToLayoutPixelsConverter final
    : public DocumentModelTwipsToLayoutUnitConverter {
 public:
  explicit DocumentModelTwipsToLayoutPixelsConverter(float dpi)
      : DocumentModelTwipsToLayoutUnitConverter(DocumentLayoutUnitPixelsConverter(dpi)) {}
};

// A unit of an option editor: ToUnits takes a value in the unit to model units, FromUnits back.
class UnitConverter {
 public:
  UnitConverter(const DocumentModelUnitConverter& unit_converter, RichEditDocumentUnit unit);
  const DocumentModelUnitConverter& Converter() const { return *unit_converter_; }
  float ToUnits(float v) const { return (unit_converter_->*to_model_units_)(v); }
  float FromUnits(float v) const { return (unit_converter_->*from_model_units_)(v); }

 private:
  using Conversion = float (IDocumentModelUnitConverter::*)(float) const;
  const DocumentModelUnitConverter* unit_converter_;  // not owned
  Conversion to_model_units_;
  Conversion from_model_units_;
};

// The editors' units by name.
class CentimetersToModelUnitsConverter final : public UnitConverter {
 public:
  explicit CentimetersToModelUnitsConverter(const DocumentModelUnitConverter& unit_converter)
      : UnitConverter(unit_converter, RichEditDocumentUnit::Centimeter) {}
};
class DocumentsToModelUnitsConverter final : public UnitConverter {
 public:
  explicit DocumentsToModelUnitsConverter(const DocumentModelUnitConverter& unit_converter)
      : UnitConverter(unit_converter, RichEditDocumentUnit::Document) {}
};
class InchesToModelUnitsConverter final : public UnitConverter {
 public:
  explicit InchesToModelUnitsConverter(const DocumentModelUnitConverter& unit_converter)
      : UnitConverter(unit_converter, RichEditDocumentUnit::Inch) {}
};
class MillimetersToModelUnitsConverter final : public UnitConverter {
 public:
  explicit MillimetersToModelUnitsConverter(const DocumentModelUnitConverter& unit_converter)
      : UnitConverter(unit_converter, RichEditDocumentUnit::Millimeter) {}
};
class PointsToModelUnitsConverter final : public UnitConverter {
 public:
  explicit PointsToModelUnitsConverter(const DocumentModelUnitConverter& unit_converter)
      : UnitConverter(unit_converter, RichEditDocumentUnit::Point) {}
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
