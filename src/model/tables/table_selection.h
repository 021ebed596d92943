// The table side of the document's selection: where a table selection starts, how a moved start
// or end turns into a rectangle of cells (also across nested tables), and how a rectangle is
// written into the selection's items, one item per selected row.
#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "model/core/document_model_position.h"

namespace qw {

class PieceTable;
class Selection;
class TableCell;
class TableRow;
class TableRowCollection;

// The selection's cells become those that start at the position: its cell, or a start without
// cell outside every table.
void SetStartCell(Selection& selection, int32_t log_position);
// The start of the story's paragraph at that index as the story's search by log position finds
// it (its paragraph, run and run start), found from the index alone; none outside the story's
// paragraphs. The items of a table selection start and end at such places.
std::optional<DocumentModelPosition> PositionAtParagraphStart(const PieceTable& story,
                                                              int32_t paragraph_index);
// Selects the rectangle between two cells of one table (down to the table's last row when
// `is_column_selected`), one item per row; cells of two tables raise the internal error.
void ManuallySetTableSelectionStructureAndChangeSelection(Selection& selection,
                                                          TableCell* start_cell,
                                                          TableCell* end_cell,
                                                          bool is_column_selected = false);
// Selects whole rows, from `start_row_index` to `end_row_index` of the rows, as one range: it
// runs backwards when the end row is above the start row. Indexes the rows do not hold, or a
// row without cells, change nothing.
void SelectTableRows(Selection& selection, const TableRowCollection& rows, int32_t start_row_index,
                     int32_t end_row_index);
// Selects the grid columns from `start_column_index` to `end_column_index` down every row, one
// item per row. Nothing changes when no row has a cell at the start column.
void SelectTableColumns(Selection& selection, const TableRowCollection& rows,
                        int32_t start_column_index, int32_t end_column_index);
void UpdateTableSelectionStart(Selection& selection, int32_t log_position);
void UpdateTableSelectionEnd(Selection& selection, int32_t log_position, bool consider_cell_start);
bool IsWholeSelectionInOneTable(const Selection& selection);
// Empty unless the whole selection is in one table.
std::vector<TableRow*> GetSelectedTableRows(const Selection& selection);
// True when every item lies within one of the selected rows (or the selection holds no rows).
bool AreAllItemsInSelectedCells(const Selection& selection);
// True when the first cell holds the second cell's table, however deep.
bool FirstCellIsParentCellForSecondCellsTable(const TableCell* first_cell,
                                              const TableCell* second_cell);
// Brought to one nesting level, the two cells are in one table, or their tables' parent cells
// meet in one table at the same number of steps up; false for the same cell.
bool FirstAndSecondCellHaveCommonTableButSecondCellNotParentForFirstCell(TableCell* first_cell,
                                                                         TableCell* second_cell);

}  // namespace qw
