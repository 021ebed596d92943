// Removing cells from a table: one cell with its nested tables, one cell with its content (and
// the vertical merge it heads), the columns a selection covers in every selected row, and cells
// whose column content moves up by one row.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "model/table_editing/table_cell_commands.h"

namespace qw {

class SelectedCellsCollection;

class PieceTableDeleteTableCellWithNestedTablesCommand : public PieceTableTableBaseCommand {
 public:
  PieceTableDeleteTableCellWithNestedTablesCommand(qw::PieceTable& piece_table, int32_t table_index,
                                                   int32_t row_index, int32_t cell_index)
      : PieceTableTableBaseCommand(piece_table),
        table_index_(table_index),
        row_index_(row_index),
        cell_index_(cell_index) {}

 protected:
  void PerformChange() override {
    DeleteTableCellWithNestedTables(table_index_, row_index_, cell_index_);
  }

 private:
  int32_t table_index_;
  int32_t row_index_;
  int32_t cell_index_;
};

class PieceTableDeleteTableCellWithContentCommand
    : public PieceTableTableDocumentServerOwnerCommand {
 public:
  PieceTableDeleteTableCellWithContentCommand(qw::PieceTable& piece_table, TableCell& deleted_cell,
                                              IInnerRichEditDocumentServerOwner* server)
      : PieceTableTableDocumentServerOwnerCommand(piece_table, server),
        deleted_cell_(&deleted_cell) {}
  bool CanNormalizeCellVerticalMerging() const { return can_normalize_cell_vertical_merging_; }
  void SetCanNormalizeCellVerticalMerging(bool value) {
    can_normalize_cell_vertical_merging_ = value;
  }
  void SetCollectVerticalSpanCells(bool value) { collect_vertical_span_cells_ = value; }
  void SetUseDeltaBetweenColumnsUpdate(bool value) { use_delta_between_columns_update_ = value; }
  // The cell goes without its table's grid, spans and widths being laid again: for a caller
  // that deletes a series of cells and lays the grid once after the last one.
  void SetSuppressGridNormalization(bool value) { suppress_grid_normalization_ = value; }
  // Every row of the table holds cells: only the rows of the deleted cells can be left without
  // any, so the others are not looked at (for a caller deleting a cell in every row).
  void SetEveryRowHasCells(bool value) { every_row_has_cells_ = value; }

 protected:
  void PerformChange() override;
  virtual std::unique_ptr<CustomTableColumnWidthCalculator> CreateWidthCalculator(Table& table);

 private:
  // The rows left without cells go, the last first.
  void DeleteRowsWithoutCells(Table& table, const std::vector<int32_t>& rows_of_cells);

  TableCell* deleted_cell_;
  bool can_normalize_cell_vertical_merging_ = true;
  bool collect_vertical_span_cells_ = true;
  bool use_delta_between_columns_update_ = true;
  bool suppress_grid_normalization_ = false;
  bool every_row_has_cells_ = false;
};

// Each row's width before its first cell and each cell's width, as sums of the grid's columns:
// what a series of cell deletions lays the grid again from.
TableWidthsContainer MeasureWidths(const Table& table, const std::vector<TableGridColumn>& columns);

// Measures nothing: the columns come from widths recorded before a series of deletions.
class PieceTableDeleteTableCellWithContentKnownWidthsCommand
    : public PieceTableDeleteTableCellWithContentCommand {
 public:
  // The container is not owned and must outlive the command.
  PieceTableDeleteTableCellWithContentKnownWidthsCommand(qw::PieceTable& piece_table,
                                                         TableCell& deleted_cell,
                                                         IInnerRichEditDocumentServerOwner* server,
                                                         const TableWidthsContainer& container)
      : PieceTableDeleteTableCellWithContentCommand(piece_table, deleted_cell, server),
        container_(&container) {}

 protected:
  std::unique_ptr<CustomTableColumnWidthCalculator> CreateWidthCalculator(Table& table) override;

 private:
  const TableWidthsContainer* container_;  // not owned
};

// The columns selected in every selected row go; a row that loses all its cells goes with its
// content, and a table that loses all its rows goes too.
class PieceTableDeleteTableColumnsCommand : public PieceTableTableDocumentServerOwnerCommand {
 public:
  PieceTableDeleteTableColumnsCommand(qw::PieceTable& piece_table,
                                      const SelectedCellsCollection& selected_cells,
                                      IInnerRichEditDocumentServerOwner* server)
      : PieceTableTableDocumentServerOwnerCommand(piece_table, server),
        selected_cells_(&selected_cells) {}
  int32_t StartColumnIndex() const { return start_column_index_; }
  int32_t EndColumnIndex() const { return end_column_index_; }

 protected:
  void PrepareExecution() override;
  void PerformChange() override;
  virtual void NormalizeVerticalMergingAfterDelete(Table& table);
  // True when the row held only continuations (or nothing) and went with its content.
  virtual bool DeleteRowOfContinuedCells(TableRow& row);
  bool EditKeepsVerticalMergesValid() const override { return edit_keeps_vertical_merges_valid_; }

 private:
  const SelectedCellsCollection* selected_cells_;  // not owned
  bool edit_keeps_vertical_merges_valid_ = false;
  int32_t end_column_index_ = -1;
  int32_t start_column_index_ = -1;
};

class PieceTableDeleteTableCellsWithShiftToTheUpCommand : public PieceTableTableBaseCommand {
 public:
  PieceTableDeleteTableCellsWithShiftToTheUpCommand(qw::PieceTable& piece_table,
                                                    const SelectedCellsCollection& selected_cells)
      : PieceTableTableBaseCommand(piece_table), selected_cells_(&selected_cells) {}

 protected:
  void PerformChange() override;

 private:
  const SelectedCellsCollection* selected_cells_;  // not owned
};

// The content of the cells below a cell, in its column, moves up one row; the last row's cell
// is left empty.
class PieceTableDeleteTableCellWithShiftToTheUpCoreCommand : public PieceTableTableBaseCommand {
 public:
  PieceTableDeleteTableCellWithShiftToTheUpCoreCommand(qw::PieceTable& piece_table, TableCell& cell)
      : PieceTableTableBaseCommand(piece_table), cell_(&cell) {}

 protected:
  void PerformChange() override;

 private:
  TableCell* cell_;
};

// A cell's content is replaced by the content of the cell below it at the same start column.
class PieceTableDeleteOneTableCellWithShiftToTheUpCommand
    : public PieceTableMergeTwoTableCellsVerticallyCommand {
 public:
  PieceTableDeleteOneTableCellWithShiftToTheUpCommand(qw::PieceTable& piece_table, TableCell& cell);

 protected:
  void PerformChange() override;
  void UpdateMergedCells(TableCell&) override {}
  void RemoveEmptyParagraph(bool first_empty, bool other_empty) override;
  virtual void DeleteOwnContent();

 private:
  // The cell's own paragraphs when the command was made.
  TableCellParagraphRange run_info_;
};

}  // namespace qw
