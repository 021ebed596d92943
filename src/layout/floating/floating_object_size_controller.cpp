#include "layout/floating/floating_object_size_controller.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "base/exception.h"
#include "base/format.h"
#include "base/rounding.h"
#include "layout/boxes/document_layout.h"
#include "layout/boxes/floating_object_boxes.h"
#include "layout/boxes/layout_coordinates.h"
#include "layout/boxes/row.h"
#include "layout/fonts/transformed_bounds.h"
#include "model/core/custom_document_model.h"
#include "model/core/unit_converters.h"
#include "model/document/piece_table.h"
#include "model/drawing/floating_object_anchor_run.h"
#include "model/formatting/frame_properties.h"
#include "model/formatting/text_box_properties.h"
#include "model/story/simple_paragraph.h"
#include "model/tables/table_border_calculator.h"

namespace qw {

namespace {

constexpr double kFullPercent = 100000.0;

int32_t Clamp(int64_t value) { return ClampLayoutCoordinate(value); }

int32_t LU(const DocumentModelUnitToLayoutUnitConverter& converter, int64_t model_value) {
  return ClampLayoutCoordinate(converter.ToLayoutUnits(static_cast<int32_t>(
      std::clamp<int64_t>(model_value, -kMaxLayoutCoordinate, kMaxLayoutCoordinate))));
}

// A share of a base, both from files: kept inside the layout range.
int32_t Percent(int32_t percent, int32_t base) {
  const double value = static_cast<double>(percent) / kFullPercent * base;
  return Clamp(Trunc(std::clamp(value, -static_cast<double>(kMaxLayoutCoordinate),
                                static_cast<double>(kMaxLayoutCoordinate))));
}

int32_t Extent(int32_t from, int32_t to) { return Clamp(int64_t{to} - from); }

[[noreturn]] void ThrowBadValue(const char16_t* name, int32_t value) {
  ThrowArgumentException(name, Format(u"%d", value));
}

struct Interval {
  int32_t low;
  int32_t high;
};

bool IsOdd(int32_t value) { return value % 2 != 0; }

bool HasVisibleOutline(const ShapeInfo& shape) {
  const AlphaColor color = shape.outline_color;
  return color != 0 && color != 0x00FFFFFF;
}

Rect Offset(const Rect& rect, int64_t dx, int64_t dy) {
  return {Clamp(rect.left + dx), Clamp(rect.top + dy), Clamp(rect.right + dx),
          Clamp(rect.bottom + dy)};
}

Rect FromSize(int32_t left, int32_t top, int64_t width, int64_t height) {
  return {left, top, Clamp(left + width), Clamp(top + height)};
}

}  // namespace

ParagraphFrameLocation::ParagraphFrameLocation(const MergedFrameProperties& properties) {
  const ParagraphFrameFormattingInfo& info = properties.Info();
  x = info.x;
  y = info.y;
  horizontal_alignment = info.horizontal_position_alignment;
  vertical_alignment = info.vertical_position_alignment;
  horizontal_type = info.horizontal_position_type;
  vertical_type = info.vertical_position_type;
  width = info.width;
  height = info.height;
}

// --- floating object calculators ---

int32_t FloatingObjectHorizontalPositionCalculator::CalculateActualWidth(
    const IFloatingDrawingObjectPlacement& placement,
    const FloatingObjectTargetPlacementInfo& info) const {
  const DrawingObjectRelativeHorizontalSize relative = placement.RelativeHorizontalSize();
  if (!placement.UseRelativeHorizontalSize() || relative.width == 0) return placement.ActualWidth();
  const Rect& page = info.page_bounds;
  const Rect& client = info.page_client_bounds;
  int32_t extent = 0;
  switch (relative.from) {
    case DrawingObjectRelativeFromHorizontal::Margin:
      extent = Extent(client.left, client.right);
      break;
    case DrawingObjectRelativeFromHorizontal::Page:
      extent = Extent(page.left, page.right);
      break;
    case DrawingObjectRelativeFromHorizontal::RightMargin:
    case DrawingObjectRelativeFromHorizontal::InsideMargin:
      extent = Extent(client.right, page.right);
      break;
    case DrawingObjectRelativeFromHorizontal::LeftMargin:
    case DrawingObjectRelativeFromHorizontal::OutsideMargin:
      extent = Extent(page.left, client.left);
      break;
    default:
      ThrowBadValue(u"from", static_cast<int32_t>(relative.from));
  }
  return Percent(relative.width, SafeToModelUnits(converter_, extent));
}

int32_t FloatingObjectHorizontalPositionCalculator::OffsetBase(
    RichEditShapeRelativeHorizontalPosition type,
    const FloatingObjectTargetPlacementInfo& info) const {
  const Rect& page = info.page_bounds;
  const Rect& client = info.page_client_bounds;
  switch (type) {
    case RichEditShapeRelativeHorizontalPosition::Page:
      return SafeToModelUnits(converter_, Extent(page.left, page.right));
    case RichEditShapeRelativeHorizontalPosition::LeftMargin:
    case RichEditShapeRelativeHorizontalPosition::OutsideMargin:
      return SafeToModelUnits(converter_, Extent(page.left, client.left));
    case RichEditShapeRelativeHorizontalPosition::RightMargin:
    case RichEditShapeRelativeHorizontalPosition::InsideMargin:
      // The margin's own width, as for relative sizes: a negative base would put an object
      // offset into the right margin back into the text, and one in the inside margin off the
      // page.
      return SafeToModelUnits(converter_, Extent(client.right, page.right));
    default:
      return SafeToModelUnits(converter_, Extent(client.left, client.right));
  }
}

int32_t FloatingObjectHorizontalPositionCalculator::Reference(
    RichEditShapeRelativeHorizontalPosition type, const FloatingObjectTargetPlacementInfo& info) {
  switch (type) {
    case RichEditShapeRelativeHorizontalPosition::Character:
      return info.origin_x;
    case RichEditShapeRelativeHorizontalPosition::Column:
      return info.column_bounds.left;
    case RichEditShapeRelativeHorizontalPosition::Margin:
      return info.page_client_bounds.left;
    case RichEditShapeRelativeHorizontalPosition::RightMargin:
    case RichEditShapeRelativeHorizontalPosition::OutsideMargin:
      return info.page_client_bounds.right;
    default:
      return info.page_bounds.left;
  }
}

int32_t FloatingObjectHorizontalPositionCalculator::CalculateAbsolutePosition(
    const IFloatingDrawingObjectPlacement& placement, const FloatingObjectTargetPlacementInfo& info,
    int32_t width) const {
  const RichEditShapeRelativeHorizontalPosition type = placement.HorizontalPositionType();
  const RichEditShapeHorizontalAlignment alignment = placement.HorizontalPositionAlignment();
  if (alignment == RichEditShapeHorizontalAlignment::None) {
    const int32_t percent = placement.PercentHorizontalOffset();
    const int32_t offset =
        percent != 0 ? Percent(percent, OffsetBase(type, info)) : placement.HorizontalOffset();
    return Clamp(int64_t{LU(converter_, offset)} + Reference(type, info));
  }
  const Rect& page = info.page_bounds;
  const Rect& client = info.page_client_bounds;
  Interval area{};
  switch (type) {
    case RichEditShapeRelativeHorizontalPosition::Page:
      area = {page.left, page.right};
      break;
    case RichEditShapeRelativeHorizontalPosition::Character:
      area = {info.origin_x, info.origin_x};
      break;
    case RichEditShapeRelativeHorizontalPosition::Column:
      area = {info.original_column_bounds.left, info.original_column_bounds.right};
      break;
    case RichEditShapeRelativeHorizontalPosition::Margin:
      area = {client.left, client.right};
      break;
    case RichEditShapeRelativeHorizontalPosition::RightMargin:
    case RichEditShapeRelativeHorizontalPosition::OutsideMargin:
      area = {client.right, page.right};
      break;
    case RichEditShapeRelativeHorizontalPosition::LeftMargin:
    case RichEditShapeRelativeHorizontalPosition::InsideMargin:
      area = {page.left, client.left};
      break;
    default:
      ThrowBadValue(u"HorizontalPositionType", static_cast<int32_t>(type));
  }
  const int32_t size = LU(converter_, width);
  const int32_t at_right = Clamp(int64_t{area.high} - size);
  switch (alignment) {
    case RichEditShapeHorizontalAlignment::Left:
      return area.low;
    case RichEditShapeHorizontalAlignment::Center:
      return Clamp(Trunc((static_cast<double>(area.low) + area.high) / 2 - size / 2.0));
    case RichEditShapeHorizontalAlignment::Right:
      return at_right;
    case RichEditShapeHorizontalAlignment::Inside:
      return IsOdd(info.page_index) ? at_right : area.low;
    case RichEditShapeHorizontalAlignment::Outside:
      return IsOdd(info.page_index) ? area.low : at_right;
    default:
      ThrowBadValue(u"HorizontalPositionAlignment", static_cast<int32_t>(alignment));
  }
}

int32_t FloatingObjectHorizontalPositionCalculator::CalculateOffset(
    RichEditShapeRelativeHorizontalPosition type, int32_t x,
    const FloatingObjectTargetPlacementInfo& info) const {
  return SafeToModelUnits(converter_, int64_t{x} - Reference(type, info));
}

int32_t FloatingObjectVerticalPositionCalculator::CalculateActualHeight(
    const IFloatingDrawingObjectPlacement& placement,
    const FloatingObjectTargetPlacementInfo& info) const {
  const DrawingObjectRelativeVerticalSize relative = placement.RelativeVerticalSize();
  if (!placement.UseRelativeVerticalSize() || relative.height == 0) return placement.ActualHeight();
  const Rect& page = info.page_bounds;
  const Rect& client = info.page_client_bounds;
  int32_t extent = 0;
  switch (relative.from) {
    case DrawingObjectRelativeFromVertical::Margin:
      extent = Extent(client.top, client.bottom);
      break;
    case DrawingObjectRelativeFromVertical::Page:
      extent = Extent(page.top, page.bottom);
      break;
    case DrawingObjectRelativeFromVertical::BottomMargin:
      extent = Extent(client.bottom, page.bottom);
      break;
    case DrawingObjectRelativeFromVertical::TopMargin:
    case DrawingObjectRelativeFromVertical::InsideMargin:
    case DrawingObjectRelativeFromVertical::OutsideMargin:
      extent = Extent(page.top, client.top);
      break;
    default:
      ThrowBadValue(u"from", static_cast<int32_t>(relative.from));
  }
  return Percent(relative.height, SafeToModelUnits(converter_, extent));
}

int32_t FloatingObjectVerticalPositionCalculator::OffsetBase(
    RichEditShapeRelativeVerticalPosition type,
    const FloatingObjectTargetPlacementInfo& info) const {
  const Rect& page = info.page_bounds;
  const Rect& client = info.page_client_bounds;
  switch (type) {
    case RichEditShapeRelativeVerticalPosition::Page:
      return SafeToModelUnits(converter_, Extent(page.top, page.bottom));
    case RichEditShapeRelativeVerticalPosition::TopMargin:
    case RichEditShapeRelativeVerticalPosition::InsideMargin:
    case RichEditShapeRelativeVerticalPosition::OutsideMargin:
      return SafeToModelUnits(converter_, Extent(page.top, client.top));
    case RichEditShapeRelativeVerticalPosition::BottomMargin:
      // Negative from the page's bottom: the object stays inside the bottom margin.
      return SafeToModelUnits(converter_, Extent(page.bottom, client.bottom));
    default:
      return SafeToModelUnits(converter_, Extent(client.top, client.bottom));
  }
}

int32_t FloatingObjectVerticalPositionCalculator::Reference(
    RichEditShapeRelativeVerticalPosition type, const FloatingObjectTargetPlacementInfo& info) {
  switch (type) {
    case RichEditShapeRelativeVerticalPosition::Line:
    case RichEditShapeRelativeVerticalPosition::Paragraph:
      return info.origin_y;
    case RichEditShapeRelativeVerticalPosition::Margin:
      return info.column_bounds.top;
    case RichEditShapeRelativeVerticalPosition::BottomMargin:
    case RichEditShapeRelativeVerticalPosition::OutsideMargin:
      return info.page_bounds.bottom;
    default:
      return info.page_bounds.top;
  }
}

int32_t FloatingObjectVerticalPositionCalculator::CalculateAbsolutePosition(
    const IFloatingDrawingObjectPlacement& placement, const FloatingObjectTargetPlacementInfo& info,
    int32_t height) const {
  const RichEditShapeRelativeVerticalPosition type = placement.VerticalPositionType();
  const RichEditShapeVerticalAlignment alignment = placement.VerticalPositionAlignment();
  if (alignment == RichEditShapeVerticalAlignment::None) {
    const int32_t percent = placement.PercentVerticalOffset();
    const int32_t offset =
        percent != 0 ? Percent(percent, OffsetBase(type, info)) : placement.VerticalOffset();
    return Clamp(int64_t{LU(converter_, offset)} + Reference(type, info));
  }
  if (info.is_inside_table && placement.LayoutInTableCell()) return info.column_bounds.top;
  const Rect& page = info.page_bounds;
  const Rect& client = info.page_client_bounds;
  Interval area{};
  switch (type) {
    case RichEditShapeRelativeVerticalPosition::Page:
      area = {page.top, page.bottom};
      break;
    case RichEditShapeRelativeVerticalPosition::Line:
    case RichEditShapeRelativeVerticalPosition::Paragraph:
      area = {info.origin_y, info.origin_y};
      break;
    case RichEditShapeRelativeVerticalPosition::Margin:
      area = {client.top, client.bottom};
      break;
    case RichEditShapeRelativeVerticalPosition::BottomMargin:
    case RichEditShapeRelativeVerticalPosition::OutsideMargin:
      area = {client.bottom, page.bottom};
      break;
    case RichEditShapeRelativeVerticalPosition::TopMargin:
    case RichEditShapeRelativeVerticalPosition::InsideMargin:
      area = {page.top, client.top};
      break;
    default:
      ThrowBadValue(u"VerticalPositionType", static_cast<int32_t>(type));
  }
  const int32_t size = LU(converter_, height);
  switch (alignment) {
    case RichEditShapeVerticalAlignment::Top:
    case RichEditShapeVerticalAlignment::Inside:
      return area.low;
    case RichEditShapeVerticalAlignment::Center:
      return Clamp(Trunc((static_cast<double>(area.low) + area.high) / 2 - size / 2.0));
    case RichEditShapeVerticalAlignment::Bottom:
    case RichEditShapeVerticalAlignment::Outside:
      return Clamp(int64_t{area.high} - size);
    default:
      ThrowBadValue(u"VerticalPositionAlignment", static_cast<int32_t>(alignment));
  }
}

int32_t FloatingObjectVerticalPositionCalculator::CalculateOffset(
    RichEditShapeRelativeVerticalPosition type, int32_t y,
    const FloatingObjectTargetPlacementInfo& info) const {
  return SafeToModelUnits(converter_, int64_t{y} - Reference(type, info));
}

// --- paragraph frame calculators ---

int32_t ParagraphFrameHorizontalPositionCalculator::CalculateAbsolutePosition(
    const IParagraphFrameLocation& location, const FloatingObjectTargetPlacementInfo& info,
    int32_t width) const {
  const ParagraphFrameHorizontalPositionType type = location.HorizontalPositionType();
  Rect area;
  switch (type) {
    case ParagraphFrameHorizontalPositionType::Page:
      area = info.page_bounds;
      break;
    case ParagraphFrameHorizontalPositionType::Column:
      area = location.X() != 0 ? info.column_bounds : info.original_column_bounds;
      break;
    case ParagraphFrameHorizontalPositionType::Margin:
      area = info.page_client_bounds;
      break;
    default:
      ThrowBadValue(u"HorizontalPositionType", static_cast<int32_t>(type));
  }
  if (location.X() != 0) return Clamp(int64_t{LU(converter_, location.X())} + area.left);
  const int32_t size = LU(converter_, width);
  switch (location.HorizontalPositionAlignment()) {
    case ParagraphFrameHorizontalPositionAlignment::Center:
      return Clamp((int64_t{area.left} + area.right) / 2 - size / 2);
    case ParagraphFrameHorizontalPositionAlignment::Right:
    case ParagraphFrameHorizontalPositionAlignment::Inside:
      return Clamp(int64_t{area.right} - size);
    default:
      return area.left;
  }
}

int32_t ParagraphFrameVerticalPositionCalculator::CalculateAbsolutePosition(
    const IParagraphFrameLocation& location, const FloatingObjectTargetPlacementInfo& info,
    int32_t height) const {
  const ParagraphFrameVerticalPositionType type = location.VerticalPositionType();
  Interval area{};
  switch (type) {
    case ParagraphFrameVerticalPositionType::Page:
      area = {info.page_bounds.top, info.page_bounds.bottom};
      break;
    case ParagraphFrameVerticalPositionType::Paragraph:
      area = {info.origin_y, info.origin_y};
      break;
    case ParagraphFrameVerticalPositionType::Margin:
      area = {info.page_client_bounds.top, info.page_client_bounds.bottom};
      break;
    default:
      ThrowBadValue(u"VerticalPositionType", static_cast<int32_t>(type));
  }
  if (location.Y() != 0) return Clamp(int64_t{LU(converter_, location.Y())} + area.low);
  const int32_t size = LU(converter_, height);
  switch (location.VerticalPositionAlignment()) {
    case ParagraphFrameVerticalPositionAlignment::Center:
      return Clamp((int64_t{area.low} + area.high) / 2 - size / 2);
    case ParagraphFrameVerticalPositionAlignment::Bottom:
    case ParagraphFrameVerticalPositionAlignment::Outside:
      return Clamp(int64_t{area.high} - size);
    default:
      return area.low;
  }
}

// --- size controller ---

const DocumentModelUnitToLayoutUnitConverter& FloatingObjectSizeController::Converter() const {
  return piece_table_.CustomPieceTable::DocumentModel()->ToDocumentLayoutUnitConverter();
}

int32_t FloatingObjectSizeController::ToLayoutUnits(int64_t model_value) const {
  return LU(Converter(), model_value);
}

Rect FloatingObjectSizeController::CenterHorizontally(const Rect& rect, const Rect& on) {
  const int32_t left = Clamp(on.left + (int64_t{on.Width()} - rect.Width()) / 2);
  return FromSize(left, rect.top, rect.Width(), rect.Height());
}

Rect FloatingObjectSizeController::CenterVertically(const Rect& rect, const Rect& on) {
  const int32_t top = Clamp(on.top + (int64_t{on.Height()} - rect.Height()) / 2);
  return FromSize(rect.left, top, rect.Width(), rect.Height());
}

ExplicitFloatingDrawingObjectPlacement FloatingObjectSizeController::GetPlacement(
    const IFloatingDrawingObjectPlacement& placement, bool resize) {
  ExplicitFloatingDrawingObjectPlacement result;
  result.actual_width_f = static_cast<float>(placement.ActualWidth());
  result.actual_height_f = static_cast<float>(placement.ActualHeight());
  result.horizontal_offset = placement.HorizontalOffset();
  result.vertical_offset = placement.VerticalOffset();
  result.horizontal_position_alignment = placement.HorizontalPositionAlignment();
  result.vertical_position_alignment = placement.VerticalPositionAlignment();
  result.horizontal_position_type = placement.HorizontalPositionType();
  result.vertical_position_type = placement.VerticalPositionType();
  result.text_wrap_type = placement.TextWrapType();
  result.layout_in_table_cell = placement.LayoutInTableCell();
  result.percent_horizontal_offset = placement.PercentHorizontalOffset();
  result.percent_vertical_offset = placement.PercentVerticalOffset();
  if (placement.UseRelativeHorizontalSize()) {
    result.use_relative_horizontal_size = true;
    result.relative_horizontal_size = placement.RelativeHorizontalSize();
  }
  if (!resize && placement.UseRelativeVerticalSize()) {
    result.use_relative_vertical_size = true;
    result.relative_vertical_size = placement.RelativeVerticalSize();
  }
  return result;
}

ExplicitFloatingDrawingObjectPlacement FloatingObjectSizeController::CreateRotatedPlacement(
    const IFloatingDrawingObjectPlacement& placement, int32_t rotation, bool resize) const {
  const double degrees =
      -piece_table_.CustomPieceTable::DocumentModel()->UnitConverter().ModelUnitsToDegree(rotation);
  const TransformMatrix matrix = TransformMatrix::Rotation(degrees, 0, 0);
  // A turned corner lies at most 1.5 times as far out: sizes within the layout range stay
  // inside int32_t.
  const auto turned = [&](int32_t width, int32_t height) {
    const Rect rect{0, 0, Clamp(width), Clamp(height)};
    return CalculateTransformedBounds(rect, matrix);
  };
  ExplicitFloatingDrawingObjectPlacement result = GetPlacement(placement, resize);
  const Rect size = turned(placement.ActualWidth(), placement.ActualHeight());
  result.actual_width_f = static_cast<float>(size.Width());
  result.actual_height_f = static_cast<float>(size.Height());
  const DrawingObjectRelativeHorizontalSize width = placement.RelativeHorizontalSize();
  const DrawingObjectRelativeVerticalSize height = placement.RelativeVerticalSize();
  const Rect relative = turned(width.width, height.height);
  if (placement.UseRelativeHorizontalSize())
    result.relative_horizontal_size = {relative.Width(), width.from};
  if (!resize && placement.UseRelativeVerticalSize())
    result.relative_vertical_size = {relative.Height(), height.from};
  return result;
}

Rect FloatingObjectSizeController::CalculateObjectRect(
    const IFloatingDrawingObjectPlacement& placement, const ShapeInfo& /*shape*/) {
  return FromSize(0, 0, placement.ActualWidth(), placement.ActualHeight());
}

Rect FloatingObjectSizeController::CalculateFrameRect(const IParagraphFrameLocation& location) {
  return FromSize(0, 0, location.Width(), location.Height());
}

Rect FloatingObjectSizeController::CalculateObjectBounds(
    const IFloatingDrawingObjectPlacement& placement, const ShapeInfo& shape, bool is_text_box) {
  const Rect rect = CalculateObjectRect(placement, shape);
  int32_t left = rect.left;
  int32_t top = rect.top;
  int64_t width = rect.Width();
  int64_t height = rect.Height();
  if (HasVisibleOutline(shape)) {
    const int32_t outline = shape.outline_width;
    if (is_text_box) {
      height += outline;
    } else {
      const int32_t layout_outline = ToLayoutUnits(outline);
      left = Clamp(int64_t{left} - layout_outline);
      top = Clamp(int64_t{top} - layout_outline);
      width += 2 * int64_t{outline};
      height += 2 * int64_t{outline};
    }
  }
  return FromSize(left, top, ToLayoutUnits(width), ToLayoutUnits(height));
}

Rect FloatingObjectSizeController::CalculateFrameBounds(const IParagraphFrameLocation& location) {
  const Rect rect = CalculateFrameRect(location);
  return FromSize(rect.left, rect.top, ToLayoutUnits(rect.Width()), ToLayoutUnits(rect.Height()));
}

Rect FloatingObjectSizeController::CalculateContentBounds(
    const IFloatingDrawingObjectPlacement& /*placement*/, const ShapeInfo& shape,
    const Rect& shape_bounds) {
  if (!HasVisibleOutline(shape)) return shape_bounds;
  const int32_t outline = ToLayoutUnits(shape.outline_width);
  return {Clamp(int64_t{shape_bounds.left} + outline), Clamp(int64_t{shape_bounds.top} + outline),
          Clamp(int64_t{shape_bounds.right} - outline),
          Clamp(int64_t{shape_bounds.bottom} - outline)};
}

Rect FloatingObjectSizeController::CalculateActualBounds(const FloatingObjectInfo& properties,
                                                         const Rect& bounds) {
  const int32_t left = Clamp(int64_t{bounds.left} - ToLayoutUnits(properties.left_distance));
  const int32_t top = Clamp(int64_t{bounds.top} - ToLayoutUnits(properties.top_distance));
  const int64_t width = int64_t{bounds.Width()} + ToLayoutUnits(int64_t{properties.left_distance} +
                                                                properties.right_distance);
  const int64_t height = int64_t{bounds.Height()} + ToLayoutUnits(int64_t{properties.top_distance} +
                                                                  properties.bottom_distance);
  return FromSize(left, top, width, height);
}

void FloatingObjectSizeController::UpdateFloatingObjectBox(FloatingObjectAnchorBox& anchor_box) {
  auto* run = RunAs<FloatingObjectAnchorRun>(anchor_box.GetFloatingObjectRun(piece_table_));
  if (!run) return;
  const auto* text_box = run->Content().ContentKind() == FloatingObjectContent::Kind::TextBox
                             ? static_cast<const TextBoxFloatingObjectContent*>(&run->Content())
                             : nullptr;
  const bool resize = text_box && text_box->TextBoxProperties().ResizeShapeToFitText();
  const IFloatingDrawingObjectPlacement& placement = run->FloatingObjectProperties().Placement();
  const ShapeInfo& shape = run->Shape().Info().Info();
  const bool is_text_box = text_box != nullptr;
  Rect rotated = CalculateObjectBounds(CreateRotatedPlacement(placement, shape.rotation, resize),
                                       shape, is_text_box);
  Rect plain = CalculateObjectBounds(GetPlacement(placement, resize), shape, is_text_box);
  // An object placed by an offset turns about its centre; an aligned one keeps its turned
  // bounding box aligned.
  if (placement.HorizontalPositionAlignment() == RichEditShapeHorizontalAlignment::None)
    rotated = CorrectHorizontalPosition(CenterHorizontally(rotated, plain), placement);
  plain = CenterHorizontally(plain, rotated);
  if (placement.VerticalPositionAlignment() == RichEditShapeVerticalAlignment::None)
    rotated = CorrectVerticalPosition(CenterVertically(rotated, plain), placement);
  plain = CenterVertically(plain, rotated);
  anchor_box.SetShapeBounds(plain);
  anchor_box.SetContentBounds(CalculateContentBounds(placement, shape, plain));
  anchor_box.SetActualBounds(
      CalculateActualBounds(run->FloatingObjectProperties().Info().Info(), rotated));
  if (is_text_box) {
    const int32_t outline = HasVisibleOutline(shape) ? ToLayoutUnits(shape.outline_width) : 0;
    anchor_box.SetActualSizeBounds(
        FromSize(plain.left, Clamp(int64_t{plain.top} + outline / 2), plain.Width(),
                 std::max<int64_t>(0, int64_t{plain.Height()} - outline)));
  } else {
    anchor_box.SetActualSizeBounds(anchor_box.ContentBounds());
  }
}

void FloatingObjectSizeController::UpdateParagraphFrameBox(ParagraphFrameBox& paragraph_frame_box) {
  const std::unique_ptr<MergedFrameProperties> properties =
      paragraph_frame_box.GetFrameProperties();
  const SimpleParagraph* paragraph = paragraph_frame_box.GetParagraph();
  if (!properties || !paragraph) return;
  const Rect bounds = CalculateFrameBounds(ParagraphFrameLocation(*properties));
  const ParagraphFormattingInfo& formatting = paragraph->MergedParagraphFormatting();
  // The room a border takes is the width it is drawn with: a double or triple line is wider
  // than the width of one of its lines.
  const TableBorderCalculator calculator;
  const auto border = [&](const BorderInfo& info) -> int32_t {
    if (info.style == BorderLineStyle::None || info.style == BorderLineStyle::Nil) return 0;
    return std::max(0, ToLayoutUnits(int64_t{calculator.GetActualWidth(info)} + info.offset));
  };
  const bool has_left = border(formatting.left_border) > 0;
  const bool has_right = border(formatting.right_border) > 0;
  const int32_t padding = properties->Info().horizontal_padding != 0 ? ToLayoutUnits(30) : 0;
  const int64_t side = int64_t{ToLayoutUnits(15)} + padding;
  const int64_t left = has_left ? side + border(formatting.left_border) : 0;
  const int64_t right = has_right ? side + border(formatting.right_border) : 0;
  const int32_t top = border(formatting.top_border);
  const int32_t bottom = border(formatting.bottom_border);
  const Rect shape{Clamp(bounds.left - left), bounds.top, Clamp(bounds.right + right),
                   bounds.bottom};
  paragraph_frame_box.SetBounds(shape);
  paragraph_frame_box.SetExtendedBounds(shape);
  paragraph_frame_box.SetActualSizeBounds(shape);
  paragraph_frame_box.SetContentBounds(
      FromSize(bounds.left, Clamp(int64_t{bounds.top} + top), bounds.Width(),
               std::max<int64_t>(0, int64_t{bounds.Height()} - top - bottom)));
}

// --- size and position controller ---

FloatingObjectSizeAndPositionController::FloatingObjectSizeAndPositionController(
    IFloatingObjectPlacementSource& source)
    : FloatingObjectSizeController(source.GetPieceTable()), source_(source) {}

FloatingObjectTargetPlacementInfo FloatingObjectSizeAndPositionController::CreatePlacementInfo(
    const IFloatingDrawingObjectPlacement* placement) const {
  return source_.CreatePlacementInfo(placement && placement->LayoutInTableCell());
}

Rect FloatingObjectSizeAndPositionController::CalculateObjectRect(
    const IFloatingDrawingObjectPlacement& placement, const ShapeInfo& /*shape*/) {
  FloatingObjectTargetPlacementInfo info = CreatePlacementInfo(&placement);
  if (const Row* row = source_.CurrentRow())
    info.origin_y = Clamp(int64_t{info.origin_y} - row->SpacingBefore());
  const int32_t width = CalculateObjectWidth(placement, info);
  const int32_t height = CalculateObjectHeight(placement, info);
  const int32_t x = CalculateObjectX(placement, info, width);
  const int32_t y = CalculateObjectY(placement, info, height);
  return FromSize(x, y, width, height);
}

Rect FloatingObjectSizeAndPositionController::CalculateFrameRect(
    const IParagraphFrameLocation& location) {
  const FloatingObjectTargetPlacementInfo info = CreatePlacementInfo(nullptr);
  const int32_t width = location.Width();
  const int32_t height = location.Height();
  return FromSize(CalculateFrameX(location, info, width), CalculateFrameY(location, info, height),
                  width, height);
}

Rect FloatingObjectSizeAndPositionController::CorrectHorizontalPosition(
    const Rect& bounds, const IFloatingDrawingObjectPlacement& placement) {
  if (placement.TextWrapType() == DrawingObjectTextWrapType::None) return bounds;
  const Rect page = CreatePlacementInfo(&placement).page_bounds;
  Rect result = bounds;
  if (result.right > page.right) result = Offset(result, int64_t{page.right} - result.right, 0);
  if (result.left < page.left) result = Offset(result, int64_t{page.left} - result.left, 0);
  return result;
}

Rect FloatingObjectSizeAndPositionController::CorrectVerticalPosition(
    const Rect& bounds, const IFloatingDrawingObjectPlacement& placement) {
  if (placement.TextWrapType() == DrawingObjectTextWrapType::None) return bounds;
  const Rect page = CreatePlacementInfo(&placement).page_bounds;
  Rect result = bounds;
  if (result.bottom >= page.bottom)
    result = Offset(result, 0, int64_t{page.bottom} - result.bottom);
  if (result.top < page.top) result = Offset(result, 0, int64_t{page.top} - result.top);
  return result;
}

int32_t FloatingObjectSizeAndPositionController::CalculateObjectX(
    const IFloatingDrawingObjectPlacement& placement, const FloatingObjectTargetPlacementInfo& info,
    int32_t width) {
  return FloatingObjectHorizontalPositionCalculator(Converter())
      .CalculateAbsolutePosition(placement, info, width);
}

int32_t FloatingObjectSizeAndPositionController::CalculateObjectY(
    const IFloatingDrawingObjectPlacement& placement, const FloatingObjectTargetPlacementInfo& info,
    int32_t height) {
  return FloatingObjectVerticalPositionCalculator(Converter())
      .CalculateAbsolutePosition(placement, info, height);
}

int32_t FloatingObjectSizeAndPositionController::CalculateObjectWidth(
    const IFloatingDrawingObjectPlacement& placement,
    const FloatingObjectTargetPlacementInfo& info) {
  return FloatingObjectHorizontalPositionCalculator(Converter())
      .CalculateActualWidth(placement, info);
}

int32_t FloatingObjectSizeAndPositionController::CalculateObjectHeight(
    const IFloatingDrawingObjectPlacement& placement,
    const FloatingObjectTargetPlacementInfo& info) {
  return FloatingObjectVerticalPositionCalculator(Converter())
      .CalculateActualHeight(placement, info);
}

int32_t FloatingObjectSizeAndPositionController::CalculateFrameX(
    const IParagraphFrameLocation& location, const FloatingObjectTargetPlacementInfo& info,
    int32_t width) {
  return ParagraphFrameHorizontalPositionCalculator(Converter())
      .CalculateAbsolutePosition(location, info, width);
}

int32_t FloatingObjectSizeAndPositionController::CalculateFrameY(
    const IParagraphFrameLocation& location, const FloatingObjectTargetPlacementInfo& info,
    int32_t height) {
  return ParagraphFrameVerticalPositionCalculator(Converter())
      .CalculateAbsolutePosition(location, info, height);
}

}  // namespace qw
