// Structure edits of a story's tables: creating tables, rows and cells, and inserting rows,
// columns and cells into an existing table. Each command lives for one Execute, inside the
// model's update and one history transaction, so that one undo takes the whole edit back.
//
// The commands keep the table's paragraphs, the cells' paragraph ranges, the cell properties,
// the vertical merges and the column grid consistent: after every command the table passes
// CheckTableInvariants.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "model/core/history.h"
#include "model/document/document_server_owner.h"
#include "model/document/model_commands.h"
#include "model/story/piece_table_commands.h"
#include "model/story/simple_paragraph.h"
#include "model/tables/table.h"
#include "model/tables/table_column_width_calculators.h"

namespace qw {

// The width percentages of a table refer to: its section's page width between the margins, in
// layout units.
int32_t GetPercentBaseWidth(const Table& table);

// The grid columns of a table: from the server when there is one, else from its section's page.
std::unique_ptr<CustomTableColumnWidthCalculator> CreateTableColumnWidthCalculator(
    Table& table, IInnerRichEditDocumentServerOwner* server);

// The table commands describe their run in the model's terms: what is worked out before the
// change, the change itself, and what is reported after it.
class PieceTableTableBaseCommand : public PieceTableCommand {
 public:
  explicit PieceTableTableBaseCommand(qw::PieceTable& piece_table)
      : PieceTableCommand(piece_table) {}

 protected:
  // Steps the commands are built from; each records its undo items in the open transaction.
  HistoryItem* AddAndExecute(std::unique_ptr<HistoryItem> item) const;
  Table* CreateTableCore(TableCell* source_cell) const;
  TableRow* CreateTableRowCore(Table& table, int32_t index) const;
  TableCell* CreateTableCellCore(TableRow& row, int32_t index, int32_t start_paragraph_index,
                                 int32_t end_paragraph_index) const;
  void ChangeCellStartParagraphIndex(TableCell& cell, int32_t paragraph_index) const;
  void ChangeCellEndParagraphIndex(TableCell& cell, int32_t paragraph_index) const;
  void ConvertParagraphsIntoTableRow(TableRow& row, int32_t paragraph_index,
                                     int32_t paragraph_count) const;
  // The tables nested in the cell go (the innermost first), then the emptied cell leaves its
  // row; the cell's own paragraphs stay.
  void DeleteTableCellWithNestedTables(int32_t table_index, int32_t row_index,
                                       int32_t cell_index) const;
  // Every table nested in the paragraphs from `first` to `last` deeper than the level.
  void DeleteNestedTables(int32_t first, int32_t last, int32_t nested_level) const;
  // An empty paragraph that no cell of the nesting level holds any more goes, joined to the
  // paragraph before it (at the story's start, after it); the cell holding that paragraph takes
  // it over first, so that undo puts it back where it was.
  void RemoveOrphanParagraph(int32_t paragraph, int32_t nested_level) const;
  // The row's cells and the row go, then its paragraphs; a table left without rows goes too.
  void DeleteTableRowWithContent(TableRow& row) const;
  // Rows made only of vertical continuations go with their paragraphs; the row above takes
  // their height.
  void NormalizeRowsWithContent(Table& table) const;
  // A cell over one new empty paragraph just before (after) the cell, in the same row; the cell
  // itself keeps its paragraphs. No properties are copied.
  TableCell* InsertEmptyCellBefore(TableCell& cell, bool force_visible) const;
  TableCell* InsertEmptyCellAfter(TableCell& cell, bool force_visible) const;
  // Everything in the cell but its last paragraph mark goes, nested tables included.
  void ClearCellContent(TableCell& cell) const;
  void DeleteTableWithContent(Table& table) const;
  // The story's paragraphs from `first` to `last`, marks included.
  void DeleteParagraphs(int32_t first, int32_t last) const;
  // The row's cell starting at the grid column (with `at_or_after`, the first starting there or
  // later); null for a null row or none.
  static TableCell* FindCellByStartColumn(const TableRow* row, int32_t column,
                                          bool at_or_after = false);
  Paragraph& ParagraphAt(int32_t index) const { return *PieceTable()->Paragraphs().GetItem(index); }
  // True when the change just made left every vertical merge of the story's tables as valid as
  // it found it, so that the outermost command need not look at them all again. A command that
  // cannot tell answers false.
  virtual bool KeepsVerticalMergesValid() const { return false; }
  // True when the whole edit, the commands it ran included, is known to have left every
  // vertical merge of the story's tables as valid as it found it; asked of the outermost
  // command only.
  virtual bool EditKeepsVerticalMergesValid() const { return false; }

 private:
  // The outermost command of an edit leaves no vertical merge without its head or its
  // continuation in the story's tables, whatever the cells it merged, split or deleted; unless
  // every command of the edit kept them valid.
  void ExecuteCore() final;
};

class PieceTableTableDocumentServerOwnerCommand : public PieceTableTableBaseCommand {
 public:
  PieceTableTableDocumentServerOwnerCommand(qw::PieceTable& piece_table,
                                            IInnerRichEditDocumentServerOwner* server)
      : PieceTableTableBaseCommand(piece_table), server_(server) {}
  IInnerRichEditDocumentServerOwner* DocumentServer() const { return server_; }

 private:
  IInnerRichEditDocumentServerOwner* server_;  // not owned; may be null
};

// A table without rows, nested in the source cell (or at the story's top level without one).
class PieceTableCreateEmptyTableCommand : public PieceTableTableBaseCommand {
 public:
  PieceTableCreateEmptyTableCommand(qw::PieceTable& piece_table, TableCell* source_cell)
      : PieceTableTableBaseCommand(piece_table), source_cell_(source_cell) {}
  Table* NewTable() const { return inserted_table_; }

 protected:
  void PerformChange() override;

 private:
  Table* inserted_table_ = nullptr;
  TableCell* source_cell_;
};

// A row without cells at an index of the table.
class PieceTableCreateRowEmptyCommand : public PieceTableTableBaseCommand {
 public:
  PieceTableCreateRowEmptyCommand(qw::PieceTable& piece_table, Table& table, int32_t index)
      : PieceTableTableBaseCommand(piece_table), table_(&table), index_(index) {}
  TableRow* InsertedRow() const { return inserted_table_row_; }

 protected:
  void PerformChange() override;

 private:
  TableRow* inserted_table_row_ = nullptr;
  Table* table_;
  int32_t index_;
};

// A cell at an index of the row over existing paragraphs.
class PieceTableCreateCellEmptyCommand : public PieceTableTableBaseCommand {
 public:
  PieceTableCreateCellEmptyCommand(qw::PieceTable& piece_table, TableRow& row,
                                   int32_t inserted_index, int32_t start_paragraph_index,
                                   int32_t end_paragraph_index)
      : PieceTableTableBaseCommand(piece_table),
        inserted_index_(inserted_index),
        start_paragraph_index_(start_paragraph_index),
        row_(&row),
        end_paragraph_index_(end_paragraph_index) {}
  int32_t StartParagraphIndex() const { return start_paragraph_index_; }
  TableRow* Row() const { return row_; }
  int32_t EndParagraphIndex() const { return end_paragraph_index_; }
  TableCell* InsertedCell() const { return inserted_table_cell_; }

 protected:
  void PerformChange() override;

 private:
  int32_t inserted_index_;
  int32_t start_paragraph_index_;
  TableRow* row_;
  int32_t end_paragraph_index_;
  TableCell* inserted_table_cell_ = nullptr;
};

// A row inserted next to a pattern row: one empty paragraph per pattern cell, each new cell with
// the pattern cell's properties, paragraph and character formatting.
class PieceTableInsertTableRowCommand : public PieceTableTableBaseCommand {
 public:
  PieceTableInsertTableRowCommand(qw::PieceTable& piece_table, TableRow& pattern_row,
                                  bool force_visible)
      : PieceTableTableBaseCommand(piece_table),
        pattern_row_(&pattern_row),
        force_visible_(force_visible) {}

 protected:
  void PerformChange() override;
  virtual void UpdateVerticalMerging(TableRow& new_row, int32_t cell_index,
                                     const TableCell& pattern_cell, TableCell& new_cell) = 0;
  virtual void CopyCellProperties(const TableCell& pattern_cell, TableCell& new_cell) = 0;
  virtual void CopyCellFormatting(const TableCell& pattern_cell, TableCell& new_cell);
  virtual void RestoreCellBounds() = 0;
  virtual TableRow* GetNeighbourRow(const TableRow& row) = 0;

  int32_t new_row_start_paragraph_index_ = -1;
  int32_t position_to_paragraphs_insert_ = -1;
  int32_t new_row_index_ = -1;
  TableRow* pattern_row_;
  bool force_visible_;
};

class PieceTableInsertTableRowBelowCommand : public PieceTableInsertTableRowCommand {
 public:
  using PieceTableInsertTableRowCommand::PieceTableInsertTableRowCommand;

 protected:
  void PrepareExecution() override;
  void UpdateVerticalMerging(TableRow& new_row, int32_t cell_index, const TableCell& pattern_cell,
                             TableCell& new_cell) override;
  void CopyCellProperties(const TableCell& pattern_cell, TableCell& new_cell) override;
  void RestoreCellBounds() override;
  TableRow* GetNeighbourRow(const TableRow& row) override { return row.Next(); }
};

class PieceTableInsertTableRowAboveCommand : public PieceTableInsertTableRowCommand {
 public:
  using PieceTableInsertTableRowCommand::PieceTableInsertTableRowCommand;

 protected:
  void PrepareExecution() override;
  void UpdateVerticalMerging(TableRow& new_row, int32_t cell_index, const TableCell& pattern_cell,
                             TableCell& new_cell) override;
  void CopyCellProperties(const TableCell& pattern_cell, TableCell& new_cell) override;
  void RestoreCellBounds() override;
  TableRow* GetNeighbourRow(const TableRow& row) override { return row.Previous(); }

 private:
  TableCell* start_cell_ = nullptr;  // the innermost cell that held the row's first paragraph
};

// A column inserted beside the pattern cell's column, in every row of its table.
class PieceTablePieceTableInsertColumnBase : public PieceTableTableBaseCommand {
 public:
  PieceTablePieceTableInsertColumnBase(qw::PieceTable& piece_table, TableCell& pattern_cell,
                                       bool force_visible)
      : PieceTableTableBaseCommand(piece_table),
        force_visible_(force_visible),
        pattern_cell_(&pattern_cell) {}

 protected:
  void PerformChange() override;
  // A cell of one new paragraph before or after the cell; returns it.
  TableCell* InsertCellBefore(TableRow& row, TableCell& cell);
  TableCell* InsertCellAfter(TableRow& row, TableCell& cell);
  virtual TableCell* CreateCell(TableRow& row, int32_t index, int32_t start_paragraph_index,
                                int32_t end_paragraph_index);
  virtual int32_t GetColumnIndex() = 0;
  // The index of the row's cell the new one goes beside, from the row's grid before and spans;
  // -1 for none.
  virtual int32_t FindCellIndex(int32_t column_index, const Table::GridShape::Row& row) const = 0;
  // Answers the new cell, null when the row has no cells.
  virtual TableCell* InsertCellInRow(TableRow& row, TableCell* found_cell) = 0;
  // A new cell takes the settings of `source`, then the pattern cell's width, one column and no
  // vertical merge.
  void ApplyPatternSettings(TableCell& new_cell, const TableCell& source) const;
  bool EditKeepsVerticalMergesValid() const override { return edit_keeps_vertical_merges_valid_; }

  bool force_visible_;
  TableCell* pattern_cell_;
  bool edit_keeps_vertical_merges_valid_ = false;
};

class PieceTableInsertColumnToTheLeft : public PieceTablePieceTableInsertColumnBase {
 public:
  using PieceTablePieceTableInsertColumnBase::PieceTablePieceTableInsertColumnBase;

 protected:
  int32_t GetColumnIndex() override;
  int32_t FindCellIndex(int32_t column_index, const Table::GridShape::Row& row) const override;
  TableCell* InsertCellInRow(TableRow& row, TableCell* found_cell) override;
};

class PieceTableInsertColumnToTheRight : public PieceTablePieceTableInsertColumnBase {
 public:
  using PieceTablePieceTableInsertColumnBase::PieceTablePieceTableInsertColumnBase;

 protected:
  int32_t GetColumnIndex() override;
  int32_t FindCellIndex(int32_t column_index, const Table::GridShape::Row& row) const override;
  TableCell* InsertCellInRow(TableRow& row, TableCell* found_cell) override;
};

// The base command's steps of these names call these: each runs its command as one undo step
// and answers what it made.
TableRow* CreateTableRowCore(PieceTable& piece_table, Table& table, int32_t row_index);
TableCell* CreateTableCellCore(PieceTable& piece_table, TableRow& row, int32_t insert_index,
                               int32_t start_paragraph_index, int32_t end_paragraph_index);
Table* CreateTableCore(PieceTable& piece_table, TableCell* source_cell);

// In every row whose cells all have percent widths, widths that add up past 100 % are scaled
// back to 100 %.
void NormalizeTablePercentWidths(Table& table);
// Every row's grid after is made to end at the smallest common end column.
void EqualizeGridAfter(Table& table);

}  // namespace qw
