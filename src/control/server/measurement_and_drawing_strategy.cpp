#include "control/server/measurement_and_drawing_strategy.h"

#include <algorithm>

#include "layout/boxes/box.h"
#include "layout/fonts/font_cache.h"
#include "model/document/document_model.h"
#include "model/document/piece_table.h"

namespace qw {

using painting::GraphicsToLayoutUnitsModifier;

void MeasureDevicePainter::SetClipRect(const painting::RectF& rect, painting::CombineMode mode) {
  if (mode == painting::CombineMode::Replace) {
    clip_ = {false, {rect}};
  } else {
    clip_.infinite = false;
    clip_.rectangles.push_back(rect);
  }
}

painting::RectF MeasureDevicePainter::ClipBounds() const {
  if (clip_.infinite || clip_.rectangles.empty()) return {-4194304, -4194304, 8388608, 8388608};
  float left = clip_.rectangles[0].x;
  float top = clip_.rectangles[0].y;
  float right = left + clip_.rectangles[0].width;
  float bottom = top + clip_.rectangles[0].height;
  for (const painting::RectF& r : clip_.rectangles) {
    left = std::min(left, r.x);
    top = std::min(top, r.y);
    right = std::max(right, r.x + r.width);
    bottom = std::max(bottom, r.y + r.height);
  }
  return {left, top, right - left, bottom - top};
}

painting::Point MeasureDevicePainter::LogicalToDevice(painting::Point point) const {
  auto map = [](int32_t v, int32_t origin, int32_t window, int32_t viewport) {
    if (window == 0) return v - origin;
    return static_cast<int32_t>((int64_t{v} - origin) * viewport / window);
  };
  return {map(point.x, window_origin_.x, window_extent_.cx, viewport_extent_.cx),
          map(point.y, window_origin_.y, window_extent_.cy, viewport_extent_.cy)};
}

void MeasureDevicePainter::PopState() {
  if (states_.empty()) return;
  transform_ = states_.back().second;
  clip_ = states_.back().first;
  states_.pop_back();
}

GdiPlusMeasurementAndDrawingStrategyBase::~GdiPlusMeasurementAndDrawingStrategyBase() {
  graphics_modifier_.reset();
  measure_graphics_.reset();
}

painting::LayoutUnitsMapping GdiPlusMeasurementAndDrawingStrategyBase::CurrentLayoutUnitsMapping()
    const {
  const DocumentLayoutUnitConverter& converter = GetDocumentModel().LayoutUnitConverter();
  // The graphics units and the page units are the same list in the same order.
  return {static_cast<painting::PageUnit>(converter.GetGraphicsPageUnit()),
          converter.GraphicsPageScale(), converter.Dpi()};
}

void GdiPlusMeasurementAndDrawingStrategyBase::UseCurrentFontCache() {
  DocumentModel& model = GetDocumentModel();
  model.UseFontCache(CurrentFontCache(*model.MainPieceTable()));
}

std::unique_ptr<painting::Graphics>
GdiPlusMeasurementAndDrawingStrategyBase::CreateMeasureGraphics() {
  graphics_modifier_.reset();
  measure_device_ = std::make_unique<MeasureDevicePainter>();
  auto graphics = std::make_unique<painting::Graphics>(*measure_device_);
  graphics_modifier_ =
      std::make_unique<GraphicsToLayoutUnitsModifier>(*graphics, CurrentLayoutUnitsMapping());
  return graphics;
}

void GdiPlusMeasurementAndDrawingStrategyBase::Initialize() {
  UseCurrentFontCache();
  graphics_modifier_.reset();
  measure_graphics_ = CreateMeasureGraphics();
  MeasurementAndDrawingStrategy::Initialize();
}

void GdiPlusMeasurementAndDrawingStrategyBase::OnLayoutUnitChanged() {
  UseCurrentFontCache();
  if (measure_graphics_) {
    graphics_modifier_.reset();
    graphics_modifier_ = std::make_unique<GraphicsToLayoutUnitsModifier>(
        *measure_graphics_, CurrentLayoutUnitsMapping());
  }
  MeasurementAndDrawingStrategy::OnLayoutUnitChanged();
}

GdiMeasurementAndDrawingStrategyBase::~GdiMeasurementAndDrawingStrategyBase() {
  hdc_graphics_modifier_.reset();
  hdc_measure_graphics_.reset();
}

void GdiMeasurementAndDrawingStrategyBase::Initialize() {
  hdc_graphics_modifier_.reset();
  hdc_measure_device_ = std::make_unique<MeasureDevicePainter>();
  hdc_measure_graphics_ = std::make_unique<painting::Graphics>(*hdc_measure_device_);
  hdc_graphics_modifier_ = std::make_unique<GraphicsToLayoutUnitsModifier>(
      *hdc_measure_graphics_, CurrentLayoutUnitsMapping());
  GdiPlusMeasurementAndDrawingStrategyBase::Initialize();
}

void GdiMeasurementAndDrawingStrategyBase::OnLayoutUnitChanged() {
  if (hdc_measure_graphics_) {
    hdc_graphics_modifier_.reset();
    hdc_graphics_modifier_ = std::make_unique<GraphicsToLayoutUnitsModifier>(
        *hdc_measure_graphics_, CurrentLayoutUnitsMapping());
  }
  GdiPlusMeasurementAndDrawingStrategyBase::OnLayoutUnitChanged();
}

std::unique_ptr<BoxMeasurer> GdiMeasurementAndDrawingStrategyBase::CreateBoxMeasurer() {
  return std::make_unique<BoxMeasurer>(&GetDocumentModel());
}

std::unique_ptr<Painter> ServerGdiMeasurementAndDrawingStrategy::CreateDocumentPainter(
    painting::ICanvas& /*canvas*/, const LayoutToDevice& /*mapping*/) {
  return std::make_unique<EmptyPainter>();
}

std::unique_ptr<Painter> GdiMeasurementAndDrawingStrategy::CreateDocumentPainter(
    painting::ICanvas& canvas, const LayoutToDevice& mapping) {
  return std::make_unique<CanvasPainter>(canvas, mapping, Measurer());
}

}  // namespace qw
