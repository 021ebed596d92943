// Draws the visible pages of a view onto the control's canvas: for every page shown, its sheet
// (the view's page background), then through a painter in the page's layout units, clipped to
// the page content, the page painter with the BeforePagePaint event, the selection and the marks
// that never print; the caret, the feedback overlays and the decorations follow.
//
// Coordinates: page view infos are physical (layout units of the screen, zoomed) relative to the
// view's viewport; one layout unit of the page is ScaleFactor physical units, and a physical unit
// is converted to canvas pixels at the screen resolution.
//
// Feedback lines and frames, which a window system would draw by inverting pixels, are overlays
// kept here and drawn at the end of each paint: drawing the same overlay again takes it away, and
// the control invalidates to show either. Every canvas state the paint changes is restored
// before it returns, also when a page's export throws.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "model/core/geometry.h"
#include "view/painters/selection_painters.h"
#include "view/painters/view_theme.h"
#include "view/painting/page_painter.h"
#include "view/painting/painter.h"

namespace qw {

class CanvasPainter;
class DocumentLayoutExporter;
class PageViewInfo;
class RichEditView;

namespace painting {
class ICanvas;
}

// Decorations over the drawn pages (the header and footer marks while one is edited). Pixels:
// the painter given maps one layout unit to one pixel of the canvas.
class IDecoratorPainter {
 public:
  virtual ~IDecoratorPainter() = default;
  virtual void DrawDecorators(Painter& painter, const std::vector<PageViewInfo*>& view_infos) = 0;
};

// Drawing on one page, in the page's layout units.
using DrawAtPageDelegate = std::function<void(Painter& painter)>;

enum class OverlayKind : uint8_t { HorizontalLine, VerticalLine, Frame };

// A feedback mark on a page, layout units: a line across the page at y (or x), or a frame.
struct Overlay {
  OverlayKind kind = OverlayKind::Frame;
  int32_t page_index = -1;
  Rect bounds;
  friend bool operator==(const Overlay&, const Overlay&) = default;
};

// A nearest-neighbour stretch of the picture's pixels into a new RGBA bitmap of the size; a
// missing picture gives a transparent one.
std::shared_ptr<const Picture> StretchPicture(const Picture* source, int32_t width, int32_t height);

class RichEditViewBackgroundPainter {
 public:
  RichEditViewBackgroundPainter(RichEditView& view, const ViewTheme& theme)
      : view_(view), theme_(theme) {}
  virtual ~RichEditViewBackgroundPainter() = default;
  RichEditViewBackgroundPainter(const RichEditViewBackgroundPainter&) = delete;
  RichEditViewBackgroundPainter& operator=(const RichEditViewBackgroundPainter&) = delete;

  RichEditView& View() const { return view_; }
  const ViewTheme& LookAndFeel() const { return theme_; }
  // The page colour when the document shows its background shape and sets one; otherwise the
  // view's back colour.
  virtual uint32_t ActualPageBackColor() const;
  // The area around the pages, pixels.
  virtual void Draw(painting::ICanvas& canvas, const Rect& bounds);

 private:
  RichEditView& view_;
  const ViewTheme& theme_;
};

// The skin's print-preview background: its image, stretched once per size into a bitmap of at
// least 8 x 8 pixels that later paints copy.
class RichEditViewSkinBackgroundPainter : public RichEditViewBackgroundPainter {
 public:
  using RichEditViewBackgroundPainter::RichEditViewBackgroundPainter;
  void Draw(painting::ICanvas& canvas, const Rect& bounds) override;
  const Picture* GetBackgroundBitmap(const Rect& bounds);
  int32_t BackgroundBuilds() const { return background_builds_; }

 private:
  std::shared_ptr<const Picture> background_;
  int32_t background_builds_ = 0;
};

class RichEditViewPainter {
 public:
  RichEditViewPainter(RichEditView& view, const ViewTheme& theme);
  virtual ~RichEditViewPainter();
  RichEditViewPainter(const RichEditViewPainter&) = delete;
  RichEditViewPainter& operator=(const RichEditViewPainter&) = delete;

  RichEditView& View() const { return view_; }
  const ViewTheme& LookAndFeel() const { return theme_; }
  // Offered every page before it is drawn; none raises nothing.
  void SetBeforePagePaint(const BeforePagePaintEvent* value) { before_page_paint_ = value; }
  // Gives each page's exporter the page colour; null uses the view's back colour.
  void SetBackgroundPainter(const RichEditViewBackgroundPainter* value) {
    background_painter_ = value;
  }
  int32_t MinReadableTextHeight() const { return min_readable_text_height_; }
  // The exporters' back colour: the background painter's page colour.
  uint32_t ActualPageBackColor() const;

  // The paint of the page area.
  virtual void Draw(painting::ICanvas& canvas, CustomMarkExporter* custom_mark_exporter);
  // After Draw: the decorator painters, in the order added.
  virtual void DrawDecorators(painting::ICanvas& canvas);
  void AddDecoratorPainter(std::unique_ptr<IDecoratorPainter> painter) {
    decorator_painters_.push_back(std::move(painter));
  }

  // Drawing at a page, in its layout units, at once.
  void DrawAtPageCore(painting::ICanvas& canvas, const PageViewInfo& page_view_info,
                      const DrawAtPageDelegate& draw);
  // The caret's rectangle (layout units of its page), filled.
  void DrawCaretAtPage(painting::ICanvas& canvas, const Rect& caret_bounds,
                       const PageViewInfo& page_view_info);
  // Draws the caret of the view when it has found its place.
  void DrawCaret(painting::ICanvas& canvas);

  // Feedback overlays, drawn by the next paints; the same one again takes it away.
  void DrawReversibleHorizontalLineAtPage(int32_t y, const PageViewInfo& page_view_info);
  void DrawReversibleVerticalLineAtPage(int32_t x, const PageViewInfo& page_view_info);
  void DrawReversibleFrameAtPage(const Rect& bounds, const PageViewInfo& page_view_info);
  const std::vector<Overlay>& Overlays() const { return overlays_; }
  // The next paint draws this on the page, once.
  void DeferredDraw(const PageViewInfo& page_view_info, DrawAtPageDelegate draw);
  // The next paint shows a frame around the layout bounds on the page, once.
  void DeferredDrawReversibleFrame(const Rect& bounds, const PageViewInfo& page_view_info);

  // Page units to canvas pixels for one shown page.
  LayoutToDevice PageMapping(const PageViewInfo& page_view_info) const;
  // A physical rectangle of the view in canvas pixels.
  RectF PhysicalToPixels(const Rect& physical) const;
  // Physical units per canvas pixel's worth: pixels = physical x this.
  double PixelsPerPhysicalUnit() const;

 protected:
  virtual void BeginDraw(painting::ICanvas& canvas);
  virtual void EndDraw();
  virtual void DrawPageBackgrounds(painting::ICanvas& canvas);
  // The sheet of one page, in canvas pixels.
  virtual void DrawPageBackground(painting::ICanvas& canvas,
                                  const PageViewInfo& page_view_info) = 0;
  virtual void DrawPages(painting::ICanvas& canvas);
  virtual RectF ClipPageContent(const PageViewInfo& page_view_info, Painter& painter);
  virtual void RestorePageClip(Painter& painter, const RectF& old_clip);
  virtual RectF IntersectClipBounds(const RectF& old_clip, const Rect& clip) const;
  virtual Rect GetPageBounds(const PageViewInfo& page_view_info) const;
  virtual void DrawPageContent(const PageViewInfo& page_view_info, Painter& painter);
  // Rows and table rows outside the painter's clip (and the view's visible band) are skipped.
  void LimitExportToClip(DocumentLayoutExporter& exporter, Painter& painter);
  // The view's exporter for one page.
  virtual std::unique_ptr<DocumentLayoutExporter> CreateDocumentLayoutExporter(
      Painter& painter, const PageViewInfo& page_view_info, const Rect& bounds) = 0;
  virtual void RegisterSelectionPainters(Painter& painter);
  virtual void DrawPageSelection(const PageViewInfo& page_view_info, Painter& painter);
  // The view never holds a hover item.
  virtual void DrawHoverLayout(Painter& /*painter*/) {}
  virtual void ExportCustomMarks(painting::ICanvas& canvas, CustomMarkExporter* exporter);
  virtual void DrawDecoratorPainters(Painter& painter);
  // The overlays and the deferred drawings of the pages shown.
  virtual void DrawOverlays(painting::ICanvas& canvas);
  virtual void DrawReversibleCore(Painter& painter, const Overlay& overlay,
                                  const PageViewInfo& page_view_info);

  painting::ICanvas* Canvas() const { return canvas_; }
  const PageViewInfo* FindPageViewInfo(int32_t page_index) const;

 private:
  void ToggleOverlay(const Overlay& overlay);

  RichEditView& view_;
  const ViewTheme& theme_;
  const BeforePagePaintEvent* before_page_paint_ = nullptr;            // not owned
  const RichEditViewBackgroundPainter* background_painter_ = nullptr;  // not owned
  std::vector<std::unique_ptr<IDecoratorPainter>> decorator_painters_;
  RichEditSelectionPainters selection_painters_;
  RichEditHoverPainters hover_painters_;
  painting::ICanvas* canvas_ = nullptr;  // only during Draw
  int32_t min_readable_text_height_ = 0;
  int32_t physical_left_invisible_width_ = 0;
  std::vector<Overlay> overlays_;
  struct Deferred {
    int32_t page_index;
    DrawAtPageDelegate draw;
  };
  std::vector<Deferred> deferred_;
  std::vector<Overlay> deferred_frames_;
};

}  // namespace qw
