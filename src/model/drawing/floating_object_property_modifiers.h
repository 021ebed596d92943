// Modifiers that change one placement or drawing property of a selected floating object: its
// wrapping, alignment, what its position is measured from, fill, outline, and whether it lies
// behind the text. Each write is an undoable change of the object's properties or shape.
#pragma once

#include <cstdint>
#include <memory>

#include "model/core/utils_types.h"
#include "model/formatting/floating_object_properties.h"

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

#define QW_FLOATING_OBJECT_RUN_MODIFIER(Name, Type)                                 \
  class Name : public FloatingObjectRunPropertyModifier<Type> {                     \
   public:                                                                          \
    using FloatingObjectRunPropertyModifier::FloatingObjectRunPropertyModifier;     \
    void ModifyFloatingObjectRun(FloatingObjectAnchorRun& run, int32_t) override;   \
    Type GetFloatingObjectValue(const FloatingObjectAnchorRun& run) const override; \
  };

QW_FLOATING_OBJECT_RUN_MODIFIER(FloatingObjectRunTextWrapTypeModifier, DrawingObjectTextWrapType)
QW_FLOATING_OBJECT_RUN_MODIFIER(FloatingObjectRunHorizontalPositionAlignmentModifier,
                                RichEditShapeHorizontalAlignment)
QW_FLOATING_OBJECT_RUN_MODIFIER(FloatingObjectRunVerticalPositionAlignmentModifier,
                                RichEditShapeVerticalAlignment)
QW_FLOATING_OBJECT_RUN_MODIFIER(FloatingObjectRunHorizontalPositionTypeModifier,
                                RichEditShapeRelativeHorizontalPosition)
QW_FLOATING_OBJECT_RUN_MODIFIER(FloatingObjectRunVerticalPositionTypeModifier,
                                RichEditShapeRelativeVerticalPosition)
QW_FLOATING_OBJECT_RUN_MODIFIER(FloatingObjectRunFillColorModifier, AlphaColor)
QW_FLOATING_OBJECT_RUN_MODIFIER(FloatingObjectRunOutlineColorModifier, AlphaColor)
QW_FLOATING_OBJECT_RUN_MODIFIER(FloatingObjectRunOutlineWidthModifier, int32_t)
// Writes IsBehindDoc, then always takes the wrapping to None.
QW_FLOATING_OBJECT_RUN_MODIFIER(FloatingObjectRunIsBehindDocTextWrapTypeNoneModifier, bool)
#undef QW_FLOATING_OBJECT_RUN_MODIFIER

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
