/*
 * Finds the document position one row above or below the caret, keeping to its remembered X.
 * CalculateNextPosition picks a target row through GetTargetRow, then turns that row and X into a
 * character position. GetTargetRow either stays in the column (GetRowWithinColumn, GetRowInCell)
 * or goes to a neighbouring column, page area or page (LeaveColumn, EnterColumn). The shared code
 * knows no direction: it asks virtual methods which row, cell or page comes next, and the up and
 * down classes answer them in mirror image. X travels by reference, because entering a cell or
 * another page changes it, and a null row on the way ends in GetDefaultTargetPosition.
 */
#include "commands/navigation/vertical_caret_calculators.h"

#include <algorithm>

#include "commands/core/command.h"
#include "layout/boxes/box.h"
#include "layout/boxes/document_layout.h"
#include "layout/boxes/row.h"
#include "layout/hittest/box_hit_test_calculator.h"
#include "layout/tables/table_view_infos.h"
#include "model/core/paragraph_base.h"
#include "model/document/document_selections.h"
#include "model/document/model_tiers.h"
#include "model/document/piece_table.h"
#include "model/story/selection.h"
#include "model/tables/selected_table_cells.h"
#include "model/tables/table.h"
#include "model/tables/table_selection.h"
#include "view/core/caret_position.h"
#include "view/core/page_view_info_generator.h"
#include "view/core/rich_edit_control.h"
#include "view/core/rich_edit_view.h"

namespace qw {

namespace {

// Nested tables deeper than this are not followed (the model allows far fewer).
constexpr int32_t kMaxNestingWalk = 64;

// Compares addresses, not contents, and gives -1 when the item is not there. Callers that scan
// onward from the result clamp it to 0 and so start at the first item.
template <class Collection, class Item>
int32_t IndexIn(const Collection& collection, const Item* item) {
  for (int32_t i = 0; i < collection.Count(); ++i)
    if (collection.GetItem(i) == item) return i;
  return -1;
}

// The template above needs Count and GetItem, which a std::vector lacks, so row lists taken from
// cells get this overload.
int32_t IndexIn(const std::vector<Row*>& rows, const Row* row) {
  const auto found = std::find(rows.begin(), rows.end(), row);
  return found == rows.end() ? -1 : static_cast<int32_t>(found - rows.begin());
}

// Null stands for a row outside any table, and a null row gives the same answer, so callers test
// once.
TableCellViewInfo* CellOf(const Row* row) { return row ? row->GetCellViewInfo() : nullptr; }

const Table& TableOf(const TableCellViewInfo& cell) { return cell.GetTableViewInfo().GetTable(); }

// A nested table's level is higher than that of the table around it; the walks below compare these
// numbers to tell how deep a row lies.
int32_t LevelOf(const TableCellViewInfo& cell) { return TableOf(cell).NestedLevel(); }

// Null for a cell of an outermost table, which is where the walks up the nesting end.
TableCellViewInfo* ParentOf(const TableCellViewInfo& cell) {
  return cell.GetTableViewInfo().ParentTableCellViewInfo();
}

// The outermost cell of the row's chain of cells.
TableCellViewInfo* OutermostCell(TableCellViewInfo* cell) {
  // The depth limit ends the walk however long the chain of parents is. A null cell skips the loop
  // and comes back as null.
  for (int32_t depth = 0; cell != nullptr && depth < kMaxNestingWalk; ++depth) {
    TableCellViewInfo* parent = ParentOf(*cell);
    if (parent == nullptr) return cell;
    cell = parent;
  }
  return cell;
}

// Copies the row pointers in order, so that GetEntryRow can choose from a column the same way it
// chooses from a cell's rows.
std::vector<Row*> RowsOf(Column& column) {
  std::vector<Row*> rows;
  rows.reserve(static_cast<size_t>(column.Rows().Count()));
  for (int32_t i = 0; i < column.Rows().Count(); ++i) rows.push_back(column.Rows().GetItem(i));
  return rows;
}

// A cell can go on over several columns or pages, so it may well have no row in the one asked
// about.
bool HasRowsIn(const TableCellViewInfo& cell, Column& column) {
  return !cell.GetRows(column).empty();
}

}  // namespace

NextCaretPositionVerticalDirectionCalculator::NextCaretPositionVerticalDirectionCalculator(
    const RichEditCommand& command)
    : command_(command), control_(command.RichEditControl()) {}

NextCaretPositionVerticalDirectionCalculator::~NextCaretPositionVerticalDirectionCalculator() =
    default;

PieceTable& NextCaretPositionVerticalDirectionCalculator::ActivePieceTable() const {
  return command_.GetActivePieceTable();
}

const Selection& NextCaretPositionVerticalDirectionCalculator::FullSelection() const {
  return *command_.GetSelections().Full();
}

// Needs an active view; CalculateNextPosition tests for one before it goes on.
RichEditView& NextCaretPositionVerticalDirectionCalculator::View() const {
  return *control_.ViewHost().ActiveView();
}

int32_t NextCaretPositionVerticalDirectionCalculator::RowIndexInColumn(Column& column,
                                                                       const Row* row) {
  return IndexIn(column.Rows(), row);
}

// The position ---------------------------------------------------------------------------------

DocumentModelPosition NextCaretPositionVerticalDirectionCalculator::CalculateNextPosition(
    CaretPosition& caret) {
  // Without a control or a view there is no layout to search, and View() could not be called.
  if (control_.InnerControl() == nullptr || control_.ViewHost().ActiveView() == nullptr)
    return GetDefaultTargetPosition();
  // The remembered X: moves that keep no X set it where the caret stood, line moves keep it, so
  // repeated Up and Down return to the column they started in.
  int32_t x = caret.X();
  // GetTargetRow reads the column and row out of the caret's layout position, so the layout has to
  // be brought to row detail first.
  if (!caret.Update(DocumentLayoutDetailsLevel::Row)) return GetDefaultTargetPosition();
  // x may come back changed, clamped to a cell or converted to another page. The character search
  // below must use the new value, which is not written back to the caret here.
  Row* target = GetTargetRow(caret, x);
  // No row in that direction, as on the first row of the document going up. The base class then
  // answers with a null position, the extending classes with an end of the story.
  if (target == nullptr) return GetDefaultTargetPosition();
  const CustomParagraph* paragraph = target->Paragraph();
  // A row of another story is refused with a null position, not the default one, so an extending
  // move does not jump to the end of its own story here.
  if (paragraph == nullptr || paragraph->PieceTable() != &ActivePieceTable())
    return DocumentModelPosition::Null();
  return GetTargetPosition(*target, x);
}

DocumentModelPosition NextCaretPositionVerticalDirectionCalculator::GetTargetPosition(
    Row& row, int32_t x) const {
  PieceTable& story = ActivePieceTable();
  // The position of the row's last character. The caret is not moved past it below, since the
  // position after it would belong to the next row.
  const DocumentModelPosition last = row.GetLastPosition(story);
  const Ref<CharacterBox> character = GetTargetCharacter(row, x);
  // A row that yields no character still has two ends to choose from: its start for an X left of
  // it, its last position otherwise.
  if (!character) return x < row.Bounds().left ? row.GetFirstPosition(story) : last;
  DocumentModelPosition position = character->GetFirstPosition(story);
  const Rect& bounds = character->Bounds();
  // The nearest character is the answer for X beyond it too: X at or past a character's right
  // edge, like X in its right half, lands after it.
  const bool after =
      x >= bounds.right || (bounds.left <= x && (bounds.left + bounds.right) / 2 < x);
  // With a character from 100 to 120 the middle is 110: X 110 stays before it, X 111 or 130 goes
  // after it, and X 90 stays before it. On the row's last character the caret stays before it in
  // every case.
  if (position.LogPosition() < last.LogPosition() && after)
    // Past the whole character: one above U+FFFF spans two code units.
    position = DocumentModelPosition::FromLogPosition(
        &story, character->GetLastPosition(story).LogPosition() + 1);
  return position;
}

Ref<CharacterBox> NextCaretPositionVerticalDirectionCalculator::GetTargetCharacter(
    Row& row, int32_t caret_x) const {
  PieceTable& story = ActivePieceTable();
  BoxHitTestRequest request(&story);
  request.details_level = DocumentLayoutDetailsLevel::Character;
  // The height is taken at the row's base line, so the point lies within the row and X alone
  // decides the character.
  request.logical_point = {caret_x, row.Bounds().top + row.BaseLineOffset()};
  DocumentLayout& layout = View().DocumentLayout();
  BoxHitTestResult result(&layout, &story);
  BoxHitTestCalculator calculator(request, result);
  // Not strict: the box nearest X when none holds it.
  calculator.CalcHitTest(row);
  // The hit test may settle on another row; its characters would give a position the move did not
  // choose.
  if (result.GetRow() != &row) return {};
  // Character boxes are made here for this one row and the detail row is gone at return, so the
  // result is handed out as a counted reference that outlives it.
  std::unique_ptr<DetailRow> detail = layout.CreateDetailRow(row);
  calculator.ProcessCharacterBoxCollection(detail->Characters());
  return Ref<CharacterBox>(result.Character());
}

// The target row -------------------------------------------------------------------------------

Row* NextCaretPositionVerticalDirectionCalculator::GetTargetRow(CaretPosition& caret, int32_t& x) {
  const DocumentLayoutPosition& position = caret.LayoutPosition();
  Column* column = position.GetColumn();
  Row* row = position.GetRow();
  // Both are needed: the move is worked out from the row's index among the column's rows.
  if (column == nullptr || row == nullptr) return nullptr;
  int32_t row_index = RowIndexInColumn(*column, row);
  if (row_index < 0) return nullptr;
  TableCellViewInfo* cell = CellOf(row);
  const Selection& selection = FullSelection();
  if (cell != nullptr && selection.Start() < selection.End() &&
      caret.LogPosition() == row->GetFirstPosition(ActivePieceTable()).LogPosition()) {
    // Whole lines selected up to a cell's row: the move starts from the row before the caret.
    row_index = std::max(0, row_index - 1);
    // Read after the step back, so this is the cell of the row now at row_index. In row 0 the
    // clamp leaves it the caret's own row.
    TableCellViewInfo* previous = CellOf(column->Rows().GetItem(row_index));
    TableRowViewInfoBase* table_row = cell->GetTableRow();
    // The cases below find the cell that comes just before the caret's cell in reading order. This
    // first one has the row before in a different table, and takes the last fitting cell of that
    // row's table row.
    if (previous != nullptr && &TableOf(*previous) != &TableOf(*cell) &&
        FirstAndSecondCellHaveCommonTableButSecondCellNotParentForFirstCell(&cell->Cell(),
                                                                            &previous->Cell())) {
      cell = previous->GetTableRow() ? GetLastCellNotRestartingMerge(*previous->GetTableRow())
                                     : nullptr;
    } else if (previous != nullptr &&
               FirstCellIsParentCellForSecondCellsTable(&cell->Cell(), &previous->Cell())) {
      // The row before belongs to a table nested in the caret's cell, so the move starts from the
      // nested cell.
      cell = previous;
    } else if (cell->Cell().IsFirstCellInRow() && table_row != nullptr &&
               table_row->Previous() != nullptr) {
      // Nothing stands to the left in this table row, so reading order goes back to the end of the
      // table row above.
      cell = GetLastCellNotRestartingMerge(*table_row->Previous());
    } else if (previous != nullptr) {
      // Otherwise the cell before is to the left in the same table row.
      cell = GetPreviousCellNotMerged(*cell);
    } else {
      // The row before is plain text, and the move starts from it as it would outside a table.
      cell = nullptr;
    }
    // Row index and cell must agree, because GetRowInCell looks the row up among the cell's own
    // rows. A negative index is raised to 0.
    if (cell != nullptr) row_index = std::max(0, cell->GetLastRowIndex(*column));
  }
  // Must come before the row search: an X outside the cell's text would pick a cell of a different
  // grid column in the next table row.
  if (cell != nullptr) CorrectCaretXInCell(*cell, x);
  const int32_t count = column->Rows().Count();
  // Cells standing side by side share one list of column rows, so the last line of a cell in the
  // last table row need not be the column's last row. The second test catches that case.
  if (IsBoundaryIndex(row_index, count) ||
      (cell != nullptr && LeavesColumnFromTable(*cell, *column, row_index))) {
    return LeaveColumn(caret, *column, cell, x);
  }
  return GetRowWithinColumn(row_index, x, *column, cell);
}

// Tries the nearest place first: the next column, the next page area, the next row of pages on
// screen, and last the neighbouring page of the layout. Each step is reached only when the one
// before has nothing in that direction.
Row* NextCaretPositionVerticalDirectionCalculator::LeaveColumn(CaretPosition& caret, Column& column,
                                                               TableCellViewInfo* cell,
                                                               int32_t& x) {
  const DocumentLayoutPosition& position = caret.LayoutPosition();
  Page* page = position.GetPageValue();
  PageArea* area = position.GetPageAreaValue();
  if (page == nullptr || area == nullptr) return nullptr;
  // The next column of the page area, then the next page area of the page.
  // Index 0 is the boundary only going up.
  const int32_t step = IsBoundaryIndex(0, 2) ? -1 : 1;
  // With three columns and the caret in column 2, going down gives 3, which is out of range, and
  // the search goes on with the page areas.
  const int32_t column_index = IndexIn(area->Columns(), &column) + step;
  if (column_index >= 0 && column_index < area->Columns().Count())
    return EnterColumn(*area->Columns().GetItem(column_index), cell, x);
  // The same step on the page's areas. Going up enters an area through its last column, going down
  // through its first.
  const int32_t area_index = IndexIn(page->Areas(), area) + step;
  if (area_index >= 0 && area_index < page->Areas().Count()) {
    PageArea& next = *page->Areas().GetItem(area_index);
    // An area without columns has no row to offer, so the search falls through to the pages.
    if (next.Columns().Count() > 0)
      return EnterColumn(step < 0 ? *next.Columns().Last() : *next.Columns().First(), cell, x);
  }
  // The page row above or below on screen.
  if (PageViewInfo* page_view_info = caret.GetPageViewInfo();
      page_view_info != nullptr && IsOnScreen(*page_view_info))
    return ObtainTargetRowFromCurrentPageViewInfoAndCaretX(*page_view_info, cell, x);
  // A caret off screen: the neighbouring page of the layout, laid out now when it is not yet.
  PageCollection& pages = View().DocumentLayout().Pages();
  // Going up from page 0 gives -1, so there is no row and the move ends in the default position.
  const int32_t page_index = IndexIn(pages, page) + step;
  if (page_index < 0) return nullptr;
  // The count is read again afterwards: formatting may have added the page, or the document may
  // have ended before it.
  if (page_index >= pages.Count()) View().EnsureFormattingCompleteForPreferredPage(page_index);
  if (page_index >= pages.Count()) return nullptr;
  Page& next_page = *pages.GetItem(page_index);
  // X is used on the new page as it stands, unlike the on-screen path, which carries it over
  // through physical coordinates.
  Column* next_column = GetTargetColumn(next_page, x);
  return next_column ? EnterColumn(*next_column, cell, x) : nullptr;
}

// Only the page rows of the view's active generator count as on screen.
bool NextCaretPositionVerticalDirectionCalculator::IsOnScreen(
    const PageViewInfo& page_view_info) const {
  const PageViewInfoRowCollection& rows =
      View().PageViewInfoGenerator().ActiveGenerator().PageRows();
  for (int32_t i = 0; i < rows.Count(); ++i)
    if (rows.GetItem(i)->IndexOf(&page_view_info) >= 0) return true;
  return false;
}

// Tells whether a move from a cell's row leaves the column even though other rows follow it in the
// column's list. The walk climbs the nesting: at each level the cell must lie in its table's
// boundary row and the row must be where the surrounding cell ends.
bool NextCaretPositionVerticalDirectionCalculator::LeavesColumnFromTable(TableCellViewInfo& cell,
                                                                         Column& column,
                                                                         int32_t row_index) const {
  Row* row = column.Rows().GetItem(row_index);
  Row* exit_row = GetColumnExitRow(column);
  if (!IsCellInBoundaryTableRow(&cell) || !IsBoundaryRowOfCell(column, cell, *row) ||
      exit_row == nullptr || !exit_row->IsTableCellRow())
    return false;
  TableCellViewInfo* current = &cell;
  for (int32_t depth = 0; depth < kMaxNestingWalk; ++depth) {
    TableCellViewInfo* parent = ParentOf(*current);
    if (parent == nullptr) {
      // At the outermost table, the column is left only if its exit row lies in that same table.
      // Text or another table at the column's edge means there is still a row to move to within
      // the column.
      const TableCellViewInfo* outer = OutermostCell(CellOf(exit_row));
      return outer != nullptr && &TableOf(*outer) == &TableOf(*current);
    }
    const bool is_last_row = row == current->GetLastRow(column);
    const bool at_parent_exit = row_index == GetCellExitRowIndex(column, *parent);
    // Either sign that the row closes the parent cell will do, but the parent must itself stand at
    // the edge of its table, or a table row of that table still follows.
    if (!(is_last_row || at_parent_exit) || !IsCellInBoundaryTableRow(parent)) return false;
    if (is_last_row) {
      // The parent cell goes on after the nested table: its last row lies in the parent's own
      // table before it reaches the nested one.
      const TableCellViewInfo* walk = CellOf(parent->GetLastRow(column));
      for (int32_t up = 0; walk != nullptr && up < kMaxNestingWalk; ++up) {
        // Which table is met first decides. If the parent cell ends in a paragraph after the
        // nested table, the walk starts at a cell of the parent's own table and the answer is
        // false; if it ends in the nested table, that table is met first and the climb goes on.
        if (&TableOf(*walk) == &TableOf(*current)) break;
        if (&TableOf(*walk) == &TableOf(*parent)) return false;
        walk = ParentOf(*walk);
      }
    }
    current = parent;
  }
  return false;
}

Row* NextCaretPositionVerticalDirectionCalculator::GetRowWithinColumn(int32_t row_index, int32_t x,
                                                                      Column& column,
                                                                      TableCellViewInfo* cell) {
  // From inside a table the cell's own rules apply; the rest of this method handles a move that
  // starts in plain text.
  if (cell != nullptr) return GetRowInCell(row_index, x, column, *cell);
  RowCollection& rows = column.Rows();
  const int32_t next = GetAdjacentRowIndex(row_index);
  if (next < 0 || next >= rows.Count()) return nullptr;
  Row* row = rows.GetItem(next);
  TableCellViewInfo* entered = OutermostCell(CellOf(row));
  // The neighbouring row is plain text and needs no choice of cell.
  if (entered == nullptr) return row;
  // Entering a table: the cell at X of its boundary row, or the first after it with rows here.
  TableRowViewInfoBase* table_row = entered->GetTableRow();
  if (table_row == nullptr) return row;
  TableCellViewInfo* target = GetCellAtX(*table_row, x);
  const TableCellViewInfoCollection& cells = table_row->Cells();
  for (int32_t i = std::max(0, IndexIn(cells, target)); target != nullptr && i < cells.Count();
       ++i) {
    if (HasRowsIn(*cells.GetItem(i), column)) {
      target = cells.GetItem(i);
      break;
    }
  }
  // No cell from X rightwards has rows in this column, so the neighbouring row itself is the
  // answer.
  if (target == nullptr || !HasRowsIn(*target, column)) return row;
  // The cell found may open with a table of its own, and the caret should land in the inner cell
  // at X.
  target = DescendIntoNestedTables(*target, column, x);
  return GetEntryRow(target->GetRows(column));
}

// Chooses between four moves, in this order: into the neighbouring table row, into a table nested
// in the cell, to another line of the cell, and out of the table. The cell need not be the row's
// own: going up, LeaveCell calls this again with a parent cell.
Row* NextCaretPositionVerticalDirectionCalculator::GetRowInCell(int32_t row_index, int32_t x,
                                                                Column& column,
                                                                TableCellViewInfo& cell) {
  RowCollection& column_rows = column.Rows();
  Row* current = column_rows.GetItem(row_index);
  TableCellViewInfo* next_cell = GetNextCellAtX(cell, x);
  const std::vector<Row*> rows = cell.GetRows(column);
  // A position among the cell's own rows, not to be mixed up with row_index, which counts the
  // column's rows. The boundary test needs the cell's count, the nested-table test the column's.
  const int32_t index = IndexIn(rows, current);
  const bool at_boundary = IsBoundaryIndex(index, static_cast<int32_t>(rows.size()));
  const int32_t level = LevelOf(cell);
  bool entering_nested_table = false;
  TableCellViewInfo* current_cell = CellOf(current);
  const int32_t adjacent = GetAdjacentRowIndex(row_index);
  // A nested table can be entered only if the row's cell holds one and the column has a row on
  // that side.
  if (current_cell != nullptr && !current_cell->InnerTables().IsEmpty() && adjacent >= 0 &&
      adjacent < column_rows.Count()) {
    const TableCellViewInfo* inner =
        GetCellAtXInNestingLevel(*column_rows.GetItem(adjacent), x, level);
    if (inner != nullptr && LevelOf(*inner) > level) {
      // Being deeper is not enough, as the adjacent row may belong to a table nested in some other
      // cell. The row's own cell must be among the inner cell's ancestors.
      for (const TableCellViewInfo* up = ParentOf(*inner); up != nullptr; up = ParentOf(*up)) {
        if (up == current_cell) {
          entering_nested_table = true;
          break;
        }
      }
    }
  }
  // Asked before the other moves because the extending calculators widen this answer: with several
  // cells selected, they enter the neighbouring cell even from the middle of this one.
  if (CanEnterAdjacentTableRowCell(entering_nested_table, next_cell, at_boundary))
    return GetRowInAdjacentTableRowCell(x, column, cell, next_cell);
  if (entering_nested_table) return GetRowInNestedTable(row_index, x, column, level);
  if (CanMoveWithinCell(at_boundary)) return GetAdjacentRowInCell(rows, index);
  // Null when the table still has rows beyond this cell's span. Otherwise the boundary cell marks
  // the table's edge, and the row next to its exit row lies outside.
  TableCellViewInfo* boundary = GetCellOfAdjacentTableRow(GetTableRowAfterRowSpan(cell));
  if (boundary == nullptr) return nullptr;
  return LeaveCell(cell, column, *boundary, x);
}

TableCellViewInfo* NextCaretPositionVerticalDirectionCalculator::GetCellAtX(
    const TableRowViewInfoBase& table_row, int32_t x) {
  const TableCellViewInfoCollection& cells = table_row.Cells();
  if (cells.IsEmpty()) return nullptr;
  // Cells lie left to right: the one holding X, else the first right of X, else the last.
  int32_t low = 0;
  int32_t high = cells.Count() - 1;
  while (low <= high) {
    const int32_t middle = low + (high - low) / 2;
    TableCellViewInfo& cell = *cells.GetItem(middle);
    // Both edges count as inside, so for an X on the edge shared by two cells the result is
    // whichever one the search probes first.
    if (x < cell.Left())
      high = middle - 1;
    else if (x > cell.Left() + cell.Width())
      low = middle + 1;
    else
      return &cell;
  }
  // For cells 0 to 100, 100 to 200 and 210 to 300, X 205 ends the search with low at 2 and gives
  // the third cell; X 400 ends with low at 3, past the end, and gives the last.
  return low < cells.Count() ? cells.GetItem(low) : cells.Last();
}

// Goes on over table rows in the direction of the move until X falls in a different cell. Rows
// where it still meets the same cell, as with a cell spanning several rows, are passed over; null
// means the table has ended.
TableCellViewInfo* NextCaretPositionVerticalDirectionCalculator::GetNextCellAtX(
    const TableCellViewInfo& cell, int32_t x) const {
  const TableRowViewInfoBase* table_row = cell.GetTableRow();
  while (table_row != nullptr) {
    table_row = GetAdjacentTableRow(*table_row);
    if (table_row == nullptr) break;
    TableCellViewInfo* candidate = GetCellAtX(*table_row, x);
    if (candidate != nullptr && candidate != &cell) return candidate;
  }
  return nullptr;
}

TableCellViewInfo* NextCaretPositionVerticalDirectionCalculator::DescendIntoNestedTables(
    TableCellViewInfo& cell, Column& column, int32_t x) const {
  TableCellViewInfo* result = &cell;
  for (int32_t depth = 0; depth < kMaxNestingWalk; ++depth) {
    // Descends only where the nested table is the first thing in the cell. With text before it,
    // the cell itself remains the answer.
    if (result->InnerTables().IsEmpty() ||
        !result->InnerTables().First()->FirstContentInParentCell())
      break;
    Row* first = result->GetFirstRow(column);
    TableCellViewInfo* inner =
        first ? GetCellAtXInNestingLevel(*first, x, LevelOf(*result)) : nullptr;
    // Stops when the descent makes no progress or the inner cell has no rows in this column, so a
    // start cell with rows here never leads to a result without them.
    if (inner == nullptr || inner == result || !HasRowsIn(*inner, column)) break;
    result = inner;
  }
  return result;
}

Row* NextCaretPositionVerticalDirectionCalculator::GetRowInAdjacentTableRowCell(
    int32_t x, Column& column, TableCellViewInfo& cell, TableCellViewInfo* next_cell) {
  if (next_cell == nullptr || !HasRowsIn(*next_cell, column)) return column.Rows().First();
  Row* row = GetEntryRow(next_cell->GetRows(column));
  const TableCellViewInfo* row_cell = CellOf(row);
  // A cell's rows include those of tables nested in it. A level other than that of the cell being
  // left shows the entry row belongs to such a table, so the cell is chosen again by X instead of
  // by row order.
  if (row_cell != nullptr && LevelOf(*row_cell) != LevelOf(cell)) {
    next_cell = DescendIntoNestedTables(*next_cell, column, x);
    row = GetEntryRow(next_cell->GetRows(column));
  }
  return row;
}

Row* NextCaretPositionVerticalDirectionCalculator::GetRowInNestedTable(int32_t row_index, int32_t x,
                                                                       Column& column,
                                                                       int32_t nesting_level) {
  RowCollection& rows = column.Rows();
  const int32_t adjacent = GetAdjacentRowIndex(row_index);
  if (adjacent < 0 || adjacent >= rows.Count()) return nullptr;
  // nesting_level is that of the cell being left, and the lookup goes at most one level below it.
  TableCellViewInfo* cell = GetCellAtXInNestingLevel(*rows.GetItem(adjacent), x, nesting_level);
  if (cell == nullptr) return nullptr;
  Row* row = GetNestedEntryRow(cell->GetRows(column));
  for (int32_t depth = 0; row != nullptr && depth < kMaxNestingWalk; ++depth) {
    const TableCellViewInfo* row_cell = CellOf(row);
    // The row's own cell has the level of the chosen cell, so no deeper table stands at this edge
    // and the row is final.
    if (row_cell == nullptr || LevelOf(*row_cell) == LevelOf(*cell)) break;
    TableRowViewInfoBase* table_row = row_cell->GetTableRow();
    TableCellViewInfo* inner = table_row ? GetCellAtX(*table_row, x) : nullptr;
    // Finding the same cell again would repeat this step without getting deeper.
    if (inner == nullptr || inner == cell) break;
    cell = inner;
    row = GetNestedEntryRow(cell->GetRows(column));
  }
  return row;
}

// Takes the last row of the table on the side the move leaves by, then steps one further in the
// column's list. The cell left and X play no part in this version.
Row* NextCaretPositionVerticalDirectionCalculator::GetRowOutsideCell(
    Column& column, TableCellViewInfo& /*cell*/, int32_t /*x*/, TableCellViewInfo& boundary_cell) {
  const int32_t exit = RowIndexInColumn(column, GetExitRow(boundary_cell.GetRows(column)));
  if (exit < 0) return nullptr;
  const int32_t outside = GetAdjacentRowIndex(exit);
  // Going up, GetAdjacentRowIndex stops at 0, so a table starting in the column's first row gives
  // its exit row back. Equal indexes therefore mean that nothing lies outside.
  if (outside < 0 || outside >= column.Rows().Count() || outside == exit) return nullptr;
  return column.Rows().GetItem(outside);
}

// The index and the result are both within the cell's rows; null when the step would leave them.
Row* NextCaretPositionVerticalDirectionCalculator::GetAdjacentRowInCell(
    const std::vector<Row*>& rows, int32_t index) const {
  const int32_t adjacent = GetAdjacentRowIndex(index);
  if (adjacent < 0 || adjacent >= static_cast<int32_t>(rows.size())) return nullptr;
  return rows[static_cast<size_t>(adjacent)];
}

// By default a neighbouring cell is entered only from the cell's edge line, and a nested table in
// the way comes first.
bool NextCaretPositionVerticalDirectionCalculator::CanEnterAdjacentTableRowCell(
    bool entering_nested_table, const TableCellViewInfo* next_cell, bool at_boundary) const {
  return next_cell != nullptr && at_boundary && !entering_nested_table;
}

void NextCaretPositionVerticalDirectionCalculator::CorrectCaretXInCell(
    const TableCellViewInfo& cell, int32_t& x) const {
  // With text from 100 to 150, X 80 becomes 100, X 170 becomes 150 and X 120 stays.
  x = std::min(std::max(x, cell.TextLeft()), cell.TextLeft() + cell.TextWidth());
}

// A null position tells the caller there is nowhere to go; the extending calculators replace it
// with an end of the story.
DocumentModelPosition NextCaretPositionVerticalDirectionCalculator::GetDefaultTargetPosition()
    const {
  return DocumentModelPosition::Null();
}

// Finds the table's edge row if the cell's span reaches it, else gives null. In a table of rows 0
// to 2 going down, a cell in row 1 with span 2 gives row 2; with span 1 it gives null, since row 2
// still follows.
TableRowViewInfoBase* NextCaretPositionVerticalDirectionCalculator::GetTableRowAfterRowSpan(
    const TableCellViewInfo& cell) const {
  TableRowViewInfoBase* table_row = cell.GetTableRow();
  for (int32_t i = 0; table_row != nullptr && i < cell.RowSpan(); ++i) {
    TableRowViewInfoBase* next = GetAdjacentTableRow(*table_row);
    if (next == nullptr) return table_row;
    table_row = next;
  }
  return nullptr;
}

// Searches from the right. A cell that starts a vertical merge goes on into the rows below, so it
// is passed over unless no other cell is left, when the row's first cell serves.
TableCellViewInfo* NextCaretPositionVerticalDirectionCalculator::GetLastCellNotRestartingMerge(
    const TableRowViewInfoBase& table_row) const {
  const TableCellViewInfoCollection& cells = table_row.Cells();
  for (int32_t i = cells.Count() - 1; i >= 0; --i) {
    if (cells.GetItem(i)->Cell().VerticalMerging() != MergingState::Restart)
      return cells.GetItem(i);
  }
  return cells.First();
}

TableCellViewInfo* NextCaretPositionVerticalDirectionCalculator::GetPreviousCellNotMerged(
    const TableCellViewInfo& cell) const {
  const TableRowViewInfoBase* table_row = cell.GetTableRow();
  if (table_row == nullptr) return nullptr;
  const TableCellViewInfoCollection& cells = table_row->Cells();
  // Looks only to the left of the cell. For the first cell the loop does not run, and the row's
  // first cell, that same one, is returned.
  for (int32_t i = IndexIn(cells, &cell) - 1; i >= 0; --i) {
    if (cells.GetItem(i)->Cell().VerticalMerging() == MergingState::None) return cells.GetItem(i);
  }
  return cells.First();
}

TableCellViewInfo* NextCaretPositionVerticalDirectionCalculator::GetCellAtXInNestingLevel(
    const Row& row, int32_t x, int32_t nesting_level) const {
  TableCellViewInfo* cell = CellOf(&row);
  for (int32_t depth = 0; cell != nullptr && depth < kMaxNestingWalk; ++depth) {
    // Climbs to one level below nesting_level: from level 2 with nesting_level 0 it stops at 1. A
    // row that is not nested so deep keeps its own level, so callers that need a nested cell must
    // compare levels themselves.
    if (LevelOf(*cell) <= nesting_level + 1) break;
    cell = ParentOf(*cell);
  }
  if (cell == nullptr || cell->GetTableRow() == nullptr) return nullptr;
  return GetCellAtX(*cell->GetTableRow(), x);
}

TableRowViewInfoBase* NextCaretPositionVerticalDirectionCalculator::GetTableRowInTable(
    const TableViewInfo* table, TableCellViewInfo* cell) const {
  if (table == nullptr || cell == nullptr) return nullptr;
  for (int32_t depth = 0; depth < kMaxNestingWalk; ++depth) {
    TableCellViewInfo* parent = ParentOf(*cell);
    // Compares the model tables, not their view infos, because the part of a table in another
    // column or page has a view info of its own. If the table is not found, the walk ends at the
    // outermost cell and gives its row.
    if (&TableOf(*cell) == &table->GetTable() || parent == nullptr) break;
    cell = parent;
  }
  return cell->GetTableRow();
}

// Leaving the column ---------------------------------------------------------------------------

Row* NextCaretPositionVerticalDirectionCalculator::ObtainTargetRowFromCurrentPageViewInfoAndCaretX(
    PageViewInfo& page_view_info, TableCellViewInfo* cell, int32_t& x) {
  RichEditView& view = View();
  // Pages sit at different places on screen and may be side by side, so X goes through physical
  // coordinates to stay in the same visual line from page to page.
  const int32_t physical_x = view.CreatePhysicalPoint(page_view_info, {x, 0}).x;
  PageViewInfo* target = GetTargetPageViewInfo(page_view_info, physical_x);
  if (target == nullptr || target->GetPage() == nullptr) return nullptr;
  // Written back to the caller: CalculateNextPosition looks for the character with this X, now
  // relative to the new page.
  x = view.CreateLogicalPoint(target->ClientBounds(), {physical_x, 0}).x;
  Column* column = GetTargetColumn(*target->GetPage(), x);
  if (column == nullptr) return nullptr;
  return EnterColumn(*column, cell, x);
}

Row* NextCaretPositionVerticalDirectionCalculator::EnterColumn(Column& column_ref,
                                                               TableCellViewInfo* cell, int32_t x) {
  Column* column = &column_ref;
  Row* row = GetEntryRow(RowsOf(*column));
  TableCellViewInfo* row_cell = CellOf(row);
  // Plain text at the column's edge needs no choice of cell.
  if (row == nullptr || row_cell == nullptr) return row;
  // The table the move came from, at the level of the row's own table.
  const TableViewInfo* table =
      cell != nullptr ? &cell->GetTableViewInfo() : &row_cell->GetTableViewInfo();
  // Coming out of a nested table into rows of the table around it: the parent's table is the one
  // that can be found here, so the search goes one level up.
  if (table->GetTable().NestedLevel() == LevelOf(*row_cell) + 1 &&
      table->ParentTableCellViewInfo() != nullptr)
    table = &table->ParentTableCellViewInfo()->GetTableViewInfo();
  TableRowViewInfoBase* table_row = GetTableRowInTable(table, row_cell);
  TableCellViewInfo* target_cell = table_row ? GetCellAtX(*table_row, x) : nullptr;
  if (target_cell == nullptr) return row;
  // A cell that begins in this part of the table, or has lines in the column, can take the caret
  // directly.
  if (!target_cell->IsStartOnPreviousTableViewInfo() || HasRowsIn(*target_cell, *column)) {
    target_cell = DescendIntoNestedTables(*target_cell, *column, x);
    return GetEntryRow(target_cell->GetRows(*column));
  }
  // The cell at X only goes on from the previous page: the next cell at X below it, or the first
  // of the row with rows here.
  TableCellViewInfo* next = GetNextCellAtX(*target_cell, x);
  if (next == nullptr) {
    const TableCellViewInfoCollection& cells = table_row->Cells();
    for (int32_t i = std::max(0, IndexIn(cells, target_cell)); i < cells.Count(); ++i) {
      if (HasRowsIn(*cells.GetItem(i), *column)) {
        next = cells.GetItem(i);
        break;
      }
    }
  }
  // The next cell may still be null here; the method called accepts that.
  return GetRowInAdjacentTableRowCell(x, *column, *target_cell, next);
}

PageViewInfo* NextCaretPositionVerticalDirectionCalculator::GetTargetPageViewInfo(
    PageViewInfo& page_view_info, int32_t physical_x) {
  const PageViewInfoRowCollection& rows =
      View().PageViewInfoGenerator().ActiveGenerator().PageRows();
  int32_t index = -1;
  // Finds the row of pages that holds the caret's page; the target is the row next to it.
  for (int32_t i = 0; i < rows.Count() && index < 0; ++i)
    if (rows.GetItem(i)->IndexOf(&page_view_info) >= 0) index = i;
  // A caret page that is not among the rows on screen has no neighbours to go to.
  if (index < 0) return nullptr;
  if (IsBoundaryIndex(index, rows.Count()))
    GenerateNextInvisiblePageRow();
  else
    current_page_row_ = Ref<PageViewInfoRow>(GetAdjacentPageRow(rows, index));
  // The pages belong to the page row, and a generated one is not among the rows on screen. Keeping
  // it in current_page_row_ holds it while the returned page is in use.
  if (!current_page_row_) return nullptr;
  return current_page_row_->GetPageAtPoint({physical_x, 0}, false);
}

std::unique_ptr<InvisiblePageRowsGenerator>
NextCaretPositionVerticalDirectionCalculator::CreateInvisiblePageRowsGenerator() const {
  RichEditView& view = View();
  PageCollection& pages = view.DocumentLayout().Pages();
  auto generator =
      std::make_unique<InvisiblePageRowsGenerator>(pages, view.PageViewInfoGenerator());
  const int32_t first = GetFirstInvisiblePageIndex();
  // Set before GetFirstInvalidPageIndex is asked, and replaced below when it is negative and the
  // direction is not fixed.
  generator->SetFirstPageIndex(first);
  // With fixed_direction_ set, a negative first page is kept as it is. Otherwise the generator is
  // given the range from page 0 to the page count.
  if (first >= 0 || fixed_direction_) {
    generator->SetFirstInvalidPageIndex(GetFirstInvalidPageIndex(first));
  } else {
    generator->SetFirstPageIndex(0);
    generator->SetFirstInvalidPageIndex(pages.Count());
  }
  return generator;
}

void NextCaretPositionVerticalDirectionCalculator::GenerateNextInvisiblePageRow() {
  std::unique_ptr<InvisiblePageRowsGenerator> generator = CreateInvisiblePageRowsGenerator();
  Ref<PageViewInfoRow> row = generator->GenerateNextRow();
  // New pages must be arranged before GetTargetPageViewInfo looks one up by its place. When no row
  // is produced, current_page_row_ becomes null and the move finds no page.
  if (row) ArrangeGeneratedPageRow(generator->LayoutManager(), *row);
  current_page_row_ = row;
}

Column* NextCaretPositionVerticalDirectionCalculator::GetTargetColumn(Page& page,
                                                                      int32_t caret_x) const {
  // The area where the move enters the page: the last one going up, the first going down.
  PageArea* area = GetTargetPageArea(page);
  if (area == nullptr || area->Columns().Count() == 0) return nullptr;
  // The columns lie side by side: the one holding X, else the first right of X, else the last.
  ColumnCollection& columns = area->Columns();
  for (int32_t i = 0; i < columns.Count(); ++i) {
    const Rect& bounds = columns.GetItem(i)->Bounds();
    // With columns from 0 to 100 and 120 to 220, X 60 gives the first, X 110 in the gap gives the
    // second, and X 300 falls through to the last.
    if (caret_x < bounds.right) return columns.GetItem(i);
  }
  return columns.Last();
}

// The up direction -----------------------------------------------------------------------------

int32_t NextCaretPositionUpDirectionCalculator::GetFirstInvisiblePageIndex() const {
  return View().CalculateFirstInvisiblePageIndexBackward();
}

// Places the pages of a row generated upwards in reverse, so that the last one generated stands
// leftmost. With item 0 at left 10 and width 100, and item 1 of width 80, item 1 goes to 10 and
// item 0 to 90.
void NextCaretPositionUpDirectionCalculator::ArrangeGeneratedPageRow(
    const PageGeneratorLayoutManager& layout_manager, PageViewInfoRow& row) const {
  if (row.Count() == 0) return;
  int32_t left = row.First()->Bounds().left;
  for (int32_t i = row.Count() - 1; i >= 0; --i) {
    PageViewInfo& page = *row.GetItem(i);
    const Rect bounds = page.Bounds();
    page.SetBounds(PageGeneratorLayoutManager::OffsetRectangle(bounds, left - bounds.left, 0));
    // Client bounds follow from the page bounds and must be updated after them, as
    // CreateLogicalPoint is later given these to convert X.
    layout_manager.UpdatePageClientBounds(page);
    left += bounds.Width();
  }
}

bool NextCaretPositionUpDirectionCalculator::IsBoundaryRowOfCell(Column& column,
                                                                 const TableCellViewInfo& cell,
                                                                 const Row& row) const {
  return cell.GetFirstRow(column) == &row;
}

// Judged by the anchor at the cell's top, so that the cell has to start at the table's upper edge.
bool NextCaretPositionUpDirectionCalculator::IsCellInBoundaryTableRow(
    const TableCellViewInfo* cell) const {
  return cell != nullptr && cell->TopAnchorIndex() == 0;
}

PageViewInfoRow* NextCaretPositionUpDirectionCalculator::GetAdjacentPageRow(
    const PageViewInfoRowCollection& rows, int32_t index) const {
  return index - 1 >= 0 && index - 1 < rows.Count() ? rows.GetItem(index - 1) : nullptr;
}

PageArea* NextCaretPositionUpDirectionCalculator::GetTargetPageArea(Page& page) const {
  return page.Areas().Last();
}

// Going up, a cell or column is entered by its last row and left by its first (GetExitRow).
Row* NextCaretPositionUpDirectionCalculator::GetEntryRow(const std::vector<Row*>& rows) const {
  return rows.empty() ? nullptr : rows.back();
}

int32_t NextCaretPositionUpDirectionCalculator::GetAdjacentRowIndex(int32_t index) const {
  // Stops at 0 instead of giving -1, so a result equal to the index passed in means there is no
  // row above.
  return std::max(index - 1, 0);
}

Row* NextCaretPositionUpDirectionCalculator::GetExitRow(const std::vector<Row*>& rows) const {
  return rows.empty() ? nullptr : rows.front();
}

Row* NextCaretPositionUpDirectionCalculator::GetColumnExitRow(Column& column) const {
  return column.Rows().First();
}

int32_t NextCaretPositionUpDirectionCalculator::GetCellExitRowIndex(
    Column& column, const TableCellViewInfo& cell) const {
  return cell.GetFirstRowIndex(column);
}

TableRowViewInfoBase* NextCaretPositionUpDirectionCalculator::GetAdjacentTableRow(
    const TableRowViewInfoBase& table_row) const {
  return table_row.Previous();
}

TableCellViewInfo* NextCaretPositionUpDirectionCalculator::GetCellOfAdjacentTableRow(
    const TableRowViewInfoBase* table_row) const {
  // The first cell of the table's top row holds the table's first line, so the row before that
  // line lies above the table.
  return table_row != nullptr ? table_row->Cells().First() : nullptr;
}

// Climbs until the level is no deeper than asked. A row in a shallower table gives its own cell, a
// row outside tables null.
TableCellViewInfo* NextCaretPositionUpDirectionCalculator::GetAncestorCellAtLevel(
    const Row& row, int32_t nesting_level) const {
  TableCellViewInfo* cell = CellOf(&row);
  for (int32_t depth = 0; cell != nullptr && depth < kMaxNestingWalk; ++depth) {
    if (LevelOf(*cell) <= nesting_level) break;
    cell = ParentOf(*cell);
  }
  return cell;
}

TableCellViewInfo* NextCaretPositionUpDirectionCalculator::GetCellAtXInNestingLevel(
    const Row& row, int32_t x, int32_t nesting_level) const {
  TableCellViewInfo* cell = GetAncestorCellAtLevel(row, nesting_level + 1);
  if (cell == nullptr || cell->GetTableRow() == nullptr) return nullptr;
  return GetCellAtX(*cell->GetTableRow(), x);
}

Row* NextCaretPositionUpDirectionCalculator::GetNestedEntryRow(
    const std::vector<Row*>& rows) const {
  return rows.empty() ? nullptr : rows.back();
}

bool NextCaretPositionUpDirectionCalculator::IsCellContinued(const TableCellViewInfo& cell) const {
  return cell.IsStartOnPreviousTableViewInfo();
}

Row* NextCaretPositionUpDirectionCalculator::LeaveCell(TableCellViewInfo& cell, Column& column,
                                                       TableCellViewInfo& boundary_cell,
                                                       int32_t x) {
  const TableViewInfo& table = boundary_cell.GetTableViewInfo();
  // With no text above the nested table in its parent cell, the row before it in the column may
  // belong to a cell beside the parent. Leaving through the parent avoids landing there.
  if (boundary_cell.Cell().IsFirstRow() && table.FirstContentInParentCell()) {
    // The nested table opens its parent cell: the move goes on in the parent cell.
    TableCellViewInfo* parent = table.ParentTableCellViewInfo();
    if (parent == nullptr) return nullptr;
    const int32_t index = RowIndexInColumn(column, GetExitRow(parent->GetRows(column)));
    if (index < 0) return nullptr;
    // The parent cell begins at the top of the column, so no row here lies above it.
    if (IsBoundaryIndex(index, column.Rows().Count())) return nullptr;
    // Repeats the choice one level up with the same X. Each round climbs one table, so it ends at
    // the outermost one at the latest.
    return GetRowInCell(index, x, column, *parent);
  }
  return GetRowOutsideCell(column, cell, x, boundary_cell);
}

// The down direction ---------------------------------------------------------------------------

int32_t NextCaretPositionDownDirectionCalculator::GetFirstInvisiblePageIndex() const {
  return View().CalculateFirstInvisiblePageIndexForward();
}

int32_t NextCaretPositionDownDirectionCalculator::GetFirstInvalidPageIndex(
    int32_t /*first_page_index*/) const {
  // One past the last page laid out: with five pages, 0 to 4 are valid and 5 is the first that is
  // not.
  return View().DocumentLayout().Pages().Count();
}

bool NextCaretPositionDownDirectionCalculator::IsBoundaryRowOfCell(Column& column,
                                                                   const TableCellViewInfo& cell,
                                                                   const Row& row) const {
  return cell.GetLastRow(column) == &row;
}

// With four anchors, 0 to 3, the cell's bottom must be at 3. A merged cell that starts higher up
// but reaches the bottom edge counts too.
bool NextCaretPositionDownDirectionCalculator::IsCellInBoundaryTableRow(
    const TableCellViewInfo* cell) const {
  return cell != nullptr &&
         cell->BottomAnchorIndex() + 1 == cell->GetTableViewInfo().Anchors().Count();
}

PageViewInfoRow* NextCaretPositionDownDirectionCalculator::GetAdjacentPageRow(
    const PageViewInfoRowCollection& rows, int32_t index) const {
  return index + 1 < rows.Count() ? rows.GetItem(index + 1) : nullptr;
}

PageArea* NextCaretPositionDownDirectionCalculator::GetTargetPageArea(Page& page) const {
  return page.Areas().First();
}

// The mirror of the up direction: entered by the first row, left by the last.
Row* NextCaretPositionDownDirectionCalculator::GetEntryRow(const std::vector<Row*>& rows) const {
  return rows.empty() ? nullptr : rows.front();
}

Row* NextCaretPositionDownDirectionCalculator::GetExitRow(const std::vector<Row*>& rows) const {
  return rows.empty() ? nullptr : rows.back();
}

Row* NextCaretPositionDownDirectionCalculator::GetColumnExitRow(Column& column) const {
  return column.Rows().Last();
}

int32_t NextCaretPositionDownDirectionCalculator::GetCellExitRowIndex(
    Column& column, const TableCellViewInfo& cell) const {
  return cell.GetLastRowIndex(column);
}

TableRowViewInfoBase* NextCaretPositionDownDirectionCalculator::GetAdjacentTableRow(
    const TableRowViewInfoBase& table_row) const {
  return table_row.Next();
}

// The counterpart of the upward version takes the end of the table row, since going down the row
// after the table's last line is wanted.
TableCellViewInfo* NextCaretPositionDownDirectionCalculator::GetCellOfAdjacentTableRow(
    const TableRowViewInfoBase* table_row) const {
  return table_row != nullptr ? GetLastCellNotRestartingMerge(*table_row) : nullptr;
}

Row* NextCaretPositionDownDirectionCalculator::GetNestedEntryRow(
    const std::vector<Row*>& rows) const {
  return rows.empty() ? nullptr : rows.front();
}

bool NextCaretPositionDownDirectionCalculator::IsCellContinued(
    const TableCellViewInfo& cell) const {
  return cell.IsEndOnNextTableViewInfo();
}

Row* NextCaretPositionDownDirectionCalculator::LeaveCell(TableCellViewInfo& cell, Column& column,
                                                         TableCellViewInfo& boundary_cell,
                                                         int32_t x) {
  TableCellViewInfo* exit = &boundary_cell;
  const TableRowViewInfoBase* table_row = exit->GetTableRow();
  // A cell that only goes on from the previous page has no rows here: the cells before it.
  while (table_row != nullptr && !exit->Cell().IsFirstCellInRow() && !HasRowsIn(*exit, column) &&
         exit->IsStartOnPreviousTableViewInfo()) {
    const int32_t index = IndexIn(table_row->Cells(), exit);
    // Index 0 has no cell before it and -1 means the cell is not in this row; both end the walk
    // with the cell reached so far.
    if (index <= 0) break;
    exit = table_row->Cells().GetItem(index - 1);
  }
  return GetRowOutsideCell(column, cell, x, *exit);
}

// The extending calculators --------------------------------------------------------------------

namespace {

// A selection of several cells (not only its start cell) may enter any neighbouring cell.
bool SelectionSpansCells(const Selection& selection) {
  const std::shared_ptr<SelectedTableStructureBase>& cells = selection.SelectedCells();
  // No cell structure, or one that only records where a selection started, does not count as a
  // selection of cells.
  if (!cells || dynamic_cast<const StartSelectedCellInTable*>(cells.get()) != nullptr) return false;
  return !cells->SelectedOnlyOneCell();
}

}  // namespace

DocumentModelPosition ExtendNextCaretPositionLineUpCalculator::GetDefaultTargetPosition() const {
  // The start of the story's first paragraph, so extending up with no row left takes the selection
  // to the very beginning.
  return DocumentModelPosition::FromParagraphStart(&ActivePieceTable(), 0);
}

// Loosens the base rule: with several cells selected, any existing neighbour may be entered,
// whatever line the caret is on and even if a nested table lies in between.
bool ExtendNextCaretPositionLineUpCalculator::CanEnterAdjacentTableRowCell(
    bool entering_nested_table, const TableCellViewInfo* next_cell, bool at_boundary) const {
  if (NextCaretPositionLineUpCalculator::CanEnterAdjacentTableRowCell(entering_nested_table,
                                                                      next_cell, at_boundary))
    return true;
  return next_cell != nullptr && SelectionSpansCells(FullSelection());
}

void ExtendNextCaretPositionLineDownCalculator::CorrectCaretXInCell(const TableCellViewInfo& cell,
                                                                    int32_t& x) const {
  // Drops the remembered X and uses a point 10 units inside the cell's right edge: left 200 and
  // width 300 give 490. The cell below is then looked up under the right end of this one.
  x = cell.Left() + cell.Width() - 10;
}

DocumentModelPosition ExtendNextCaretPositionLineDownCalculator::GetDefaultTargetPosition() const {
  PieceTable& story = ActivePieceTable();
  // The end of the last paragraph, index count minus one, so extending down with no row left takes
  // in the rest of the story.
  return DocumentModelPosition::FromParagraphEnd(&story, story.Paragraphs().Count() - 1);
}

// The same widening as in the upward class, built on the downward base rule.
bool ExtendNextCaretPositionLineDownCalculator::CanEnterAdjacentTableRowCell(
    bool entering_nested_table, const TableCellViewInfo* next_cell, bool at_boundary) const {
  if (NextCaretPositionLineDownCalculator::CanEnterAdjacentTableRowCell(entering_nested_table,
                                                                        next_cell, at_boundary))
    return true;
  return next_cell != nullptr && SelectionSpansCells(FullSelection());
}

}  // namespace qw
