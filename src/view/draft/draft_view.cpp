/*
 * Lays a document out without sheets, as one column at the left edge, and shows, scrolls and hit
 * tests it that way. The view creates the formatting controller, which in turn supplies the page,
 * column and rows controllers; when a page is finished, its height is cut to what its columns
 * hold. The page generator then lines the pages up at x = 0 and widens the total width for content
 * that sticks out. Clipping, hit testing and the horizontal bar are handled in a template shared
 * by two base views.
 */
#include "view/draft/draft_view.h"

#include <algorithm>
#include <cmath>

#include "base/rounding.h"
#include "base/ui_dispatcher.h"
#include "layout/boxes/document_layout.h"
#include "layout/boxes/floating_object_boxes.h"
#include "layout/boxes/row.h"
#include "layout/floating/floating_objects_layout.h"
#include "layout/formatter/rows_controller.h"
#include "layout/tables/table_view_infos.h"
#include "model/core/custom_document_model.h"
#include "model/core/display_options.h"
#include "model/core/text_colors.h"
#include "model/core/unit_converters.h"
#include "model/document/document_options.h"
#include "model/document/piece_table.h"
#include "model/formatting/document_settings.h"
#include "model/formatting/section_infos.h"
#include "model/tables/table_grid_calculator.h"
#include "platform/painting/canvas.h"
#include "view/core/scroll_bar_adapter.h"
#include "view/core/view_scroll_controllers.h"
#include "view/options/rich_edit_control_options_base.h"
#include "view/painting/document_layout_exporter.h"
#include "view/painting/graphics_exporter.h"
#include "view/selection/selection_layout.h"

namespace qw {

// Fits the left padding to the rulers; without a horizontal ruler the padding stays as it is. For
// a padding of 15 and a ruler height of 30, a vertical ruler gives max(15 - 30, 10) = 10, and no
// vertical ruler gives max(15, 40) = 40.
Rect PaddingBesideRulers(Rect padding, int32_t horizontal_ruler, int32_t vertical_ruler) {
  const int32_t a = horizontal_ruler;
  if (a <= 0) return padding;
  const int32_t width = padding.Width();
  if (vertical_ruler > 0)
    padding.left = std::max(padding.left - a, a / 3);
  else
    padding.left = std::max(padding.left, a * 4 / 3);
  padding.right = padding.left + width;
  return padding;
}

// The controller of the views without pages ---------------------------------------------------

int32_t NonPrintViewPageControllerBase::CalculateColumnBottom(Column& column) const {
  int32_t bottom = 0;
  RowCollection& rows = column.Rows();
  if (rows.Count() > 0) {
    Row& last = *rows.GetItem(rows.Count() - 1);
    // In a table the last row's own bottom is not enough, since a neighbouring cell may reach
    // lower. The loop climbs from nested tables to the outermost one and takes that table's
    // bottom.
    if (last.IsTableCellRow() && last.GetCellViewInfo() != nullptr) {
      TableViewInfo* table = &last.GetCellViewInfo()->GetTableViewInfo();
      // The nesting is bounded by the layout that made it; the guard only stops a broken chain.
      for (int32_t depth = 0; table->ParentTableCellViewInfo() != nullptr && depth < 4096; ++depth)
        table = &table->ParentTableCellViewInfo()->GetTableViewInfo();
      bottom = table->GetActualBottomPosition();
    } else {
      bottom = last.Bounds().bottom;
    }
  }
  // Open towards the bottom, so floating objects that hang below the text are found too. With text
  // ending at 800 and an object reaching 950, the column's bottom is 950. A column with neither
  // rows nor objects answers 0.
  const Rect below{column.Bounds().left, column.Bounds().top, column.Bounds().right, INT32_MAX};
  if (FloatingObjectsLayout* objects = GetFloatingObjectsLayout()) {
    std::unique_ptr<FloatingObjectBoxList> found = objects->GetAllObjectsInRectangle(below);
    for (int32_t i = 0; found && i < found->Count(); ++i)
      bottom = std::max(bottom, found->GetItem(i)->ExtendedBounds().bottom);
  }
  return bottom;
}

// Page and column geometry --------------------------------------------------------------------

Rect DraftPageBoundsCalculator::CalculatePageClientBoundsCore(
    int32_t page_width, int32_t page_height, int32_t margin_left, int32_t margin_top,
    int32_t margin_right, int32_t margin_bottom) const {
  // In 64 bits: margins may be as large as the page.
  const int64_t width = int64_t{page_width} - margin_left - margin_right;
  const int64_t height = int64_t{page_height} - margin_top - margin_bottom;
  auto clamp = [](int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
  };
  // Margins reduce the size but do not shift the origin: a page 1000 wide with margins of 100 on
  // both sides gives a width of 800 from x = 0, before conversion. The clamp brings the 64-bit
  // difference back into the converter's range.
  return {0, 0, UnitConverter().ToLayoutUnits(clamp(width)),
          UnitConverter().ToLayoutUnits(clamp(height))};
}

void DraftViewColumnsBoundsCalculator::PopulateEqualWidthColumnsBoundsCore(
    RectList& result, const RectList& column_rects, int32_t /*space_between_columns*/) const {
  // Of all the equal columns only the first is kept, so the text runs in a single column; an empty
  // list adds nothing.
  if (!column_rects.empty()) result.push_back(column_rects.front());
}

void DraftViewColumnsBoundsCalculator::PopulateColumnsBounds(
    RectList& rects, const Rect& bounds, const ColumnInfoCollection& column_infos) const {
  // Without column descriptions the single column takes the full bounds.
  if (column_infos.empty()) {
    rects.push_back(bounds);
    return;
  }
  // Only the first description sets the width; further columns of the section have no effect on
  // the layout.
  const int32_t width = UnitConverter().ToLayoutUnits(column_infos.front().width);
  rects.push_back({bounds.left, bounds.top, bounds.left + width, bounds.bottom});
}

// The index is ignored, so every column gets the same rectangle. Before any bounds have been
// calculated the current area stands in for them.
Rect DraftViewColumnController::CalculateColumnBoundsCore(int32_t /*column_index*/) {
  const RectList& bounds = ColumnsBounds();
  if (bounds.empty()) return PageAreas().CurrentAreaBounds();
  return bounds.front();
}

std::unique_ptr<ColumnsBoundsCalculator> DraftViewColumnController::CreateColumnBoundsCalculator() {
  return std::make_unique<DraftViewColumnsBoundsCalculator>(
      PageAreas().Pages().GetDocumentLayout().DocumentModel()->ToDocumentLayoutUnitConverter());
}

std::unique_ptr<PageBoundsCalculator> DraftViewPageController::CreatePageBoundsCalculator() {
  return std::make_unique<DraftPageBoundsCalculator>(
      GetDocumentLayout().DocumentModel()->ToDocumentLayoutUnitConverter());
}

// Shrinks the finished page to its content, so that the next page can follow the text directly and
// not after an empty rest of a sheet. If two columns end at 700 and 650, the page and its client
// bounds become 700 high. A page without areas keeps its bounds.
void DraftViewPageController::FinalizePagePrimaryFormatting(Page& page, bool document_ended) {
  if (!page.Areas().IsEmpty()) {
    PageArea& area = *page.Areas().Last();
    int32_t height = 0;
    for (int32_t i = 0; i < area.Columns().Count(); ++i)
      height = std::max(height, CalculateColumnBottom(*area.Columns().GetItem(i)));
    Rect bounds = page.Bounds();
    bounds.bottom = bounds.top + height;
    page.SetBounds(bounds);
    Rect client = page.ClientBounds();
    client.bottom = client.top + height;
    page.SetClientBounds(client);
    Rect area_bounds = area.Bounds();
    // Unlike the page, the area only grows: one 900 high stays so for content of 700 and becomes
    // 1000 for content of 1000.
    area_bounds.bottom = area_bounds.top + std::max(area_bounds.Height(), height);
    area.SetBounds(area_bounds);
  }
  // Called last, so that the base class works with the final bounds.
  DocumentPageController::FinalizePagePrimaryFormatting(page, document_ended);
}

std::unique_ptr<DocumentPageController>
DraftViewDocumentFormattingController::CreatePageController() {
  auto controller = std::make_unique<DraftViewPageController>(GetDocumentLayout());
  controller->Initialize();
  return controller;
}

Ref<qw::ColumnController> DraftViewDocumentFormattingController::CreateColumnController() {
  return MakeRef<DraftViewColumnController>(PageAreaController());
}

std::unique_ptr<RowsController> DraftViewDocumentFormattingController::CreateRowController() {
  // Read once, when the rows controller is made; a later change of the option reaches the layout
  // only through a new controller.
  const bool match = LayoutOptions().DraftView().MatchHorizontalTableIndentsToTextEdge();
  return RowsController::Create<DraftViewRowsController>(GetPieceTable(), ColumnController(),
                                                         match);
}

RichEditLineNumberingRestart SimpleViewRowsControllerBase::GetEffectiveLineNumberingRestartType(
    Section& section) {
  const RichEditLineNumberingRestart restart =
      RowsController::GetEffectiveLineNumberingRestartType(section);
  // Page boundaries mean little in a view without sheets, so numbering set to restart on each page
  // restarts on each section; the other settings pass unchanged.
  return restart == RichEditLineNumberingRestart::NewPage ? RichEditLineNumberingRestart::NewSection
                                                          : restart;
}

std::unique_ptr<TableGridCalculator> DraftViewRowsController::CreateTableGridCalculator(
    TableWidthsCalculatorBase& widths_calculator, int32_t max_table_width) const {
  // Read again for each calculator, so tables measured later follow the option's current value.
  const bool allow = LayoutOptions().DraftView().AllowTablesToExtendIntoMargins();
  return std::make_unique<TableGridCalculator>(
      &widths_calculator, max_table_width,
      TableGridCalculatorOptions{.allow_tables_to_extend_into_margins = allow});
}

// The columns share one left edge and width, so only the vertical position can tell them apart.
// The accuracy flag decides whether the point must really hit a column.
void DraftViewBoxHitTestCalculator::ProcessColumnCollection(ColumnCollection& columns) {
  FastHitTestAssumingArrangedVertically(columns, (HitTestRequest().accuracy & kExactColumn) != 0);
}

// Page rows -------------------------------------------------------------------------------------

Rect NonPrintPageRowLayoutManager::CalculateInitialPageRowBounds(int32_t top) const {
  // A left-aligned row starts as an empty rectangle at x = 0. It goes together with
  // CalculateFirstPageLeft, which must use the same edge or the pages would stand outside their
  // row.
  if (left_aligned_) return {0, top, 0, top};
  return PageGeneratorLayoutManager::CalculateInitialPageRowBounds(top);
}

int32_t NonPrintPageRowLayoutManager::CalculateFirstPageLeft(int32_t row_width) const {
  return left_aligned_ ? 0 : PageGeneratorLayoutManager::CalculateFirstPageLeft(row_width);
}

// Content may reach past the page, for instance a wide table. With a page 800 wide and content up
// to 1100, the answer is 1100, so the overhang can be scrolled to. The generator below repeats
// this rule because it derives from another base.
int32_t NonPrintPageRowLayoutManager::CalculatePageLogicalTotalWidth(const Page& page) const {
  return std::max(PageGeneratorLayoutManager::CalculatePageLogicalTotalWidth(page),
                  page.CalculateContentRight());
}

int32_t NonPrintViewPageViewInfoGenerator::CalculatePageLogicalTotalWidth(const Page& page) const {
  return std::max(PageViewInfoGenerator::CalculatePageLogicalTotalWidth(page),
                  page.CalculateContentRight());
}

ProcessPageResult NonPrintViewPageViewInfoGenerator::ProcessPage(Page& page, int32_t page_index) {
  const ProcessPageResult result = PageViewInfoGenerator::ProcessPage(page, page_index);
  // Follows the base class's processing and can only raise the total, so a narrow page does not
  // take back the width that an earlier one needed.
  SetTotalWidth(std::max<int64_t>(TotalWidth(), CalculatePageLogicalTotalWidth(page)));
  return result;
}

std::unique_ptr<PageGeneratorLayoutManager> DraftViewPageViewInfoGenerator::CreateEmptyClone()
    const {
  // The clone must keep the left alignment, or rows laid out with it would be placed differently
  // from the rows on screen.
  return std::make_unique<NonPrintPageRowLayoutManager>(/*left_aligned=*/true);
}

// The page plays no part: the visible width is the whole viewport in logical units, so 900 pixels
// at a scale of 1.5 give 600. The scale factor must not be 0.
int32_t DraftViewPageViewInfoGenerator::CalculatePageVisibleLogicalWidth(
    const PageViewInfo& /*page_view_info*/, const Rect& view_port) const {
  return static_cast<int32_t>(
      RoundHalfEven(static_cast<double>(view_port.Width()) / ScaleFactor()));
}

// Painting --------------------------------------------------------------------------------------

uint32_t DraftViewBackgroundPainter::ActualPageBackColor() const {
  const DocumentSettings& settings = View().DocumentSettings();
  // The document's colour needs both the display setting and a colour that is set; otherwise the
  // view's own back colour is used.
  if (settings.DisplayBackgroundShape() && !IsNoColor(settings.PageBackColor()))
    return settings.PageBackColor();
  return View().ActualBackColor();
}

void DraftViewBackgroundPainter::Draw(painting::ICanvas& canvas, const Rect& bounds) {
  canvas.FillRect(
      painting::Brush{ActualPageBackColor()},
      painting::RectF{static_cast<float>(bounds.left), static_cast<float>(bounds.top),
                      static_cast<float>(bounds.Width()), static_cast<float>(bounds.Height())});
}

// The view --------------------------------------------------------------------------------------

bool DraftView::MatchHorizontalTableIndentsToTextEdge() const {
  // Either link may be missing; without an inner control or layout options the answer is false.
  IInnerControl* inner = Control().InnerControl();
  RichEditLayoutOptions* layout = inner ? inner->Options().Layout() : nullptr;
  return layout != nullptr && layout->DraftView().MatchHorizontalTableIndentsToTextEdge();
}

std::unique_ptr<RichEditControlPadding> DraftView::CreatePadding() const {
  auto padding = std::make_unique<RichEditControlPadding>();
  // The default is set before Reset, so that Reset has this value to return to.
  padding->SetDefault({15, 4, 0, 0});
  padding->Reset();
  return padding;
}

Rect DraftView::ActualPadding() const {
  return PaddingBesideRulers(RichEditView::ActualPadding(),
                             Control().ViewHost().HorizontalRulerHeight(),
                             Control().ViewHost().VerticalRulerWidth());
}

// The views without sheets -------------------------------------------------------------------

template <class Base>
Rect NonPrintView<Base>::CalculatePageContentClipBounds(const PageViewInfo& page_view_info) const {
  Rect clip = Base::CalculatePageContentClipBounds(page_view_info);
  // Widens the clip so that content left or right of the page, or below it, is still painted. The
  // left edge goes to 0 at most. The extent is about half the 32-bit range, so adding it to a left
  // edge of 0 or less cannot overflow.
  clip.left = std::min(clip.left, 0);
  clip.right = clip.left + 0x3FFFFFFF;
  clip.bottom = clip.top + 0x3FFFFFFF;
  return clip;
}

template <class Base>
PageViewInfoRow* NonPrintView<Base>::GetPageViewInfoRowFromPoint(Point point,
                                                                 bool /*strict*/) const {
  // Strictness is dropped, so a point beside or between the pages can still find a row.
  return Base::GetPageViewInfoRowFromPoint(point, false);
}

template <class Base>
bool NonPrintView<Base>::PerformStrictPageViewInfoHitTest(const PageViewInfo& page_view_info,
                                                          Point point) const {
  const Rect& client = page_view_info.ClientBounds();
  // Tests x alone, with both edges included; a point above or below the client area passes as long
  // as it lies between its sides.
  return point.x >= client.left && point.x <= client.right;
}

template <class Base>
void NonPrintView<Base>::HitTestPage(Page& page, const BoxHitTestRequest& request,
                                     BoxHitTestResult& result) {
  DraftViewBoxHitTestCalculator calculator(request, result);
  calculator.HitTest(page);
}

template <class Base>
void NonPrintView<Base>::UpdateHorizontalScrollBar() {
  // Remembered before the update, because only a change between scrollable and not scrollable
  // calls for a new layout of the control. Without this comparison every update would request a
  // resize, which could lead to the next update.
  const bool was_possible = this->HorizontalScrollController().IsScrollPossible();
  Base::UpdateHorizontalScrollBar();
  if (this->HorizontalScrollController().IsScrollPossible() == was_possible) return;
  // Later, on the interface thread: the control is in the middle of laying itself out now.
  this->QueueOnUiThread([this] { this->Control().RequestResize(); });
}

template <class Base>
std::unique_ptr<DocumentLayoutExporter> NonPrintView<Base>::CreateDocumentLayoutExporter(
    Painter& painter, const PageViewInfo& page_view_info, const Rect& bounds) {
  std::unique_ptr<ScreenOptimizedGraphicsDocumentLayoutExporter> exporter;
  // The exporter is picked for each call, so switching line numbers on or off takes effect with
  // the next painting.
  if (this->AllowDisplayLineNumbers())
    exporter = std::make_unique<ScreenOptimizedGraphicsDocumentLayoutExporter>(
        *this->DocumentLayout().DocumentModel(), painter, bounds, DefaultTextColors(),
        this->ScaleFactor());
  else
    exporter = std::make_unique<ScreenOptimizedGraphicsDocumentLayoutExporterNoLineNumbers>(
        *this->DocumentLayout().DocumentModel(), painter, bounds, DefaultTextColors(),
        this->ScaleFactor());
  // Tells the exporter which fragment of the page is visible; this has to be set before the
  // painter starts using it.
  exporter->SetVisibleBounds(this->MapVisibleFragment(bounds, page_view_info));
  return exporter;
}

// The member definitions live in this source file, so each base in use must be instantiated here;
// a view on another base would fail to link without its own line.
template class NonPrintView<PageBasedRichEditView>;
template class NonPrintView<RichEditView>;

std::unique_ptr<RichEditViewPainter> DraftView::CreatePainter(const ViewTheme& theme) {
  return std::make_unique<DraftViewPainter>(
      *this, theme, [this](Painter& painter, const PageViewInfo& info, const Rect& bounds) {
        // The callback keeps a plain pointer to the view, so the view must outlive the painter.
        // Going through the view lets the line number choice above apply to each page painted.
        return CreateDocumentLayoutExporter(painter, info, bounds);
      });
}

std::unique_ptr<RichEditViewBackgroundPainter> DraftView::CreateBackgroundPainter(
    const ViewTheme& theme) {
  return std::make_unique<DraftViewBackgroundPainter>(*this, theme);
}

std::unique_ptr<DocumentFormattingController> DraftView::CreateDocumentFormattingController() {
  return DocumentFormattingController::Create<DraftViewDocumentFormattingController>(
      DocumentLayout(), MainPieceTable());
}

std::unique_ptr<qw::PageViewInfoGenerator> DraftView::CreatePageViewInfoGenerator() {
  return std::make_unique<DraftViewPageViewInfoGenerator>(*this, DocumentLayout(), PageViewInfos());
}

std::unique_ptr<ViewSelectionLayout> DraftView::CreateSelectionLayout() {
  return CreateSelectionLayoutForActiveStory(*this, -1);
}

}  // namespace qw
