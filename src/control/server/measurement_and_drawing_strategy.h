// Which box measurer the layout of one document model uses and which painter draws its laid-out
// pages. The document server asks its owner for a strategy, initializes it, and tells it when the
// model's layout unit changed.
//
// The control on screen uses GdiMeasurementAndDrawingStrategy, a server without a window
// ServerGdiMeasurementAndDrawingStrategy. Both measure alike; only the painter differs: the
// control's draws on the canvas it is given, the server's draws nothing.
#pragma once

#include <memory>

#include "layout/boxes/box_measurer.h"
#include "platform/painting/graphics.h"
#include "view/painting/painter.h"

namespace qw {

class DocumentModel;

class MeasurementAndDrawingStrategy {
 public:
  explicit MeasurementAndDrawingStrategy(DocumentModel& document_model)
      : document_model_(&document_model) {}
  virtual ~MeasurementAndDrawingStrategy() = default;
  MeasurementAndDrawingStrategy(const MeasurementAndDrawingStrategy&) = delete;
  MeasurementAndDrawingStrategy& operator=(const MeasurementAndDrawingStrategy&) = delete;

  virtual void Initialize() { measurer_ = CreateBoxMeasurer(); }
  // The painter of laid-out pages on the canvas, layout units mapped as given.
  virtual std::unique_ptr<Painter> CreateDocumentPainter(painting::ICanvas& canvas,
                                                         const LayoutToDevice& mapping) = 0;
  virtual void OnLayoutUnitChanged() {}
  DocumentModel& GetDocumentModel() const { return *document_model_; }
  BoxMeasurer* Measurer() const { return measurer_.get(); }

 protected:
  virtual std::unique_ptr<BoxMeasurer> CreateBoxMeasurer() = 0;

 private:
  DocumentModel* document_model_;
  std::unique_ptr<BoxMeasurer> measurer_;
};

// A device that is only measured on: it keeps the mapping it is given and draws nothing.
class MeasureDevicePainter final : public painting::IPainter {
 public:
  painting::Matrix Transform() const override { return transform_; }
  void SetTransform(const painting::Matrix& matrix) override { transform_ = matrix; }
  painting::ClipRegion Clip() const override { return clip_; }
  void SetClip(const painting::ClipRegion& region) override { clip_ = region; }
  void SetClipRect(const painting::RectF& rect, painting::CombineMode mode) override;
  painting::RectF ClipBounds() const override;
  float DpiX() const override { return dpi_; }
  float DpiY() const override { return dpi_; }
  painting::PageUnit GetPageUnit() const override { return page_unit_; }
  void SetPageUnit(painting::PageUnit unit) override { page_unit_ = unit; }
  float PageScale() const override { return page_scale_; }
  void SetPageScale(float scale) override { page_scale_ = scale; }
  painting::MapMode GetMapMode() const override { return map_mode_; }
  void SetMapMode(painting::MapMode mode) override { map_mode_ = mode; }
  painting::Point WindowOrigin() const override { return window_origin_; }
  void SetWindowOrigin(painting::Point origin) override { window_origin_ = origin; }
  painting::Size WindowExtent() const override { return window_extent_; }
  void SetWindowExtent(painting::Size extent) override { window_extent_ = extent; }
  painting::Point ViewportOrigin() const override { return {}; }
  painting::Size ViewportExtent() const override { return viewport_extent_; }
  void SetViewportExtent(painting::Size extent) override { viewport_extent_ = extent; }
  [[nodiscard]] std::optional<painting::Rect> DeviceClip() const override { return device_clip_; }
  void SetDeviceClip(const std::optional<painting::Rect>& rect) override { device_clip_ = rect; }
  painting::Point LogicalToDevice(painting::Point point) const override;
  void PushState() override { states_.emplace_back(clip_, transform_); }
  void PopState() override;
  painting::SizeF MeasureString(std::u16string_view, const painting::Font&,
                                const painting::StringFormat&, float) override {
    return {};
  }
  void DrawString(std::u16string_view, const painting::Font&, uint32_t, const painting::RectF&,
                  const painting::StringFormat&) override {}
  void DrawLines(const painting::Pen&, std::span<const painting::PointF>) override {}
  void FillPolygon(uint32_t, std::span<const painting::PointF>, painting::FillMode) override {}

 private:
  float dpi_ = 96;
  painting::Matrix transform_;
  painting::ClipRegion clip_;
  painting::PageUnit page_unit_ = painting::PageUnit::Display;
  float page_scale_ = 1;
  painting::MapMode map_mode_ = painting::MapMode::Text;
  painting::Point window_origin_;
  painting::Size window_extent_{1, 1};
  painting::Size viewport_extent_{1, 1};
  std::optional<painting::Rect> device_clip_;
  std::vector<std::pair<painting::ClipRegion, painting::Matrix>> states_;
};

// The measure graphics, set up for the model's layout unit: its page unit and scale, and the
// device mapped at the unit's resolution. The model's font cache follows the unit with it, so
// that measuring after a unit change uses fonts of the new unit.
class GdiPlusMeasurementAndDrawingStrategyBase : public MeasurementAndDrawingStrategy {
 public:
  using MeasurementAndDrawingStrategy::MeasurementAndDrawingStrategy;
  ~GdiPlusMeasurementAndDrawingStrategyBase() override;

  void Initialize() override;
  void OnLayoutUnitChanged() override;
  painting::Graphics* MeasureGraphics() const { return measure_graphics_.get(); }

 protected:
  // A new graphics with a new modifier for the model's layout unit.
  virtual std::unique_ptr<painting::Graphics> CreateMeasureGraphics();
  // The device mapping of the model's current layout unit.
  painting::LayoutUnitsMapping CurrentLayoutUnitsMapping() const;
  void UseCurrentFontCache();

 private:
  // The modifier is declared after the graphics it sets up, so that it goes first and puts the
  // graphics back.
  std::unique_ptr<MeasureDevicePainter> measure_device_;
  std::unique_ptr<painting::Graphics> measure_graphics_;
  std::unique_ptr<painting::GraphicsToLayoutUnitsModifier> graphics_modifier_;
};

// Adds a second measure graphics for the measurer's device-context measuring, set up for the
// layout unit as the first. The shaping measurer holds no device context, so there is none to
// release and obtain again around a unit change.
class GdiMeasurementAndDrawingStrategyBase : public GdiPlusMeasurementAndDrawingStrategyBase {
 public:
  using GdiPlusMeasurementAndDrawingStrategyBase::GdiPlusMeasurementAndDrawingStrategyBase;
  ~GdiMeasurementAndDrawingStrategyBase() override;

  void Initialize() override;
  void OnLayoutUnitChanged() override;
  painting::Graphics* HdcMeasureGraphics() const { return hdc_measure_graphics_.get(); }

 protected:
  std::unique_ptr<BoxMeasurer> CreateBoxMeasurer() override;

 private:
  std::unique_ptr<MeasureDevicePainter> hdc_measure_device_;
  std::unique_ptr<painting::Graphics> hdc_measure_graphics_;
  std::unique_ptr<painting::GraphicsToLayoutUnitsModifier> hdc_graphics_modifier_;
};

// The strategy of a server without a window: it paints nothing.
class ServerGdiMeasurementAndDrawingStrategy final : public GdiMeasurementAndDrawingStrategyBase {
 public:
  using GdiMeasurementAndDrawingStrategyBase::GdiMeasurementAndDrawingStrategyBase;
  std::unique_ptr<Painter> CreateDocumentPainter(painting::ICanvas& canvas,
                                                 const LayoutToDevice& mapping) override;
};

// The strategy of the control on screen: it paints on the canvas with the glyphs this strategy's
// measurer measured.
class GdiMeasurementAndDrawingStrategy final : public GdiMeasurementAndDrawingStrategyBase {
 public:
  using GdiMeasurementAndDrawingStrategyBase::GdiMeasurementAndDrawingStrategyBase;
  std::unique_ptr<Painter> CreateDocumentPainter(painting::ICanvas& canvas,
                                                 const LayoutToDevice& mapping) override;
};

}  // namespace qw
