/*
 * Paints the shown pages of a view in passes over the same list of page view infos: the sheets
 * first, then each page's content with its selection, then the marks that never print, then the
 * overlays. Passes that draw on a page wrap the canvas in a painter with that page's own mapping,
 * so the drawing code works in page layout units. Draw keeps its canvas and the text height limit
 * for the page export in members set by BeginDraw; the caret and the decorators are separate calls
 * that take the canvas as an argument. Overlays and deferred drawings remember a page index and
 * look the page up again when painted, so those on a page not shown are skipped.
 */
#include "view/painters/view_painter.h"

#include <algorithm>
#include <cmath>

#include "base/finally.h"
#include "layout/boxes/box_measurer.h"
#include "layout/boxes/document_layout.h"
#include "model/core/formatting_mark_visibility_options.h"
#include "model/core/layout_unit_converters.h"
#include "model/formatting/document_settings.h"
#include "platform/images/picture.h"
#include "platform/painting/canvas.h"
#include "view/core/caret_position.h"
#include "view/core/rich_edit_view.h"
#include "view/painting/document_layout_exporter.h"
#include "view/painting/graphics_exporter.h"
#include "view/painting/not_printable_marks.h"

namespace qw {

namespace {

constexpr int32_t kMinBackgroundBitmapSize = 8;
constexpr uint32_t kCaretColor = 0xFF000000;
constexpr uint32_t kOverlayColor = 0xFF000000;

// Canvas state that a page's drawing changes, put back also when the drawing throws.
class CanvasStateGuard {
 public:
  explicit CanvasStateGuard(painting::ICanvas& canvas) : canvas_(canvas) { canvas_.Save(); }
  ~CanvasStateGuard() { canvas_.Restore(); }
  // A copy would call Restore a second time for one Save and unbalance the canvas's state stack.
  CanvasStateGuard(const CanvasStateGuard&) = delete;
  CanvasStateGuard& operator=(const CanvasStateGuard&) = delete;

 private:
  painting::ICanvas& canvas_;
};

// What the pass of marks that never print reads of the view.
class MarksView final : public INotPrintableMarksView {
 public:
  explicit MarksView(RichEditView& view) : view_(view) {}
  float ScaleFactor() const override { return view_.ScaleFactor(); }
  // A page that is not among the shown ones has no placement, so its bounds come back unchanged,
  // still in page units and without the zoom.
  Rect GetPhysicalBounds(const Page& page, const Rect& bounds) const override {
    const PageViewInfo* info = view_.LookupPageViewInfoByPage(page);
    return info ? view_.CreatePhysicalRectangle(*info, bounds) : bounds;
  }

 private:
  RichEditView& view_;
};

}  // namespace

// Walks the target and picks one source pixel for each, rounding down. Stretching 4 columns to 8,
// target column 5 reads source column 5 * 4 / 8 = 2. As x stays below width, the source index
// stays below the source's width, and rows work the same way.
std::shared_ptr<const Picture> StretchPicture(const Picture* source, int32_t width,
                                              int32_t height) {
  Bitmap target = Bitmap::Create(width, height, PixelFormat::Rgba32);
  if (source == nullptr || source->IsEmpty()) return Picture::FromBitmap(std::move(target));
  // The copy below moves four bytes for each pixel, so the source has to be in the target's format
  // first.
  const Bitmap pixels = ConvertBitmap(source->Pixels(), PixelFormat::Rgba32);
  for (int32_t y = 0; y < height; ++y) {
    // The product is formed in 64 bits because it can pass the 32-bit range: row 50000 of a source
    // 50000 high gives 2500000000 before the division.
    const int32_t sy = static_cast<int32_t>(static_cast<int64_t>(y) * pixels.height / height);
    std::span<const uint8_t> from = pixels.Row(sy);
    std::span<uint8_t> to = target.Row(y);
    for (int32_t x = 0; x < width; ++x) {
      const int32_t sx = static_cast<int32_t>(static_cast<int64_t>(x) * pixels.width / width);
      std::copy_n(from.begin() + 4 * sx, 4, to.begin() + 4 * x);
    }
  }
  return Picture::FromBitmap(std::move(target));
}

// Background painters -------------------------------------------------------------------------

uint32_t RichEditViewBackgroundPainter::ActualPageBackColor() const {
  const DocumentSettings& settings = view_.DocumentSettings();
  // A document that shows its background shape but has no page colour set still falls through to
  // the view's colour.
  if (settings.DisplayBackgroundShape() && !IsNoColor(settings.PageBackColor()))
    return settings.PageBackColor();
  return view_.ActualBackColor();
}

void RichEditViewBackgroundPainter::Draw(painting::ICanvas& canvas, const Rect& bounds) {
  // The OR forces full opacity whatever alpha the theme colour carries: 0x00696969 is filled as
  // 0xFF696969.
  canvas.FillRect(
      painting::Brush{theme_.backdrop_color | 0xFF000000},
      painting::RectF{static_cast<float>(bounds.left), static_cast<float>(bounds.top),
                      static_cast<float>(bounds.Width()), static_cast<float>(bounds.Height())});
}

// Keeps one bitmap, matched by size alone, so going back and forth between two sizes stretches the
// image each time. The pointer returned belongs to background_ and holds only until a call with
// another size replaces it.
const Picture* RichEditViewSkinBackgroundPainter::GetBackgroundBitmap(const Rect& bounds) {
  const int32_t width = std::max(kMinBackgroundBitmapSize, bounds.Width());
  const int32_t height = std::max(kMinBackgroundBitmapSize, bounds.Height());
  if (background_ && background_->Width() == width && background_->Height() == height)
    return background_.get();
  background_ = StretchPicture(LookAndFeel().print_preview_background.image.get(), width, height);
  // Counts stretches, not paints: a paint that finds the bitmap in the right size leaves it alone.
  ++background_builds_;
  return background_.get();
}

void RichEditViewSkinBackgroundPainter::Draw(painting::ICanvas& canvas, const Rect& bounds) {
  if (!LookAndFeel().print_preview_background.image) {
    RichEditViewBackgroundPainter::Draw(canvas, bounds);
    return;
  }
  const Picture* bitmap = GetBackgroundBitmap(bounds);
  // The target rectangle takes the bitmap's size rather than that of the bounds, so the pixels are
  // not scaled again. For bounds 3 pixels wide the bitmap is 8 wide, and it is drawn 8 wide.
  canvas.DrawPicture(
      *bitmap,
      painting::RectF{static_cast<float>(bounds.left), static_cast<float>(bounds.top),
                      static_cast<float>(bitmap->Width()), static_cast<float>(bitmap->Height())});
}

// RichEditViewPainter -------------------------------------------------------------------------

RichEditViewPainter::RichEditViewPainter(RichEditView& view, const ViewTheme& theme)
    : view_(view), theme_(theme) {}

RichEditViewPainter::~RichEditViewPainter() = default;

uint32_t RichEditViewPainter::ActualPageBackColor() const {
  return background_painter_ ? background_painter_->ActualPageBackColor() : view_.ActualBackColor();
}

double RichEditViewPainter::PixelsPerPhysicalUnit() const {
  const DocumentLayoutUnitConverter& converter = view_.LayoutUnitConverter();
  // Converting a single unit yields a real factor, so callers can sum their coordinates first and
  // multiply once, instead of rounding each part to whole pixels.
  return converter.LayoutUnitsToPixelsF(1.0F, converter.ScreenDpi());
}

// The zoom goes into the scale only, since the client bounds are already zoomed. With k = 0.5,
// zoom 2, view left 20, client left 100 and 30 units scrolled away on the left, the scale is 1 and
// the x offset is 0.5 * (20 + 100 - 30) = 45. Only the horizontal scroll is taken off here, as
// client.top is already relative to the viewport.
LayoutToDevice RichEditViewPainter::PageMapping(const PageViewInfo& page_view_info) const {
  const double k = PixelsPerPhysicalUnit();
  const Rect& client = page_view_info.ClientBounds();
  const Rect view_bounds = view_.Bounds();
  const double scale = k * view_.ScaleFactor();
  return {scale, scale,
          k * (static_cast<double>(view_bounds.left) + client.left -
               view_.GetPhysicalLeftInvisibleWidth()),
          k * (static_cast<double>(view_bounds.top) + client.top)};
}

// Uses the same origin as PageMapping, so the two must change together. The size is multiplied by
// k without ScaleFactor because a physical rectangle is zoomed already: at k = 0.5 a width of 200
// gives 100 pixels.
RectF RichEditViewPainter::PhysicalToPixels(const Rect& physical) const {
  const double k = PixelsPerPhysicalUnit();
  const Rect view_bounds = view_.Bounds();
  const double left = k * (static_cast<double>(view_bounds.left) + physical.left -
                           view_.GetPhysicalLeftInvisibleWidth());
  const double top = k * (static_cast<double>(view_bounds.top) + physical.top);
  return {static_cast<float>(left), static_cast<float>(top),
          static_cast<float>(k * physical.Width()), static_cast<float>(k * physical.Height())};
}

// Compares the page's own index, not its position in the list, which holds just the pages shown.
// Null means the page is not shown, and callers then skip the drawing.
const PageViewInfo* RichEditViewPainter::FindPageViewInfo(int32_t page_index) const {
  RichEditViewPageViewInfoCollection& infos = view_.PageViewInfos();
  for (int32_t i = 0; i < infos.Count(); ++i)
    if (infos.GetItem(i)->Index() == page_index) return infos.GetItem(i);
  return nullptr;
}

void RichEditViewPainter::BeginDraw(painting::ICanvas& canvas) {
  canvas_ = &canvas;
  // Depends on both the zoom and the canvas's vertical resolution, so it is worked out again for
  // each paint, before DrawPageContent hands it to the exporter.
  min_readable_text_height_ = CalculateMinReadableTextHeight(view_.LayoutUnitConverter(),
                                                             view_.ZoomFactor(), canvas.DpiY());
  physical_left_invisible_width_ = view_.GetPhysicalLeftInvisibleWidth();
}

void RichEditViewPainter::EndDraw() { canvas_ = nullptr; }

void RichEditViewPainter::Draw(painting::ICanvas& canvas,
                               CustomMarkExporter* custom_mark_exporter) {
  BeginDraw(canvas);
  // Declared before the guard, so it is destroyed after it: the canvas state is put back first,
  // and then canvas_ is cleared, on a normal return and on a throw alike.
  Finally end_draw([this] { EndDraw(); });
  CanvasStateGuard guard(canvas);
  // All sheets are laid down before any content, so the sheet of a later page cannot cover what
  // was drawn on an earlier one.
  DrawPageBackgrounds(canvas);
  DrawPages(canvas);
  ExportCustomMarks(canvas, custom_mark_exporter);
  DrawOverlays(canvas);
}

void RichEditViewPainter::DrawPageBackgrounds(painting::ICanvas& canvas) {
  RichEditViewPageViewInfoCollection& infos = view_.PageViewInfos();
  for (int32_t i = 0; i < infos.Count(); ++i) DrawPageBackground(canvas, *infos.GetItem(i));
}

void RichEditViewPainter::DrawPages(painting::ICanvas& canvas) {
  RichEditViewPageViewInfoCollection& infos = view_.PageViewInfos();
  CustomBoxMeasurer* measurer = view_.DocumentLayout().Measurer();
  for (int32_t i = 0; i < infos.Count(); ++i) {
    const PageViewInfo& info = *infos.GetItem(i);
    // One guard for each page keeps its mapping and clip from reaching the next. It is made before
    // the painter, so the painter is gone by the time the canvas state is restored.
    CanvasStateGuard guard(canvas);
    CanvasPainter painter(canvas, PageMapping(info), measurer);
    const RectF old_clip = ClipPageContent(info, painter);
    DrawPageContent(info, painter);
    DrawPageSelection(info, painter);
    // Hover drawing comes after the clip is put back, so it is not cut to the page content as the
    // export and the selection are.
    RestorePageClip(painter, old_clip);
    DrawHoverLayout(painter);
  }
}

// An infinite old clip sets no limit, so the new bounds are taken whole. Otherwise the overlap is
// returned: an old clip at (10, 0) sized 100 x 50 and a clip from (0, 20) to (60, 80) give (10,
// 20) sized 50 x 30.
RectF RichEditViewPainter::IntersectClipBounds(const RectF& old_clip, const Rect& clip) const {
  const RectF bounds{static_cast<float>(clip.left), static_cast<float>(clip.top),
                     static_cast<float>(clip.Width()), static_cast<float>(clip.Height())};
  if (IsInfiniteClipBounds(old_clip)) return bounds;
  const float left = std::max(old_clip.x, bounds.x);
  const float top = std::max(old_clip.y, bounds.y);
  const float right = std::min(old_clip.x + old_clip.width, bounds.x + bounds.width);
  const float bottom = std::min(old_clip.y + old_clip.height, bounds.y + bounds.height);
  // Without overlap the differences would be zero or negative, so an empty rectangle is returned
  // instead. The negated form also catches an edge that is not a number.
  if (!(right > left) || !(bottom > top)) return {};
  return {left, top, right - left, bottom - top};
}

// Narrows the painter's clip and returns the previous one, which the caller passes to
// RestorePageClip unless a canvas guard undoes the change for it.
RectF RichEditViewPainter::ClipPageContent(const PageViewInfo& page_view_info, Painter& painter) {
  const RectF old_clip = painter.RectangularClipBounds();
  painter.SetClipBounds(
      IntersectClipBounds(old_clip, view_.CalculatePageContentClipBounds(page_view_info)));
  return old_clip;
}

void RichEditViewPainter::RestorePageClip(Painter& painter, const RectF& old_clip) {
  painter.SetClipBounds(old_clip);
}

Rect RichEditViewPainter::GetPageBounds(const PageViewInfo& page_view_info) const {
  const Rect& bounds = page_view_info.GetPage()->Bounds();
  // Moves the page to the origin, because PageMapping already places it on the canvas. A page from
  // (500, 300) to (900, 1000) gives (0, 0) to (400, 700).
  return {0, 0, bounds.Width(), bounds.Height()};
}

void RichEditViewPainter::DrawPageContent(const PageViewInfo& page_view_info, Painter& painter) {
  const Rect bounds = GetPageBounds(page_view_info);
  std::unique_ptr<DocumentLayoutExporter> exporter =
      CreateDocumentLayoutExporter(painter, page_view_info, bounds);
  exporter->SetShowWhitespace(view_.FormattingMarkVisibilityOptions().ShowHiddenText());
  exporter->SetMinReadableTextHeight(min_readable_text_height_);
  exporter->SetBackColor(ActualPageBackColor(), bounds);
  exporter->SetReadOnly(view_.Control().ReadOnly());
  // Reads the painter's clip, so ClipPageContent must have run before, as it does in DrawPages.
  LimitExportToClip(*exporter, painter);
  // An empty event stands in when none is set, so PaintPageContent can take a reference in both
  // cases.
  static const BeforePagePaintEvent kNoHandlers;
  Page& page = *page_view_info.GetPage();
  PaintPageContent(before_page_paint_ ? *before_page_paint_ : kNoHandlers, *exporter, page,
                   page_view_info.Index());
}

void RichEditViewPainter::LimitExportToClip(DocumentLayoutExporter& page_exporter,
                                            Painter& painter) {
  // The band exists only on bounded exporters; one of another type, or an infinite clip, leaves
  // the export as it was.
  auto* bounded = dynamic_cast<BoundedDocumentLayoutExporter*>(&page_exporter);
  const RectF clip = painter.RectangularClipBounds();
  if (bounded == nullptr || IsInfiniteClipBounds(clip)) return;
  BoundedDocumentLayoutExporter& exporter = *bounded;
  // Glyphs reach a little above and below their row, borders beside their line: what lies that
  // close to the clip is drawn all the same.
  const int32_t margin = view_.LayoutUnitConverter().DocumentsToLayoutUnits(50);
  // Edges round outwards so that a partly covered unit still counts. A clip from 10.4 to 30.7 with
  // a margin of 5 becomes 5 to 36.
  Rect band{static_cast<int32_t>(std::floor(clip.x)) - margin,
            static_cast<int32_t>(std::floor(clip.y)) - margin,
            static_cast<int32_t>(std::ceil(clip.x + clip.width)) + margin,
            static_cast<int32_t>(std::ceil(clip.y + clip.height)) + margin};
  // An empty visible rectangle counts as no limit, and the band then comes from the clip alone.
  const Rect& visible = exporter.VisibleBounds();
  if (visible.right > visible.left && visible.bottom > visible.top) {
    band = {std::max(band.left, visible.left), std::max(band.top, visible.top),
            std::min(band.right, visible.right), std::min(band.bottom, visible.bottom)};
    // Nothing of the page is to be drawn: a band of no height would mean "everything".
    if (band.bottom <= band.top) band.bottom = band.top + 1;
    // The width gets the same minimum of one unit: a band ending at 200 against visible bounds
    // starting at 300 leaves left 300 and right 200, and right becomes 301.
    if (band.right <= band.left) band.right = band.left + 1;
  }
  exporter.SetVisibleBounds(band);
}

void RichEditViewPainter::RegisterSelectionPainters(Painter& painter) {
  selection_painters_.AddDefault(std::make_unique<SemitransparentSelectionPainter>(painter));
  selection_painters_.AddRectangularObjectSelectionPainter(
      std::make_unique<RectangularObjectSelectionPainter>(painter));
}

void RichEditViewPainter::DrawPageSelection(const PageViewInfo& page_view_info, Painter& painter) {
  if (!view_.CanDrawSelection()) return;
  ViewSelectionLayout& selection = view_.SelectionLayout();
  // The layout is brought up to date before its items for this page are asked for.
  selection.Update();
  std::unique_ptr<SelectionLayoutItemList> items =
      selection.GetPageSelection(*page_view_info.GetPage());
  if (!items) return;
  // Bound to this page's painter: the painters are made again for every page.
  RegisterSelectionPainters(painter);
  for (int32_t i = 0; i < items->Count(); ++i) {
    ISelectionLayoutItem& item = items->GetItem(i);
    // A kind without a registered painter gives null, and the item is skipped.
    if (RichEditSelectionPainter* item_painter = selection_painters_.Get(item.Kind()))
      item.Draw(*item_painter);
  }
  // The painters refer to this page's painter, which DrawPages destroys at the end of its loop
  // step, so they must not stay in the member collection.
  selection_painters_.Clear();
}

// Runs as its own pass after DrawPages, so the marks lie above the content and selection of all
// the pages.
void RichEditViewPainter::ExportCustomMarks(painting::ICanvas& canvas,
                                            CustomMarkExporter* exporter) {
  MarksView marks_view(view_);
  RichEditViewPageViewInfoCollection& infos = view_.PageViewInfos();
  for (int32_t i = 0; i < infos.Count(); ++i) {
    const PageViewInfo& info = *infos.GetItem(i);
    CanvasStateGuard guard(canvas);
    CanvasPainter painter(canvas, PageMapping(info), view_.DocumentLayout().Measurer());
    // The old clip is not needed here: the painter ends with this step and the guard restores the
    // canvas.
    ClipPageContent(info, painter);
    ViewNotPrintableGraphicsBoxExporter marks(view_.DocumentModel(), painter, marks_view, exporter);
    marks.ExportPage(*info.GetPage());
  }
}

void RichEditViewPainter::DrawDecorators(painting::ICanvas& canvas) {
  CanvasStateGuard guard(canvas);
  CanvasPainter painter(canvas, LayoutToDevice{}, nullptr);
  DrawDecoratorPainters(painter);
}

void RichEditViewPainter::DrawDecoratorPainters(Painter& painter) {
  // The list is built for this call and shared by all decorators, so one that wants the pages
  // later must not keep a reference to it.
  std::vector<PageViewInfo*> infos;
  RichEditViewPageViewInfoCollection& shown = view_.PageViewInfos();
  for (int32_t i = 0; i < shown.Count(); ++i) infos.push_back(shown.GetItem(i));
  for (const auto& decorator : decorator_painters_) decorator->DrawDecorators(painter, infos);
}

// Sets no page clip, so the drawing may reach beyond the page content. The delegate runs before
// this returns, which lets callers pass lambdas that capture their locals by reference.
void RichEditViewPainter::DrawAtPageCore(painting::ICanvas& canvas,
                                         const PageViewInfo& page_view_info,
                                         const DrawAtPageDelegate& draw) {
  CanvasStateGuard guard(canvas);
  CanvasPainter painter(canvas, PageMapping(page_view_info), view_.DocumentLayout().Measurer());
  draw(painter);
}

void RichEditViewPainter::DrawCaretAtPage(painting::ICanvas& canvas, const Rect& caret_bounds,
                                          const PageViewInfo& page_view_info) {
  DrawAtPageCore(canvas, page_view_info, [&](Painter& painter) {
    // At least one device pixel wide, whatever the zoom.
    std::vector<PointF> ends = {{0, 0}, {1, 0}};
    // Mapping two points one unit apart measures how many pixels a unit takes under the painter's
    // current transform.
    painter.TransformToPixels(ends);
    const float unit = ends[1].x - ends[0].x;
    Rect bounds = caret_bounds;
    // At 0.25 pixels for a unit, a caret 1 unit wide would cover a quarter pixel, so it is widened
    // to 1 / 0.25 = 4 units, growing to the right from its left edge. The test for a positive unit
    // also keeps the division away from zero.
    if (unit > 0 && static_cast<float>(bounds.Width()) * unit < 1.0F)
      bounds.right = bounds.left + static_cast<int32_t>(std::ceil(1.0F / unit));
    painter.FillRectangle(kCaretColor, bounds);
  });
}

void RichEditViewPainter::DrawCaret(painting::ICanvas& canvas) {
  const CaretPosition& caret = view_.CaretPosition();
  const PageViewInfo* info = caret.GetPageViewInfo();
  if (info == nullptr) return;
  DrawCaretAtPage(canvas, caret.CalculateCaretBounds(), *info);
}

// Overlays match only when kind, page and bounds are all equal. To move a line from y = 100 to
// 101, toggle it at 100 again first; toggling at 101 alone leaves both lines in the list.
void RichEditViewPainter::ToggleOverlay(const Overlay& overlay) {
  const auto found = std::find(overlays_.begin(), overlays_.end(), overlay);
  if (found != overlays_.end())
    overlays_.erase(found);
  else
    overlays_.push_back(overlay);
}

void RichEditViewPainter::DrawReversibleHorizontalLineAtPage(int32_t y,
                                                             const PageViewInfo& page_view_info) {
  const Rect page = GetPageBounds(page_view_info);
  // A line is stored as a rectangle without height, its top and bottom both y. The same y on the
  // same page therefore gives an equal overlay as long as the page width is unchanged.
  ToggleOverlay(
      {OverlayKind::HorizontalLine, page_view_info.Index(), {page.left, y, page.right, y}});
}

void RichEditViewPainter::DrawReversibleVerticalLineAtPage(int32_t x,
                                                           const PageViewInfo& page_view_info) {
  const Rect page = GetPageBounds(page_view_info);
  ToggleOverlay({OverlayKind::VerticalLine, page_view_info.Index(), {x, page.top, x, page.bottom}});
}

void RichEditViewPainter::DrawReversibleFrameAtPage(const Rect& bounds,
                                                    const PageViewInfo& page_view_info) {
  ToggleOverlay({OverlayKind::Frame, page_view_info.Index(), bounds});
}

// Stores the index because the drawing runs in a later paint, when the page view info passed in
// may no longer exist. Whatever the delegate captures must last until then.
void RichEditViewPainter::DeferredDraw(const PageViewInfo& page_view_info,
                                       DrawAtPageDelegate draw) {
  deferred_.push_back({page_view_info.Index(), std::move(draw)});
}

void RichEditViewPainter::DeferredDrawReversibleFrame(const Rect& bounds,
                                                      const PageViewInfo& page_view_info) {
  // Kept apart from overlays_, so a second equal frame does not cancel the first.
  deferred_frames_.push_back({OverlayKind::Frame, page_view_info.Index(), bounds});
}

void RichEditViewPainter::DrawReversibleCore(Painter& painter, const Overlay& overlay,
                                             const PageViewInfo& /*page_view_info*/) {
  Pen pen = painter.GetPen(kOverlayColor, 1);
  pen.style = painting::DashStyle::Dot;
  const auto l = static_cast<float>(overlay.bounds.left);
  const auto t = static_cast<float>(overlay.bounds.top);
  const auto r = static_cast<float>(overlay.bounds.right);
  const auto b = static_cast<float>(overlay.bounds.bottom);
  switch (overlay.kind) {
    case OverlayKind::HorizontalLine:
      painter.DrawLine(pen, l, t, r, t);
      break;
    case OverlayKind::VerticalLine:
      painter.DrawLine(pen, l, t, l, b);
      break;
    case OverlayKind::Frame: {
      // The first corner is repeated at the end to close the frame.
      const PointF frame[] = {{l, t}, {r, t}, {r, b}, {l, b}, {l, t}};
      painter.DrawLines(pen, frame);
      break;
    }
  }
}

void RichEditViewPainter::DrawOverlays(painting::ICanvas& canvas) {
  // The queues are emptied before anything is drawn, so a delegate that queues another drawing
  // adds it for the next paint and does not alter the list being walked.
  std::vector<Deferred> deferred = std::move(deferred_);
  std::vector<Overlay> frames = std::move(deferred_frames_);
  // A vector that was moved from is valid but its content is unspecified, so it is cleared
  // explicitly.
  deferred_.clear();
  deferred_frames_.clear();
  for (const Deferred& item : deferred) {
    // A deferred drawing whose page is not shown now is dropped, not kept for a later paint.
    if (const PageViewInfo* info = FindPageViewInfo(item.page_index))
      DrawAtPageCore(canvas, *info, item.draw);
  }
  auto draw = [&](const Overlay& overlay) {
    if (const PageViewInfo* info = FindPageViewInfo(overlay.page_index))
      DrawAtPageCore(canvas, *info,
                     [&](Painter& painter) { DrawReversibleCore(painter, overlay, *info); });
  };
  for (const Overlay& overlay : frames) draw(overlay);
  // These stay in the list and are drawn again by each paint until toggled off, above the deferred
  // drawings and frames.
  for (const Overlay& overlay : overlays_) draw(overlay);
}

}  // namespace qw
