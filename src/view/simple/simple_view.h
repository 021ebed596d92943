// The simple view: the document as a plain text box shows it, one unbroken strip as wide as the
// window (or unbounded with word wrap off), without pages, sections, margins, headers, footers or
// page breaks. It lays the whole story out on one virtual page whose width follows the window and
// the zoom, and whose height (16 inches at most) is cut to the content when the page is finished.
// It can also measure the size the whole text needs (CalcBestSize).
//
// The virtual page size belongs to the page controller; the worker reads it while it lays out,
// so the view changes it only with the formatter suspended (inside a model update).
#pragma once

#include <cstdint>
#include <memory>

#include "layout/floating/floating_object_size_controller.h"
#include "layout/formatter/current_horizontal_position_controller.h"
#include "layout/formatter/table_view_info_manager.h"
#include "layout/formatter/tables_controller.h"
#include "model/core/size.h"
#include "view/draft/draft_view.h"

namespace qw {

class SimpleView;

// The one page of the view: as wide as the view at its zoom (never under 4 documents), 16 inches
// tall until finished, then as tall as its content.
class SimpleViewPageController final : public NonPrintViewPageControllerBase {
 public:
  explicit SimpleViewPageController(DocumentLayout& layout);
  int32_t VirtualPageWidth() const { return virtual_page_width_; }
  void SetVirtualPageWidth(int32_t value) { virtual_page_width_ = value; }
  int32_t VirtualPageHeight() const { return virtual_page_height_; }
  int32_t MinPageWidth() const { return min_page_width_; }
  void SetMinPageWidth(int32_t value) { min_page_width_ = value; }
  // 3 x 16 inches, and the minimum width the same 3 inches.
  void ResetVirtualPageSize();
  // The largest right edge of a row's last box, over the first column of every area (over the
  // rows); INT32_MIN when there is none.
  virtual int32_t CalculateAreasMaxRight(const PageAreaCollection& areas) const;
  virtual int32_t CalculateRowsMaxRight(const RowCollection& rows) const;

  std::unique_ptr<PageBoundsCalculator> CreatePageBoundsCalculator() override;
  // The page, its area and its first column end where the content ends.
  void FinalizePagePrimaryFormatting(Page& page, bool document_ended) override;

 private:
  int32_t virtual_page_width_ = 0;
  int32_t virtual_page_height_ = 0;
  int32_t min_page_width_ = 0;
};

// The virtual page at the origin, whatever the section's page size and margins.
class SimplePageBoundsCalculator final : public PageBoundsCalculator {
 public:
  SimplePageBoundsCalculator(const DocumentModelUnitToLayoutUnitConverter& converter,
                             const SimpleViewPageController& controller)
      : PageBoundsCalculator(converter), controller_(controller) {}
  Rect CalculatePageBounds(const Section& section) const override {
    return CalculatePageClientBounds(section);
  }
  Rect CalculatePageClientBounds(const Section& /*section*/) const override;

 private:
  const SimpleViewPageController& controller_;
};

// One column, always the whole area: sections never split the strip.
class SimpleViewColumnsBoundsCalculator final : public ColumnsBoundsCalculator {
 public:
  using ColumnsBoundsCalculator::ColumnsBoundsCalculator;
  void PopulateColumnsBounds(RectList& rects, const Rect& bounds,
                             const ColumnInfoCollection& /*column_infos*/) const override {
    rects.push_back(bounds);
  }
  void PopulateEqualWidthColumnsBounds(RectList& column_bounds, const Rect& bounds,
                                       int32_t /*column_count*/,
                                       int32_t /*space_between_columns*/) const override {
    column_bounds.push_back(bounds);
  }
};

// The draft view's column controller over the whole area.
class SimpleViewColumnController final : public DraftViewColumnController {
 public:
  using DraftViewColumnController::DraftViewColumnController;
  std::unique_ptr<ColumnsBoundsCalculator> CreateColumnBoundsCalculator() override;
};

// The formatting controller of the simple view; its view decides the word wrap in force.
class SimpleViewDocumentFormattingController final : public DocumentFormattingController {
 public:
  SimpleView& View() const { return view_; }
  SimpleViewPageController& SimplePageController() const {
    return static_cast<SimpleViewPageController&>(PageController());
  }
  std::unique_ptr<DocumentPageController> CreatePageController() override;
  Ref<qw::ColumnController> CreateColumnController() override;
  std::unique_ptr<RowsController> CreateRowController() override;

 private:
  friend class DocumentFormattingController;
  SimpleViewDocumentFormattingController(DocumentLayout& layout, PieceTable& piece_table,
                                         SimpleView& view)
      : DocumentFormattingController(layout, piece_table, nullptr, nullptr), view_(view) {}
  SimpleView& view_;
};

// With word wrap off every box fits and a row has unbounded room.
class SimpleViewCurrentHorizontalPositionController final
    : public CurrentHorizontalPositionController {
 public:
  SimpleViewCurrentHorizontalPositionController(RowsController& rows_controller, int32_t position,
                                                const SimpleView& view)
      : CurrentHorizontalPositionController(rows_controller, position), view_(view) {}
  bool CanFitBoxToCurrentRow(Size box_size) override;
  int32_t GetMaxBoxWidth() override;

 private:
  const SimpleView& view_;
};

// Objects go where their position says but never before the text already placed: not left of the
// row's current position, not above the current row; nothing keeps them inside the page.
class SimpleViewFloatingObjectSizeAndPositionController final
    : public FloatingObjectSizeAndPositionController {
 public:
  explicit SimpleViewFloatingObjectSizeAndPositionController(RowsController& rows_controller)
      : FloatingObjectSizeAndPositionController(rows_controller.GetFloatingObjectsController()),
        rows_controller_(rows_controller) {}
  Rect CorrectHorizontalPosition(const Rect& bounds,
                                 const IFloatingDrawingObjectPlacement& /*placement*/) override {
    return bounds;
  }
  Rect CorrectVerticalPosition(const Rect& bounds,
                               const IFloatingDrawingObjectPlacement& /*placement*/) override {
    return bounds;
  }
  Rect CalculateObjectRect(const IFloatingDrawingObjectPlacement& placement,
                           const ShapeInfo& shape) override;

 private:
  RowsController& rows_controller_;
};

// Cells keep their own borders and never move to another column.
class SimpleViewTableViewInfoManager final : public TableViewInfoManager {
 public:
  using TableViewInfoManager::TableViewInfoManager;
  [[nodiscard]] std::optional<HorizontalCellBordersInfoList> CloneAnchorCellBorders(
      const TableCellVerticalAnchor* /*anchor*/) const override {
    return std::nullopt;
  }
  void FixColumnOverflow() override {}
  void FixPieceColumnOverflow(TableViewInfo& /*piece*/) override {}
};

// The one page is endless: a row that "does not fit" would have nowhere to go (moving it on would
// loop or drop content), so a row inside a table, or one with a floating object from its top
// down, always fits.
class SimpleViewTablesController final : public TablesController {
 public:
  using TablesController::TablesController;
  bool SimpleView() const override { return true; }
  std::unique_ptr<TableViewInfoManager> CreateTableViewInfoManager(
      TableViewInfoManager* parent, PageController* page_controller,
      RowsController& rows_controller) override;
  CanFitCurrentRowToColumnResult CanFitRowToColumn(int32_t last_text_row_bottom,
                                                   Column* column) override;
};

class SimpleViewRowsController final : public SimpleViewRowsControllerBase {
 public:
  SimpleViewDocumentFormattingController& Controller() const { return controller_; }
  std::unique_ptr<CurrentHorizontalPositionController> CreateCurrentHorizontalPositionController(
      int32_t position = 0) override;
  std::unique_ptr<TablesController> CreateTablesController() override;
  std::unique_ptr<FloatingObjectSizeAndPositionController>
  CreateFloatingObjectSizeAndPositionController() override;
  std::unique_ptr<TableGridCalculator> CreateTableGridCalculator(
      TableWidthsCalculatorBase& widths_calculator, int32_t max_table_width) const override;

 private:
  friend class RowsController;
  SimpleViewRowsController(SimpleViewDocumentFormattingController& controller,
                           PieceTable& piece_table, CustomColumnController& column_controller,
                           bool match_horizontal_table_indents_to_text_edge)
      : SimpleViewRowsControllerBase(piece_table, column_controller,
                                     match_horizontal_table_indents_to_text_edge),
        controller_(controller) {}
  SimpleViewDocumentFormattingController& controller_;
};

// One page per row without gaps; the scrollable width is the widest content of any page placed
// since the last reset, kept across the width recalculations.
class SimpleViewPageViewInfoGenerator final : public NonPrintViewPageViewInfoGenerator {
 public:
  SimpleViewPageViewInfoGenerator(const IPageGeneratorView& view, const SimpleView& simple_view,
                                  DocumentLayout& document_layout, PageViewInfoCollection& pages)
      : NonPrintViewPageViewInfoGenerator(view, document_layout, pages), view_(simple_view) {}
  std::unique_ptr<PageGeneratorLayoutManager> CreateEmptyClone() const override;
  void Reset(PageGenerationStrategyType strategy) override;
  void CalculateWidthParameters() override;
  int64_t GetVerticalScrollBarLargeChange() const override;

 private:
  const SimpleView& view_;
};

// Nothing narrows the clip to the page: the text runs as wide as it goes.
class SimpleViewPainter final : public DraftViewPainter {
 public:
  using DraftViewPainter::DraftViewPainter;

 protected:
  Rect GetPageBounds(const PageViewInfo& page_view_info) const override;
  RectF IntersectClipBounds(const RectF& /*old_clip*/, const Rect& clip) const override;
};

// The page colour whenever the document sets one, whether or not it shows its background shape.
class SimpleViewBackgroundPainter final : public DraftViewBackgroundPainter {
 public:
  using DraftViewBackgroundPainter::DraftViewBackgroundPainter;
  uint32_t ActualPageBackColor() const override;
};

using SimpleViewBoxHitTestCalculator = DraftViewBoxHitTestCalculator;

class SimpleView final : public NonPrintView<RichEditView> {
 public:
  // The virtual page's height and start width (16 and 3 inches) and its least width, documents.
  static constexpr int32_t kVirtualPageHeight = 4800;
  static constexpr int32_t kVirtualPageWidth = 900;
  static constexpr int32_t kMinVirtualPageWidth = 4;

  RichEditViewType Type() const override { return RichEditViewType::Simple; }
  bool ShowHorizontalRulerByDefault() const override { return false; }
  bool ShowVerticalRulerByDefault() const override { return false; }
  bool MatchHorizontalTableIndentsToTextEdge() const override;
  bool HidePartiallyVisibleRow() const { return hide_partially_visible_row_; }
  void SetHidePartiallyVisibleRow(bool value) { hide_partially_visible_row_ = value; }
  bool WordWrap() const { return word_wrap_; }
  // The user's setting; lays the story out again.
  void SetWordWrap(bool value);
  // The word wrap in force.
  bool InternalWordWrap() const { return internal_word_wrap_; }
  void SetInternalWordWrap(bool value);
  SimpleViewDocumentFormattingController& SimpleFormattingController() const {
    return static_cast<SimpleViewDocumentFormattingController&>(FormattingController());
  }
  // Copies the padding and the word wrap of another simple view; other views are ignored.
  void Assign(const RichEditView& source);

  // The size in pixels the whole text needs: unwrapped unless `fixed_width`. The word wrap and
  // the scroll position are left as they were.
  Size CalcBestSize(bool fixed_width);

  // The ruler rule of the draft view on the unscaled padding, then the DPI scale.
  Rect ActualPadding() const override;
  std::unique_ptr<RichEditViewPainter> CreatePainter(const ViewTheme& theme) override;
  std::unique_ptr<RichEditViewBackgroundPainter> CreateBackgroundPainter(
      const ViewTheme& theme) override;
  // The draft view's exporter, which leaves out a row cut by the window's bottom when asked.
  std::unique_ptr<DocumentLayoutExporter> CreateDocumentLayoutExporter(
      Painter& painter, const PageViewInfo& page_view_info, const Rect& bounds) override;

  using NonPrintView<RichEditView>::OnResize;
  void OnResize(const Rect& bounds, bool ensure_caret_visible_on_resize,
                bool ensure_optimal_horizontal_scroll_position) override;
  void OnResizeCore() override;
  void EnsureCaretVisibleOnResize() override;
  void OnAutoSizeModeChanged() override;

  // The page width the view's bounds ask for at the zoom, layout units.
  int32_t RequiredVirtualPageWidth() const;
  virtual bool IsVirtualPageWidthChanged() const;
  // The page size from the bounds and zoom, and the controller reset.
  virtual void UpdateVirtualPageSize(SimpleViewDocumentFormattingController& controller);
  virtual void ResetLayoutForVirtualPageSize();

 protected:
  friend class RichEditView;
  explicit SimpleView(IRichEditControl& control) : NonPrintView<RichEditView>(control) {}
  std::unique_ptr<RichEditControlPadding> CreatePadding() const override;
  std::unique_ptr<DocumentFormattingController> CreateDocumentFormattingController() override;
  std::unique_ptr<qw::PageViewInfoGenerator> CreatePageViewInfoGenerator() override;
  std::unique_ptr<ViewSelectionLayout> CreateSelectionLayout() override;
  void OnZoomFactorChangedCore() override;
  void PerformZoomFactorChanged() override;

 private:
  // The layout of the whole story again: the formatting controller, the five resets (with a
  // redraw when asked) and the formatter told.
  void ResetWholeLayout(bool redraw);
  bool hide_partially_visible_row_ = false;
  bool word_wrap_ = true;
  bool internal_word_wrap_ = true;
};

}  // namespace qw
