// Modifiers that change one placement or drawing property of a selected floating object: its
// wrapping, alignment, what its position is measured from, fill, outline, and whether it lies
// behind the text. Each write is an undoable change of the object's properties or shape.
#pragma once

#include <cstdint>
#include <memory>

#include "model/core/utils_types.h"
#include "model/formatting/floating_object_properties.h"
#include "model/formatting/shape_properties.h"

namespace qw {

class FloatingObjectAnchorRun;

class FloatingObjectRunPropertyModifierBase {
 public:
  virtual ~FloatingObjectRunPropertyModifierBase() = default;
  virtual void ModifyFloatingObjectRun(FloatingObjectAnchorRun& run, int32_t run_index) = 0;
};

template <typename T>
class FloatingObjectRunPropertyModifier : public FloatingObjectRunPropertyModifierBase {
 public:
  explicit FloatingObjectRunPropertyModifier(T new_value) : new_value_(new_value) {}
  // The value to write; every modifier writes it as given.
  T NewValue() const { return AdjustNewValue(new_value_); }
  virtual T AdjustNewValue(T value) const { return value; }
  // What the user interface shows for the selected object.
  virtual T GetFloatingObjectValue(const FloatingObjectAnchorRun& run) const = 0;

 private:
  T new_value_;
};

// Writes one value of the run's placement properties (P = FloatingObjectProperties) or of its
// shape (P = Shape) through that property's getter and setter.
template <typename P, typename T, T (P::*Get)() const, void (P::*Set)(T)>
class FloatingObjectRunValueModifier : public FloatingObjectRunPropertyModifier<T> {
 public:
  using FloatingObjectRunPropertyModifier<T>::FloatingObjectRunPropertyModifier;
  void ModifyFloatingObjectRun(FloatingObjectAnchorRun& run, int32_t run_index) override;
  T GetFloatingObjectValue(const FloatingObjectAnchorRun& run) const override;
};

using FloatingObjectRunTextWrapTypeModifier =
    FloatingObjectRunValueModifier<FloatingObjectProperties, DrawingObjectTextWrapType,
                                   &FloatingObjectProperties::TextWrapType,
                                   &FloatingObjectProperties::SetTextWrapType>;
using FloatingObjectRunHorizontalPositionAlignmentModifier =
    FloatingObjectRunValueModifier<FloatingObjectProperties, RichEditShapeHorizontalAlignment,
                                   &FloatingObjectProperties::HorizontalPositionAlignment,
                                   &FloatingObjectProperties::SetHorizontalPositionAlignment>;
using FloatingObjectRunVerticalPositionAlignmentModifier =
    FloatingObjectRunValueModifier<FloatingObjectProperties, RichEditShapeVerticalAlignment,
                                   &FloatingObjectProperties::VerticalPositionAlignment,
                                   &FloatingObjectProperties::SetVerticalPositionAlignment>;
using FloatingObjectRunHorizontalPositionTypeModifier =
    FloatingObjectRunValueModifier<FloatingObjectProperties,
                                   RichEditShapeRelativeHorizontalPosition,
                                   &FloatingObjectProperties::HorizontalPositionType,
                                   &FloatingObjectProperties::SetHorizontalPositionType>;
using FloatingObjectRunVerticalPositionTypeModifier =
    FloatingObjectRunValueModifier<FloatingObjectProperties, RichEditShapeRelativeVerticalPosition,
                                   &FloatingObjectProperties::VerticalPositionType,
                                   &FloatingObjectProperties::SetVerticalPositionType>;
using FloatingObjectRunFillColorModifier =
    FloatingObjectRunValueModifier<Shape, AlphaColor, &Shape::FillColor, &Shape::SetFillColor>;
using FloatingObjectRunOutlineColorModifier =
    FloatingObjectRunValueModifier<Shape, AlphaColor, &Shape::OutlineColor,
                                   &Shape::SetOutlineColor>;
using FloatingObjectRunOutlineWidthModifier =
    FloatingObjectRunValueModifier<Shape, int32_t, &Shape::OutlineWidth, &Shape::SetOutlineWidth>;

// Writes IsBehindDoc, then always takes the wrapping to None.
class FloatingObjectRunIsBehindDocTextWrapTypeNoneModifier
    : public FloatingObjectRunPropertyModifier<bool> {
 public:
  using FloatingObjectRunPropertyModifier::FloatingObjectRunPropertyModifier;
  void ModifyFloatingObjectRun(FloatingObjectAnchorRun& run, int32_t run_index) override;
  bool GetFloatingObjectValue(const FloatingObjectAnchorRun& run) const override;
};

// Writes the outline width; an outline without colour (0 or 0x00FFFFFF, both with alpha 0) then
// becomes opaque black so that it shows.
class FloatingObjectRunOutlineWidthAndColorModifier : public FloatingObjectRunOutlineWidthModifier {
 public:
  using FloatingObjectRunOutlineWidthModifier::FloatingObjectRunOutlineWidthModifier;
  void ModifyFloatingObjectRun(FloatingObjectAnchorRun& run, int32_t run_index) override;
};

std::unique_ptr<FloatingObjectRunTextWrapTypeModifier> CreateFloatingObjectRunTextWrapTypeModifier(
    DrawingObjectTextWrapType value);
std::unique_ptr<FloatingObjectRunHorizontalPositionAlignmentModifier>
CreateFloatingObjectRunHorizontalPositionAlignmentModifier(RichEditShapeHorizontalAlignment value);
std::unique_ptr<FloatingObjectRunVerticalPositionAlignmentModifier>
CreateFloatingObjectRunVerticalPositionAlignmentModifier(RichEditShapeVerticalAlignment value);
std::unique_ptr<FloatingObjectRunHorizontalPositionTypeModifier>
CreateFloatingObjectRunHorizontalPositionTypeModifier(
    RichEditShapeRelativeHorizontalPosition value);
std::unique_ptr<FloatingObjectRunVerticalPositionTypeModifier>
CreateFloatingObjectRunVerticalPositionTypeModifier(RichEditShapeRelativeVerticalPosition value);
std::unique_ptr<FloatingObjectRunFillColorModifier> CreateFloatingObjectRunFillColorModifier(
    AlphaColor value);
std::unique_ptr<FloatingObjectRunOutlineColorModifier> CreateFloatingObjectRunOutlineColorModifier(
    AlphaColor value);
std::unique_ptr<FloatingObjectRunOutlineWidthAndColorModifier>
CreateFloatingObjectRunOutlineWidthAndColorModifier(int32_t value);
std::unique_ptr<FloatingObjectRunIsBehindDocTextWrapTypeNoneModifier>
CreateFloatingObjectRunIsBehindDocTextWrapTypeNoneModifier(bool value);

}  // namespace qw
