// The draft view: the text of each page as one continuous strip at the left edge, no sheets, no
// margins, headers or footers, no gaps between pages, each page as tall as its content. Sections
// still break pages; only the first column of a multi-column section is laid out, as wide as the
// section's first column.
//
// The simple view (view/simple) shares the pieces here that have no sheets to draw, clip or hit:
// the page controller base, the rows controller base, the page-row rules, the painters and the
// view overrides of NonPrintView.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "layout/formatter/document_formatting_controller.h"
#include "layout/formatter/page_controllers.h"
#include "layout/hittest/box_hit_test_calculator.h"
#include "model/document/section_bounds_calculators.h"
#include "view/core/rich_edit_view.h"
#include "view/print_layout/print_layout_view.h"

namespace qw {

class Column;

// The padding beside the rulers (pixels): with a horizontal ruler of thickness a, the left padding
// becomes max(left - a, a / 3) when a vertical ruler shows too, else max(left, a x 4 / 3); the
// width is kept. Without a horizontal ruler the padding stays.
Rect PaddingBesideRulers(Rect padding, int32_t horizontal_ruler, int32_t vertical_ruler);

// The page controller of the views that are not page-oriented: it measures where a column's
// content ends, floating objects and frames included.
class NonPrintViewPageControllerBase : public DocumentPageController {
 public:
  explicit NonPrintViewPageControllerBase(DocumentLayout& layout)
      : DocumentPageController(layout, nullptr, nullptr) {}
  // The bottom of the last row (of the outermost table, for a row in a cell), raised to the
  // bottom of every floating object and frame from the column's top down.
  virtual int32_t CalculateColumnBottom(Column& column) const;
};

// The text area at the origin; the page is its text area.
class DraftPageBoundsCalculator final : public PageBoundsCalculator {
 public:
  using PageBoundsCalculator::PageBoundsCalculator;
  Rect CalculatePageBounds(const Section& section) const override {
    return CalculatePageClientBounds(section);
  }
  Rect CalculatePageClientBoundsCore(int32_t page_width, int32_t page_height, int32_t margin_left,
                                     int32_t margin_top, int32_t margin_right,
                                     int32_t margin_bottom) const override;
};

// One column: the first of equal columns, or the section's first column's width.
class DraftViewColumnsBoundsCalculator final : public ColumnsBoundsCalculator {
 public:
  using ColumnsBoundsCalculator::ColumnsBoundsCalculator;
  void PopulateEqualWidthColumnsBoundsCore(RectList& result, const RectList& column_rects,
                                           int32_t space_between_columns) const override;
  void PopulateColumnsBounds(RectList& rects, const Rect& bounds,
                             const ColumnInfoCollection& column_infos) const override;
};

// All text flows into the first column.
class DraftViewColumnController : public ColumnController {
 public:
  using ColumnController::ColumnController;
  bool ShouldZeroSpacingBeforeWhenMoveRowToNextColumn() const override { return false; }
  Rect CalculateColumnBoundsCore(int32_t column_index) override;
  std::unique_ptr<ColumnsBoundsCalculator> CreateColumnBoundsCalculator() override;
};

class DraftViewPageController final : public NonPrintViewPageControllerBase {
 public:
  using NonPrintViewPageControllerBase::NonPrintViewPageControllerBase;
  std::unique_ptr<PageBoundsCalculator> CreatePageBoundsCalculator() override;
  // The page as tall as the content of its last area's columns.
  void FinalizePagePrimaryFormatting(Page& page, bool document_ended) override;
};

// The rows of the views without pages: numbering that restarts on each page restarts on each
// section instead.
class SimpleViewRowsControllerBase : public RowsController {
 public:
  RichEditLineNumberingRestart GetEffectiveLineNumberingRestartType(Section& section) override;

 protected:
  using RowsController::RowsController;
};

// The draft view keeps the page restart: its pages are real.
class DraftViewRowsController final : public SimpleViewRowsControllerBase {
 public:
  RichEditLineNumberingRestart GetEffectiveLineNumberingRestartType(Section& section) override {
    return RowsController::GetEffectiveLineNumberingRestartType(section);
  }
  std::unique_ptr<TableGridCalculator> CreateTableGridCalculator(
      TableWidthsCalculatorBase& widths_calculator, int32_t max_table_width) const override;

 private:
  friend class RowsController;
  using SimpleViewRowsControllerBase::SimpleViewRowsControllerBase;
};

class DraftViewDocumentFormattingController final : public DocumentFormattingController {
 public:
  std::unique_ptr<DocumentPageController> CreatePageController() override;
  Ref<qw::ColumnController> CreateColumnController() override;
  std::unique_ptr<RowsController> CreateRowController() override;

 private:
  friend class DocumentFormattingController;
  DraftViewDocumentFormattingController(DocumentLayout& layout, PieceTable& piece_table)
      : DocumentFormattingController(layout, piece_table, nullptr, nullptr) {}
};

// Columns lie one below the other: found by the fast vertical search, strict with the exact
// column flag.
class DraftViewBoxHitTestCalculator final : public BoxHitTestCalculator {
 public:
  using BoxHitTestCalculator::BoxHitTestCalculator;
  void ProcessColumnCollection(ColumnCollection& columns) override;
};

// The page-row rules of the views without sheets, for the rows the view does not show: every page
// a row of its own without gaps, at the left or centred.
class NonPrintPageRowLayoutManager final : public PageGeneratorLayoutManager {
 public:
  explicit NonPrintPageRowLayoutManager(bool left_aligned)
      : PageGeneratorLayoutManager(0), left_aligned_(left_aligned) {}
  std::unique_ptr<PageGeneratorLayoutManager> CreateEmptyClone() const override {
    return std::make_unique<NonPrintPageRowLayoutManager>(left_aligned_);
  }
  int32_t HorizontalPageGap() const override { return 0; }
  void SetHorizontalPageGap(int32_t /*value*/) override {}
  int32_t VerticalPageGap() const override { return 0; }
  void SetVerticalPageGap(int32_t /*value*/) override {}
  Rect CalculateInitialPageRowBounds(int32_t top) const override;
  int32_t CalculateFirstPageLeft(int32_t row_width) const override;
  bool CanFitPageToPageRow(const Page& /*page*/, const PageViewInfoRow& /*row*/) const override {
    return false;
  }
  int32_t CalculatePageLogicalTotalWidth(const Page& page) const override;

 private:
  bool left_aligned_;
};

// Every page a row of its own, without gaps; text, tables or objects past the text area widen
// the scrollable width, of every page placed.
class NonPrintViewPageViewInfoGenerator : public PageViewInfoGenerator {
 public:
  NonPrintViewPageViewInfoGenerator(const IPageGeneratorView& view, DocumentLayout& document_layout,
                                    PageViewInfoCollection& pages)
      : PageViewInfoGenerator(view, document_layout, pages, 0) {}
  int32_t HorizontalPageGap() const override { return 0; }
  void SetHorizontalPageGap(int32_t /*value*/) override {}
  int32_t VerticalPageGap() const override { return 0; }
  void SetVerticalPageGap(int32_t /*value*/) override {}
  bool CanFitPageToPageRow(const Page& /*page*/, const PageViewInfoRow& /*row*/) const override {
    return false;
  }
  int32_t CalculatePageLogicalTotalWidth(const Page& page) const override;
  ProcessPageResult ProcessPage(Page& page, int32_t page_index) override;
  // The widest content is gathered from every page placed.
  bool OffersEveryPage() const override { return true; }
};

// Pages at the left edge, as wide on screen as the viewport shows.
class DraftViewPageViewInfoGenerator final : public NonPrintViewPageViewInfoGenerator {
 public:
  using NonPrintViewPageViewInfoGenerator::NonPrintViewPageViewInfoGenerator;
  std::unique_ptr<PageGeneratorLayoutManager> CreateEmptyClone() const override;
  Rect CalculateInitialPageRowBounds(int32_t top) const override { return {0, top, 0, top}; }
  int32_t CalculateFirstPageLeft(int32_t /*row_width*/) const override { return 0; }
  int32_t CalculatePageVisibleLogicalWidth(const PageViewInfo& page_view_info,
                                           const Rect& view_port) const override;
};

// No sheets: the text lies on the page colour.
class DraftViewPainter : public RichEditViewPainter {
 public:
  using CreateExporterFunction = std::function<std::unique_ptr<DocumentLayoutExporter>(
      Painter&, const PageViewInfo&, const Rect&)>;
  DraftViewPainter(RichEditView& view, const ViewTheme& theme,
                   CreateExporterFunction create_exporter)
      : RichEditViewPainter(view, theme), create_exporter_(std::move(create_exporter)) {}

 protected:
  void DrawPageBackgrounds(painting::ICanvas& /*canvas*/) override {}
  void DrawPageBackground(painting::ICanvas& /*canvas*/,
                          const PageViewInfo& /*page_view_info*/) override {}
  std::unique_ptr<DocumentLayoutExporter> CreateDocumentLayoutExporter(
      Painter& painter, const PageViewInfo& page_view_info, const Rect& bounds) override {
    return create_exporter_(painter, page_view_info, bounds);
  }

 private:
  CreateExporterFunction create_exporter_;
};

// The whole area in the page colour: the document's when it shows its background shape and sets
// one (0 and 0x00FFFFFF set none), else the view's back colour.
class DraftViewBackgroundPainter : public RichEditViewBackgroundPainter {
 public:
  using RichEditViewBackgroundPainter::RichEditViewBackgroundPainter;
  uint32_t ActualPageBackColor() const override;
  void Draw(painting::ICanvas& canvas, const Rect& bounds) override;
};

// What the views without sheets change in the view: nothing clips the text at the page's right or
// bottom, a hit test looks at the page's columns by x only, and a horizontal scroll bar that comes
// or goes has the control lay itself out again (it changes the client area).
template <class Base>
class NonPrintView : public Base, public IPaintedView {
 public:
  int32_t DefaultHitTestPageAccuracy() const override { return 0; }
  Rect CalculatePageContentClipBounds(const PageViewInfo& page_view_info) const override;
  PageViewInfoRow* GetPageViewInfoRowFromPoint(Point point, bool strict) const override;
  bool PerformStrictPageViewInfoHitTest(const PageViewInfo& page_view_info,
                                        Point point) const override;
  void HitTestPage(Page& page, const BoxHitTestRequest& request, BoxHitTestResult& result) override;
  void UpdateHorizontalScrollBar() override;
  // The screen exporter, with line numbers when the view shows them, for the visible fragment.
  virtual std::unique_ptr<DocumentLayoutExporter> CreateDocumentLayoutExporter(
      Painter& painter, const PageViewInfo& page_view_info, const Rect& bounds);

 protected:
  using Base::Base;
};

extern template class NonPrintView<PageBasedRichEditView>;
extern template class NonPrintView<RichEditView>;

class DraftView final : public NonPrintView<PageBasedRichEditView> {
 public:
  RichEditViewType Type() const override { return RichEditViewType::Draft; }
  bool ShowHorizontalRulerByDefault() const override { return true; }
  bool ShowVerticalRulerByDefault() const override { return false; }
  bool MatchHorizontalTableIndentsToTextEdge() const override;
  // The DPI-scaled padding beside the rulers.
  Rect ActualPadding() const override;

  std::unique_ptr<RichEditViewPainter> CreatePainter(const ViewTheme& theme) override;
  std::unique_ptr<RichEditViewBackgroundPainter> CreateBackgroundPainter(
      const ViewTheme& theme) override;

 protected:
  friend class RichEditView;
  explicit DraftView(IRichEditControl& control) : NonPrintView<PageBasedRichEditView>(control) {}
  std::unique_ptr<RichEditControlPadding> CreatePadding() const override;
  std::unique_ptr<DocumentFormattingController> CreateDocumentFormattingController() override;
  std::unique_ptr<qw::PageViewInfoGenerator> CreatePageViewInfoGenerator() override;
  std::unique_ptr<ViewSelectionLayout> CreateSelectionLayout() override;
};

}  // namespace qw
