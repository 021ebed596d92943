/*
 * Keeps a selection's text ranges in step with the table cells it covers. SetStartCell records the
 * cell where a selection begins, and the start and end updates then compare that cell with the one
 * at a new position. Depending on how the two cells nest, the selection goes back to characters,
 * grows to whole rows, or becomes a rectangle of cells written out as one item per row. The shared
 * state is the selection's items together with its cell structure, which must describe the same
 * cells. An end update does nothing until a structure has been set.
 */
#include "model/tables/table_selection.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "model/core/document_model_position.h"
#include "model/document/model_tiers.h"
#include "model/story/selection.h"
#include "model/story/text_runs.h"
#include "model/tables/selected_table_cells.h"
#include "model/tables/story_tables.h"
#include "model/tables/table.h"

namespace qw {

namespace {

PieceTable& StoryOf(const Selection& selection) {
  // Every story of the model is a piece table of the full tier.
  return *AsPieceTable(selection.PieceTable());
}

PieceTable& StoryOf(const SelectionItem& item) { return *AsPieceTable(item.PieceTable()); }

// Null when the story has no tables attached; CellOfParagraph then answers that no paragraph lies
// in a cell.
const TableCellsManager* CellsManagerOf(const PieceTable& piece_table) {
  const StoryTables* tables = FindStoryTables(piece_table);
  return tables ? &tables->TableCellsManager() : nullptr;
}

// Accepts any index, -1 and the paragraph count included, and gives null outside the story.
// EndCellFor counts on this when it asks for the paragraph before or after a cell.
TableCell* CellOfParagraph(const PieceTable& piece_table, int32_t paragraph_index) {
  const TableCellsManager* manager = CellsManagerOf(piece_table);
  if (!manager || paragraph_index < 0 || paragraph_index >= piece_table.Paragraphs().Count())
    return nullptr;
  return manager->GetCell(paragraph_index);
}

// Where the cell's text starts, and where its last paragraph's mark stands.
int32_t CellStart(const TableCell& cell) {
  return cell.PieceTable()->Paragraphs().GetItem(cell.StartParagraphIndex())->LogPosition();
}
// This is the position of the mark itself, so the first position past the cell is one more: for a
// cell from 10 to 14 with its mark at 14, callers use 15.
int32_t CellEnd(const TableCell& cell) {
  return cell.PieceTable()->Paragraphs().GetItem(cell.EndParagraphIndex())->EndLogPosition();
}

// The row's start for a forward selection, its end (after the last mark) for a backward one.
int32_t RowBoundaryForDirection(const Selection& selection, const TableRow& row) {
  // Start equal to end counts as backward here. The row must have cells, since both ends are read
  // without a check.
  if (selection.Start() < selection.End()) return CellStart(*row.FirstCell());
  return CellEnd(*row.LastCell()) + 1;
}

// The deeper of the two cells is replaced by the cell at the other's level holding its first
// paragraph.
void BringToOneLevel(TableCell*& first, TableCell*& second) {
  // The arguments are references, so the caller's own pointer changes. With cells at levels 0 and
  // 2, the second becomes the level 0 cell around its first paragraph. If no such cell is found,
  // both stay as they were.
  const int32_t first_level = first->Table()->NestedLevel();
  const int32_t second_level = second->Table()->NestedLevel();
  if (first_level == second_level) return;
  TableCell*& deeper = first_level > second_level ? first : second;
  const TableCellsManager* manager = CellsManagerOf(*deeper->PieceTable());
  if (!manager) return;
  TableCell* found = manager->GetCellByNestingLevel(deeper->StartParagraphIndex(),
                                                    std::min(first_level, second_level));
  if (found) deeper = found;
}

// Walks both cells up their tables' parent cells in step until they share a table; false when
// either walk runs out first.
bool WalkUpToCommonTable(TableCell*& first, TableCell*& second) {
  // Both cells must start at one nesting level, which callers ensure with BringToOneLevel. From
  // different levels, the walks could pass the shared table at different steps and miss it. After
  // a false result at least one pointer is null.
  while (first && second && first->Table() != second->Table()) {
    first = first->Table()->ParentCell();
    second = second->Table()->ParentCell();
  }
  return first && second;
}

// The type test makes the static cast valid. Null comes back both for no structure and for one of
// another kind.
SelectedCellsCollection* AsCollection(const std::shared_ptr<SelectedTableStructureBase>& cells) {
  return cells && cells->IsSelectedCellsCollection()
             ? static_cast<SelectedCellsCollection*>(cells.get())
             : nullptr;
}

void CollapseStructure(Selection& selection) {
  const SelectedCellsCollection* cells = AsCollection(selection.SelectedCells());
  // The new structure is built from the old one before SetSelectedCells replaces it. A structure
  // that is not a collection is left alone.
  if (cells) selection.SetSelectedCells(std::make_shared<StartSelectedCellInTable>(*cells));
}

bool IsForward(const Selection& selection, const SelectedCellsCollection& cells) {
  // One cell has no order of its own, so the text range gives the direction. Otherwise row order
  // decides, and within a single row cell order does: a row interval from cell 3 to cell 1 is
  // backward.
  if (cells.SelectedOnlyOneCell()) return selection.End() >= selection.Start();
  const SelectedCellsIntervalInRow* first = cells.First();
  const SelectedCellsIntervalInRow* last = cells.Last();
  if (first->Row() != last->Row())
    return first->Row()->IndexInTable() < last->Row()->IndexInTable();
  return first->EndCellIndex() >= first->StartCellIndex();
}

}  // namespace

std::optional<DocumentModelPosition> PositionAtParagraphStart(const PieceTable& story,
                                                              int32_t paragraph_index) {
  // An index outside the story gives no position, and the caller chooses another way to place the
  // end.
  if (paragraph_index < 0 || paragraph_index >= story.Paragraphs().Count()) return std::nullopt;
  const Paragraph& paragraph = *story.Paragraphs().GetItem(paragraph_index);
  const int32_t log_position = paragraph.LogPosition();
  // The position type wants a mutable story; this function itself only reads it.
  DocumentModelPosition position(const_cast<PieceTable*>(&story));
  position.SetLogPosition(log_position);
  position.SetParagraphIndex(paragraph_index);
  int32_t run_index = -1;
  // The call also fills run_index, so the index can be stored only after it.
  position.SetRunStartLogPosition(
      story.FindRunStartLogPosition(paragraph, log_position, run_index));
  position.SetRunIndex(run_index);
  return position;
}

namespace {

// An end of an item at the start of a paragraph whose index the caller knows, where SetStart or
// SetEnd would place it, without their search of the story by position; `log_position` places
// it the searched way where the story has no such paragraph.
template <typename LogPosition>
void SetItemEndAtParagraph(SelectionItem& item, bool start, int32_t paragraph_index,
                           const LogPosition& log_position) {
  const std::optional<DocumentModelPosition> position =
      PositionAtParagraphStart(StoryOf(item), paragraph_index);
  // Reached, for instance, when a cell ends with the story's last paragraph and there is no
  // paragraph after it. The position comes as a callable, so it is worked out only in this case.
  if (!position) {
    if (start)
      item.SetStart(log_position());
    else
      item.SetEnd(log_position());
    return;
  }
  item.SetLeftOffset(0);
  item.SetRightOffset(0);
  if (start)
    item.SetStartCore(*position);
  else
    item.SetEndCore(*position);
}

// The cell's start, at its first paragraph.
void SetItemEndAtCellStart(SelectionItem& item, bool start, const TableCell& cell) {
  SetItemEndAtParagraph(item, start, cell.StartParagraphIndex(),
                        [&cell] { return CellStart(cell); });
}

// Just after the cell's last mark: the start of the paragraph after it, the paragraphs of a
// story lying end to end.
void SetItemEndAfterCell(SelectionItem& item, bool start, const TableCell& cell) {
  // For a cell that holds paragraphs 4 to 6, the end is placed at the start of paragraph 7.
  SetItemEndAtParagraph(item, start, cell.EndParagraphIndex() + 1,
                        [&cell] { return CellEnd(cell) + 1; });
}

// Each row of the rectangle becomes an item of the current gesture: the first row takes the
// active item, every further row an item of its own, so the rows are the last items. Each end
// stands at a paragraph start whose index the cell gives.
void WriteCellsIntoItems(Selection& selection, const SelectedCellsCollection& cells) {
  selection.ClearSelectionInTable();
  // Worked out once for the whole rectangle, before the loop moves the item ends that IsForward
  // may read.
  const bool forward = IsForward(selection, cells);
  selection.BeginUpdate();
  for (int32_t i = 0; i < cells.RowsCount(); ++i) {
    // The loop relies on a newly added item being the active one, since the next line fetches it
    // as such.
    if (i > 0) selection.AddSelection(std::make_unique<SelectionItem>(selection.PieceTable()));
    SelectionItem& item = *selection.ActiveSelection();
    const SelectedCellsIntervalInRow& row = cells.GetItem(i);
    item.SetIsSelectionInTable(true);
    item.SetGeneration(selection.SelectionGeneration());
    if (forward) {
      SetItemEndAtCellStart(item, true, *row.StartCell());
      SetItemEndAfterCell(item, false, *row.EndCell());
    } else {
      // Backward, the start lies after StartCell and the end before EndCell. When a row of cells
      // A, B, C is selected from C to A, the item starts after C's mark and ends at the start of
      // A, so it still covers all three.
      SetItemEndAfterCell(item, true, *row.StartCell());
      SetItemEndAtCellStart(item, false, *row.EndCell());
    }
  }
  selection.EndUpdate();
  // The count is that of the items just written, which stand last. SelectTableRows writes a single
  // item and passes 1 instead.
  selection.RemoveIntersectedSelectionItems(cells.RowsCount());
}

// Where extending the selection to `end` starts from.
int32_t StartForExtending(const Selection& selection, int32_t end) {
  // Without a selected cell, or with more than one, the first item's start is kept. With exactly
  // one, the item may have grown to the whole cell, so the remembered start is preferred while it
  // still lies in that cell.
  int32_t result = selection.First()->Start();
  const SelectedTableStructureBase* cells = selection.SelectedCells().get();
  const TableCell* first = cells ? cells->FirstSelectedCell() : nullptr;
  if (!first || !cells->SelectedOnlyOneCell()) return result;
  const int32_t cell_start = CellStart(*first);
  const int32_t cell_end = CellEnd(*first);
  const int32_t original = cells->OriginalStartLogPosition();
  if (cell_start <= original && original <= cell_end) return original;
  // The selection started just after the cell's mark and now extends backward, so the start steps
  // back onto the mark. For a cell from 10 to 14 with the start at 15 and the end at 3, the result
  // is 14.
  if (end < result && result == cell_end + 1) result = cell_end;
  return result;
}

// `to` is exclusive: a cell from 10 to 14 is covered by 10 to 15, but not by 10 to 14.
bool RangeCoversCell(int32_t from, int32_t to, const TableCell& cell) {
  return from <= CellStart(cell) && to >= CellEnd(cell) + 1;
}

// Finds the cell that the rectangle should reach for a new end, which need not be the cell under
// that position. Null means that the end lies in no cell.
TableCell* EndCellFor(const Selection& selection, int32_t start, int32_t end,
                      bool consider_cell_start) {
  const PieceTable& story = StoryOf(selection);
  const std::shared_ptr<SelectedTableStructureBase>& structure = selection.SelectedCells();
  TableCell* first = structure ? structure->FirstSelectedCell() : nullptr;
  if (start == end) return first;
  const Paragraph* paragraph = story.FindParagraph(end);
  if (!paragraph) return nullptr;
  TableCell* cell = CellOfParagraph(story, paragraph->Index());
  // An end at the start of the paragraph after a table counts as the table's last cell.
  if (!cell && end >= start && paragraph->LogPosition() == end && paragraph->Index() > 0)
    cell = CellOfParagraph(story, paragraph->Index() - 1);
  if (!cell || cell == first) return cell;
  const SelectedCellsCollection* cells = AsCollection(structure);
  // The far corner of the present rectangle, or the start cell while there is none yet. It shows
  // whether the new end leaves the last cell reached.
  TableCell* last = cells && cells->IsNotEmpty() ? cells->Last()->EndCell() : first;
  // Another cell that starts in the same grid column is taken as it is: neither the step to a
  // neighbour nor the column adjustment is needed.
  if (!last || (last != cell && last->GetStartColumnIndexConsiderRowGrid() ==
                                    cell->GetStartColumnIndexConsiderRowGrid()))
    return cell;
  const int32_t from = std::min(start, end);
  const int32_t to = std::max(start, end);
  const int32_t cell_start = CellStart(*cell);
  // Decides whether a range that stops exactly at the cell's start has reached it. With both at
  // 20, the cell counts as reached when consider_cell_start is true, and as not yet reached when
  // it is false.
  const bool before_cell = consider_cell_start ? to < cell_start : to <= cell_start;
  // When the range no longer covers the last cell, or stops before the cell found, the rectangle
  // steps back one cell towards the start. That is the cell before it for a forward range and the
  // one after it for a backward range. Without such a neighbour the cell stays.
  if ((cell == last && !RangeCoversCell(from, to, *cell)) || before_cell) {
    TableCell* neighbour = end >= start ? CellOfParagraph(story, cell->StartParagraphIndex() - 1)
                                        : CellOfParagraph(story, cell->EndParagraphIndex() + 1);
    if (neighbour) cell = neighbour;
  }
  if (cell->Row() == last->Row()) return cell;
  const int32_t last_column = last->GetStartColumnIndexConsiderRowGrid();
  const int32_t cell_column = cell->GetStartColumnIndexConsiderRowGrid();
  // Moving to another row must not narrow the columns already reached. Going forward with the last
  // corner in column 3 and the new cell in column 1, column 3 is looked up in the new row; going
  // backward, the lower column wins.
  const int32_t column =
      start < end ? std::max(last_column, cell_column) : std::min(last_column, cell_column);
  return cell->Table()->GetCell(cell->Row(), column);
}

// The boundary of the row holding `cell` at nesting level `level`, skipping vertical-merge
// continuations at both ends.
int32_t RowBoundaryForLevel(const Selection& selection, const TableCell& cell, int32_t level,
                            int32_t log_position) {
  const TableRow* row = cell.Row();
  // Climbs out of nested tables until the row is at the wanted level. A row that is already at or
  // above it stays.
  while (row->Table()->NestedLevel() > level && row->Table()->ParentCell())
    row = row->Table()->ParentCell()->Row();
  const TableCell* first = row->FirstCell();
  const TableCell* last = row->LastCell();
  const TableCell* left = nullptr;
  const TableCell* right = nullptr;
  for (int32_t i = 0; i < row->CellCount(); ++i) {
    const TableCell* c = row->GetCell(i);
    if (c->VerticalMerging() == MergingState::Continue) continue;
    if (!left) left = c;
    right = c;
  }
  if (!left) {
    left = last;
    right = first;
  }
  // With the first counted cell from 10 to 14 and the last from 15 to 19, the row runs from 10 to
  // 20. A position before the selection's start gets 10, any other gets 20.
  const int32_t row_start = CellStart(*left);
  const int32_t row_end = CellEnd(*right) + 1;
  return log_position < selection.Start() ? std::min(row_start, row_end)
                                          : std::max(row_start, row_end);
}

// The end entered a table from the text before it.
bool IsEndAtTableEntry(const Selection& selection) {
  const PieceTable& story = StoryOf(selection);
  // Runs and not positions are compared: the run before the end must be outside any cell and the
  // run at the end inside one. The first run has no run before it, so it can never be an entry.
  const int32_t run = selection.Interval().End().RunIndex();
  if (run < 1 || run >= story.Runs().Count()) return false;
  const int32_t before = story.Runs().GetItem(run - 1)->Paragraph()->Index();
  const int32_t at = story.Runs().GetItem(run)->Paragraph()->Index();
  return !CellOfParagraph(story, before) && CellOfParagraph(story, at) &&
         selection.IsSelectionChanged();
}

}  // namespace

void SetStartCell(Selection& selection, int32_t log_position) {
  // Replaces whatever structure the selection held. The cell it records is the fixed point from
  // which the start and end updates work.
  selection.SetSelectedCells(
      SelectedTableCellsCalculator(&StoryOf(selection)).CalculateStartCell(log_position));
}

void ManuallySetTableSelectionStructureAndChangeSelection(Selection& selection,
                                                          TableCell* start_cell,
                                                          TableCell* end_cell,
                                                          bool is_column_selected) {
  std::shared_ptr<SelectedCellsCollection> cells =
      SelectedTableCellsCalculator(&StoryOf(selection))
          .CalculateSelectedCells(start_cell, end_cell, is_column_selected);
  // The new structure takes over the remembered start. Without it, StartForExtending could not
  // bring back the character position once the selection shrinks to one cell again.
  if (selection.SelectedCells())
    cells->SetOriginalStartLogPosition(selection.SelectedCells()->OriginalStartLogPosition());
  WriteCellsIntoItems(selection, *cells);
  // The move comes last because WriteCellsIntoItems still reads the cells.
  selection.SetSelectedCells(std::move(cells));
}

// Either index may be the larger, and the order gives the direction. From row 4 to row 2 the
// structure lists rows 4, 3, 2, and the single text range starts after row 4's last mark and ends
// at the start of row 2. An index out of range leaves the selection untouched.
void SelectTableRows(Selection& selection, const TableRowCollection& rows, int32_t start_row_index,
                     int32_t end_row_index) {
  const int32_t count = rows.Count();
  if (start_row_index < 0 || end_row_index < 0 || start_row_index >= count ||
      end_row_index >= count)
    return;
  const TableRow& first = *rows.GetItem(std::min(start_row_index, end_row_index));
  const TableRow& last = *rows.GetItem(std::max(start_row_index, end_row_index));
  // The outer rows supply the ends of the text range, so they need cells. An empty row between
  // them is merely skipped in the loop below.
  if (!first.FirstCell() || !last.LastCell()) return;
  auto cells = std::make_shared<SelectedCellsCollection>();
  const int32_t step = end_row_index < start_row_index ? -1 : 1;
  // The test stands at the bottom so that the end row is included in both directions. The loop
  // ends because both indexes are in range and the step leads from one to the other.
  for (int32_t i = start_row_index;; i += step) {
    TableRow* row = rows.GetItem(i);
    if (row->CellCount() > 0) cells->AddSelectedCells(row, 0, row->CellCount() - 1);
    if (i == end_row_index) break;
  }
  selection.ClearSelectionInTable();
  const int32_t rows_start = CellStart(*first.FirstCell());
  const int32_t rows_end = CellEnd(*last.LastCell()) + 1;
  selection.BeginUpdate();
  selection.SetStart(step < 0 ? rows_end : rows_start);
  selection.SetEnd(step < 0 ? rows_start : rows_end);
  selection.EndUpdate();
  selection.SetSelectedCells(std::move(cells));
  selection.RemoveIntersectedSelectionItems(1);
}

void SelectTableColumns(Selection& selection, const TableRowCollection& rows,
                        int32_t start_column_index, int32_t end_column_index) {
  if (rows.Count() == 0) return;
  TableCell* start_cell = nullptr;
  // Takes the first row from the top that has a cell in the start column, since upper rows may
  // have a gap there.
  for (int32_t i = 0; i < rows.Count() && !start_cell; ++i)
    start_cell = Table::GetCellByColumnIndex(*rows.GetItem(i), start_column_index);
  const TableRow& first_row = *rows.GetItem(0);
  TableCell* end_cell = Table::GetCellByColumnIndex(first_row, end_column_index);
  // A cell in a vertical merge is replaced by the first cell of its group. If the end column falls
  // in the gap before the first row's cells, say column 1 with a GridBefore of 2, the row's first
  // cell stands in.
  if (end_cell)
    end_cell = first_row.Table()->GetFirstCellInVerticalMergingGroup(end_cell);
  else if (end_column_index < first_row.GridBefore())
    end_cell = first_row.FirstCell();
  if (!start_cell || !end_cell) return;
  selection.ClearSelectionInTable();
  ManuallySetTableSelectionStructureAndChangeSelection(selection, start_cell, end_cell, true);
}

// Widens the start to a whole row when `log_position` lies outside the table that the selection
// started in.
void UpdateTableSelectionStart(Selection& selection, int32_t log_position) {
  const SelectedTableStructureBase* cells = selection.SelectedCells().get();
  TableCell* selected = cells ? cells->FirstSelectedCell() : nullptr;
  if (!selected) return;
  const PieceTable& story = StoryOf(selection);
  const TableCellsManager* manager = CellsManagerOf(story);
  const Paragraph* paragraph = story.FindParagraph(log_position);
  TableCell* first = paragraph ? CellOfParagraph(story, paragraph->Index()) : nullptr;
  if (!first || FirstCellIsParentCellForSecondCellsTable(first, selected)) {
    // From plain text, level 0 takes the outermost row. From a cell that holds the start's table
    // further in, the level just below that cell is taken, so a position in a level 0 cell gives
    // the row at level 1.
    const int32_t level = first ? first->Table()->NestedLevel() + 1 : 0;
    const TableCell* cell = manager->GetCellByNestingLevel(selected->StartParagraphIndex(), level);
    if (!cell) return;
    selection.SetStart(RowBoundaryForDirection(selection, *cell->Row()));
    return;
  }
  const TableCell* outer_selected =
      manager->GetCellByNestingLevel(selected->StartParagraphIndex(), 0);
  const TableCell* outer_first = manager->GetCellByNestingLevel(first->StartParagraphIndex(), 0);
  // Neither cell holds the other here. Only starts and positions in different outermost tables
  // move the start to a row edge; within one outermost table it stays.
  if (outer_selected && outer_first && outer_selected->Table() != outer_first->Table())
    selection.SetStart(RowBoundaryForDirection(selection, *outer_selected->Row()));
}

void UpdateTableSelectionEnd(Selection& selection, int32_t log_position, bool consider_cell_start) {
  // Held by value, so the old structure stays alive after SetSelectedCells replaces it; `first`
  // and the original start are taken from it.
  const std::shared_ptr<SelectedTableStructureBase> structure = selection.SelectedCells();
  if (!structure) return;
  const int32_t start = StartForExtending(selection, log_position);
  TableCell* first = structure->FirstSelectedCell();
  TableCell* end_cell = EndCellFor(selection, start, log_position, consider_cell_start);
  // The end is back in the start cell. For a cell from 10 to 14, a range from 12 to 14 returns to
  // characters, while one from 12 to 15 passes the mark and goes on as a selection of the whole
  // cell.
  if (first && end_cell == first) {
    const int32_t from = std::min(start, selection.End());
    const int32_t to = std::max(start, selection.End());
    const int32_t after_cell = CellEnd(*first) + 1;
    if (!(from < after_cell && to >= after_cell)) {
      // Back to a character range inside the cell.
      selection.SetSelectedCells(
          std::make_shared<SelectedCellsCollection>(first, structure->OriginalStartLogPosition()));
      selection.SetStart(start);
      selection.ClearSelectionInTable();
      return;
    }
  }
  // The end lies outside any cell, or in a cell around the start's table. The start's cells no
  // longer form a rectangle with it, and the text end is left where it is.
  if (!end_cell || FirstCellIsParentCellForSecondCellsTable(end_cell, first)) {
    CollapseStructure(selection);
    return;
  }
  // Read before SetEnd below can move the end that it examines.
  const bool at_table_entry = IsEndAtTableEntry(selection);
  // The selection began outside the cells, or its end went into a table nested in the start cell.
  // The end then takes in a whole row, unless it has just entered the table from the text before
  // it.
  if (!structure->IsNotEmpty() || FirstCellIsParentCellForSecondCellsTable(first, end_cell)) {
    CollapseStructure(selection);
    if (at_table_entry) return;
    const bool not_empty = selection.SelectedCells()->IsNotEmpty();
    // For an end nested in the start cell, the level just below that cell is used: with the start
    // at level 0 and the end at level 2, the row at level 1 is taken.
    const int32_t level = not_empty && first ? first->Table()->NestedLevel() + 1 : 0;
    selection.SetEnd(RowBoundaryForLevel(selection, *end_cell, level, log_position));
    return;
  }
  if (first->Table() != end_cell->Table()) {
    // Without a table in common no rectangle is possible, so the end goes to an edge of the
    // outermost row around it.
    if (!FirstAndSecondCellHaveCommonTableButSecondCellNotParentForFirstCell(first, end_cell)) {
      CollapseStructure(selection);
      if (!at_table_entry)
        selection.SetEnd(RowBoundaryForLevel(selection, *end_cell, 0, log_position));
      return;
    }
    // The test above walked on copies of the pointers, so the climb is repeated here on the
    // pointers that the rectangle is built from.
    BringToOneLevel(first, end_cell);
    if (!WalkUpToCommonTable(first, end_cell)) return;
  }
  ManuallySetTableSelectionStructureAndChangeSelection(selection, first, end_cell);
}

// Judges by the cell structure alone and does not look at the text ranges.
bool IsWholeSelectionInOneTable(const Selection& selection) {
  const SelectedCellsCollection* cells = AsCollection(selection.SelectedCells());
  return cells && cells->IsNotEmpty();
}

std::vector<TableRow*> GetSelectedTableRows(const Selection& selection) {
  if (!IsWholeSelectionInOneTable(selection)) return {};
  // The check above has already proved that the cast gives a collection.
  return AsCollection(selection.SelectedCells())->GetSelectedTableRows();
}

// Without a collection of cells there is nothing to fall outside of, so the answer is true.
// Otherwise each item must fit into one row's interval; an item that spans two rows fails.
bool AreAllItemsInSelectedCells(const Selection& selection) {
  const SelectedCellsCollection* cells = AsCollection(selection.SelectedCells());
  if (!cells) return true;
  const auto contained = [&](const SelectionItem& item) {
    for (int32_t i = 0; i < cells->RowsCount(); ++i) {
      const SelectedCellsIntervalInRow& row = cells->GetItem(i);
      const TableCell* start_cell = row.StartCell();
      const TableCell* end_cell = row.EndCell();
      // An interval from another story, or one without cells at its ends, fails the item at once
      // instead of moving on to the next row.
      if (row.Row()->PieceTable() != selection.PieceTable() || !start_cell || !end_cell)
        return false;
      // An item's end is exclusive, hence the minus one: for cells from 10 to 14, an item from 10
      // to 15 fits and one from 10 to 16 does not.
      if (item.Start() >= CellStart(*start_cell) && CellEnd(*end_cell) >= item.End() - 1)
        return true;
    }
    return false;
  };
  for (int32_t i = 0; i < selection.Count(); ++i)
    if (!contained(*selection.GetItem(i))) return false;
  return true;
}

bool FirstCellIsParentCellForSecondCellsTable(const TableCell* first_cell,
                                              const TableCell* second_cell) {
  if (!first_cell || !second_cell) return false;
  // The walk starts at the cell around the second cell's table, so a cell is never its own parent
  // here, and cells of one table give false. Any depth of nesting counts.
  for (const TableCell* cell = second_cell->Table()->ParentCell(); cell;
       cell = cell->Table()->ParentCell()) {
    if (cell == first_cell) return true;
  }
  return false;
}

bool FirstAndSecondCellHaveCommonTableButSecondCellNotParentForFirstCell(TableCell* first_cell,
                                                                         TableCell* second_cell) {
  if (!first_cell || !second_cell) return false;
  // If one cell holds the other, levelling turns both into the same cell, and the answer is false.
  // Otherwise they must meet in a shared table further up. The pointers are copies, so the
  // caller's cells do not change.
  BringToOneLevel(first_cell, second_cell);
  if (first_cell == second_cell) return false;
  return WalkUpToCommonTable(first_cell, second_cell);
}

}  // namespace qw
