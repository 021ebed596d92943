/*
 * Lays out and paints a document on virtual pages whose width follows the window and whose bottom
 * follows the content. SimpleView creates the formatting controller, which creates the page,
 * column and row controllers; the row controller in turn supplies the rules for box fitting,
 * tables and floating objects. The word wrap flag and the virtual page size are shared by the view
 * and the formatter, so both are changed only while formatting is suspended. After such a change
 * the whole layout is reset, because rows already formatted depend on the old values. The painter
 * and page row classes then adapt drawing and scrolling to pages that rows may overrun.
 */
#include "view/simple/simple_view.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "base/finally.h"
#include "base/rounding.h"
#include "layout/boxes/document_layout.h"
#include "layout/boxes/floating_object_boxes.h"
#include "layout/boxes/row.h"
#include "layout/floating/floating_objects_layout.h"
#include "layout/formatter/rows_controller.h"
#include "model/core/custom_document_model.h"
#include "model/core/display_options.h"
#include "model/core/layout_unit_converters.h"
#include "model/document/document_options.h"
#include "model/document/piece_table.h"
#include "model/formatting/document_settings.h"
#include "model/tables/table_grid_calculator.h"
#include "view/core/background_formatter.h"
#include "view/options/rich_edit_control_options_base.h"
#include "view/painting/document_layout_exporter.h"
#include "view/painting/graphics_exporter.h"
#include "view/selection/selection_layout.h"

namespace qw {

namespace {

// Saturates instead of wrapping, so callers add in 64 bits first: a top of 10 plus a height of
// INT32_MAX gives INT32_MAX, not a negative bottom edge.
int32_t ClampTo32(int64_t value) {
  return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

}  // namespace

// The page ----------------------------------------------------------------------------------------

SimpleViewPageController::SimpleViewPageController(DocumentLayout& layout)
    : NonPrintViewPageControllerBase(layout) {
  ResetVirtualPageSize();
}

// Puts back the default size, so a width fitted to the window is lost here and must be set again
// afterwards. The minimum width copies the converted width and therefore has to be assigned after
// it.
void SimpleViewPageController::ResetVirtualPageSize() {
  const DocumentLayoutUnitConverter& converter =
      GetDocumentLayout().DocumentModel()->LayoutUnitConverter();
  virtual_page_height_ = converter.DocumentsToLayoutUnits(SimpleView::kVirtualPageHeight);
  virtual_page_width_ = converter.DocumentsToLayoutUnits(SimpleView::kVirtualPageWidth);
  min_page_width_ = virtual_page_width_;
}

// Looks only at the last box of each row, which relies on boxes being stored from left to right.
// Rows ending at 300 and 450 plus a row without boxes give 450; if no row has a box the result is
// INT32_MIN, which drops out of a caller's maximum.
int32_t SimpleViewPageController::CalculateRowsMaxRight(const RowCollection& rows) const {
  int32_t result = INT32_MIN;
  for (int32_t i = 0; i < rows.Count(); ++i) {
    const BoxCollection& boxes = rows.GetItem(i)->Boxes();
    if (boxes.Count() > 0)
      result = std::max(result, boxes.GetItem(boxes.Count() - 1)->Bounds().right);
  }
  return result;
}

// Measures only the first column of each area. Areas without columns are skipped, and INT32_MIN
// again means that nothing was measured.
int32_t SimpleViewPageController::CalculateAreasMaxRight(const PageAreaCollection& areas) const {
  int32_t result = INT32_MIN;
  for (int32_t i = 0; i < areas.Count(); ++i) {
    const PageArea& area = *areas.GetItem(i);
    if (!area.Columns().IsEmpty())
      result = std::max(result, CalculateRowsMaxRight(area.Columns().First()->Rows()));
  }
  return result;
}

std::unique_ptr<PageBoundsCalculator> SimpleViewPageController::CreatePageBoundsCalculator() {
  return std::make_unique<SimplePageBoundsCalculator>(
      GetDocumentLayout().DocumentModel()->ToDocumentLayoutUnitConverter(), *this);
}

// Fits the page to its content once its rows are placed, measured on the first column of the last
// area. A page without areas or columns keeps its bounds. The base class runs last in both cases,
// so it sees the final bounds.
void SimpleViewPageController::FinalizePagePrimaryFormatting(Page& page, bool document_ended) {
  if (!page.Areas().IsEmpty() && !page.Areas().Last()->Columns().IsEmpty()) {
    PageArea& area = *page.Areas().Last();
    Column& column = *area.Columns().First();
    const int32_t height = CalculateColumnBottom(column);
    Rect bounds = page.Bounds();
    // The page takes exactly the content height, while the area and column below can only grow.
    // With tops at 0, a height of 5000 and content of 1200, the page ends at 1200 and the area and
    // column stay at 5000.
    bounds.bottom = ClampTo32(int64_t{bounds.top} + height);
    page.SetBounds(bounds);
    Rect area_bounds = area.Bounds();
    area_bounds.bottom =
        ClampTo32(int64_t{area_bounds.top} + std::max(area_bounds.Height(), height));
    area.SetBounds(area_bounds);
    Rect column_bounds = column.Bounds();
    column_bounds.bottom =
        ClampTo32(int64_t{column_bounds.top} + std::max(column_bounds.Height(), height));
    column.SetBounds(column_bounds);
    page.SetClientBounds({0, 0, page.Bounds().Width(), height});
  }
  DocumentPageController::FinalizePagePrimaryFormatting(page, document_ended);
}

// The section is ignored, so its own paper size and margins have no effect on the client bounds.
Rect SimplePageBoundsCalculator::CalculatePageClientBounds(const Section& /*section*/) const {
  return {0, 0, controller_.VirtualPageWidth(), controller_.VirtualPageHeight()};
}

std::unique_ptr<ColumnsBoundsCalculator>
SimpleViewColumnController::CreateColumnBoundsCalculator() {
  return std::make_unique<SimpleViewColumnsBoundsCalculator>(
      PageAreas().Pages().GetDocumentLayout().DocumentModel()->ToDocumentLayoutUnitConverter());
}

// The controllers -------------------------------------------------------------------------------

std::unique_ptr<DocumentPageController>
SimpleViewDocumentFormattingController::CreatePageController() {
  auto controller = std::make_unique<SimpleViewPageController>(GetDocumentLayout());
  controller->Initialize();
  return controller;
}

Ref<qw::ColumnController> SimpleViewDocumentFormattingController::CreateColumnController() {
  return MakeRef<SimpleViewColumnController>(PageAreaController());
}

std::unique_ptr<RowsController> SimpleViewDocumentFormattingController::CreateRowController() {
  const bool match = LayoutOptions().SimpleView().MatchHorizontalTableIndentsToTextEdge();
  return RowsController::Create<SimpleViewRowsController>(*this, GetPieceTable(),
                                                          ColumnController(), match);
}

// Without word wrap every box fits, so width alone never ends a row. GetMaxBoxWidth tests the same
// flag; the two must agree, or a box accepted here could still be limited to the column width
// there.
bool SimpleViewCurrentHorizontalPositionController::CanFitBoxToCurrentRow(Size box_size) {
  return !view_.InternalWordWrap() ||
         CurrentHorizontalPositionController::CanFitBoxToCurrentRow(box_size);
}

int32_t SimpleViewCurrentHorizontalPositionController::GetMaxBoxWidth() {
  if (!view_.InternalWordWrap()) return kUnboundedRowWidth;
  return CurrentHorizontalPositionController::GetMaxBoxWidth();
}

// Moves the object right and down so that it starts neither before the current horizontal position
// nor above the current row. Right and bottom are derived from the moved corner, so the size is
// kept: an object computed at 50 to 150 with the current position at 80 ends up at 80 to 180.
// Without a current row the computed top stands.
Rect SimpleViewFloatingObjectSizeAndPositionController::CalculateObjectRect(
    const IFloatingDrawingObjectPlacement& placement, const ShapeInfo& shape) {
  const Rect computed =
      FloatingObjectSizeAndPositionController::CalculateObjectRect(placement, shape);
  RowsController& rows = rows_controller_;
  const int32_t left =
      std::max(rows.HorizontalPositionController().CurrentHorizontalPosition(), computed.left);
  const int32_t top =
      rows.CurrentRow() ? std::max(rows.CurrentRow()->Bounds().top, computed.top) : computed.top;
  return {left, top, ClampTo32(int64_t{left} + computed.Width()),
          ClampTo32(int64_t{top} + computed.Height())};
}

std::unique_ptr<TableViewInfoManager> SimpleViewTablesController::CreateTableViewInfoManager(
    TableViewInfoManager* parent, PageController* page_controller,
    RowsController& rows_controller) {
  return std::make_unique<SimpleViewTableViewInfoManager>(parent, page_controller, rows_controller);
}

// Reports a fit without asking the base class in two cases: inside a table, and when a floating
// object lies beside or below the current row. Only other rows are measured against the column.
CanFitCurrentRowToColumnResult SimpleViewTablesController::CanFitRowToColumn(
    int32_t last_text_row_bottom, Column* column) {
  if (IsInsideTable()) return CanFitCurrentRowToColumnResult::RowFitted;
  RowsController& rows = GetRowsController();
  FloatingObjectsLayout* objects = rows.GetFloatingObjectsController().GetFloatingObjectsLayout();
  if (objects != nullptr && rows.CurrentRow() != nullptr) {
    const Rect& row = rows.CurrentRow()->Bounds();
    // The rectangle runs from the top of the row down to INT32_MAX, so an object at any depth
    // counts as long as it meets the row's horizontal span.
    const std::unique_ptr<FloatingObjectBoxList> found =
        objects->GetAllObjectsInRectangle({row.left, row.top, row.right, INT32_MAX});
    if (found && found->Count() > 0) return CanFitCurrentRowToColumnResult::RowFitted;
  }
  return TablesController::CanFitRowToColumn(last_text_row_bottom, column);
}

std::unique_ptr<CurrentHorizontalPositionController>
SimpleViewRowsController::CreateCurrentHorizontalPositionController(int32_t position) {
  return std::make_unique<SimpleViewCurrentHorizontalPositionController>(*this, position,
                                                                         controller_.View());
}

std::unique_ptr<TablesController> SimpleViewRowsController::CreateTablesController() {
  return std::make_unique<SimpleViewTablesController>(
      &ColumnController().GetPageAreaController().GetPageController(), *this);
}

std::unique_ptr<FloatingObjectSizeAndPositionController>
SimpleViewRowsController::CreateFloatingObjectSizeAndPositionController() {
  return std::make_unique<SimpleViewFloatingObjectSizeAndPositionController>(*this);
}

std::unique_ptr<TableGridCalculator> SimpleViewRowsController::CreateTableGridCalculator(
    TableWidthsCalculatorBase& widths_calculator, int32_t max_table_width) const {
  const bool allow = LayoutOptions().SimpleView().AllowTablesToExtendIntoMargins();
  return std::make_unique<TableGridCalculator>(
      &widths_calculator, max_table_width,
      TableGridCalculatorOptions{.allow_tables_to_extend_into_margins = allow,
                                 .simple_view = true});
}

// Page rows -------------------------------------------------------------------------------------

std::unique_ptr<PageGeneratorLayoutManager> SimpleViewPageViewInfoGenerator::CreateEmptyClone()
    const {
  return std::make_unique<NonPrintPageRowLayoutManager>(/*left_aligned=*/false);
}

void SimpleViewPageViewInfoGenerator::Reset(PageGenerationStrategyType strategy) {
  // INT64_MIN marks a width as not yet known, so that the first page placed wins any maximum.
  // CalculateWidthParameters replaces a mark that is still there.
  SetTotalWidth(INT64_MIN);
  SetVisibleWidth(INT64_MIN);
  NonPrintViewPageViewInfoGenerator::Reset(strategy);
}

void SimpleViewPageViewInfoGenerator::CalculateWidthParameters() {
  // With no width recorded since Reset, both fall back to 100, which keeps INT64_MIN out of later
  // arithmetic. This has to come before the total is saved below, or the mark would be restored
  // after the base class has run.
  if (TotalWidth() == INT64_MIN) SetTotalWidth(100);
  if (VisibleWidth() == INT64_MIN) SetVisibleWidth(100);
  // Only the visible width follows the shown pages: the total is the widest page placed.
  const int64_t total = TotalWidth();
  NonPrintViewPageViewInfoGenerator::CalculateWidthParameters();
  SetTotalWidth(total);
}

// A page step covers at least the window height with the zoom taken out: a viewport of 600 at zoom
// 2 gives 300, which wins over a visible height of 250.
int64_t SimpleViewPageViewInfoGenerator::GetVerticalScrollBarLargeChange() const {
  const double height = static_cast<double>(ViewPortBounds().Height()) / view_.ZoomFactor();
  return std::max<int64_t>(VisibleHeight(), static_cast<int64_t>(RoundHalfEven(height)));
}

// Painting --------------------------------------------------------------------------------------

Rect SimpleViewPainter::GetPageBounds(const PageViewInfo& page_view_info) const {
  Rect bounds = DraftViewPainter::GetPageBounds(page_view_info);
  // Rows can run past the page width when word wrap is off, so the painted bounds reach far beyond
  // the page's right edge. The sum stays within 32 bits as long as left is not above 0x40000000.
  bounds.right = bounds.left + 0x3FFFFFFF;
  return bounds;
}

// Despite the name nothing is intersected: the new clip replaces the old one. Edges become
// position and size, so left 10 and right 110 give a width of 100.
RectF SimpleViewPainter::IntersectClipBounds(const RectF& /*old_clip*/, const Rect& clip) const {
  return {static_cast<float>(clip.left), static_cast<float>(clip.top),
          static_cast<float>(clip.Width()), static_cast<float>(clip.Height())};
}

// The document's own page color wins; the view's background color is used only when the document
// sets none.
uint32_t SimpleViewBackgroundPainter::ActualPageBackColor() const {
  const uint32_t color = View().DocumentSettings().PageBackColor();
  return IsNoColor(color) ? View().ActualBackColor() : color;
}

// The view --------------------------------------------------------------------------------------

bool SimpleView::MatchHorizontalTableIndentsToTextEdge() const {
  IInnerControl* inner = Control().InnerControl();
  RichEditLayoutOptions* layout = inner ? inner->Options().Layout() : nullptr;
  return layout != nullptr && layout->SimpleView().MatchHorizontalTableIndentsToTextEdge();
}

std::unique_ptr<RichEditControlPadding> SimpleView::CreatePadding() const {
  auto padding = std::make_unique<RichEditControlPadding>();
  padding->SetDefault({15, 4, 4, 0});
  padding->Reset();
  return padding;
}

Rect SimpleView::ActualPadding() const {
  return ScaleByDpi(PaddingBesideRulers(Padding().Value(),
                                        Control().ViewHost().HorizontalRulerHeight(),
                                        Control().ViewHost().VerticalRulerWidth()));
}

// Works in three steps: the formatting controller is reset with the formatter suspended, the model
// is told which layouts and rulers are stale, and the formatter is told to start over. The
// suspension ends before the model update opens. `redraw` only decides whether the Redraw action
// is added; the layout is reset either way.
void SimpleView::ResetWholeLayout(bool redraw) {
  // The model the view's layout was made for, at the tier of the update bracket.
  CustomDocumentModel& model = *DocumentLayout().DocumentModel();
  {
    SuspendFormatting();
    // Resumes on every way out of the block, including an exception from Reset, which would
    // otherwise leave the formatter suspended.
    Finally resume([this] { ResumeFormatting(); });
    FormattingController().Reset(false);
  }
  {
    DocumentModelUpdateScope update(model);
    DocumentModelChangeActions actions{DocumentModelChangeAction::ResetAllPrimaryLayout,
                                       DocumentModelChangeAction::ResetSecondaryLayout,
                                       DocumentModelChangeAction::ResetSelectionLayout,
                                       DocumentModelChangeAction::ForceResetHorizontalRuler,
                                       DocumentModelChangeAction::ForceResetVerticalRuler};
    if (redraw) actions.Include(DocumentModelChangeAction::Redraw);
    // The range from 0 to INT32_MAX covers the active story whatever its length.
    model.ApplyChangesCore(*model.ActivePieceTable(), actions, 0, INT32_MAX);
  }
  // The formatter hears of it from the view: nothing between the model and the formatter passes
  // the model's layout resets on.
  NotifyWholeDocumentChanged(DocumentLayoutResetType::AllPrimaryLayout);
}

// Changes the wrapping in effect but leaves word_wrap_, the setting, alone. That lets CalcBestSize
// turn wrapping off for a measurement without touching what WordWrap reports. The layout is reset
// even if the value is unchanged.
void SimpleView::SetInternalWordWrap(bool value) {
  {
    // The worker reads the flag while it fits boxes.
    SuspendFormatting();
    Finally resume([this] { ResumeFormatting(); });
    internal_word_wrap_ = value;
  }
  ResetWholeLayout(true);
}

void SimpleView::SetWordWrap(bool value) {
  word_wrap_ = value;
  SetInternalWordWrap(value);
}

// A source of another view type is ignored without an error. The padding is set first, so the full
// layout reset made by SetWordWrap comes after both settings are in place.
void SimpleView::Assign(const RichEditView& source) {
  const auto* simple = dynamic_cast<const SimpleView*>(&source);
  if (simple == nullptr) return;
  SetPadding(simple->Padding().Value());
  SetWordWrap(simple->WordWrap());
}

int32_t SimpleView::RequiredVirtualPageWidth() const {
  const int32_t minimum = LayoutUnitConverter().DocumentsToLayoutUnits(kMinVirtualPageWidth);
  const double width = static_cast<double>(Bounds().Width()) / ScaleFactor();
  // The clamp is done on the double, before the cast, because converting a double that is out of
  // the integer's range is undefined. A tiny scale factor can produce such a value.
  return std::max(minimum, ClampTo32(static_cast<int64_t>(std::clamp(width, -2e9, 2e9))));
}

// Compares against the width the current layout was made with, so a resize that changes only the
// height does not format the document again.
bool SimpleView::IsVirtualPageWidthChanged() const {
  return RequiredVirtualPageWidth() !=
         SimpleFormattingController().SimplePageController().VirtualPageWidth();
}

// The order matters: ResetVirtualPageSize overwrites the width, so the window's width is set after
// it, and the controller is reset last to start from the new size. The controller is a parameter
// because this also runs on a new one that the view does not hold yet. For a controller already in
// use, the caller must suspend formatting first.
void SimpleView::UpdateVirtualPageSize(SimpleViewDocumentFormattingController& controller) {
  SimpleViewPageController& page = controller.SimplePageController();
  page.ResetVirtualPageSize();
  page.SetVirtualPageWidth(RequiredVirtualPageWidth());
  controller.Reset(false);
}

void SimpleView::ResetLayoutForVirtualPageSize() {
  {
    SuspendFormatting();
    Finally resume([this] { ResumeFormatting(); });
    UpdateVirtualPageSize(SimpleFormattingController());
  }
  ResetWholeLayout(false);
}

void SimpleView::OnResize(const Rect& bounds, bool ensure_caret_visible_on_resize,
                          bool ensure_optimal_horizontal_scroll_position) {
  NonPrintView<RichEditView>::OnResize(bounds, ensure_caret_visible_on_resize,
                                       ensure_optimal_horizontal_scroll_position);
  if (ensure_caret_visible_on_resize) EnsureCaretVisible(true);
}

void SimpleView::OnResizeCore() {
  NonPrintView<RichEditView>::OnResizeCore();
  if (IsVirtualPageWidthChanged()) ResetLayoutForVirtualPageSize();
}

void SimpleView::EnsureCaretVisibleOnResize() {
  if (Bounds().Width() > 0 && Bounds().Height() > 0) EnsureCaretVisible(true);
}

void SimpleView::OnZoomFactorChangedCore() {
  NonPrintView<RichEditView>::OnZoomFactorChangedCore();
  // Unlike OnResizeCore, this lays out again without checking whether the required width really
  // changed.
  ResetLayoutForVirtualPageSize();
}

void SimpleView::PerformZoomFactorChanged() {
  NonPrintView<RichEditView>::PerformZoomFactorChanged();
  EnsureCaretVisible(true);
}

void SimpleView::OnAutoSizeModeChanged() { ResetWholeLayout(false); }

// Returns the pixels the whole document needs: the widest content by the summed page heights.
// Pages with content ending at 300 and 450 and heights of 1000 and 200 give 450 by 1200 in layout
// units. Unless the width is fixed, wrapping is switched off first so that rows show their natural
// length. The control's update bracket spans the temporary changes.
Size SimpleView::CalcBestSize(bool fixed_width) {
  IRichEditControl& control = Control();
  control.BeginUpdate();
  Finally end_update([&control] { control.EndUpdate(); });
  const bool word_wrap = internal_word_wrap_;
  // Read before anything is reset, so the vertical scroll offset can be put back after ResetPages.
  const int64_t top_invisible_height = PageViewInfoGenerator().TopInvisibleHeight();
  if (!fixed_width) SetInternalWordWrap(false);
  int64_t width = INT32_MIN;
  int64_t height = 0;
  {
    // The whole story, not only what the window shows.
    if (BackgroundFormatter* formatter = Formatter()) formatter->WaitForPrimaryLayoutComplete();
    BeginDocumentRendering();
    Finally end_rendering([this] { EndDocumentRendering(); });
    PageCollection& pages = DocumentLayout().Pages();
    for (int32_t i = 0; i < pages.Count(); ++i) {
      const Page& page = *pages.GetItem(i);
      width = std::max<int64_t>(width, page.CalculateContentRight());
      height += page.Bounds().Height();
    }
  }
  {
    SuspendFormatting();
    Finally resume([this] { ResumeFormatting(); });
    ResetPages(PageGenerationStrategyType::RunningHeight);
    PageViewInfoGenerator().SetTopInvisibleHeight(top_invisible_height);
  }
  // Each call to SetInternalWordWrap resets the whole layout, so it is skipped when wrapping was
  // not changed for the measurement.
  if (internal_word_wrap_ != word_wrap) SetInternalWordWrap(word_wrap);
  const DocumentLayoutUnitConverter& converter = LayoutUnitConverter();
  const float dpi = converter.ScreenDpi();
  // The width starts at INT32_MIN and stays there if there are no pages; the floor of 0 keeps that
  // from becoming a negative size.
  return {converter.LayoutUnitsToPixels(ClampTo32(std::max<int64_t>(width, 0)), dpi),
          converter.LayoutUnitsToPixels(ClampTo32(height), dpi)};
}

std::unique_ptr<RichEditViewPainter> SimpleView::CreatePainter(const ViewTheme& theme) {
  // The callback captures this view by pointer, so the painter must not call it after the view is
  // gone.
  return std::make_unique<SimpleViewPainter>(
      *this, theme, [this](Painter& painter, const PageViewInfo& info, const Rect& bounds) {
        return CreateDocumentLayoutExporter(painter, info, bounds);
      });
}

std::unique_ptr<RichEditViewBackgroundPainter> SimpleView::CreateBackgroundPainter(
    const ViewTheme& theme) {
  return std::make_unique<SimpleViewBackgroundPainter>(*this, theme);
}

std::unique_ptr<DocumentLayoutExporter> SimpleView::CreateDocumentLayoutExporter(
    Painter& painter, const PageViewInfo& page_view_info, const Rect& bounds) {
  std::unique_ptr<DocumentLayoutExporter> exporter =
      NonPrintView<RichEditView>::CreateDocumentLayoutExporter(painter, page_view_info, bounds);
  // The cast is unchecked and depends on the base class creating a GraphicsDocumentLayoutExporter;
  // changing what the base creates means changing this line too.
  static_cast<GraphicsDocumentLayoutExporter&>(*exporter).SetHidePartiallyVisibleRow(
      hide_partially_visible_row_);
  return exporter;
}

std::unique_ptr<DocumentFormattingController> SimpleView::CreateDocumentFormattingController() {
  std::unique_ptr<SimpleViewDocumentFormattingController> controller =
      DocumentFormattingController::Create<SimpleViewDocumentFormattingController>(
          DocumentLayout(), MainPieceTable(), *this);
  // Sized before it is handed out, so the first formatting already uses the window's width and not
  // the default one. No suspension is needed, since no formatter can be using this controller yet.
  UpdateVirtualPageSize(*controller);
  return controller;
}

std::unique_ptr<qw::PageViewInfoGenerator> SimpleView::CreatePageViewInfoGenerator() {
  return std::make_unique<SimpleViewPageViewInfoGenerator>(*this, *this, DocumentLayout(),
                                                           PageViewInfos());
}

std::unique_ptr<ViewSelectionLayout> SimpleView::CreateSelectionLayout() {
  // The -1 stands for no preferred page; one can be given later through SetPreferredPageIndex.
  return CreateSelectionLayoutForActiveStory(*this, -1);
}

}  // namespace qw
