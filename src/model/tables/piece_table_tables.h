// What a story offers its editing commands, the readers and the document API for its tables:
// inserting a table at a position, recording table undo items as steps of their own, deleting
// the tables a deleted range covers, deleting emptied rows and cells with their vertical merges,
// moving a first paragraph's indent to the table, and repairing tables after loading.
//
// Each operation that changes the model runs inside the model's update and one history
// transaction; an operation made of several items is one undo step.
#pragma once
#include <cstdint>

#include "model/core/document_model_position.h"
#include "model/core/utils_types.h"
#include "model/tables/table.h"

namespace qw {

class PieceTable;
class SimplePieceTable;
class TableCellNode;

struct InsertTableOptions {
  TableAutoFitBehaviorType auto_fit_behavior = TableAutoFitBehaviorType::AutoFitToContents;
  int32_t fixed_column_width = kMinInt;
  int32_t outer_column_width = kMinInt;
  bool force_visible = false;
  bool match_horizontal_table_indents_to_text_edge = false;
};

// A table of `row_count` rows of `cell_count` cells over new empty paragraphs at the position (a
// position inside a paragraph splits it first), with the look of first row and first column and
// no column banding. A count below 1 raises before anything changes.
Table* InsertTable(PieceTable& piece_table, int32_t log_position, int32_t row_count,
                   int32_t cell_count, const InsertTableOptions& options = {});
// Each of `row_count` x `cell_count` paragraphs from the first becomes a cell.
Table* ConvertParagraphsToTable(PieceTable& piece_table, int32_t first_paragraph_index,
                                int32_t row_count, int32_t cell_count);
// A left indent of the table's first paragraph becomes the table's indent, and every paragraph of
// the table loses its indents.
void ValidateTableIndent(Table& table);

// One undo item each, in a transaction of its own.
void DeleteTableCore(PieceTable& piece_table, Table& table);
void DeleteTableFromTableCollection(PieceTable& piece_table, Table& table);
void DeleteEmptyTableCellCore(PieceTable& piece_table, int32_t table_index, int32_t row_index,
                              int32_t cell_index);
void ChangeCellStartParagraphIndex(PieceTable& piece_table, TableCell& cell,
                                   int32_t paragraph_index);
void ChangeCellEndParagraphIndex(PieceTable& piece_table, TableCell& cell, int32_t paragraph_index);
void ConvertParagraphsIntoTableRow(PieceTable& piece_table, TableRow& row,
                                   int32_t first_paragraph_index, int32_t paragraph_count);
void MoveTableRowToOtherTable(PieceTable& piece_table, Table& target_table, TableRow& row);

// The story as its own tier sees it, for the story's table code, which knows the root tier by
// name only.
const SimplePieceTable& StoryTierOf(const PieceTable& piece_table);

// The runs from the cell's first paragraph to its last paragraph's mark; no run is split.
RunInfo GetRunInfoByTableCell(const PieceTable& piece_table, const TableCell& cell);
// True when the range starts at or before the table's first run and ends at or after its last
// run, or the document's last paragraph is selected.
bool ShouldDeleteTable(const PieceTable& piece_table, const Table& table, const RunInfo& run_info,
                       bool document_last_paragraph_selected);
// Deletes every table of the tree of cells below `node` that the range covers, inner tables
// before those holding them, each once. The paragraphs stay.
void DeleteTablesByNestedLevel(PieceTable& piece_table, TableCellNode& node,
                               const RunInfo& run_info, bool document_last_paragraph_selected);
// The tables of every nesting level that the range covers. Nothing for an empty range unless
// the document's last paragraph is selected.
void DeleteSelectedTables(PieceTable& piece_table, const RunInfo& run_info,
                          bool document_last_paragraph_selected);
// The tables nested in the cell go, then the emptied cell leaves its row; its paragraphs stay.
void DeleteTableCellWithNestedTables(PieceTable& piece_table, int32_t table_index,
                                     int32_t row_index, int32_t cell_index);
// The row's cells go (vertical merges through the row are kept over the rows left), then the row.
void DeleteEmptyTableRowCore(PieceTable& piece_table, int32_t table_index, int32_t row_index);
// The table, the tables in it and all their paragraphs.
void DeleteTableWithContent(PieceTable& piece_table, Table& table);
// The row and its paragraphs; the merges through it are kept over the rows left.
void DeleteTableRowWithContent(PieceTable& piece_table, TableRow& row);

// After loading: every table repairs its merges, rows, grid and spans, in table order.
void FixTables(PieceTable& piece_table);
// Tables whose paragraphs carry different frames get uniform default frames.
void FixParagraphFramesInTables(PieceTable& piece_table);
// The repair itself, table by table: a table over a single paragraph is left alone.
void FixParagraphFramesInTablesCore(PieceTable& piece_table);

}  // namespace qw
