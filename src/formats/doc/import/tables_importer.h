// The tables of one story of a Word 97-2003 document. The file has no table objects: paragraphs
// carry a table depth, cells end with a cell mark and rows with a row-end mark whose modifiers give
// the row's cell boundaries and properties. The tables importer follows these marks while the
// paragraphs are inserted, makes the model's tables, rows and cells, and rebuilds each finished
// table's column grid from the boundaries of all its rows.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "formats/doc/structures/property_operands.h"
#include "formats/import/table_builder.h"

namespace qw {
class PieceTable;
class Table;
class TableProperties;
class TableCell;
class TableRow;
}  // namespace qw

namespace qw::doc {

class PropertyContainer;

// What the tables importer needs of the document's importer.
class IDocTablesImporterOwner {
 public:
  virtual ~IDocTablesImporterOwner() = default;
  // "Invalid Doc file".
  [[noreturn]] virtual void ThrowInvalidFile() = 0;
  // The row's cells first..first + count - 1 form one cell.
  virtual void AddCellsHorizontalMerging(TableRow& row, int32_t first_cell_index,
                                         int32_t count) = 0;
};

// A run of adjacent cells of one row that form one cell.
struct DocTableCellHorizontalMerging {
  int32_t first_cell_index = 0;
  int32_t count = 0;
};
using DocTableCellsHorizontalMerging =
    std::map<TableRow*, std::vector<DocTableCellHorizontalMerging>>;

// Applies the merges recorded for the rows of the story and drops them from the map (rows of
// other stories stay). A merged cell keeps the paragraphs of every cell it joins; a merge that
// would take a cell holding a nested table, or cells the row lacks, is left out.
void ApplyHorizontalMerging(qw::PieceTable& piece_table, DocTableCellsHorizontalMerging& merges);

// A row's left edge and its cell widths in twips, in cell order.
struct RowLeftAndCellWidths {
  int32_t row_left = 0;
  std::vector<int32_t> cell_widths;
};

// The vertical-merge records of the rows, applied when their table is finished.
class VerticalMergingStateUpdater {
 public:
  // Keeps the row's records and gives the row's cells their vertical alignment ranges.
  void UpdateCellsVerticalMergeState(TableRow& row, const PropertyContainer& container);
  // Records for cells the row does not have are ignored.
  void ApplyVerticalMerging(qw::Table& table);

 private:
  std::map<const TableRow*, std::vector<VerticalMergeInfo>> vertical_merged_cells_;
};

// Collects the cell boundaries of every row of a table and turns them into grid spans and widths
// when the table is finished.
class DocTableLayoutUpdater {
 public:
  explicit DocTableLayoutUpdater(IDocTablesImporterOwner& owner) : owner_(owner) {}

  void PerformRowActions(TableRow& row, const PropertyContainer& container);
  void UpdateLayout(qw::Table& table);
  // The positions of a table's boundaries so far (for tests); empty for a table not seen.
  const std::vector<int32_t>& TableCellPositions(const qw::Table& table) const;

 private:
  void AddPreferredCellWidths(const TableRow& row, const PropertyContainer& container);
  void AddRowCellPositions(TableRow& row, const PropertyContainer& container);
  std::vector<int32_t> ProcessTableDefinition(TableRow& row, const PropertyContainer& container);
  void AddTableCellPositions(const TableRow& row, const RowLeftAndCellWidths& widths);
  int32_t GetRowLeft(const TableRow& row, const PropertyContainer& container) const;
  void ApplySpans(qw::Table& table);
  void CorrectCellWidthsAndSpans(TableRow& row, const std::vector<int32_t>& positions,
                                 const RowLeftAndCellWidths& widths, int32_t min_row_left);
  void ApplyPreferredWidths(TableRow& row, const std::vector<TableCellWidthOperand>& widths);
  static void ApplyCellMargins(TableRow& row, const PropertyContainer& container);
  static void ApplyCellShading(TableRow& row, const PropertyContainer& container);
  static void ApplyCellBorders(TableRow& row, const PropertyContainer& container);

  IDocTablesImporterOwner& owner_;
  VerticalMergingStateUpdater vertical_merging_updater_;
  std::map<const qw::Table*, std::vector<int32_t>> table_cell_positions_;
  std::map<const TableRow*, RowLeftAndCellWidths> row_cell_widths_;
  std::map<const TableRow*, std::vector<TableCellWidthOperand>> preferred_cell_widths_;
};

class DocTablesImporter {
 public:
  DocTablesImporter(IDocTablesImporterOwner& owner, qw::PieceTable& piece_table);
  ~DocTablesImporter();
  DocTablesImporter(const DocTablesImporter&) = delete;
  DocTablesImporter& operator=(const DocTablesImporter&) = delete;

  // After every paragraph but a section break's, the one a cell mark ends included.
  void ParagraphAdded(int32_t paragraph_index, const PropertyContainer& container);
  void CellEndReached(const PropertyContainer& container);
  // The container has a table info whose style index is the model's (-1 for none).
  void RowEndReached(const PropertyContainer& container);
  // Closes the open tables; a row with ended cells but no row end fails the import.
  void BeforeSectionAdded();
  // True when tables were still open at the end of the story and have been closed.
  bool Finish();

  int32_t CurrentTableDepth() const;
  const DocTableLayoutUpdater& LayoutUpdater() const { return table_layout_updater_; }

 private:
  void CreateNestedTable(int32_t depth);
  void StartTable();
  void FinishTable(qw::Table& table);
  std::unique_ptr<TableCell> PopCell();
  // Frees a cell taken off the stack, unless a nested table lies in it: that one joins its row.
  void DropCell(std::unique_ptr<TableCell> cell);
  void PushNewCell(TableRow& row, int32_t start_paragraph_index);
  TableRow& NewRow(qw::Table& table);
  std::unique_ptr<TableRow> TakeRow(TableRow& row);
  static bool ShouldFinishTable(const qw::Table& table, const PropertyContainer& container);
  std::unique_ptr<TableCell> TryToUpdateCurrentTable(std::unique_ptr<TableCell> cell,
                                                     const PropertyContainer& container);
  void ApplyRowProperties(TableRow& row, const PropertyContainer& container);
  void UpdateTableProperties(TableRow& row, const PropertyContainer& container);
  static void ResetTableProperties(qw::Table& table);

  IDocTablesImporterOwner& owner_;
  qw::PieceTable& piece_table_;
  TableBuilder builder_;
  std::vector<std::unique_ptr<TableCell>> table_cells_;
  std::vector<std::unique_ptr<TableRow>> rows_;
  std::set<const qw::Table*> referenced_tables_;
  // The table properties each open table's first row gave.
  std::map<const qw::Table*, std::unique_ptr<TableProperties>> first_row_table_properties_;
  // Cells on the stack in which a nested table started.
  std::set<const TableCell*> parent_cells_;
  DocTableLayoutUpdater table_layout_updater_;
  int32_t last_added_paragraph_index_ = 0;
};

}  // namespace qw::doc
