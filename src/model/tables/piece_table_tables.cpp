#include "model/tables/piece_table_tables.h"

#include <algorithm>
#include <unordered_set>
#include <utility>
#include <vector>

#include "base/exception.h"
#include "model/core/custom_document_model.h"
#include "model/core/history_rollback.h"
#include "model/document/piece_table.h"
#include "model/formatting/paragraph_properties.h"
#include "model/story/simple_document_model.h"
#include "model/story/simple_paragraph.h"
#include "model/tables/story_tables.h"
#include "model/tables/table_cells_manager.h"
#include "model/tables/table_history_items.h"

namespace qw {

namespace {

// Runs `action` inside the model's update and one history transaction; the transaction ends
// before the update does, on every path. What the action recorded before it raised is undone, so
// that a refused edit leaves nothing half done.
template <typename Action>
decltype(auto) InTransaction(PieceTable& piece_table, Action&& action) {
  SimpleDocumentModel& model = piece_table.SimpleModel();
  DocumentModelUpdateScope update(model);
  HistoryTransaction transaction(&model.History());
  HistoryRollbackPoint point(model.History());
  try {
    return action();
  } catch (...) {
    point.Rollback();
    throw;
  }
}

// Records the item in the history and runs it.
template <typename Item>
Item& AddAndExecute(PieceTable& piece_table, std::unique_ptr<Item> item) {
  Item& added = *item;
  piece_table.SimpleModel().AddHistoryItem(std::move(item));
  added.Execute();
  return added;
}

template <typename Item, typename... Args>
void RecordTableItem(PieceTable& piece_table, Args&&... args) {
  InTransaction(piece_table, [&] {
    AddAndExecute(piece_table, std::make_unique<Item>(std::forward<Args>(args)...));
  });
}

Paragraph& ParagraphAt(const PieceTable& piece_table, int32_t index) {
  return *piece_table.Paragraphs().GetItem(index);
}

// The span of paragraphs from `first` to `last`, mark included: start and length.
std::pair<int32_t, int32_t> ParagraphsSpan(const PieceTable& piece_table, int32_t first,
                                           int32_t last) {
  const int32_t start = ParagraphAt(piece_table, first).LogPosition();
  return {start, ParagraphAt(piece_table, last).EndLogPosition() - start + 1};
}

// The tables the tree below `node` shows, in deletion order: for each child from the last to
// the first, the tables of its children first. A loop: nesting comes from files.
std::vector<Table*> TablesInDeletionOrder(TableCellNode& node) {
  struct Frame {
    TableCellNode* node;
    int32_t next_child;
  };
  auto last_child = [](const TableCellNode& n) {
    return n.ChildNodes() ? n.ChildNodes()->Count() - 1 : -1;
  };
  std::vector<Table*> result;
  std::unordered_set<const Table*> seen;
  std::vector<Frame> stack{{&node, last_child(node)}};
  while (!stack.empty()) {
    Frame& frame = stack.back();
    if (frame.next_child >= 0) {
      TableCellNode* child = frame.node->ChildNodes()->GetItem(frame.next_child--);
      stack.push_back({child, last_child(*child)});
      continue;
    }
    const TableCell* cell = frame.node->Cell();
    stack.pop_back();
    if (cell && cell->IsFirstCellInTable() && seen.insert(cell->Table()).second)
      result.push_back(cell->Table());
  }
  return result;
}

void DeleteTablesInRange(PieceTable& piece_table, const RunInfo& run_info,
                         bool document_last_paragraph_selected, int32_t from_nested_level) {
  std::unique_ptr<TableCellNode> tree =
      TableCellsManagerOf(piece_table)
          .GetCellSubTree(run_info.NormalizedStart().ParagraphIndex(),
                          run_info.NormalizedEnd().ParagraphIndex(), from_nested_level);
  if (!tree) return;
  // Which tables go is decided before any goes: the tree's nodes stand for the story's own.
  std::vector<Table*> doomed;
  for (Table* table : TablesInDeletionOrder(*tree))
    if (ShouldDeleteTable(piece_table, *table, run_info, document_last_paragraph_selected))
      doomed.push_back(table);
  tree.reset();
  for (Table* table : doomed) DeleteTableCore(piece_table, *table);
}

// The cell at a grid column of another row of the table, or null.
TableCell* CellAtStartColumn(const Table& table, int32_t row_index, int32_t column) {
  if (row_index < 0 || row_index >= table.Rows().Count()) return nullptr;
  return Table::GetCellByStartColumnIndex(*table.Rows().GetItem(row_index), column, false);
}

// Keeps the vertical merge a cell of a row about to go takes part in, over the rows left.
void KeepVerticalMergeOverRemainingRows(const Table& table, const TableCell& cell) {
  const int32_t row_index = cell.RowIndex();
  const int32_t column = cell.GetStartColumnIndexConsiderRowGrid();
  TableCell* below = CellAtStartColumn(table, row_index + 1, column);
  const bool below_continues = below && below->VerticalMerging() == MergingState::Continue;
  if (cell.VerticalMerging() == MergingState::Continue) {
    TableCell* above = CellAtStartColumn(table, row_index - 1, column);
    if (above && above->VerticalMerging() == MergingState::Restart && !below_continues)
      above->SetVerticalMerging(MergingState::None);
    return;
  }
  if (cell.VerticalMerging() != MergingState::Restart || !below) return;
  const TableCell* after_next = CellAtStartColumn(table, row_index + 2, column);
  const bool merge_goes_on =
      after_next && after_next->VerticalMerging() == MergingState::Continue && below_continues;
  below->SetVerticalMerging(merge_goes_on ? MergingState::Restart : MergingState::None);
}

void DeleteContentOfParagraphs(PieceTable& piece_table, int32_t first, int32_t last) {
  const auto [start, length] = ParagraphsSpan(piece_table, first, last);
  piece_table.DeleteContent(start, length,
                            {.document_last_paragraph_selected =
                                 int64_t{start} + length >= piece_table.DocumentEndLogPosition()});
}

}  // namespace

// ---------------------------------------------------------------------------------------------

Table* ConvertParagraphsToTable(PieceTable& piece_table, int32_t first_paragraph_index,
                                int32_t row_count, int32_t cell_count) {
  DocumentModelUpdateScope update(piece_table.SimpleModel());
  return AddAndExecute(piece_table, std::make_unique<CreateTableHistoryItem>(
                                        &piece_table, first_paragraph_index, row_count, cell_count))
      .Table();
}

void ValidateTableIndent(Table& table) {
  PieceTable& piece_table = *table.PieceTable();
  const Paragraph& first = ParagraphAt(piece_table, table.StartParagraphIndex());
  const int32_t left_indent = first.LeftIndent();
  if (left_indent == 0 && first.FirstLineIndent() == 0 &&
      first.FirstLineIndentType() == ParagraphFirstLineIndent::None)
    return;
  if (left_indent != 0)
    table.TableProperties().TableIndent().CopyFrom(
        WidthUnitInfo{WidthUnitType::ModelUnits, left_indent});
  for (int32_t p = table.StartParagraphIndex(); p <= table.EndParagraphIndex(); ++p) {
    ParagraphProperties& properties = ParagraphAt(piece_table, p).ParagraphProperties();
    properties.SetLeftIndent(0);
    properties.SetFirstLineIndent(0);
    properties.SetFirstLineIndentType(ParagraphFirstLineIndent::None);
  }
}

Table* InsertTable(PieceTable& piece_table, int32_t log_position, int32_t row_count,
                   int32_t cell_count, const InsertTableOptions& options) {
  if (row_count <= 0) throw ArgumentException(u"ARowCount");
  if (cell_count <= 0) throw ArgumentException(u"ACellCount");
  const int64_t paragraphs = int64_t{row_count} * cell_count;
  if (paragraphs > INT32_MAX) ThrowArgumentExceptionForIntegerValue(u"ACellCount", cell_count);
  SimpleDocumentModel& model = piece_table.SimpleModel();
  DocumentModelUpdateScope update(model);
  Table* table = nullptr;
  {
    HistoryTransaction transaction(&model.History());
    int32_t paragraph_index = piece_table.FindParagraphIndex(log_position);
    if (ParagraphAt(piece_table, paragraph_index).LogPosition() != log_position) {
      // The table starts at a paragraph start: the text before the position stays before it.
      piece_table.InsertParagraph(log_position, options.force_visible);
      ++paragraph_index;
      log_position = ParagraphAt(piece_table, paragraph_index).LogPosition();
    }
    piece_table.InsertParagraphs(log_position, static_cast<int32_t>(paragraphs),
                                 options.force_visible);
    table = ConvertParagraphsToTable(piece_table, paragraph_index, row_count, cell_count);
    table->InitializeColumnWidths(options.auto_fit_behavior, options.fixed_column_width,
                                  options.outer_column_width,
                                  options.match_horizontal_table_indents_to_text_edge);
    ValidateTableIndent(*table);
  }
  model.InvalidateDocumentLayout();
  table->TableProperties().SetTableLook({RichEditTableLookType::ApplyFirstRow,
                                         RichEditTableLookType::ApplyFirstColumn,
                                         RichEditTableLookType::DoNotApplyColumnBanding});
  return table;
}

void DeleteTableCore(PieceTable& piece_table, Table& table) {
  RecordTableItem<DeleteTableHistoryItem>(piece_table, &piece_table, table);
}

void DeleteTableFromTableCollection(PieceTable& piece_table, Table& table) {
  RecordTableItem<DeleteTableFromTableCollectionHistoryItem>(piece_table, &piece_table,
                                                             TablesOf(piece_table), table);
}

void DeleteEmptyTableCellCore(PieceTable& piece_table, int32_t table_index, int32_t row_index,
                              int32_t cell_index) {
  RecordTableItem<DeleteEmptyTableCellHistoryItem>(piece_table, &piece_table, table_index,
                                                   row_index, cell_index);
}

void ChangeCellStartParagraphIndex(PieceTable& piece_table, TableCell& cell,
                                   int32_t paragraph_index) {
  RecordTableItem<ChangeCellStartParagraphIndexHistoryItem>(piece_table, &piece_table, &cell,
                                                            paragraph_index);
}

void ChangeCellEndParagraphIndex(PieceTable& piece_table, TableCell& cell,
                                 int32_t paragraph_index) {
  RecordTableItem<ChangeCellEndParagraphIndexHistoryItem>(piece_table, &piece_table, &cell,
                                                          paragraph_index);
}

void ConvertParagraphsIntoTableRow(PieceTable& piece_table, TableRow& row,
                                   int32_t first_paragraph_index, int32_t paragraph_count) {
  RecordTableItem<ConvertParagraphsIntoTableRowHistoryItem>(piece_table, &piece_table, row,
                                                            first_paragraph_index, paragraph_count);
}

void MoveTableRowToOtherTable(PieceTable& piece_table, Table& target_table, TableRow& row) {
  RecordTableItem<MoveTableRowToOtherTableHistoryItem>(piece_table, &piece_table,
                                                       TablesOf(piece_table), target_table, row);
}

const SimplePieceTable& StoryTierOf(const PieceTable& piece_table) { return piece_table; }

RunInfo GetRunInfoByTableCell(const PieceTable& piece_table, const TableCell& cell) {
  const auto [start, length] =
      ParagraphsSpan(piece_table, cell.StartParagraphIndex(), cell.EndParagraphIndex());
  return piece_table.FindRunInfo(start, length);
}

bool ShouldDeleteTable(const PieceTable& piece_table, const Table& table, const RunInfo& run_info,
                       bool document_last_paragraph_selected) {
  const int32_t first_run = ParagraphAt(piece_table, table.StartParagraphIndex()).FirstRunIndex();
  const int32_t last_run = ParagraphAt(piece_table, table.EndParagraphIndex()).LastRunIndex();
  return run_info.NormalizedStart().RunIndex() <= first_run &&
         (run_info.NormalizedEnd().RunIndex() >= last_run || document_last_paragraph_selected);
}

void DeleteTablesByNestedLevel(PieceTable& piece_table, TableCellNode& node,
                               const RunInfo& run_info, bool document_last_paragraph_selected) {
  std::vector<Table*> doomed;
  for (Table* table : TablesInDeletionOrder(node))
    if (ShouldDeleteTable(piece_table, *table, run_info, document_last_paragraph_selected))
      doomed.push_back(table);
  for (Table* table : doomed) DeleteTableCore(piece_table, *table);
}

void DeleteSelectedTables(PieceTable& piece_table, const RunInfo& run_info,
                          bool document_last_paragraph_selected) {
  if (run_info.Start() == run_info.End() && !document_last_paragraph_selected) return;
  DeleteTablesInRange(piece_table, run_info, document_last_paragraph_selected, 0);
}

void DeleteTableCellWithNestedTables(PieceTable& piece_table, int32_t table_index,
                                     int32_t row_index, int32_t cell_index) {
  InTransaction(piece_table, [&] {
    const TableCell& cell = *TablesOf(piece_table)
                                 .GetTable(table_index)
                                 ->Rows()
                                 .GetItem(row_index)
                                 ->GetCell(cell_index);
    const Table& table = *cell.Table();
    // Only the tables inside the cell: the cell's own table stays while its cell goes. A cell
    // the tree holds without children has none, and its paragraphs need no search.
    if (MayHoldNestedTables(cell))
      DeleteTablesInRange(piece_table, GetRunInfoByTableCell(piece_table, cell), false,
                          table.NestedLevel() + 1);
    // A nested table can stand before its outer table in the collection (one made before the
    // table around it, or the lower part of a split): its deletion moves the table to a lower
    // index.
    DeleteEmptyTableCellCore(piece_table, table.Index(), row_index, cell_index);
  });
}

void DeleteEmptyTableRowCore(PieceTable& piece_table, int32_t table_index, int32_t row_index) {
  InTransaction(piece_table, [&] {
    Table& table = *TablesOf(piece_table).GetTable(table_index);
    TableRow& row = *table.Rows().GetItem(row_index);
    // By the table's index as it is at each step: deleting a nested table that stands before it
    // in the collection moves it.
    for (int32_t i = row.CellCount() - 1; i >= 0; --i) {
      const TableCell& cell = *row.GetCell(i);
      if (cell.VerticalMerging() != MergingState::None)
        KeepVerticalMergeOverRemainingRows(table, cell);
      DeleteTableCellWithNestedTables(piece_table, table.Index(), row_index, i);
    }
    AddAndExecute(piece_table, std::make_unique<DeleteTableRowHistoryItem>(
                                   &piece_table, TablesOf(piece_table), table.Index(), row_index));
  });
}

void DeleteTableWithContent(PieceTable& piece_table, Table& table) {
  InTransaction(piece_table, [&] {
    const int32_t first = table.StartParagraphIndex();
    const int32_t last = table.EndParagraphIndex();
    const auto [start, length] = ParagraphsSpan(piece_table, first, last);
    DeleteSelectedTables(piece_table, piece_table.ObtainAffectedRunInfo(start, length), true);
    DeleteContentOfParagraphs(piece_table, first, last);
  });
}

void DeleteTableRowWithContent(PieceTable& piece_table, TableRow& row) {
  // A table is never left without rows: its last row goes with the whole table.
  if (row.Table()->Rows().Count() == 1) {
    DeleteTableWithContent(piece_table, *row.Table());
    return;
  }
  InTransaction(piece_table, [&] {
    Table& table = *row.Table();
    const int32_t first = row.FirstCell()->StartParagraphIndex();
    const int32_t last = row.LastCell()->EndParagraphIndex();
    DeleteEmptyTableRowCore(piece_table, table.Index(), row.IndexInTable());
    DeleteContentOfParagraphs(piece_table, first, last);
    // A merge that started or went on in the row has lost its head or its middle.
    table.RemoveInvalidVerticalSpans(true);
  });
}

namespace {

// What a file says of a row's grid, cut to what a table holds: the grid before, the spans and the
// grid after share the column limit in that order, each cell keeping at least one column.
void CapRowToColumnLimit(TableRow& row) {
  int64_t used = std::clamp(row.GridBefore(), 0, kMaxTableColumnCount);
  if (used != row.GridBefore()) row.SetGridBefore(static_cast<int32_t>(used));
  row.ForEachCell([&](TableCell& cell) {
    const int64_t room = std::max<int64_t>(1, kMaxTableColumnCount - used);
    const auto span = static_cast<int32_t>(std::clamp<int64_t>(cell.ColumnSpan(), 1, room));
    if (span != cell.ColumnSpan()) cell.SetColumnSpan(span);
    used += span;
  });
  const auto after = static_cast<int32_t>(
      std::clamp<int64_t>(row.GridAfter(), 0, std::max<int64_t>(0, kMaxTableColumnCount - used)));
  if (after != row.GridAfter()) row.SetGridAfter(after);
}

}  // namespace

void FixTables(PieceTable& piece_table) {
  // A story that never had a table has nothing to fix: asking for its tables would make them, and
  // the document's built-in table styles with them.
  StoryTables* story_tables = FindStoryTables(piece_table);
  if (!story_tables) return;
  // By index: a row taken out takes the tables nested in it, which come after its own table.
  TableCollection& tables = story_tables->Tables();
  for (int32_t i = 0; i < tables.Count(); ++i) {
    Table& table = *tables.GetTable(i);
    table.ForEachRow(CapRowToColumnLimit);
    table.Normalize();
    table.NormalizeRows();
    table.NormalizeTableGridAndCellColumnSpans();
  }
}

void FixParagraphFramesInTablesCore(PieceTable& piece_table) {
  TablesOf(piece_table).ForEach([](Table& table) {
    if (table.StartParagraphIndex() < table.EndParagraphIndex())
      table.EnsureTableHasSameFrameProperties();
  });
}

void FixParagraphFramesInTables(PieceTable& piece_table) {
  FixParagraphFramesInTablesCore(piece_table);
}

}  // namespace qw
