// What the editing control shows while the user drags a table row or column border, drags a
// floating object or resizes a picture or shape: a feedback line, a frame, or a half-transparent
// shadow of the object at its new place. The mouse states of those gestures decide where; their
// strategies here draw on the control. Lines and frames are the view painter's overlays (drawn in
// the next paint, taken away by drawing them again); shadows are drawings deferred to the next
// paint of the page, and hidden by invalidating.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "model/core/geometry.h"
#include "model/formatting/inline_object_info.h"
#include "platform/painting/painter.h"

namespace qw {

class DocumentLayoutUnitConverter;
class OfficeImage;
class PageViewInfo;
class Painter;

// The rotation a shadow is drawn with: degrees about the centre, layout units.
struct FeedbackTransform {
  painting::PointF center;
  float angle_in_degrees = 0;
};

// What the strategies ask of the editing control.
class IFeedbackControl {
 public:
  virtual void DrawReversibleHorizontalLine(int32_t y, const PageViewInfo& page_view_info) = 0;
  virtual void DrawReversibleVerticalLine(int32_t x, const PageViewInfo& page_view_info) = 0;
  // Drawings and frames for the next paint of the page, once.
  virtual void DeferredDraw(const PageViewInfo& page_view_info,
                            std::function<void(Painter&)> draw) = 0;
  virtual void DeferredDrawReversibleFrame(const Rect& bounds,
                                           const PageViewInfo& page_view_info) = 0;
  // Paints at once; or asks for a paint.
  virtual void Refresh() = 0;
  virtual void Invalidate() = 0;
  virtual bool ReadOnly() const = 0;

 protected:
  ~IFeedbackControl() = default;
};

// The kind of box a resize acts on.
enum class FeedbackBoxKind : uint8_t { FloatingObject, InlinePicture, Other };

// What the mouse states of the gestures tell their strategies.
class IMouseHandlerFeedbackState {
 public:
  virtual IFeedbackControl& Control() const = 0;
  virtual const DocumentLayoutUnitConverter& UnitConverter() const = 0;
  virtual PageViewInfo* GetPageViewInfo() const = 0;
  // The table row and column states: the line at the state's current position.
  virtual void DrawReversibleLineCore() = 0;
  // The object's rotation, or nothing.
  [[nodiscard]] virtual std::optional<FeedbackTransform> CreateVisualFeedbackTransform() const = 0;
  // The object's bounds at the current mouse position.
  virtual Rect CalculateBoxBounds() const = 0;
  // The object's bounds, and without its border, when the gesture started.
  virtual Rect InitialShapeBounds() const = 0;
  virtual Rect InitialContentBounds() const = 0;
  // The object's bounds now, as the state tracks them.
  virtual Rect ObjectActualBounds() const = 0;
  virtual FeedbackBoxKind BoxKind() const = 0;
  // The shape's colours (ARGB) of a floating object.
  virtual uint32_t ShapeFillColor() const = 0;
  virtual uint32_t ShapeOutlineColor() const = 0;
  // The picture inside the object or the inline picture, with how it is fitted; null for none.
  virtual std::shared_ptr<const OfficeImage> Image(bool read_only) const = 0;
  virtual ImageSizeMode Sizing() const = 0;
  virtual ResizingShadowDisplayMode ShadowDisplayMode() const = 0;

 protected:
  ~IMouseHandlerFeedbackState() = default;
};

// The half-transparent shadow of an object being dragged or resized.
class ShadowedFloatingObjectPainter {
 public:
  static constexpr uint32_t kFrameColor = 0x80000000;

  explicit ShadowedFloatingObjectPainter(const DocumentLayoutUnitConverter& unit_converter)
      : unit_converter_(unit_converter) {}

  std::shared_ptr<const OfficeImage> Image() const { return image_; }
  void SetImage(std::shared_ptr<const OfficeImage> value) { image_ = std::move(value); }
  const std::optional<FeedbackTransform>& Transform() const { return transform_; }
  void SetTransform(std::optional<FeedbackTransform> value) { transform_ = value; }
  const Rect& Bounds() const { return bounds_; }
  void SetBounds(const Rect& value) { bounds_ = value; }
  const Rect& InitialShapeBounds() const { return initial_shape_bounds_; }
  void SetInitialShapeBounds(const Rect& value) { initial_shape_bounds_ = value; }
  const Rect& InitialContentBounds() const { return initial_content_bounds_; }
  void SetInitialContentBounds(const Rect& value) { initial_content_bounds_ = value; }
  uint32_t FillColor() const { return fill_color_; }
  void SetFillColor(uint32_t value) { fill_color_ = value; }
  uint32_t OutlineColor() const { return outline_color_; }
  void SetOutlineColor(uint32_t value) { outline_color_ = value; }
  float Alpha() const { return alpha_; }
  void SetAlpha(float value) { alpha_ = value; }
  ImageSizeMode SizeMode() const { return size_mode_; }
  void SetSizeMode(ImageSizeMode value) { size_mode_ = value; }
  ResizingShadowDisplayMode ShadowDisplayMode() const { return shadow_display_mode_; }
  void SetShadowDisplayMode(ResizingShadowDisplayMode value) { shadow_display_mode_ = value; }

  void Paint(Painter& graphics);
  // Core paints unturned; Paint turns the painter by the object's rotation around it.
  void PaintCore(Painter& graphics);
  // The content moved with the shape and grown by what the shape grew: the border keeps its
  // thickness.
  Rect ContentBounds() const;
  void DrawFeedbackShape(Painter& graphics, const Rect& shape, const Rect& content,
                         uint32_t fill_color, uint32_t outline_color);
  void DrawImage(Painter& graphics, const Rect& bounds);
  bool ShouldDrawImage() const {
    return shadow_display_mode_ == ResizingShadowDisplayMode::Content;
  }

 private:
  const DocumentLayoutUnitConverter& unit_converter_;
  std::shared_ptr<const OfficeImage> image_;
  std::optional<FeedbackTransform> transform_;
  Rect bounds_;
  Rect initial_shape_bounds_;
  Rect initial_content_bounds_;
  uint32_t fill_color_ = 0;
  uint32_t outline_color_ = 0;
  float alpha_ = 1.0F;
  ImageSizeMode size_mode_ = ImageSizeMode::StretchImage;
  ResizingShadowDisplayMode shadow_display_mode_ = ResizingShadowDisplayMode::Content;
};

// The colour with its alpha times 0.6: rounded to nearest for a drag, truncated for a resize.
uint32_t ShadowColorRounded(uint32_t color);
uint32_t ShadowColorTruncated(uint32_t color);
// A copy of the image with every pixel's alpha multiplied by `alpha`.
std::shared_ptr<const OfficeImage> MakeTransparentImage(const OfficeImage& image, float alpha);

// What every strategy holds: the mouse state it draws for.
class MouseHandlerStateStrategyBase {
 public:
  explicit MouseHandlerStateStrategyBase(IMouseHandlerFeedbackState& state) : state_(state) {}
  virtual ~MouseHandlerStateStrategyBase() = default;
  MouseHandlerStateStrategyBase(const MouseHandlerStateStrategyBase&) = delete;
  MouseHandlerStateStrategyBase& operator=(const MouseHandlerStateStrategyBase&) = delete;
  IMouseHandlerFeedbackState& State() const { return state_; }
  virtual void BeginVisualFeedback() = 0;
  virtual void EndVisualFeedback() = 0;

 private:
  IMouseHandlerFeedbackState& state_;
};

// The bases the mouse states hold; each gesture's state calls them.
class ResizeTableRowMouseHandlerStateStrategy : public MouseHandlerStateStrategyBase {
 public:
  using MouseHandlerStateStrategyBase::MouseHandlerStateStrategyBase;
  virtual void DrawReversibleLine(int32_t position) = 0;
  virtual void ShowVisualFeedback() = 0;
  virtual void HideVisualFeedback() { State().DrawReversibleLineCore(); }
};

class ResizeTableVirtualColumnMouseHandlerStateStrategy : public MouseHandlerStateStrategyBase {
 public:
  using MouseHandlerStateStrategyBase::MouseHandlerStateStrategyBase;
  virtual void DrawReversibleLine(int32_t position) = 0;
  virtual void ShowVisualFeedback() = 0;
  virtual void HideVisualFeedback() = 0;
};

class DragFloatingObjectManuallyMouseHandlerStateStrategy : public MouseHandlerStateStrategyBase {
 public:
  using MouseHandlerStateStrategyBase::MouseHandlerStateStrategyBase;
  virtual void ShowVisualFeedbackCore(const Rect& bounds, const PageViewInfo& page_view_info,
                                      std::shared_ptr<const OfficeImage> image) = 0;
  virtual void HideVisualFeedbackCore() = 0;
  virtual std::shared_ptr<const OfficeImage> CreateVisualFeedbackImage(
      const OfficeImage* graphic) = 0;
};

class RichEditRectangularObjectResizeMouseHandlerStateStrategy
    : public MouseHandlerStateStrategyBase {
 public:
  using MouseHandlerStateStrategyBase::MouseHandlerStateStrategyBase;
  virtual void ShowVisualFeedback() = 0;
  virtual void HideVisualFeedback() = 0;
};

// The control's strategies.
class VCLResizeTableRowMouseHandlerStateStrategy final
    : public ResizeTableRowMouseHandlerStateStrategy {
 public:
  using ResizeTableRowMouseHandlerStateStrategy::ResizeTableRowMouseHandlerStateStrategy;
  void DrawReversibleLine(int32_t position) override;
  void BeginVisualFeedback() override { State().DrawReversibleLineCore(); }
  void ShowVisualFeedback() override { State().DrawReversibleLineCore(); }
  void EndVisualFeedback() override {}
};

class VCLResizeTableVirtualColumnMouseHandlerStateStrategy final
    : public ResizeTableVirtualColumnMouseHandlerStateStrategy {
 public:
  using ResizeTableVirtualColumnMouseHandlerStateStrategy::
      ResizeTableVirtualColumnMouseHandlerStateStrategy;
  void DrawReversibleLine(int32_t position) override;
  void BeginVisualFeedback() override { State().DrawReversibleLineCore(); }
  void ShowVisualFeedback() override { State().DrawReversibleLineCore(); }
  void HideVisualFeedback() override { State().DrawReversibleLineCore(); }
  void EndVisualFeedback() override {}
};

class WinFormsDragFloatingObjectManuallyMouseHandlerStateStrategy final
    : public DragFloatingObjectManuallyMouseHandlerStateStrategy {
 public:
  using DragFloatingObjectManuallyMouseHandlerStateStrategy::
      DragFloatingObjectManuallyMouseHandlerStateStrategy;
  ShadowedFloatingObjectPainter* Painter() const { return painter_.get(); }
  void ShowVisualFeedbackCore(const Rect& bounds, const PageViewInfo& page_view_info,
                              std::shared_ptr<const OfficeImage> image) override;
  void HideVisualFeedbackCore() override { State().Control().Invalidate(); }
  std::shared_ptr<const OfficeImage> CreateVisualFeedbackImage(const OfficeImage* graphic) override;
  void BeginVisualFeedback() override;
  void EndVisualFeedback() override;

 private:
  std::shared_ptr<ShadowedFloatingObjectPainter> painter_;
};

class VCLRectangularObjectResizeMouseHandlerStateStrategy final
    : public RichEditRectangularObjectResizeMouseHandlerStateStrategy {
 public:
  using RichEditRectangularObjectResizeMouseHandlerStateStrategy::
      RichEditRectangularObjectResizeMouseHandlerStateStrategy;
  ShadowedFloatingObjectPainter* Painter() const { return painter_.get(); }
  bool UseReversibleFrame() const { return use_reversible_frame_; }
  void BeginVisualFeedback() override;
  void ShowVisualFeedback() override;
  void HideVisualFeedback() override;
  void EndVisualFeedback() override;

 private:
  void DrawReversibleFrame();
  void DrawVisualFeedback();

  std::shared_ptr<ShadowedFloatingObjectPainter> painter_;
  bool use_reversible_frame_ = false;
};

}  // namespace qw
