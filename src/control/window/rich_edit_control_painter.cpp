/*
 * Paints the editing control in layers: the view's content and decorators, clipped and shifted to
 * the view's origin, then the carets in window pixels, then the queued jobs. Draw does all of it
 * inside one rendering bracket. DrawCaret and DrawDragCaret put no pixels on the screen
 * themselves; they ask Qt to repaint the bounds a caret last had. The paint that follows reaches
 * DrawCaretCore, which works out the caret's place anew from the layout and stores it as the
 * bounds for the next such request.
 */
#include "control/window/rich_edit_control_painter.h"

#include <QPainter>
#include <algorithm>
#include <utility>

#include "base/finally.h"
#include "control/server/inner_rich_edit_control.h"
#include "control/window/rich_edit_control_base.h"
#include "platform/painting/canvas.h"
#include "view/core/caret_position.h"
#include "view/core/rich_edit_view.h"
#include "view/painters/view_painter.h"

namespace qw {

namespace {

// Empty (of no width or height) where they do not meet.
Rect Intersect(const Rect& a, const Rect& b) {
  const int32_t left = std::max(a.left, b.left);
  const int32_t top = std::max(a.top, b.top);
  // The outer max keeps the far edge from falling behind the near one: spans 0..10 and 20..30 give
  // left 20 and right max(20, 10) = 20, a width of 0 rather than -10.
  return {left, top, std::max(left, std::min(a.right, b.right)),
          std::max(top, std::min(a.bottom, b.bottom))};
}

bool Intersects(const Rect& a, const Rect& b) {
  // Strict comparisons, so rectangles that merely share an edge, such as 0..10 and 10..20, do not
  // meet.
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

}  // namespace

void QtInvertingSurface::InvertRect(const Rect& pixels) {
  painter_.save();
  // Xor with white flips the colour bits of each pixel, so the same rectangle inverted twice is
  // back as it was. The save and restore keep this mode from leaking into later drawing on the
  // same painter.
  painter_.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
  painter_.fillRect(pixels.left, pixels.top, pixels.Width(), pixels.Height(), Qt::white);
  painter_.restore();
}

void RichEditControlPainter::Draw(painting::ICanvas& canvas, IInvertingSurface& surface) {
  if (control_.InnerControl() == nullptr) return;
  RichEditView* view = control_.ViewHost().ActiveView();
  RichEditViewPainter* view_painter = control_.Painting().ViewPainter();
  control_.BeginDocumentRendering();
  Finally end_rendering([this] { control_.EndDocumentRendering(); });
  // The jobs queued for the end of a paint are not run on this return; they wait for a later
  // paint.
  if (view == nullptr || view_painter == nullptr) return;
  {
    // The clip and the shift hold for this block alone: the carets and the queued jobs below need
    // the canvas as it came in.
    canvas.Save();
    Finally restore([&canvas] { canvas.Restore(); });
    // What lies outside the paint's rectangle is not drawn, and the painters skip it.
    const Rect client = Intersect(control_.ClientBoundsValue(), control_.PaintBounds());
    canvas.SetClipRect(
        painting::RectF{static_cast<float>(client.left), static_cast<float>(client.top),
                        static_cast<float>(client.Width()), static_cast<float>(client.Height())});
    // The view draws from its own origin; the window puts it at the view bounds' corner.
    const Point origin = control_.ViewPixelOrigin();
    if (origin.x != 0 || origin.y != 0) {
      painting::Matrix m = canvas.Transform();
      m.Translate(static_cast<float>(origin.x), static_cast<float>(origin.y));
      canvas.SetTransform(m);
    }
    view->SelectionLayout().Update();
    view_painter->Draw(canvas, nullptr);
    view_painter->DrawDecorators(canvas);
    control_.Painting().RecordPaintedLayout();
  }
  // The carets are in window pixels.
  Caret& caret = control_.Carets().Main();
  if (!caret.IsHidden()) DrawCaretCore(caret, surface);
  if (DragCaret* drag_caret = control_.Carets().Drag(); drag_caret && !drag_caret->IsHidden())
    DrawCaretCore(*drag_caret, surface);
  // The queue is emptied before the jobs run, so a job that registers another adds it to the next
  // paint and does not grow the list being walked.
  std::vector<DrawDelegate> deferred = std::exchange(deferred_draws_, {});
  for (const DrawDelegate& draw : deferred) draw(canvas);
}

void RichEditControlPainter::DrawCaret() {
  const Rect bounds = control_.Carets().Main().Bounds();
  // A caret without an area has no usable rectangle to repaint, so the whole control is repainted
  // and the paint finds its place.
  if (bounds.Width() <= 0 || bounds.Height() <= 0) {
    control_.update();
    return;
  }
  control_.update(bounds.left - 1, bounds.top - 1, bounds.Width() + 2, bounds.Height() + 2);
}

void RichEditControlPainter::DrawDragCaret() {
  const DragCaret* caret = control_.Carets().Drag();
  if (caret == nullptr) return;
  const Rect bounds = caret->Bounds();
  control_.update(bounds.left - 1, bounds.top - 1, bounds.Width() + 2, bounds.Height() + 2);
}

void RichEditControlPainter::DeferredDrawReversibleFrame(const Rect& bounds,
                                                         const PageViewInfo& page) {
  // The bounds are copied but the page is held by reference, so it must live until the job has
  // run. The view painter is looked up only then, as it may be another one, or none, by that time.
  RegisterDeferredDraw([this, bounds, &page](painting::ICanvas& /*canvas*/) {
    if (RichEditViewPainter* painter = control_.Painting().ViewPainter())
      painter->DrawReversibleFrameAtPage(bounds, page);
  });
}

void RichEditControlPainter::DrawReversibleHorizontalLine(int32_t y, const PageViewInfo& page) {
  if (RichEditViewPainter* painter = control_.Painting().ViewPainter()) {
    painter->DrawReversibleHorizontalLineAtPage(y, page);
    control_.update();
  }
}

void RichEditControlPainter::DrawReversibleVerticalLine(int32_t x, const PageViewInfo& page) {
  if (RichEditViewPainter* painter = control_.Painting().ViewPainter()) {
    painter->DrawReversibleVerticalLineAtPage(x, page);
    control_.update();
  }
}

void RichEditControlPainter::DrawCaretCore(Caret& caret, IInvertingSurface& surface) {
  RichEditView* view = control_.ViewHost().ActiveView();
  if (view == nullptr ||
      !caret.ShouldDrawCaret(control_.GetInnerControl()->GetSimpleDocumentModel()))
    return;
  CaretPosition& position = caret.GetCaretPosition(*view);
  if (!position.Update(DocumentLayoutDetailsLevel::Character)) return;
  const PageViewInfo* page = position.GetPageViewInfo();
  if (page == nullptr) return;
  // The page's visible part, its padding included.
  const Rect padding = view->ActualPadding();
  const Rect logical = view->CreateLogicalRectangle(*page, view->Bounds());
  const Rect visible = {logical.left - padding.left, logical.top - padding.top,
                        logical.right + padding.right, logical.bottom + padding.bottom};
  const Rect bounds = position.CalculateCaretBounds();
  // A zero-width caret still touches the area it stands in.
  const Rect probe = {bounds.left, bounds.top, std::max(bounds.right, bounds.left + 1),
                      std::max(bounds.bottom, bounds.top + 1)};
  if (!Intersects(probe, visible)) return;
  // The true bounds are clipped here, not the widened probe; a zero width is made up for below, in
  // pixels.
  const Rect clipped = Intersect(bounds, visible);
  Rect pixels = control_.GetPixelPhysicalBounds(page, clipped);
  // Stored even when nothing is drawn, so that the bounds do not keep an old place.
  caret.SetBounds(pixels);
  if (pixels == Rect{} || pixels.Width() < 0 || pixels.Height() < 0) return;
  // A thin caret can shrink to nothing in pixels: left 120 and right 120 become 120..121, so at
  // least one pixel is inverted.
  pixels.right = std::max(pixels.right, pixels.left + 1);
  pixels.bottom = std::max(pixels.bottom, pixels.top + 1);
  caret.SetBounds(pixels);
  caret.Draw(surface);
}

}  // namespace qw
