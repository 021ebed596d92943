#include "model/tables/table_range_deletion.h"

#include <algorithm>
#include <functional>

#include "model/story/simple_paragraph.h"
#include "model/story/simple_piece_table.h"
#include "model/tables/piece_table_tables.h"
#include "model/tables/story_tables.h"
#include "model/tables/table_merge_commands.h"

namespace qw {

namespace {

const SimpleParagraph& ParagraphOf(const SimplePieceTable& story, int32_t index) {
  return *story.Paragraphs()[index];
}

}  // namespace

bool TableRangeDeletion::IsTableAfterParagraph(int32_t paragraph_index) const {
  if (paragraph_index + 1 >= StoryTierOf(*piece_table_).Paragraphs().Count()) return false;
  const TableCellsManager& cells = TableCellsManagerOf(*piece_table_);
  const TableCell* cell = cells.GetCell(paragraph_index);
  const TableCell* next = cells.GetCell(paragraph_index + 1);
  if (!next) return false;
  if (!cell) return true;
  return cell->Table() != next->Table() &&
         cell->Table()->NestedLevel() != next->Table()->NestedLevel();
}

bool TableRangeDeletion::ShouldJoinTables(int32_t first, int32_t last) const {
  if (first <= 0 || last + 1 >= StoryTierOf(*piece_table_).Paragraphs().Count()) return false;
  const TableCellsManager& cells = TableCellsManagerOf(*piece_table_);
  const TableCell* before = cells.GetCell(first - 1);
  if (!before) return false;
  const Table* top = before->Table();
  const TableCell* after = cells.GetCellByNestingLevel(last + 1, top->NestedLevel());
  const Table* bottom = after ? after->Table() : nullptr;
  if (!bottom || bottom == top || bottom->NestedLevel() != top->NestedLevel() ||
      bottom->ParentCell() != top->ParentCell())
    return false;
  // The range goes whole between the two cells; one that ends inside the cell after it (the
  // first cell's mark of a table right below another) or starts inside the cell before it
  // leaves the tables apart.
  const int32_t level = top->NestedLevel();
  return cells.GetCellByNestingLevel(first, level) != before &&
         cells.GetCellByNestingLevel(last, level) != after;
}

void TableRangeDeletion::JoinTablesAround(int32_t paragraph_index) {
  const TableCellsManager& cells = TableCellsManagerOf(*piece_table_);
  Table* top = cells.GetCell(paragraph_index - 1)->Table();
  Table* bottom = cells.GetCellByNestingLevel(paragraph_index, top->NestedLevel())->Table();
  top->NormalizeCellColumnSpans();
  bottom->NormalizeCellColumnSpans();
  JoinTables(*piece_table_, *top, *bottom);
}

void TableRangeDeletion::DeleteSelectedTables(const RunInfo& run_info,
                                              bool document_last_paragraph_selected) {
  qw::DeleteSelectedTables(*piece_table_, run_info, document_last_paragraph_selected);
}

// A range that also removes a section break still keeps the cells it reaches into: deleting
// their paragraphs as plain ones would leave cells without paragraphs, which no undo can mend.
bool TableRangeDeletion::RangeContainsTableCells(const RunInfo& run_info,
                                                 bool /*is_deleted_some_sections*/) const {
  const TableCellsManager& cells = TableCellsManagerOf(*piece_table_);
  const int32_t start = run_info.NormalizedStart().ParagraphIndex();
  const int32_t end = run_info.NormalizedEnd().ParagraphIndex();
  const std::unique_ptr<TableCellNode> tree = cells.GetCellSubTree(start, end, 0);
  if (tree && tree->ChildNodes() && tree->ChildNodes()->Count() > 0) return true;
  // A range within one paragraph asks the cell tree once.
  return cells.GetCell(start) != nullptr || (end != start && cells.GetCell(end) != nullptr);
}

bool TableRangeDeletion::ShouldDeleteTableRows(const RunInfo& run_info,
                                               const DeleteTablesOptions& options) const {
  const TableCellsManager& cells = TableCellsManagerOf(*piece_table_);
  const DocumentModelPosition& start = run_info.NormalizedStart();
  const DocumentModelPosition& end = run_info.NormalizedEnd();
  const TableCell* a = cells.GetCell(start.ParagraphIndex());
  const TableCell* b =
      end.ParagraphIndex() == start.ParagraphIndex() ? a : cells.GetCell(end.ParagraphIndex());
  if (!a && !b) return false;
  if (a && b && a->Table() == b->Table() && !options.document_last_paragraph_selected &&
      !options.is_deleted_some_sections)
    return false;
  const bool starts_row =
      a && a->IsFirstCellInRow() &&
      start.RunIndex() ==
          ParagraphOf(StoryTierOf(*piece_table_), a->StartParagraphIndex()).FirstRunIndex();
  const bool ends_row =
      b && b->IsLastCellInRow() &&
      end.RunIndex() ==
          ParagraphOf(StoryTierOf(*piece_table_), b->EndParagraphIndex()).LastRunIndex();
  const bool apart = a && b && a->Table() != b->Table();
  return ((!a || apart) && ends_row) || ((!b || apart) && starts_row) ||
         (a && b && starts_row && ends_row);
}

bool TableRangeDeletion::IsRowEntirelySelected(const TableRow& row, const RunInfo& run_info) const {
  const TableCell* first = row.FirstCell();
  const TableCell* last = row.LastCell();
  if (!first || !last) return false;
  return ParagraphOf(StoryTierOf(*piece_table_), first->StartParagraphIndex()).FirstRunIndex() >=
             run_info.NormalizedStart().RunIndex() &&
         ParagraphOf(StoryTierOf(*piece_table_), last->EndParagraphIndex()).LastRunIndex() <=
             run_info.NormalizedEnd().RunIndex();
}

std::vector<TableRow*> TableRangeDeletion::GetEntirelySelectedRows(const RunInfo& run_info) const {
  std::vector<TableRow*> rows;
  const std::unique_ptr<TableCellNode> tree =
      TableCellsManagerOf(*piece_table_)
          .GetCellSubTree(run_info.NormalizedStart().ParagraphIndex(),
                          run_info.NormalizedEnd().ParagraphIndex(), -1);
  if (!tree) return rows;
  // Depth first, the children from the last to the first, each child's own children before it.
  // The depth is bounded by the cell tree, which nests only as deep as the story's tables.
  const std::function<void(const TableCellNode&)> walk = [&](const TableCellNode& node) {
    const TableCellNodeSortedList* children = node.ChildNodes();
    if (!children) return;
    for (int32_t i = children->Count() - 1; i >= 0; --i) {
      const TableCellNode& child = *children->GetItem(i);
      walk(child);
      TableRow* row = child.Cell() ? child.Cell()->Row() : nullptr;
      if (row && std::find(rows.begin(), rows.end(), row) == rows.end() &&
          IsRowEntirelySelected(*row, run_info))
        rows.push_back(row);
    }
  };
  walk(*tree);
  return rows;
}

void TableRangeDeletion::DeleteEntirelySelectedTableRows(const RunInfo& run_info,
                                                         const DeleteTablesOptions& options) {
  if (!ShouldDeleteTableRows(run_info, options) && !options.backspace_pressed) return;
  const std::vector<TableRow*> rows = GetEntirelySelectedRows(run_info);
  if (rows.empty()) return;
  Table* table = rows.front()->Table();
  std::vector<Table*> tables;
  for (const TableRow* row : rows)
    if (std::find(tables.begin(), tables.end(), row->Table()) == tables.end())
      tables.push_back(row->Table());
  // A row's deletion takes the tables nested in its cells along: their own rows are gone then,
  // and their tables' indexes name others.
  const TableCollection& collection = TablesOf(*piece_table_);
  for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
    if (collection.Contains((*it)->Table()))
      DeleteEmptyTableRowCore(*piece_table_, (*it)->Table()->Index(), (*it)->IndexInTable());
  }
  // A merge that started or went on in a deleted row has lost its head or its middle. Every
  // table left without rows leaves the story, one nested in another before the table holding it.
  for (Table* touched : tables) {
    if (!collection.Contains(touched)) continue;
    if (touched->Rows().Count() == 0) {
      DeleteTableFromTableCollection(*piece_table_, *touched);
      continue;
    }
    if (touched == table) touched->NormalizeCellColumnSpans();
    touched->RemoveInvalidVerticalSpans(true);
  }
}

}  // namespace qw
