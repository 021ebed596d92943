// The draft view: the text of each page as one continuous strip at the left edge, no sheets, no
// margins, headers or footers, no gaps between pages, each page as tall as its content. Sections
// still break pages; only the first column of a multi-column section is laid out, as wide as the
// section's first column.
#pragma once

#include <cstdint>
#include <memory>

#include "layout/formatter/document_formatting_controller.h"
#include "layout/formatter/page_controllers.h"
#include "model/document/section_bounds_calculators.h"
#include "view/core/rich_edit_view.h"
#include "view/print_layout/print_layout_view.h"

namespace qw {

class Column;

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

class DraftViewColumnController final : public ColumnController {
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

// Every page a row of its own at the left, without gaps.
class DraftViewPageViewInfoGenerator final : public PageViewInfoGenerator {
 public:
  DraftViewPageViewInfoGenerator(const IPageGeneratorView& view, DocumentLayout& document_layout,
                                 PageViewInfoCollection& pages)
      : PageViewInfoGenerator(view, document_layout, pages, 0) {}
  int32_t HorizontalPageGap() const override { return 0; }
  void SetHorizontalPageGap(int32_t /*value*/) override {}
  int32_t VerticalPageGap() const override { return 0; }
  void SetVerticalPageGap(int32_t /*value*/) override {}
  std::unique_ptr<PageGeneratorLayoutManager> CreateEmptyClone() const override;
  Rect CalculateInitialPageRowBounds(int32_t top) const override { return {0, top, 0, top}; }
  int32_t CalculateFirstPageLeft(int32_t /*row_width*/) const override { return 0; }
  bool CanFitPageToPageRow(const Page& /*page*/, const PageViewInfoRow& /*row*/) const override {
    return false;
  }
  // Text or objects past the text area widen the scrollable width.
  int32_t CalculatePageLogicalTotalWidth(const Page& page) const override;
  int32_t CalculatePageVisibleLogicalWidth(const PageViewInfo& page_view_info,
                                           const Rect& view_port) const override;
};

// No sheets: the text lies on the page colour.
class DraftViewPainter final : public RichEditViewPainter {
 public:
  DraftViewPainter(RichEditView& view, const ViewTheme& theme,
                   std::function<std::unique_ptr<DocumentLayoutExporter>(
                       Painter&, const PageViewInfo&, const Rect&)>
                       create_exporter)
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
  std::function<std::unique_ptr<DocumentLayoutExporter>(Painter&, const PageViewInfo&, const Rect&)>
      create_exporter_;
};

// The whole area in the page colour: the document's when it shows its background shape and sets
// one (0 and 0x00FFFFFF set none), else the view's back colour.
class DraftViewBackgroundPainter final : public RichEditViewBackgroundPainter {
 public:
  using RichEditViewBackgroundPainter::RichEditViewBackgroundPainter;
  uint32_t ActualPageBackColor() const override;
  void Draw(painting::ICanvas& canvas, const Rect& bounds) override;
};

class DraftView final : public PageBasedRichEditView, public IPaintedView {
 public:
  RichEditViewType Type() const override { return RichEditViewType::Draft; }
  bool ShowHorizontalRulerByDefault() const override { return true; }
  bool ShowVerticalRulerByDefault() const override { return false; }
  bool MatchHorizontalTableIndentsToTextEdge() const override;
  int32_t DefaultHitTestPageAccuracy() const override { return 0; }
  // A horizontal ruler of thickness a: left := max(left - a, a / 3) with a vertical ruler too,
  // else max(left, a x 4 / 3).
  Rect ActualPadding() const override;
  Rect CalculatePageContentClipBounds(const PageViewInfo& page_view_info) const override;
  PageViewInfoRow* GetPageViewInfoRowFromPoint(Point point, bool strict) const override;
  bool PerformStrictPageViewInfoHitTest(const PageViewInfo& page_view_info,
                                        Point point) const override;

  std::unique_ptr<DocumentLayoutExporter> CreateDocumentLayoutExporter(
      Painter& painter, const PageViewInfo& page_view_info, const Rect& bounds);
  std::unique_ptr<RichEditViewPainter> CreatePainter(const ViewTheme& theme) override;
  std::unique_ptr<RichEditViewBackgroundPainter> CreateBackgroundPainter(
      const ViewTheme& theme) override;

 protected:
  friend class RichEditView;
  explicit DraftView(IRichEditControl& control) : PageBasedRichEditView(control) {}
  std::unique_ptr<RichEditControlPadding> CreatePadding() const override;
  std::unique_ptr<DocumentFormattingController> CreateDocumentFormattingController() override;
  std::unique_ptr<qw::PageViewInfoGenerator> CreatePageViewInfoGenerator() override;
  std::unique_ptr<ViewSelectionLayout> CreateSelectionLayout() override;
};

}  // namespace qw
