// Undo items of table structure changes. Tables are found again by their index in the story's
// table collection, rows and cells by theirs. Each item owns, through a unique_ptr, exactly what
// it has taken out of the model while it is out, so a history dropped at any point frees every
// row, cell and table once.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "model/core/history.h"
#include "model/formatting/index_based_object.h"

namespace qw {

class Table;
class TableRow;
class TableCell;
class TableCollection;
class PieceTable;

// Resets the conditional regions of a table from a row on; a start past the last row still
// reaches the last row.
class TableConditionalStyleResetter {
 public:
  explicit TableConditionalStyleResetter(Table& table) : table_(&table) {}
  void ResetFromRow(int32_t row_index);
  // After a row was inserted or deleted at the index: from the row before it on.
  void ResetAroundRow(int32_t row_index);
  // A cell added to or taken from a row moves only the column regions of that row: a row's
  // region depends on the row count alone, so the rows below keep theirs.
  void ResetRowCells(const TableRow& row);

 private:
  Table* table_;  // not owned
};

class TableCellsManager;

class CustomTableHistoryItem : public HistoryItem {
 public:
  CustomTableHistoryItem(qw::PieceTable* piece_table, TableCollection& tables);
  // On the story's own tables and cells.
  explicit CustomTableHistoryItem(qw::PieceTable* piece_table);
  TableCollection& Tables() const { return *tables_; }
  qw::PieceTable* PieceTable() const { return piece_table_; }
  // The story's cells manager.
  TableCellsManager& CellsManager() const;

 private:
  qw::PieceTable* piece_table_;  // not owned
  TableCollection* tables_;      // not owned: the story's
};

// A table without rows, appended to the story's tables.
class CreateEmptyTableHistoryItem : public CustomTableHistoryItem {
 public:
  CreateEmptyTableHistoryItem(qw::PieceTable* piece_table, TableCollection& tables,
                              TableCell* source_cell);
  ~CreateEmptyTableHistoryItem() override;
  int32_t InsertedTableIndex() const { return inserted_table_index_; }

 protected:
  void RedoCore() override;
  void UndoCore() override;

 private:
  std::unique_ptr<Table> table_;  // while not inserted
  int32_t inserted_table_index_ = -1;
};

class InsertEmptyTableRowHistoryItem : public CustomTableHistoryItem {
 public:
  InsertEmptyTableRowHistoryItem(qw::PieceTable* piece_table, TableCollection& tables, Table& table,
                                 int32_t row_index);
  ~InsertEmptyTableRowHistoryItem() override;
  void Execute() override;
  TableRow* Row() const { return row_; }

 protected:
  void RedoCore() override;
  void UndoCore() override;

 private:
  Table* table_;  // not owned
  int32_t row_index_;
  TableRow* row_ = nullptr;  // not owned
  std::unique_ptr<TableRow> extracted_row_;
};

class DeleteTableRowHistoryItem : public CustomTableHistoryItem {
 public:
  DeleteTableRowHistoryItem(qw::PieceTable* piece_table, TableCollection& tables,
                            int32_t table_index, int32_t row_index);
  ~DeleteTableRowHistoryItem() override;

 protected:
  void RedoCore() override;
  void UndoCore() override;

 private:
  int32_t table_index_;
  int32_t row_index_;
  std::unique_ptr<TableRow> extracted_row_;
};

// An empty cell inserted into a row over the given paragraphs.
class InsertEmptyTableCellHistoryItem : public CustomTableHistoryItem {
 public:
  // Negative paragraph indexes raise the argument error.
  InsertEmptyTableCellHistoryItem(qw::PieceTable* piece_table, TableCollection& tables,
                                  TableRow& row, int32_t inserted_index,
                                  int32_t start_paragraph_index, int32_t end_paragraph_index);
  ~InsertEmptyTableCellHistoryItem() override;
  void Execute() override;
  TableCell* InsertedCell() const { return inserted_cell_; }

 protected:
  void RedoCore() override;
  void UndoCore() override;

 private:
  bool IsStoryCell() const;

  TableRow* row_;  // not owned
  int32_t inserted_index_;
  int32_t start_paragraph_index_;
  int32_t end_paragraph_index_;
  TableCell* inserted_cell_ = nullptr;  // not owned
  std::unique_ptr<TableCell> extracted_cell_;
};

class ChangeTableStyleIndexHistoryItem : public CustomTableHistoryItem {
 public:
  ChangeTableStyleIndexHistoryItem(qw::PieceTable* piece_table, TableCollection& tables,
                                   int32_t table_index, int32_t old_index, int32_t new_index);

 protected:
  void RedoCore() override;
  void UndoCore() override;

 private:
  int32_t table_index_, old_index_, new_index_;
};

// Moves a cell's first or last paragraph; the cell is found again by its indexes.
class ChangeCellParagraphIndexCoreHistoryItem : public CustomTableHistoryItem {
 public:
  enum class Bound : uint8_t { Start, End };
  ChangeCellParagraphIndexCoreHistoryItem(qw::PieceTable* piece_table, TableCollection& tables,
                                          TableCell* cell, int32_t paragraph_index, Bound bound);
  // Null when the item was made without a cell.
  TableCell* Cell() const;

 protected:
  void RedoCore() override { Write(paragraph_index_); }
  void UndoCore() override { Write(previous_paragraph_index_); }

 private:
  void Write(int32_t value) const;

  Bound bound_;
  int32_t paragraph_index_;
  int32_t table_index_ = -1, row_index_ = -1, cell_index_ = -1;
  int32_t previous_paragraph_index_ = -1;
};

// Moves a row into another table. The row leaves its old table's collection while it is in
// the target, so that exactly one table owns it at any time.
class MoveTableRowToOtherTableHistoryItem : public CustomTableHistoryItem {
 public:
  MoveTableRowToOtherTableHistoryItem(qw::PieceTable* piece_table, TableCollection& tables,
                                      Table& target_table, TableRow& row);

 protected:
  void RedoCore() override;
  void UndoCore() override;

 private:
  Table* target_table_;    // not owned
  TableRow* row_;          // not owned
  Table* previous_table_;  // not owned
  int32_t previous_index_ = -1;
};

class DeleteTableFromTableCollectionHistoryItem : public CustomTableHistoryItem {
 public:
  DeleteTableFromTableCollectionHistoryItem(qw::PieceTable* piece_table, TableCollection& tables,
                                            Table& deleted_table);
  ~DeleteTableFromTableCollectionHistoryItem() override;

 protected:
  void RedoCore() override;
  void UndoCore() override;

 private:
  Table* deleted_table_;  // not owned while in the collection
  std::unique_ptr<Table> own_deleted_table_;
};

// The items below work on the story's own tables and keep its cell tree in step.

// A table over consecutive paragraphs, one per cell, made by the story's cells manager.
class CreateTableHistoryItem : public CustomTableHistoryItem {
 public:
  CreateTableHistoryItem(qw::PieceTable* piece_table, int32_t first_paragraph_index,
                         int32_t row_count, int32_t cell_count);
  ~CreateTableHistoryItem() override;
  void Execute() override;
  qw::Table* Table() const { return table_; }

 protected:
  void RedoCore() override;
  void UndoCore() override;

 private:
  int32_t first_paragraph_index_, row_count_, cell_count_;
  qw::Table* table_ = nullptr;        // not owned while in the story
  std::unique_ptr<qw::Table> owned_;  // while out of the story
};

// A whole table out of the story and its cell tree; its paragraphs stay.
class DeleteTableHistoryItem : public CustomTableHistoryItem {
 public:
  DeleteTableHistoryItem(qw::PieceTable* piece_table, qw::Table& deleted_table);
  ~DeleteTableHistoryItem() override;

 protected:
  void RedoCore() override;
  void UndoCore() override;

 private:
  qw::Table* deleted_table_;  // not owned while in the story
  std::unique_ptr<qw::Table> own_deleted_table_;
};

// Finds its table and row again by their indexes.
class TableRowCollectionHistoryItemBase : public CustomTableHistoryItem {
 public:
  TableRowCollectionHistoryItemBase(qw::PieceTable* piece_table, int32_t table_index,
                                    int32_t row_index)
      : CustomTableHistoryItem(piece_table), table_index_(table_index), row_index_(row_index) {}
  int32_t TableIndex() const { return table_index_; }
  int32_t RowIndex() const { return row_index_; }
  qw::Table& Table() const;
  TableRow& Row() const;

 private:
  int32_t table_index_, row_index_;
};

// An empty cell out of its row and the cell tree.
class DeleteEmptyTableCellHistoryItem : public TableRowCollectionHistoryItemBase {
 public:
  DeleteEmptyTableCellHistoryItem(qw::PieceTable* piece_table, int32_t table_index,
                                  int32_t row_index, int32_t cell_index);
  ~DeleteEmptyTableCellHistoryItem() override;

 protected:
  void RedoCore() override;
  void UndoCore() override;

 private:
  int32_t cell_index_;
  TableCell* cell_;  // not owned while in its row
  int32_t start_paragraph_index_, end_paragraph_index_;
  std::unique_ptr<TableCell> extracted_cell_;
};

// Each paragraph of a run of paragraphs becomes a cell of its own, appended to the row.
class ConvertParagraphsIntoTableRowHistoryItem : public CustomTableHistoryItem {
 public:
  ConvertParagraphsIntoTableRowHistoryItem(qw::PieceTable* piece_table, TableRow& row,
                                           int32_t paragraph_index, int32_t paragraph_count);
  ~ConvertParagraphsIntoTableRowHistoryItem() override;
  void Execute() override;

 protected:
  void RedoCore() override;
  void UndoCore() override;

 private:
  TableRow* row_;  // not owned
  int32_t paragraph_index_, paragraph_count_;
  std::vector<std::unique_ptr<TableCell>> new_cells_;  // while out of the row
};

class ChangeTableCellStyleIndexHistoryItem : public CustomTableHistoryItem {
 public:
  ChangeTableCellStyleIndexHistoryItem(qw::PieceTable* piece_table, int32_t table_index,
                                       int32_t row_index, int32_t column_index, int32_t old_index,
                                       int32_t new_index);

 protected:
  void RedoCore() override;
  void UndoCore() override;

 private:
  TableCell& Cell() const;
  int32_t table_index_, row_index_, column_index_, old_index_, new_index_;
};

class ChangeCellStartParagraphIndexHistoryItem : public ChangeCellParagraphIndexCoreHistoryItem {
 public:
  ChangeCellStartParagraphIndexHistoryItem(qw::PieceTable* piece_table, TableCell* cell,
                                           int32_t paragraph_index);
};

class ChangeCellEndParagraphIndexHistoryItem : public ChangeCellParagraphIndexCoreHistoryItem {
 public:
  ChangeCellEndParagraphIndexHistoryItem(qw::PieceTable* piece_table, TableCell* cell,
                                         int32_t paragraph_index);
};

class Selection;
class TableRowCollection;

// Selects a range of a table as a step of an edit, so that every redo leaves it selected again.
// It writes the document's selection, which the editing control shows; a selection in another
// story, or a table the story no longer holds, is left alone. Undo puts back the selection the
// step replaced while the step's own selection still stands (one moved since is left alone), so
// that the steps undone after it follow one range and not a range for each row of a selected
// column; the edit's own undo then restores the selection it started from.
class SelectTableRangeHistoryItemBase : public CustomTableHistoryItem {
 public:
  SelectTableRangeHistoryItemBase(qw::PieceTable* piece_table, int32_t table_index,
                                  int32_t start_index, int32_t end_index)
      : CustomTableHistoryItem(piece_table),
        table_index_(table_index),
        start_index_(start_index),
        end_index_(end_index) {}
  int32_t TableIndex() const { return table_index_; }

 protected:
  int32_t StartIndex() const { return start_index_; }
  int32_t EndIndex() const { return end_index_; }
  virtual void Select(Selection& selection, const TableRowCollection& rows) const = 0;
  void RedoCore() override;
  void UndoCore() override;

 private:
  int32_t table_index_, start_index_, end_index_;
  // The selection's extent before and after the last redo selected the range; none when it was
  // left alone.
  bool replaced_selection_ = false;
  int32_t replaced_start_ = 0, replaced_end_ = 0;
  int32_t selected_start_ = 0, selected_end_ = 0;
};

class SelectTableColumnsHistoryItem : public SelectTableRangeHistoryItemBase {
 public:
  using SelectTableRangeHistoryItemBase::SelectTableRangeHistoryItemBase;
  int32_t StartColumnIndex() const { return StartIndex(); }
  int32_t EndColumnIndex() const { return EndIndex(); }

 protected:
  void Select(Selection& selection, const TableRowCollection& rows) const override;
};

// Whole rows, from the start row to the end row.
class SelectTableRowHistoryItem : public SelectTableRangeHistoryItemBase {
 public:
  using SelectTableRangeHistoryItemBase::SelectTableRangeHistoryItemBase;
  int32_t StartRowIndex() const { return StartIndex(); }
  int32_t EndRowIndex() const { return EndIndex(); }

 protected:
  void Select(Selection& selection, const TableRowCollection& rows) const override;
};

// A change of a cell's properties. The cell is found again from its first paragraph and its
// table's nesting level, so renumbered rows of outer tables do not lose it.
class TableCellPropertiesChangedHistoryItem : public IndexChangedHistoryItemCore {
 public:
  // A negative paragraph index raises the argument error. `made_for`, when given, is the
  // properties the search finds now: the item made for a change is executed at once, before
  // anything can move, and its first execution uses them instead of searching again (a column
  // inserted into a long table changes properties of a cell in every row).
  TableCellPropertiesChangedHistoryItem(qw::PieceTable* piece_table,
                                        int32_t first_cell_paragraph_index, int32_t nested_level,
                                        const IndexChange& change,
                                        IndexBasedObject* made_for = nullptr);
  IndexBasedObject* GetObject() override;
  qw::PieceTable* PieceTable() const { return piece_table_; }
  void Execute() override;

 protected:
  void UndoCore() override;
  void RedoCore() override;

 private:
  qw::PieceTable* piece_table_;  // not owned
  int32_t first_cell_paragraph_index_;
  int32_t nested_level_;
  IndexBasedObject* made_for_;  // not owned; only until the first execution, undo or redo
};

}  // namespace qw
