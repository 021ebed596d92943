/*
 * Draws the feedback shown while objects are dragged or resized with the mouse: a translucent
 * shadow of the object, a reversible frame, or a reversible line for table rows and columns. The
 * strategies read geometry, colours and pictures from State() and hand them to a shared
 * ShadowedFloatingObjectPainter, which the control runs later through DeferredDraw.
 * BeginVisualFeedback must come first, since it creates the painter and, for resizing, chooses
 * between shadow and frame. Showing then updates bounds and transform and refreshes the control,
 * and EndVisualFeedback drops the painter.
 */
#include "view/feedback/mouse_feedback.h"

#include <algorithm>
#include <cmath>

#include "base/finally.h"
#include "model/core/layout_unit_converters.h"
#include "model/images/office_image.h"
#include "platform/images/picture.h"
#include "view/painters/view_painter.h"
#include "view/painting/document_layout_exporter.h"
#include "view/painting/painter.h"

namespace qw {

namespace {

// The share of opacity a shadow keeps, for colours and pictures alike. ShadowColorTruncated spells
// the same share as 3 / 5, so the two must change together.
constexpr float kShadowAlpha = 0.6F;
// The longest side of a dragged object's shadow picture, in pixels: more than a screen shows.
constexpr double kMaxFeedbackSide = 4096;

// Replaces the top byte and keeps the lower 24 bits. Alpha must lie in 0 to 255, as higher bits
// are shifted out.
uint32_t WithAlpha(uint32_t color, uint32_t alpha) { return (alpha << 24) | (color & 0x00FFFFFF); }

RectF ToRectF(const Rect& r) {
  return {static_cast<float>(r.left), static_cast<float>(r.top), static_cast<float>(r.Width()),
          static_cast<float>(r.Height())};
}

// Pixels of the picture with their alpha scaled; the white of a cleared image stays transparent.
std::shared_ptr<const Picture> ScaleAlpha(const Picture& picture, float alpha) {
  // The conversion guarantees four bytes a pixel with alpha last, which the index 4 * x + 3 relies
  // on. The colour bytes stay as they are; an alpha of 200 scaled by 0.6 becomes 120.
  Bitmap pixels = ConvertBitmap(picture.Pixels(), PixelFormat::Rgba32);
  for (int32_t y = 0; y < pixels.height; ++y) {
    std::span<uint8_t> row = pixels.Row(y);
    for (int32_t x = 0; x < pixels.width; ++x) {
      uint8_t& a = row[static_cast<size_t>(4 * x + 3)];
      a = static_cast<uint8_t>(std::lround(a * alpha));
    }
  }
  return Picture::FromBitmap(std::move(pixels));
}

}  // namespace

// Rounds to the nearest alpha: 128 x 0.6 = 76.8 gives 77, where ShadowColorTruncated gives 76.
// Dragging uses this one, resizing the other.
uint32_t ShadowColorRounded(uint32_t color) {
  return WithAlpha(color, static_cast<uint32_t>(std::lround((color >> 24) * kShadowAlpha)));
}

uint32_t ShadowColorTruncated(uint32_t color) {
  // 0.6 is not exact in binary: 255 x 0.6 must stay 153, not fall to 152.
  return WithAlpha(color, (color >> 24) * 3 / 5);
}

// Returns null when the image has no native picture or an empty one, so callers have to check the
// result.
std::shared_ptr<const OfficeImage> MakeTransparentImage(const OfficeImage& image, float alpha) {
  std::shared_ptr<const Picture> native = image.NativeImage();
  if (!native || native->IsEmpty()) return nullptr;
  return std::make_shared<OfficeImage>(ScaleAlpha(*native, alpha));
}

// Shadow painter -------------------------------------------------------------------------------

Rect ShadowedFloatingObjectPainter::ContentBounds() const {
  // The borders between shape and content keep their initial thickness while the shape moves or
  // grows. With shape (0, 0, 100, 80), content (10, 10, 90, 70) and new bounds (50, 50, 250, 150),
  // the width is 80 + 200 - 100 = 180 and the content (60, 60, 240, 140): still 10 on each side.
  const Rect& s0 = initial_shape_bounds_;
  const Rect& c0 = initial_content_bounds_;
  const int32_t left = c0.left + bounds_.left - s0.left;
  const int32_t top = c0.top + bounds_.top - s0.top;
  const int32_t width = c0.Width() + bounds_.Width() - s0.Width();
  const int32_t height = c0.Height() + bounds_.Height() - s0.Height();
  return {left, top, left + width, top + height};
}

void ShadowedFloatingObjectPainter::Paint(Painter& graphics) {
  if (!transform_) {
    PaintCore(graphics);
    return;
  }
  graphics.PushRotationTransform(transform_->center, transform_->angle_in_degrees);
  graphics.PushSmoothingMode(true);
  // Pops in the reverse order of the pushes, and also when PaintCore throws, so the painter's
  // state does not leak into later drawing.
  Finally restore([&] {
    graphics.PopSmoothingMode();
    graphics.PopTransform();
  });
  PaintCore(graphics);
}

// Back to front: fill and outline, then the picture, then the one-unit frame, which therefore
// stays visible over the picture.
void ShadowedFloatingObjectPainter::PaintCore(Painter& graphics) {
  const Rect content = ContentBounds();
  DrawFeedbackShape(graphics, bounds_, content, fill_color_, outline_color_);
  if (image_ && ShouldDrawImage()) DrawImage(graphics, content);
  graphics.DrawRectangle(graphics.GetPen(kFrameColor, 1), bounds_);
}

void ShadowedFloatingObjectPainter::DrawFeedbackShape(Painter& graphics, const Rect& s,
                                                      const Rect& c, uint32_t fill_color,
                                                      uint32_t outline_color) {
  if (!IsNoColor(fill_color)) graphics.FillRectangle(fill_color, c);
  // Equal initial bounds mean there is no border to draw, as for inline pictures.
  if (initial_shape_bounds_ == initial_content_bounds_) return;
  // The left and right bands take the full height, the top and bottom ones only the span between
  // them. The bands must not overlap: the colours are translucent, and a corner painted twice
  // would come out darker.
  graphics.FillRectangle(outline_color, Rect{s.left, s.top, c.left, s.bottom});
  graphics.FillRectangle(outline_color, Rect{c.left, s.top, c.right, c.top});
  graphics.FillRectangle(outline_color, Rect{c.right, s.top, s.right, s.bottom});
  graphics.FillRectangle(outline_color, Rect{c.left, c.bottom, c.right, s.bottom});
}

void ShadowedFloatingObjectPainter::DrawImage(Painter& graphics, const Rect& bounds) {
  // Full opacity needs no scaled copy; this path stretches the picture and ignores size_mode_.
  if (alpha_ == 1.0F) {
    graphics.DrawImage(*image_, bounds, ImageSizeMode::StretchImage);
    return;
  }
  std::shared_ptr<const OfficeImage> transparent = MakeTransparentImage(*image_, alpha_);
  if (!transparent) return;
  // Keeps the picture inside the content bounds whatever the size mode does. The clip changes only
  // after the null check, so the early return has nothing to restore.
  const RectF old_clip = graphics.ApplyClipBounds(ToRectF(bounds));
  Finally restore([&] { graphics.RestoreClipBounds(old_clip); });
  graphics.DrawImage(*transparent, bounds, size_mode_);
}

// Table lines ------------------------------------------------------------------------------------

void VCLResizeTableRowMouseHandlerStateStrategy::DrawReversibleLine(int32_t position) {
  if (PageViewInfo* info = State().GetPageViewInfo()) {
    State().Control().DrawReversibleHorizontalLine(position, *info);
    State().Control().Invalidate();
  }
}

void VCLResizeTableVirtualColumnMouseHandlerStateStrategy::DrawReversibleLine(int32_t position) {
  if (PageViewInfo* info = State().GetPageViewInfo()) {
    State().Control().DrawReversibleVerticalLine(position, *info);
    State().Control().Invalidate();
  }
}

// Dragging a floating object -----------------------------------------------------------------

void WinFormsDragFloatingObjectManuallyMouseHandlerStateStrategy::BeginVisualFeedback() {
  // No alpha is set here, unlike for resizing: CreateVisualFeedbackImage already scales its
  // picture, and a second 0.6 would leave 0.36.
  painter_ = std::make_shared<ShadowedFloatingObjectPainter>(State().UnitConverter());
  painter_->SetInitialShapeBounds(State().InitialShapeBounds());
  painter_->SetInitialContentBounds(State().InitialContentBounds());
  painter_->SetFillColor(ShadowColorRounded(State().ShapeFillColor()));
  painter_->SetOutlineColor(ShadowColorRounded(State().ShapeOutlineColor()));
}

std::shared_ptr<const OfficeImage>
WinFormsDragFloatingObjectManuallyMouseHandlerStateStrategy::CreateVisualFeedbackImage(
    const OfficeImage* graphic) {
  const DocumentLayoutUnitConverter& converter = State().UnitConverter();
  const float dpi = converter.ScreenDpi();
  const Rect content = State().InitialContentBounds();
  // At least one pixel each way, even for content of no width or height.
  int32_t width = std::max(1, converter.LayoutUnitsToPixels(content.Width(), dpi));
  int32_t height = std::max(1, converter.LayoutUnitsToPixels(content.Height(), dpi));
  // The shadow is stretched over the object's bounds when it is drawn, so an object wider or
  // taller than a picture may be gets a smaller shadow of the same proportions.
  const double longest = std::max(width, height);
  if (longest > kMaxFeedbackSide) {
    // For example, 8192 x 1000 gets the scale 0.5 and becomes 4096 x 500. The lower limit is
    // applied again because a very thin side can be truncated to 0.
    const double scale = kMaxFeedbackSide / longest;
    width = std::max(1, static_cast<int32_t>(width * scale));
    height = std::max(1, static_cast<int32_t>(height * scale));
  }
  std::shared_ptr<const Picture> native = graphic ? graphic->NativeImage() : nullptr;
  const OfficeImage image(StretchPicture(native.get(), width, height));
  return MakeTransparentImage(image, kShadowAlpha);
}

void WinFormsDragFloatingObjectManuallyMouseHandlerStateStrategy::ShowVisualFeedbackCore(
    const Rect& bounds, const PageViewInfo& page_view_info,
    std::shared_ptr<const OfficeImage> image) {
  if (!image || !painter_) return;
  painter_->SetImage(std::move(image));
  painter_->SetBounds(bounds);
  painter_->SetTransform(State().CreateVisualFeedbackTransform());
  // The callback holds its own reference, so the painter outlives EndVisualFeedback if the drawing
  // runs later. It is the same object, not a snapshot: changes made before the drawing show in it.
  std::shared_ptr<ShadowedFloatingObjectPainter> painter = painter_;
  State().Control().DeferredDraw(page_view_info,
                                 [painter](qw::Painter& graphics) { painter->Paint(graphics); });
  State().Control().Refresh();
}

void WinFormsDragFloatingObjectManuallyMouseHandlerStateStrategy::EndVisualFeedback() {
  // A deferred drawing may still hold the painter; without the image it no longer draws the
  // picture.
  if (painter_) painter_->SetImage(nullptr);
  painter_.reset();
}

// Resizing an object -----------------------------------------------------------------------------

void VCLRectangularObjectResizeMouseHandlerStateStrategy::BeginVisualFeedback() {
  IMouseHandlerFeedbackState& state = State();
  // A painter left from an earlier resize would make the choice of use_reversible_frame_ below
  // wrong for a box of kind Other.
  painter_.reset();
  switch (state.BoxKind()) {
    case FeedbackBoxKind::FloatingObject:
      painter_ = std::make_shared<ShadowedFloatingObjectPainter>(state.UnitConverter());
      painter_->SetAlpha(kShadowAlpha);
      painter_->SetInitialShapeBounds(state.InitialShapeBounds());
      painter_->SetInitialContentBounds(state.InitialContentBounds());
      painter_->SetFillColor(ShadowColorTruncated(state.ShapeFillColor()));
      painter_->SetOutlineColor(ShadowColorTruncated(state.ShapeOutlineColor()));
      if (std::shared_ptr<const OfficeImage> image = state.Image(state.Control().ReadOnly())) {
        painter_->SetImage(std::move(image));
        painter_->SetTransform(state.CreateVisualFeedbackTransform());
      }
      break;
    case FeedbackBoxKind::InlinePicture:
      painter_ = std::make_shared<ShadowedFloatingObjectPainter>(state.UnitConverter());
      painter_->SetAlpha(kShadowAlpha);
      painter_->SetInitialShapeBounds(state.InitialShapeBounds());
      // The shape bounds serve as content bounds too, so no outline bands are drawn and the
      // picture fills the whole box.
      painter_->SetInitialContentBounds(state.InitialShapeBounds());
      painter_->SetImage(state.Image(state.Control().ReadOnly()));
      painter_->SetSizeMode(state.Sizing());
      painter_->SetShadowDisplayMode(state.ShadowDisplayMode());
      break;
    case FeedbackBoxKind::Other:
      break;
  }
  // Fixed here for the whole resize; showing and hiding follow this flag. The frame is drawn at
  // once, whereas the shadow waits for ShowVisualFeedback.
  use_reversible_frame_ = painter_ == nullptr;
  if (use_reversible_frame_) DrawReversibleFrame();
}

void VCLRectangularObjectResizeMouseHandlerStateStrategy::DrawReversibleFrame() {
  if (PageViewInfo* info = State().GetPageViewInfo()) {
    State().Control().DeferredDrawReversibleFrame(State().ObjectActualBounds(), *info);
    State().Control().Refresh();
  }
}

void VCLRectangularObjectResizeMouseHandlerStateStrategy::DrawVisualFeedback() {
  PageViewInfo* info = State().GetPageViewInfo();
  if (info == nullptr || !painter_) return;
  // Bounds and transform are read anew on each call, so the shadow follows the current size and
  // rotation.
  painter_->SetBounds(State().CalculateBoxBounds());
  painter_->SetTransform(State().CreateVisualFeedbackTransform());
  std::shared_ptr<ShadowedFloatingObjectPainter> painter = painter_;
  State().Control().DeferredDraw(*info,
                                 [painter](qw::Painter& graphics) { painter->Paint(graphics); });
  State().Control().Refresh();
}

void VCLRectangularObjectResizeMouseHandlerStateStrategy::ShowVisualFeedback() {
  if (use_reversible_frame_)
    DrawReversibleFrame();
  else
    DrawVisualFeedback();
}

void VCLRectangularObjectResizeMouseHandlerStateStrategy::HideVisualFeedback() {
  // Repaints only in shadow mode; in frame mode hiding does nothing.
  if (!use_reversible_frame_) State().Control().Invalidate();
}

void VCLRectangularObjectResizeMouseHandlerStateStrategy::EndVisualFeedback() {
  // Repaints in both modes, unlike HideVisualFeedback. Afterwards DrawVisualFeedback does nothing
  // until BeginVisualFeedback makes a new painter.
  State().Control().Invalidate();
  painter_.reset();
}

}  // namespace qw
