// The selection as layout: per page, the items that draw it (partial and whole rows, whole table
// cells, the frames of selected pictures and objects, the anchors of floating objects), built
// lazily for the model's selection and dropped on every selection change.
//
// One document selection layout per selection item, in the selection's order. Building walks the
// selected range row by row through layout positions: the first and last rows get items from
// the selected characters, the rows between whole-row items, a fully selected cell one item per
// page (a fully selected nested table is covered by its outermost fully selected cell). The walk
// never steps one position at a time: a hidden stretch is skipped to the next visible position,
// and a position past the laid-out pages ends the walk; the build then counts as unfinished and
// runs again on the next Update.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "base/ref_counted.h"
#include "layout/boxes/selection_layout_items.h"
#include "layout/position/document_layout_position.h"
#include "view/core/rich_edit_view.h"

namespace qw {

class BoxHitTestResult;
class PieceTable;
class SelectionItem;
class SelectionLayout;
class TableCell;
class TableCellViewInfo;
class TableViewInfo;

// A whole table cell on one page.
class TableCellSelectionLayout final : public RowSelectionLayoutBase {
 public:
  TableCellSelectionLayout(TableCellViewInfo& cell, qw::Page* page);
  ~TableCellSelectionLayout() override;
  TableCellViewInfo& Cell() const { return *cell_; }
  // The cell's bounds as its table piece computes them.
  bool Update() override;
  SelectionLayoutItemKind Kind() const override { return SelectionLayoutItemKind::TableCell; }

 private:
  Ref<TableCellViewInfo> cell_;
  Ref<TableViewInfo> table_;  // keeps the cell's piece alive with it
};

// The layout of one selection item: its items per page and the handles of a selected object.
class DocumentSelectionLayout : public ISelectionLayoutItem {
 public:
  DocumentSelectionLayout(SelectionLayout& selection_layout,
                          std::unique_ptr<DocumentLayoutPosition> start,
                          std::unique_ptr<DocumentLayoutPosition> end);
  ~DocumentSelectionLayout() override;
  DocumentSelectionLayout(const DocumentSelectionLayout&) = delete;
  DocumentSelectionLayout& operator=(const DocumentSelectionLayout&) = delete;

  bool UpdatedSuccessfully() const { return updated_successfully_; }
  HotZoneCollection& HotZones() { return hot_zones_; }
  DocumentLayoutPosition& Start() const { return *start_; }
  DocumentLayoutPosition& End() const { return *end_; }
  CustomPieceTable& PieceTable() const { return *piece_table_; }
  // The items of the page with that index; null when it has none.
  const SelectionLayoutItemList* PageItems(int32_t page_index) const;

  virtual std::unique_ptr<DocumentLayoutPosition> CreateDocumentLayoutPosition(
      int32_t log_position);
  // Core lays the selection out; Update first clears the items and adds the text box frame.
  virtual bool UpdateCore();
  // An empty selection: no items, and done.
  virtual void ForceUpdateForEmptySelection();
  void AddToPageSelection(const Page& page, SelectionLayoutItemList& target) const;
  bool Update() override;

  // ISelectionLayoutItem: a document selection layout is never drawn itself, only its items.
  void Draw(ISelectionPainter& painter) override;
  bool HitTest(int32_t log_position, Point point) override;
  SelectionLayoutItemKind Kind() const override { return SelectionLayoutItemKind::Document; }

 protected:
  SelectionLayout& Owner() const { return selection_layout_; }
  void AddItem(Page& page, SelectionLayoutItemPtr item);
  void ClearItems();
  // The frame of the edited text box, when the active story is one.
  virtual void AddTextBoxFrame() {}

 private:
  struct Walk;
  [[nodiscard]] bool TryAddObjectSelection();
  void AddFloatingObjectAnchors();
  // One row of the walk; false when the layout does not reach the position yet.
  bool AdvanceRow(Walk& walk);
  bool AddRowSelection(Walk& walk, DocumentLayoutPosition& position, TableCell* cell);
  bool AddCellOrRowSelection(Walk& walk, DocumentLayoutPosition& position, TableCell* cell,
                             int32_t end);
  // Past the laid-out pages: the walk ends there and runs again later.
  bool IsBeyondLayout(int32_t log_position) const;
  int32_t NextVisible(int32_t log_position) const;
  int32_t PreviousVisible(int32_t log_position) const;

  SelectionLayout& selection_layout_;
  std::unique_ptr<DocumentLayoutPosition> start_;
  std::unique_ptr<DocumentLayoutPosition> end_;
  CustomPieceTable* piece_table_;  // the active story at creation; not owned
  bool updated_successfully_ = false;
  HotZoneCollection hot_zones_;
  std::map<int32_t, SelectionLayoutItemList> nested_items_;
};

// In a text box's story: the frame of the text box being edited is an item too.
class TextBoxDocumentSelectionLayout final : public DocumentSelectionLayout {
 public:
  using DocumentSelectionLayout::DocumentSelectionLayout;
  void ForceUpdateForEmptySelection() override;

 protected:
  void AddTextBoxFrame() override;
};

class SelectionLayout : public ViewSelectionLayout, public ISelectionLayoutView {
 public:
  // `preferred_page_index`: the page of the header, footer or text box being edited; -1 none.
  explicit SelectionLayout(RichEditView& view, int32_t preferred_page_index = -1);
  ~SelectionLayout() override;
  SelectionLayout(const SelectionLayout&) = delete;
  SelectionLayout& operator=(const SelectionLayout&) = delete;

  RichEditView& View() const { return view_; }
  int32_t PreferredPageIndex() const { return preferred_page_index_; }
  void SetPreferredPageIndex(int32_t value) override { preferred_page_index_ = value; }
  bool IsValid() const { return document_selection_layouts_.has_value(); }
  int32_t Count() const {
    return document_selection_layouts_ ? static_cast<int32_t>(document_selection_layouts_->size())
                                       : 0;
  }
  DocumentSelectionLayout* LastDocumentSelectionLayout() const;
  // The first item's start and the last item's end, laid out to the character (built first).
  DocumentLayoutPosition* StartLayoutPosition();
  DocumentLayoutPosition* EndLayoutPosition();

  virtual std::unique_ptr<DocumentSelectionLayout> CreateDocumentSelectionLayout(
      std::unique_ptr<DocumentLayoutPosition> start, std::unique_ptr<DocumentLayoutPosition> end);
  // The first handle of the last selection item's object that the logical point hits.
  HotZone* CalculateHotZone(const BoxHitTestResult& result);
  void Invalidate() override;
  bool IsSelectionStartFromBeginRow();
  void Update() override;
  virtual std::unique_ptr<DocumentLayoutPosition> CreateDocumentLayoutPosition(
      int32_t log_position);
  // A new list of the page's items of every selection item, in order; null when there are none.
  // Raises "An internal error occurred" before the first Update.
  std::unique_ptr<SelectionLayoutItemList> GetPageSelection(const Page& page) override;
  // Whether the position lies in a selected range (the point is not used).
  bool HitTest(int32_t log_position, Point point);

  // ISelectionLayoutView
  const DocumentLayoutUnitConverter& UnitConverter() const override;
  float DefaultDpi() const override;
  [[nodiscard]] std::optional<SelectionLayoutPosition> CreateLayoutPosition(
      const CustomPieceTable& piece_table, int32_t log_position) override;
  HotZoneCollection& HotZones() override;

  // The story the layout is made for: the active one.
  CustomPieceTable& ActivePieceTable() const;

 private:
  RichEditView& view_;
  int32_t preferred_page_index_;
  // Nothing while invalid.
  std::optional<std::vector<std::unique_ptr<DocumentSelectionLayout>>> document_selection_layouts_;
  HotZoneCollection no_hot_zones_;
};

// While a header or footer is edited: positions on the preferred page.
class HeaderFooterSelectionLayout final : public SelectionLayout {
 public:
  using SelectionLayout::SelectionLayout;
  std::unique_ptr<DocumentLayoutPosition> CreateDocumentLayoutPosition(
      int32_t log_position) override;
};

// While a text box is edited: positions in the laid-out text box content.
class TextBoxSelectionLayout final : public SelectionLayout {
 public:
  using SelectionLayout::SelectionLayout;
  std::unique_ptr<DocumentLayoutPosition> CreateDocumentLayoutPosition(
      int32_t log_position) override;
  std::unique_ptr<DocumentSelectionLayout> CreateDocumentSelectionLayout(
      std::unique_ptr<DocumentLayoutPosition> start,
      std::unique_ptr<DocumentLayoutPosition> end) override;
};

// The selection layout for the view's active story.
std::unique_ptr<SelectionLayout> CreateSelectionLayoutForActiveStory(RichEditView& view,
                                                                     int32_t preferred_page_index);

}  // namespace qw
