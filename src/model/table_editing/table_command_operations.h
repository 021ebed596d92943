// The table structure edits a story offers its callers: each makes its command, executes it as
// one undo step and answers what the command made.
#pragma once
#include <cstdint>
#include <vector>

namespace qw {

class IInnerRichEditDocumentServerOwner;
class PieceTable;
class SelectedCellsCollection;
class Table;
class TableCell;
class TableRow;

void InsertTableRowAbove(PieceTable& piece_table, TableRow& pattern_row, bool force_visible);
void InsertTableRowBelow(PieceTable& piece_table, TableRow& pattern_row, bool force_visible);
void InsertColumnToTheLeft(PieceTable& piece_table, TableCell& pattern_cell, bool force_visible);
void InsertColumnToTheRight(PieceTable& piece_table, TableCell& pattern_cell, bool force_visible);
void InsertTableCellToTheLeft(PieceTable& piece_table, TableCell& pattern_cell, bool force_visible,
                              IInnerRichEditDocumentServerOwner* server);
void InsertTableCellToTheRight(PieceTable& piece_table, TableCell& pattern_cell, bool force_visible,
                               IInnerRichEditDocumentServerOwner* server);
void InsertTableCellWithShiftToTheDown(PieceTable& piece_table, TableCell& pattern_cell,
                                       bool force_visible,
                                       IInnerRichEditDocumentServerOwner* server);

void MergeTableCellsHorizontally(PieceTable& piece_table, TableCell& cell, int32_t count);
void MergeTableCellsVertically(PieceTable& piece_table, TableCell& cell, int32_t count);
void SplitTableCellsHorizontally(PieceTable& piece_table, TableCell& cell, int32_t parts_count,
                                 bool force_visible, IInnerRichEditDocumentServerOwner* server);
void SplitTableCellsVertically(PieceTable& piece_table, TableCell& pattern_cell,
                               int32_t parts_count, int32_t columns_count, bool force_visible);
void SplitTable(PieceTable& piece_table, int32_t table_index, int32_t row_index,
                bool force_visible);
// Joins the table to a table of its nesting level that ends just before it, and answers the
// upper table; answers the table itself when none does.
Table* JoinTableWithPrevious(PieceTable& piece_table, Table& table);
// The selected cells become one: each row's cells merge, then the rows.
void MergeCells(PieceTable& piece_table, const SelectedCellsCollection& selected_cells);
// Each selected row's cells merge into its first selected cell; a merge group the first cell
// heads merges alike in every row of the group.
void MergeCellsHorizontally(PieceTable& piece_table, const SelectedCellsCollection& selected_cells);
// The same, inside the caller's undo step.
void MergeSelectedRowsHorizontally(PieceTable& piece_table,
                                   const SelectedCellsCollection& selected_cells);
// Merges each cell over `column_count` grid columns; answers how many cells it merged.
int32_t MergeCellsHorizontallyCore(PieceTable& piece_table, const std::vector<TableCell*>& cells,
                                   int32_t column_count);

void DeleteTableCellWithContent(PieceTable& piece_table, TableCell& cell,
                                IInnerRichEditDocumentServerOwner* server,
                                bool can_normalize_cell_vertical_merging = true);
void DeleteTableColumns(PieceTable& piece_table, const SelectedCellsCollection& selected_cells,
                        IInnerRichEditDocumentServerOwner* server);
void DeleteTableCellsWithShiftToTheUp(PieceTable& piece_table,
                                      const SelectedCellsCollection& selected_cells);

}  // namespace qw
