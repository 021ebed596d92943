#include "model/drawing/floating_object_property_modifiers.h"

#include <type_traits>

#include "model/drawing/floating_object_anchor_run.h"

namespace qw {

namespace {

template <typename P>
P& PartOf(const FloatingObjectAnchorRun& run) {
  if constexpr (std::is_same_v<P, Shape>)
    return run.Shape();
  else
    return run.FloatingObjectProperties();
}

}  // namespace

template <typename P, typename T, T (P::*Get)() const, void (P::*Set)(T)>
void FloatingObjectRunValueModifier<P, T, Get, Set>::ModifyFloatingObjectRun(
    FloatingObjectAnchorRun& run, int32_t /*run_index*/) {
  (PartOf<P>(run).*Set)(this->NewValue());
}

template <typename P, typename T, T (P::*Get)() const, void (P::*Set)(T)>
T FloatingObjectRunValueModifier<P, T, Get, Set>::GetFloatingObjectValue(
    const FloatingObjectAnchorRun& run) const {
  return (PartOf<P>(run).*Get)();
}

template class FloatingObjectRunValueModifier<FloatingObjectProperties, DrawingObjectTextWrapType,
                                              &FloatingObjectProperties::TextWrapType,
                                              &FloatingObjectProperties::SetTextWrapType>;
template class FloatingObjectRunValueModifier<
    FloatingObjectProperties, RichEditShapeHorizontalAlignment,
    &FloatingObjectProperties::HorizontalPositionAlignment,
    &FloatingObjectProperties::SetHorizontalPositionAlignment>;
template class FloatingObjectRunValueModifier<
    FloatingObjectProperties, RichEditShapeVerticalAlignment,
    &FloatingObjectProperties::VerticalPositionAlignment,
    &FloatingObjectProperties::SetVerticalPositionAlignment>;
template class FloatingObjectRunValueModifier<FloatingObjectProperties,
                                              RichEditShapeRelativeHorizontalPosition,
                                              &FloatingObjectProperties::HorizontalPositionType,
                                              &FloatingObjectProperties::SetHorizontalPositionType>;
template class FloatingObjectRunValueModifier<FloatingObjectProperties,
                                              RichEditShapeRelativeVerticalPosition,
                                              &FloatingObjectProperties::VerticalPositionType,
                                              &FloatingObjectProperties::SetVerticalPositionType>;
template class FloatingObjectRunValueModifier<Shape, AlphaColor, &Shape::FillColor,
                                              &Shape::SetFillColor>;
template class FloatingObjectRunValueModifier<Shape, AlphaColor, &Shape::OutlineColor,
                                              &Shape::SetOutlineColor>;
template class FloatingObjectRunValueModifier<Shape, int32_t, &Shape::OutlineWidth,
                                              &Shape::SetOutlineWidth>;

std::unique_ptr<FloatingObjectRunTextWrapTypeModifier> CreateFloatingObjectRunTextWrapTypeModifier(
    DrawingObjectTextWrapType value) {
  return std::make_unique<FloatingObjectRunTextWrapTypeModifier>(value);
}

std::unique_ptr<FloatingObjectRunHorizontalPositionAlignmentModifier>
CreateFloatingObjectRunHorizontalPositionAlignmentModifier(RichEditShapeHorizontalAlignment value) {
  return std::make_unique<FloatingObjectRunHorizontalPositionAlignmentModifier>(value);
}

std::unique_ptr<FloatingObjectRunVerticalPositionAlignmentModifier>
CreateFloatingObjectRunVerticalPositionAlignmentModifier(RichEditShapeVerticalAlignment value) {
  return std::make_unique<FloatingObjectRunVerticalPositionAlignmentModifier>(value);
}

std::unique_ptr<FloatingObjectRunHorizontalPositionTypeModifier>
CreateFloatingObjectRunHorizontalPositionTypeModifier(
    RichEditShapeRelativeHorizontalPosition value) {
  return std::make_unique<FloatingObjectRunHorizontalPositionTypeModifier>(value);
}

std::unique_ptr<FloatingObjectRunVerticalPositionTypeModifier>
CreateFloatingObjectRunVerticalPositionTypeModifier(RichEditShapeRelativeVerticalPosition value) {
  return std::make_unique<FloatingObjectRunVerticalPositionTypeModifier>(value);
}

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
