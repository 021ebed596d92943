#include "model/drawing/floating_object_property_modifiers.h"

#include "model/drawing/floating_object_anchor_run.h"

namespace qw {

#define QW_PLACEMENT_MODIFIER(Name, Property, Type)                             \
  void Name::ModifyFloatingObjectRun(FloatingObjectAnchorRun& run, int32_t) {   \
    run.FloatingObjectProperties().Set##Property(NewValue());                   \
  }                                                                             \
  Type Name::GetFloatingObjectValue(const FloatingObjectAnchorRun& run) const { \
    return run.FloatingObjectProperties().Property();                           \
  }                                                                             \
  std::unique_ptr<Name> Create##Name(Type value) { return std::make_unique<Name>(value); }

QW_PLACEMENT_MODIFIER(FloatingObjectRunTextWrapTypeModifier, TextWrapType,
                      DrawingObjectTextWrapType)
QW_PLACEMENT_MODIFIER(FloatingObjectRunHorizontalPositionAlignmentModifier,
                      HorizontalPositionAlignment, RichEditShapeHorizontalAlignment)
QW_PLACEMENT_MODIFIER(FloatingObjectRunVerticalPositionAlignmentModifier, VerticalPositionAlignment,
                      RichEditShapeVerticalAlignment)
QW_PLACEMENT_MODIFIER(FloatingObjectRunHorizontalPositionTypeModifier, HorizontalPositionType,
                      RichEditShapeRelativeHorizontalPosition)
QW_PLACEMENT_MODIFIER(FloatingObjectRunVerticalPositionTypeModifier, VerticalPositionType,
                      RichEditShapeRelativeVerticalPosition)
#undef QW_PLACEMENT_MODIFIER

#define QW_SHAPE_MODIFIER(Name, Property, Type)                                 \
  void Name::ModifyFloatingObjectRun(FloatingObjectAnchorRun& run, int32_t) {   \
    run.Shape().Set##Property(NewValue());                                      \
  }                                                                             \
  Type Name::GetFloatingObjectValue(const FloatingObjectAnchorRun& run) const { \
    return run.Shape().Property();                                              \
  }

QW_SHAPE_MODIFIER(FloatingObjectRunFillColorModifier, FillColor, AlphaColor)
QW_SHAPE_MODIFIER(FloatingObjectRunOutlineColorModifier, OutlineColor, AlphaColor)
QW_SHAPE_MODIFIER(FloatingObjectRunOutlineWidthModifier, OutlineWidth, int32_t)
#undef QW_SHAPE_MODIFIER

void FloatingObjectRunOutlineWidthAndColorModifier::ModifyFloatingObjectRun(
    FloatingObjectAnchorRun& run, int32_t run_index) {
  FloatingObjectRunOutlineWidthModifier::ModifyFloatingObjectRun(run, run_index);
  constexpr AlphaColor kEmpty = 0;
  constexpr AlphaColor kTransparentWhite = 0x00FFFFFF;
  constexpr AlphaColor kOpaqueBlack = 0xFF000000;
  const AlphaColor color = run.Shape().OutlineColor();
  if (color == kEmpty || color == kTransparentWhite) run.Shape().SetOutlineColor(kOpaqueBlack);
}

void FloatingObjectRunIsBehindDocTextWrapTypeNoneModifier::ModifyFloatingObjectRun(
    FloatingObjectAnchorRun& run, int32_t) {
  FloatingObjectProperties& properties = run.FloatingObjectProperties();
  properties.SetIsBehindDoc(NewValue());
  properties.SetTextWrapType(DrawingObjectTextWrapType::None);
}

bool FloatingObjectRunIsBehindDocTextWrapTypeNoneModifier::GetFloatingObjectValue(
    const FloatingObjectAnchorRun& run) const {
  return run.FloatingObjectProperties().IsBehindDoc();
}

std::unique_ptr<FloatingObjectRunFillColorModifier> CreateFloatingObjectRunFillColorModifier(
    AlphaColor value) {
  return std::make_unique<FloatingObjectRunFillColorModifier>(value);
}

std::unique_ptr<FloatingObjectRunOutlineColorModifier> CreateFloatingObjectRunOutlineColorModifier(
    AlphaColor value) {
  return std::make_unique<FloatingObjectRunOutlineColorModifier>(value);
}

std::unique_ptr<FloatingObjectRunOutlineWidthAndColorModifier>
CreateFloatingObjectRunOutlineWidthAndColorModifier(int32_t value) {
  return std::make_unique<FloatingObjectRunOutlineWidthAndColorModifier>(value);
}

std::unique_ptr<FloatingObjectRunIsBehindDocTextWrapTypeNoneModifier>
CreateFloatingObjectRunIsBehindDocTextWrapTypeNoneModifier(bool value) {
  return std::make_unique<FloatingObjectRunIsBehindDocTextWrapTypeNoneModifier>(value);
}

}  // namespace qw
