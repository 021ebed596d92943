// Builds the laid-out pieces of one table while its table state runs: one table view info per
// column the table occupies, with its row and cell view infos and row separators. It knows the
// current piece and cell piece, keeps each piece's current cell bottom, splits a piece when a row
// moves on to the next column and removes pieces when the layout rolls back. The managers of
// nested tables are chained to the enclosing table's.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "base/ref_counted.h"
#include "layout/floating/text_areas.h"
#include "layout/formatter/table_cell_column_controller.h"
#include "layout/tables/table_layout_grid.h"
#include "layout/tables/table_view_infos.h"

namespace qw {

class PageController;
class RowsController;
class TableLayoutGrid;
struct TableGrid;

class TableViewInfoManager {
 public:
  TableViewInfoManager(TableViewInfoManager* parent, PageController* page_controller,
                       RowsController& rows_controller);
  virtual ~TableViewInfoManager();
  TableViewInfoManager(const TableViewInfoManager&) = delete;
  TableViewInfoManager& operator=(const TableViewInfoManager&) = delete;

  RowsController& GetRowsController() const { return rows_controller_; }
  TableViewInfoManager* GetParentTableViewInfoManager() const { return parent_; }
  TableViewInfoManager& TopLevelTableViewInfoManager();
  RefList<TableViewInfo>& GetTableViewInfos() { return table_view_infos_; }
  TableViewInfo* CurrentTableViewInfo() const;
  int32_t GetCurrentTableViewInfoIndex() const { return current_table_view_info_index_; }
  int32_t GetCurrentTopLevelTableViewInfoIndex();
  int32_t CurrentCellBottom() const;
  void SetCurrentCellBottom(int32_t value);
  TableCellViewInfo* CurrentTableCellViewInfo() const { return current_table_cell_view_info_; }
  void SetCurrentTableCellViewInfo(TableCellViewInfo* value);
  TableCellColumnController* ColumnController() const { return column_controller_.Get(); }
  // Raises "Can't change ColumnController" once one is set.
  void SetColumnController(TableCellColumnController* value);
  const TableGrid* GetTableGrid() const { return table_grid_.get(); }
  const std::shared_ptr<const TableGrid>& SharedTableGrid() const { return table_grid_; }

  // --- virtual operations, as the views override them ---
  virtual void RestoreFloatingObjectsLayout(TableViewInfo& table_view_info);
  virtual TableCellViewInfo* GetParentTableCellViewInfo();
  virtual void ChangeCurrentCellViewInfo(TableCellViewInfo* cell_view_info);
  virtual void CurrentPositionChanged() {}
  virtual void ChangeCurrentTableViewInfo(TableViewInfo* table_view_info);
  [[nodiscard]] virtual std::optional<HorizontalCellBordersInfoList> CloneAnchorCellBorders(
      const TableCellVerticalAnchor* anchor) const;
  virtual void LeaveCurrentTable(bool before_restart);
  virtual void FixColumnOverflow();
  // The same for one piece: its last separator goes no lower than its column's bottom.
  virtual void FixPieceColumnOverflow(TableViewInfo& piece);

  // Computes the grid and makes the first piece, whose top row is `top_row_index` (not 0 where
  // layout resumes the table at a later row); `max_right` receives the width percentages of the
  // table refer to.
  TableViewInfo* StartNewTable(Table& table, int32_t left_offset, int32_t right_cell_margin,
                               bool first_content_in_parent_cell, const TextArea& table_text_area,
                               int32_t& max_right, int32_t top_row_index = 0);
  std::vector<int32_t> GridColumnWidths() const;
  void BeforeStartNextCell(const TableCell& cell, const LayoutGridRectangle& grid_bounds);
  void StartNextCell(TableCell& cell, const Rect& bounds, const LayoutGridRectangle& grid_bounds,
                     const Rect& text_bounds);
  // Both take ownership of the anchor.
  void SetRowSeparator(int32_t row_separator_index,
                       std::unique_ptr<TableCellVerticalAnchor> anchor);
  void SetRowSeparatorForCurrentTableViewInfo(int32_t row_separator_index,
                                              std::unique_ptr<TableCellVerticalAnchor> anchor);

  int32_t GetStartTableViewInfoIndexByRowSeparatorIndex(int32_t row_separator_index) const;
  int32_t GetEndTableViewInfoIndexByRowSeparatorIndex(int32_t row_separator_index) const;
  TableViewInfo* GetStartTableViewInfo(int32_t row_separator_index) const;
  static int32_t GetRelativeRowIndex(const TableViewInfo& table_view_info,
                                     int32_t row_separator_index) {
    return row_separator_index - table_view_info.TopRowIndex();
  }
  static TableCellVerticalAnchor* GetRowSeparatorAnchor(const TableViewInfo& table_view_info,
                                                        int32_t row_separator_index);
  TableCellVerticalAnchor* GetRowStartAnchor(int32_t row_index) const;
  Column* GetRowStartColumn(int32_t row_index) const;
  TableViewInfo* GetRowStartTableViewInfo(const TableRow& row) const;
  TableCellVerticalAnchor* GetBottomCellAnchor() const;
  static int32_t GetBottomCellRowSeparatorIndex(const TableCell& cell, int32_t row_span);
  int32_t GetLastTableBottom() const;
  int32_t GetCurrentCellTop() const;
  int32_t GetCurrentCellTopAnchorIndex() const;
  int32_t GetCurrentCellBottomAnchorIndex() const;

  bool IsCurrentCellViewInfoFirst() const;
  bool IsFirstTableRowViewInfoInColumn() const;
  bool IsFirstContentInParentCell() const;
  void SetCurrentCellHasContent();

  void BeforeMoveRowToNextColumn() {}
  void AfterMoveRowToNextColumn();
  // Removes the rows from the separator on, and the pieces that start there or later.
  void RemoveAllInvalidRowsOnColumnOverfull(int32_t first_invalid_row_index);
  // With `grid`, the rows made take the cells' own borders from it.
  static TableRowViewInfoBase* EnsureTableRowViewInfo(TableViewInfo& table_view_info, TableRow& row,
                                                      int32_t row_index,
                                                      TableLayoutGrid* grid = nullptr);
  // The layout grid of the table being laid out, which keeps what its cells' formatting resolves
  // to; it lives at least as long as this manager.
  void SetLayoutGrid(TableLayoutGrid* grid) { layout_grid_ = grid; }
  // Links the piece after the last one; answers its index.
  int32_t AddTableViewInfo(TableViewInfo* table_view_info);

 private:
  TableViewInfo* CreateTableViewInfo(Table& table, int32_t top_row_index,
                                     bool first_content_in_parent_cell,
                                     const VerticalBorderPositions* positions);
  Column& TopLevelColumnForNewPiece() const;
  static void SetRowSeparatorCore(TableViewInfo& table_view_info, int32_t row_separator_index,
                                  std::unique_ptr<TableCellVerticalAnchor> anchor);
  TableCellViewInfo* AddCellViewInfo(TableViewInfo& table_view_info, TableCell& cell,
                                     const TableCellViewInfo::Geometry& geometry, int32_t top,
                                     int32_t bottom, int32_t start_row_index, int32_t row_span);
  static void AddTableCellViewInfo(TableViewInfo& table_view_info, TableCellViewInfo& cell,
                                   int32_t first, int32_t last, TableLayoutGrid* grid);
  void MoveRowsToNewTableViewInfo(TableViewInfo& old_piece, TableViewInfo& new_piece,
                                  int32_t start);
  void MoveRowsToNextTableViewInfo(TableViewInfo& old_piece, TableViewInfo& next_piece,
                                   int32_t start);
  void SplitCellViewInfos(TableViewInfo& old_piece, TableViewInfo& new_piece, int32_t start);
  void SplitCellViewInfo(TableCellViewInfo& cell, TableViewInfo& old_piece,
                         TableViewInfo& new_piece, int32_t start);
  bool ShouldRemoveGeneratedColumn(int32_t index) const;

  RowsController& rows_controller_;
  PageController* page_controller_;  // not owned
  TableViewInfoManager* parent_;     // not owned: the enclosing table's state owns it
  RefList<TableViewInfo> table_view_infos_;
  std::vector<int32_t> current_cell_bottoms_;
  Ref<TableCellColumnController> column_controller_;
  std::shared_ptr<const TableGrid> table_grid_;
  TableLayoutGrid* layout_grid_ = nullptr;  // not owned
  int32_t current_table_view_info_index_ = 0;
  TableCellViewInfo* current_table_cell_view_info_ = nullptr;  // a piece's; not owned
  Table* table_ = nullptr;                                     // not owned
};

}  // namespace qw
