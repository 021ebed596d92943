#include "view/painters/selection_painters.h"

#include <algorithm>
#include <cmath>

#include "base/finally.h"
#include "layout/boxes/box.h"
#include "layout/boxes/floating_object_boxes.h"
#include "model/core/layout_unit_converters.h"
#include "view/painting/painter.h"

namespace qw {

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kAnchorIconColor = 0xFF727272;
constexpr int32_t kAnchorIconPixels = 16;
// Bands of a handle's gradient: enough for a handle of a few pixels.
constexpr int32_t kGradientBands = 7;

uint32_t Blend(uint32_t from, uint32_t to, double t) {
  auto channel = [&](int shift) {
    const double a = (from >> shift) & 0xFF;
    const double b = (to >> shift) & 0xFF;
    return static_cast<uint32_t>(std::lround(a + (b - a) * t)) << shift;
  };
  return channel(24) | channel(16) | channel(8) | channel(0);
}

Point Center(const Rect& r) { return {r.left + r.Width() / 2, r.top + r.Height() / 2}; }

PointF ToPointF(Point p) { return {static_cast<float>(p.x), static_cast<float>(p.y)}; }

}  // namespace

// OfficeSelectionPainter --------------------------------------------------------------------

OfficeSelectionPainter::~OfficeSelectionPainter() {
  while (transforms_stack_ > 0) PopTransform();
}

std::vector<GradientBand> OfficeSelectionPainter::CreateFillBrush(const Rect& bounds,
                                                                  uint32_t color) const {
  std::vector<GradientBand> bands;
  const int32_t height = bounds.Height();
  if (height <= 0 || bounds.Width() <= 0) return bands;
  const int32_t count = std::min(kGradientBands, height);
  for (int32_t i = 0; i < count; ++i) {
    const int32_t top = bounds.top + static_cast<int32_t>(static_cast<int64_t>(height) * i / count);
    const int32_t bottom =
        bounds.top + static_cast<int32_t>(static_cast<int64_t>(height) * (i + 1) / count);
    // A bell with its focus at the middle: white at the edges, the colour at the centre.
    const double middle = (i + 0.5) / count;
    const double t = std::exp(-std::pow((middle - 0.5) / 0.3, 2));
    bands.push_back({{bounds.left, top, bounds.right, bottom},
                     i == count / 2 ? color : Blend(kWhite, color, t)});
  }
  return bands;
}

void OfficeSelectionPainter::DrawRectangularHotZone(const Rect& bounds, uint32_t color) {
  FillInHighQuality([&](Painter& graphics) {
    for (const GradientBand& band : CreateFillBrush(bounds, color))
      graphics.FillRectangle(band.color, band.bounds);
    graphics.DrawRectangle(graphics.GetPen(SelectionPainterColors::kHotZoneBorderColor, 1), bounds);
  });
}

void OfficeSelectionPainter::DrawEllipticHotZone(const Rect& bounds, uint32_t color) {
  FillInHighQuality([&](Painter& graphics) {
    // The outline is the border colour under a fill one device pixel smaller each way.
    graphics.FillEllipse(graphics.GetBrush(SelectionPainterColors::kHotZoneBorderColor), bounds);
    std::vector<PointF> corners = {{static_cast<float>(bounds.left), 0},
                                   {static_cast<float>(bounds.left) + 1, 0}};
    graphics.TransformToPixels(corners);
    const float pixel = std::hypot(corners[1].x - corners[0].x, corners[1].y - corners[0].y);
    const int32_t inset = pixel > 0 ? std::max(1, static_cast<int32_t>(std::lround(1 / pixel))) : 1;
    const Rect inner{bounds.left + inset, bounds.top + inset, bounds.right - inset,
                     bounds.bottom - inset};
    if (inner.Width() > 0 && inner.Height() > 0)
      graphics.FillEllipse(graphics.GetBrush(color), inner);
  });
}

bool OfficeSelectionPainter::TryPushRotationTransform(Point center, float angle_in_degrees) {
  const float turns = std::fmod(angle_in_degrees, 360.0F);
  if (std::fabs(turns) <= 1e-6F) return false;
  PushRotationTransform(center, angle_in_degrees);
  return true;
}

void OfficeSelectionPainter::PushRotationTransform(Point center, float angle_in_degrees) {
  graphics_.PushRotationTransform(ToPointF(center), angle_in_degrees);
  ++transforms_stack_;
}

void OfficeSelectionPainter::PopTransform() {
  if (transforms_stack_ == 0) return;
  graphics_.PopTransform();
  --transforms_stack_;
}

void OfficeSelectionPainter::DrawInHighQuality(const std::function<void(Painter&)>& draw) {
  graphics_.PushSmoothingMode(true);
  Finally restore([&] { graphics_.PopSmoothingMode(); });
  draw(graphics_);
}

void OfficeSelectionPainter::FillInHighQuality(const std::function<void(Painter&)>& fill) {
  graphics_.PushSmoothingMode(true);
  graphics_.PushPixelOffsetMode(true);
  Finally restore([&] {
    graphics_.PopPixelOffsetMode();
    graphics_.PopSmoothingMode();
  });
  fill(graphics_);
}

// RichEditSelectionPainter ------------------------------------------------------------------

void RichEditSelectionPainter::DrawRow(const RowSelectionLayoutBase& item) {
  FillRectangle(item.Bounds());
}

void RichEditSelectionPainter::DrawRectangularObject(
    const RectangularObjectSelectionLayoutBase& item) {
  const Rect r = item.Box().ActualSizeBounds();
  const auto* floating = dynamic_cast<const FloatingObjectBox*>(&item.Box());
  const float angle = floating ? floating->RotationAngle() : 0.0F;
  const bool pushed = TryPushRotationTransform(Center(r), angle);
  Finally restore([&] {
    if (pushed) PopTransform();
  });
  const auto* object = dynamic_cast<const RectangularObjectSelectionLayout*>(&item);
  if (object != nullptr && object->Resizable())
    DrawRectangle(r);
  else
    FillRectangle(r);
  for (const auto& zone : item.View().HotZones()) DrawHotZone(*zone);
}

Rect RichEditSelectionPainter::AnchorIconBounds(const FloatingObjectAnchorSelectionLayout& item) {
  const DocumentLayoutUnitConverter& converter = item.UnitConverter();
  const float dpi = converter.ScreenDpi();
  const Rect& anchor = item.AnchorBounds();
  const int32_t x =
      converter.PixelsToLayoutUnits(converter.LayoutUnitsToPixels(anchor.left, dpi), dpi);
  const int32_t y =
      converter.PixelsToLayoutUnits(converter.LayoutUnitsToPixels(anchor.top, dpi), dpi);
  const int32_t size = converter.PixelsToLayoutUnits(kAnchorIconPixels, dpi);
  return {x - size, y, x, y + size};
}

void RichEditSelectionPainter::DrawFloatingObjectAnchor(
    const FloatingObjectAnchorSelectionLayout& item) {
  DrawAnchorIcon(AnchorIconBounds(item));
}

// A grey anchor drawn in the icon's square: ring, shank, stock and the curved arms.
void RichEditSelectionPainter::DrawAnchorIcon(const Rect& bounds) {
  Painter& graphics = Graphics();
  const int32_t w = bounds.Width();
  const int32_t h = bounds.Height();
  auto at = [&](float x16, float y16) {
    return PointF{static_cast<float>(bounds.left) + static_cast<float>(w) * x16 / 16.0F,
                  static_cast<float>(bounds.top) + static_cast<float>(h) * y16 / 16.0F};
  };
  const Pen pen = graphics.GetPen(kAnchorIconColor, std::max(1.0F, static_cast<float>(w) / 16));
  DrawInHighQuality([&](Painter& g) {
    const PointF ring = at(6, 0);
    g.FillEllipse(g.GetBrush(kAnchorIconColor), ring.x, ring.y, static_cast<float>(w) * 4 / 16,
                  static_cast<float>(h) * 4 / 16);
    const PointF shank[] = {at(8, 4), at(8, 15)};
    g.DrawLines(pen, shank);
    const PointF stock[] = {at(4, 6), at(12, 6)};
    g.DrawLines(pen, stock);
    const PointF arms[] = {at(2, 10),    at(3, 13),  at(5, 14.5), at(8, 15),
                           at(11, 14.5), at(13, 13), at(14, 10)};
    g.DrawLines(pen, arms);
  });
}

void RichEditSelectionPainter::Visit(const RectangularObjectTopLeftHotZone& zone) {
  DrawEllipticHotZone(zone.Bounds(), SelectionPainterColors::kHotZoneGradientColor);
}
void RichEditSelectionPainter::Visit(const RectangularObjectTopRightHotZone& zone) {
  DrawEllipticHotZone(zone.Bounds(), SelectionPainterColors::kHotZoneGradientColor);
}
void RichEditSelectionPainter::Visit(const RectangularObjectBottomLeftHotZone& zone) {
  DrawEllipticHotZone(zone.Bounds(), SelectionPainterColors::kHotZoneGradientColor);
}
void RichEditSelectionPainter::Visit(const RectangularObjectBottomRightHotZone& zone) {
  DrawEllipticHotZone(zone.Bounds(), SelectionPainterColors::kHotZoneGradientColor);
}
void RichEditSelectionPainter::Visit(const RectangularObjectTopMiddleHotZone& zone) {
  DrawRectangularHotZone(zone.Bounds(), SelectionPainterColors::kHotZoneGradientColor);
}
void RichEditSelectionPainter::Visit(const RectangularObjectBottomMiddleHotZone& zone) {
  DrawRectangularHotZone(zone.Bounds(), SelectionPainterColors::kHotZoneGradientColor);
}
void RichEditSelectionPainter::Visit(const RectangularObjectMiddleLeftHotZone& zone) {
  DrawRectangularHotZone(zone.Bounds(), SelectionPainterColors::kHotZoneGradientColor);
}
void RichEditSelectionPainter::Visit(const RectangularObjectMiddleRightHotZone& zone) {
  DrawRectangularHotZone(zone.Bounds(), SelectionPainterColors::kHotZoneGradientColor);
}
void RichEditSelectionPainter::Visit(const RectangularObjectRotationHotZone& zone) {
  DrawLine(Center(zone.Bounds()), zone.LineEnd());
  DrawEllipticHotZone(zone.Bounds(), SelectionPainterColors::kRotationHotZoneGradientColor);
}

// The two painters ----------------------------------------------------------------------------

void SemitransparentSelectionPainter::FillRectangle(const Rect& bounds) {
  Graphics().FillRectangle(SelectionPainterColors::kSelectionColor, bounds);
}

void SemitransparentSelectionPainter::DrawRectangle(const Rect& bounds) {
  Graphics().DrawRectangle(Graphics().GetPen(SelectionPainterColors::kSelectionColor, 1), bounds);
}

void SemitransparentSelectionPainter::DrawLine(Point from, Point to) {
  Graphics().DrawLine(Graphics().GetPen(SelectionPainterColors::kSelectionColor, 1),
                      static_cast<float>(from.x), static_cast<float>(from.y),
                      static_cast<float>(to.x), static_cast<float>(to.y));
}

void RectangularObjectSelectionPainter::FillRectangle(const Rect& bounds) {
  Graphics().FillRectangle(SelectionPainterColors::kSelectionColor, bounds);
}

void RectangularObjectSelectionPainter::DrawRectangle(const Rect& bounds) {
  Graphics().DrawRectangle(Graphics().GetPen(SelectionPainterColors::kRectangularObjectBorderColor,
                                             SelectionPainterColors::kRectangularObjectBorderWidth),
                           bounds);
}

void RectangularObjectSelectionPainter::DrawLine(Point from, Point to) {
  Graphics().DrawLine(Graphics().GetPen(SelectionPainterColors::kRectangularObjectBorderColor,
                                        SelectionPainterColors::kRectangularObjectBorderWidth),
                      static_cast<float>(from.x), static_cast<float>(from.y),
                      static_cast<float>(to.x), static_cast<float>(to.y));
}

// Registries ----------------------------------------------------------------------------------

RichEditPaintersBase::~RichEditPaintersBase() = default;

void RichEditPaintersBase::Add(SelectionLayoutItemKind item_class,
                               std::unique_ptr<RichEditSelectionPainter> painter) {
  painters_[item_class] = std::move(painter);
}

void RichEditPaintersBase::AddDefault(std::unique_ptr<RichEditSelectionPainter> painter) {
  default_painter_ = std::move(painter);
}

RichEditSelectionPainter* RichEditPaintersBase::Get(SelectionLayoutItemKind item_class) const {
  const auto found = painters_.find(item_class);
  return found != painters_.end() ? found->second.get() : default_painter_.get();
}

void RichEditPaintersBase::Clear() {
  RemoveDefault();
  painters_.clear();
}

}  // namespace qw
