/*
 * Keeps the pieces into which one table is cut as it runs over columns and pages, together with
 * the piece and cell being laid out now. StartNewTable works out the grid and makes the first
 * piece, StartNextCell puts a cell into the pieces its rows reach, AfterMoveRowToNextColumn cuts a
 * piece where a cell's text runs out of its column, and RemoveAllInvalidRowsOnColumnOverfull takes
 * rows and pieces back. A nested table has its own manager, chained by parent_, and a change of
 * piece or cell is passed up that chain. A row split between pieces belongs to both, as the last
 * row of one and the top row of the next. The piece list, current_cell_bottoms_ and the current
 * index depend on each other and have to change together.
 */
#include "layout/formatter/table_view_info_manager.h"

#include <algorithm>
#include <stdexcept>

#include "base/exception.h"
#include "layout/boxes/document_layout.h"
#include "layout/formatter/paragraph_content_boxes.h"
#include "layout/formatter/rows_controller.h"
#include "layout/formatter/tabs_controller.h"
#include "layout/tables/bottom_text_indent_calculators.h"
#include "model/core/custom_document_model.h"
#include "model/document/piece_table.h"
#include "model/story/visible_text_filter.h"
#include "model/tables/table.h"
#include "model/tables/table_grid_calculator.h"
#include "model/tables/table_widths_calculator.h"

namespace qw {

// A null parent marks the manager of a top-level table, and many methods branch on that. The page
// controller may be null too; it is tested before its floating objects layout is taken.
TableViewInfoManager::TableViewInfoManager(TableViewInfoManager* parent,
                                           PageController* page_controller,
                                           RowsController& rows_controller)
    : rows_controller_(rows_controller), page_controller_(page_controller), parent_(parent) {}

TableViewInfoManager::~TableViewInfoManager() = default;

TableViewInfoManager& TableViewInfoManager::TopLevelTableViewInfoManager() {
  TableViewInfoManager* manager = this;
  while (manager->parent_) manager = manager->parent_;
  return *manager;
}

// Null before the first piece is added and after a roll-back that removed the whole list, so
// callers have to test the result.
TableViewInfo* TableViewInfoManager::CurrentTableViewInfo() const {
  if (current_table_view_info_index_ < 0 ||
      current_table_view_info_index_ >= table_view_infos_.Count())
    return nullptr;
  return table_view_infos_.GetItem(current_table_view_info_index_);
}

int32_t TableViewInfoManager::GetCurrentTopLevelTableViewInfoIndex() {
  return TopLevelTableViewInfoManager().current_table_view_info_index_;
}

// The bottom is kept per piece, in a list parallel to table_view_infos_: a cell that goes on in
// the next piece starts again from 0 there, while the value of the old piece remains.
int32_t TableViewInfoManager::CurrentCellBottom() const {
  if (current_table_view_info_index_ < 0 ||
      current_table_view_info_index_ >= static_cast<int32_t>(current_cell_bottoms_.size()))
    return 0;
  return current_cell_bottoms_[static_cast<size_t>(current_table_view_info_index_)];
}

void TableViewInfoManager::SetCurrentCellBottom(int32_t value) {
  if (current_table_view_info_index_ < 0 ||
      current_table_view_info_index_ >= static_cast<int32_t>(current_cell_bottoms_.size()))
    return;
  current_cell_bottoms_[static_cast<size_t>(current_table_view_info_index_)] = value;
}

// The column controller holds its own current cell, so a change has to go through here for both to
// agree. Null is passed on as well, as the roll-back does when the cell is gone.
void TableViewInfoManager::SetCurrentTableCellViewInfo(TableCellViewInfo* value) {
  current_table_cell_view_info_ = value;
  if (column_controller_) column_controller_->SetCurrentCellViewInfo(value);
}

// Can be set once: a second call throws, even with the same controller, because the generated
// columns and pieces are tracked by the first one.
void TableViewInfoManager::SetColumnController(TableCellColumnController* value) {
  if (column_controller_) throw Exception(u"Can't change ColumnController");
  column_controller_ = Ref<TableCellColumnController>(value);
}

// --- virtual operations ---

void TableViewInfoManager::RestoreFloatingObjectsLayout(TableViewInfo& /*table_view_info*/) {
  // The page controller keeps one floating objects layout per page being laid out; a piece's
  // associated layout is that page's, so there is nothing to switch back to here.
}

TableCellViewInfo* TableViewInfoManager::GetParentTableCellViewInfo() {
  return parent_ ? parent_->CurrentTableCellViewInfo() : nullptr;
}

// Makes an existing cell current again, with its piece, and repeats this for the enclosing cell at
// each level up to the top-level table. A null cell ends the climb.
void TableViewInfoManager::ChangeCurrentCellViewInfo(TableCellViewInfo* cell_view_info) {
  if (!cell_view_info) return;
  current_table_cell_view_info_ = cell_view_info;
  TableViewInfo& piece = cell_view_info->GetTableViewInfo();
  // A piece that is not in this manager's list leaves the current index as it was.
  const int32_t index = table_view_infos_.IndexOf(&piece);
  if (index >= 0) current_table_view_info_index_ = index;
  if (parent_)
    parent_->ChangeCurrentCellViewInfo(piece.ParentTableCellViewInfo());
  else
    RestoreFloatingObjectsLayout(piece);
}

// Points the column controllers of this table and the enclosing ones at the columns that hold the
// given piece. It does not touch the current index, which the caller sets beforehand.
void TableViewInfoManager::ChangeCurrentTableViewInfo(TableViewInfo* table_view_info) {
  if (!table_view_info) return;
  if (column_controller_) column_controller_->SetCurrentParentColumn(&table_view_info->GetColumn());
  if (parent_) {
    TableCellViewInfo* parent_cell = table_view_info->ParentTableCellViewInfo();
    parent_->ChangeCurrentTableViewInfo(parent_cell ? &parent_cell->GetTableViewInfo() : nullptr);
  } else {
    RestoreFloatingObjectsLayout(*table_view_info);
  }
}

// The borders are returned by value, so a new separator can carry those of an old one that is then
// replaced. A null anchor gives no borders.
std::optional<HorizontalCellBordersInfoList> TableViewInfoManager::CloneAnchorCellBorders(
    const TableCellVerticalAnchor* anchor) const {
  if (!anchor) return std::nullopt;
  return anchor->CellBorders();
}

void TableViewInfoManager::LeaveCurrentTable(bool before_restart) {
  // Before a restart the table is to be laid out again, so the enclosing table is not moved on to
  // where this one ended.
  if (before_restart || !parent_ || table_view_infos_.IsEmpty()) return;
  // The last piece decides: when the nested table ran over a page, the enclosing text goes on in
  // the part of the cell on that later page, not in the one where the nested table began.
  TableCellViewInfo* parent_cell = table_view_infos_.Last()->ParentTableCellViewInfo();
  if (!parent_cell) return;
  // The enclosing cell and its piece index are set first; the next call then moves the column
  // controllers to the column of that same piece.
  parent_->ChangeCurrentCellViewInfo(parent_cell);
  parent_->ChangeCurrentTableViewInfo(&parent_cell->GetTableViewInfo());
  parent_->CurrentPositionChanged();
}

// Nested tables are left out here and in FixPieceColumnOverflow; the limit is applied to the
// pieces of the top-level table.
void TableViewInfoManager::FixColumnOverflow() {
  if (parent_) return;
  for (const Ref<TableViewInfo>& piece : table_view_infos_) FixPieceColumnOverflow(*piece);
}

void TableViewInfoManager::FixPieceColumnOverflow(TableViewInfo& piece) {
  if (parent_) return;
  TableCellVerticalAnchor* last = piece.Anchors().Last();
  if (!last) return;
  const int32_t bottom = piece.GetColumn().Bounds().bottom;
  // Pulls the last separator up to the column's bottom: with a bottom of 1000, a separator at 1010
  // goes to 1000 and one at 990 stays.
  if (last->VerticalPosition() > bottom) last->SetVerticalPosition(bottom);
}

// --- starting the table ---

TableViewInfo* TableViewInfoManager::StartNewTable(Table& table, int32_t left_offset,
                                                   int32_t right_cell_margin,
                                                   bool first_content_in_parent_cell,
                                                   const TextArea& table_text_area,
                                                   int32_t& max_right, int32_t top_row_index) {
  // Held in 64 bits so that the sum below cannot overflow before it is clamped.
  const int64_t width = table_text_area.GetWidth();
  // A left offset narrows the room and the right cell margin widens it: an area of 500 with offset
  // 20 and margin 5 gives 485, while an offset of -5 gives 510.
  const int32_t max_width = ClampToInt32(width - left_offset + right_cell_margin);
  // Offset and margin count in this base just for a top-level table whose indents are not matched
  // to the text edge. With the numbers above that is 485; a nested table gets the plain 500.
  const int32_t percent_base =
      !parent_ &&
              !rows_controller_.GetRowsTablesController().MatchHorizontalTableIndentsToTextEdge()
          ? max_width
          : ClampToInt32(width);
  // The caller gets the value as it is, possibly negative in a very narrow area, whereas the
  // calculations below are given 0 at the least.
  max_right = percent_base;
  MeasuredTableWidths widths(*table.PieceTable(), rows_controller_.ColumnController().Measurer(),
                             std::max(0, max_width));
  const std::unique_ptr<TableGridCalculator> grid =
      rows_controller_.CreateTableGridCalculator(widths.Calculator(), std::max(0, max_width));
  table_grid_ = grid->CalculateTableGrid(table, std::max(0, percent_base));
  table_ = &table;
  // The first piece is made without border positions. Later pieces copy theirs from the piece they
  // are cut from, so the positions have to be filled in before a cut.
  TableViewInfo* piece =
      CreateTableViewInfo(table, top_row_index, first_content_in_parent_cell, nullptr);
  current_table_view_info_index_ = AddTableViewInfo(piece);
  return piece;
}

// Empty until StartNewTable has calculated the grid.
std::vector<int32_t> TableViewInfoManager::GridColumnWidths() const {
  std::vector<int32_t> widths;
  if (!table_grid_) return widths;
  widths.reserve(table_grid_->columns.size());
  for (const TableGridColumn& column : table_grid_->columns) widths.push_back(column.width);
  return widths;
}

Column& TableViewInfoManager::TopLevelColumnForNewPiece() const {
  // Inside a cell the current column is the cell's own, so the way to the page's column leads
  // through the cell controller's parent column. Without such a controller or parent, the current
  // column is the starting point.
  if (auto* cells = dynamic_cast<TableCellColumnController*>(&rows_controller_.ColumnController()))
    if (Column* top = cells->GetTopLevelParentColumn()) return top->TopLevelColumn();
  return rows_controller_.CurrentColumn()->TopLevelColumn();
}

TableViewInfo* TableViewInfoManager::CreateTableViewInfo(Table& table, int32_t top_row_index,
                                                         bool first_content_in_parent_cell,
                                                         const VerticalBorderPositions* positions) {
  Column& top_level = TopLevelColumnForNewPiece();
  Column& column = *rows_controller_.CurrentColumn();
  auto piece = MakeRef<TableViewInfo>(
      table, top_level, column, positions ? *positions : VerticalBorderPositions({}, {}),
      top_row_index, GetParentTableCellViewInfo(), first_content_in_parent_cell);
  piece->SetIsNested(parent_ != nullptr);
  // Just a top-level piece is tied to the floating objects layout of the page being laid out now.
  if (!parent_ && page_controller_)
    piece->SetAssociatedFloatingObjectsLayout(page_controller_->GetFloatingObjectsLayout());
  Tables(top_level).Add(piece.Get());
  // A table inside a cell is also registered with that cell's controller, in addition to the
  // column's table list.
  if (auto* cells = dynamic_cast<TableCellColumnController*>(&rows_controller_.ColumnController()))
    cells->AddInnerTable(*piece);
  return piece.Get();
}

// Links the piece behind the last one and gives it a cell bottom of 0, so that both lists stay the
// same length. The piece does not become current; the callers set the index themselves.
int32_t TableViewInfoManager::AddTableViewInfo(TableViewInfo* table_view_info) {
  if (TableViewInfo* last = table_view_infos_.Last()) {
    last->SetNextTableViewInfo(table_view_info);
    table_view_info->SetPrevTableViewInfo(last);
  }
  table_view_infos_.Add(table_view_info);
  current_cell_bottoms_.push_back(0);
  return table_view_infos_.Count() - 1;
}

// --- finding pieces by row separator ---

namespace {

// The first index of [0, count) where `reached` holds, `reached` being false up to some index
// and true from there on; count where it never holds.
template <typename Reached>
int32_t FirstReachedIndex(int32_t count, Reached&& reached) {
  int32_t low = 0;
  int32_t high = count - 1;
  // Indexes below low are known not to be reached and those above high are known to be. With four
  // items reached from index 2 on, the probes are 1 and 2, and low ends at 2.
  while (low <= high) {
    const int32_t middle = low + (high - low) / 2;
    if (reached(middle)) {
      high = middle - 1;
    } else {
      low = middle + 1;
    }
  }
  return low;
}

}  // namespace

// Finds the piece where a row begins. With pieces of rows 0-3 and 3-6, separator 3 first gives the
// second piece, then steps back to the first, where the split row 3 starts; separator 5 stays in
// the second. Answers -1 without pieces.
int32_t TableViewInfoManager::GetStartTableViewInfoIndexByRowSeparatorIndex(
    int32_t row_separator_index) const {
  const int32_t count = table_view_infos_.Count();
  if (count == 0) return -1;
  // The last piece that starts at or before the separator.
  int32_t found =
      std::max(0, FirstReachedIndex(count, [&](int32_t i) {
                    return table_view_infos_.GetItem(i)->TopRowIndex() > row_separator_index;
                  }) - 1);
  // A row split across pieces starts on the earlier one.
  while (found > 0 && table_view_infos_.GetItem(found)->TopRowIndex() == row_separator_index &&
         table_view_infos_.GetItem(found - 1)->BottomRowIndex() == row_separator_index)
    --found;
  return found;
}

// The counterpart for a row's end. With pieces of rows 0-3 and 3-6, separator 4 is the bottom of
// row 3: the first piece reaches it, but the row goes on, so the answer is the second piece.
int32_t TableViewInfoManager::GetEndTableViewInfoIndexByRowSeparatorIndex(
    int32_t row_separator_index) const {
  const int32_t count = table_view_infos_.Count();
  if (count == 0) return -1;
  // The first piece whose rows reach the separator.
  int32_t found = FirstReachedIndex(count, [&](int32_t i) {
    return int64_t{table_view_infos_.GetItem(i)->BottomRowIndex()} + 1 >= row_separator_index;
  });
  // Falls back to the last piece when no piece reaches the separator, or when the one found has no
  // row above it, as for separator 0.
  if (found >= count || table_view_infos_.GetItem(found)->TopRowIndex() + 1 > row_separator_index)
    return count - 1;
  // The row at the bottom goes on in the next piece.
  while (found + 1 < count &&
         table_view_infos_.GetItem(found)->BottomRowIndex() + 1 == row_separator_index &&
         table_view_infos_.GetItem(found + 1)->TopRowIndex() ==
             table_view_infos_.GetItem(found)->BottomRowIndex())
    ++found;
  return found;
}

TableViewInfo* TableViewInfoManager::GetStartTableViewInfo(int32_t row_separator_index) const {
  const int32_t index = GetStartTableViewInfoIndexByRowSeparatorIndex(row_separator_index);
  return index < 0 ? nullptr : table_view_infos_.GetItem(index);
}

TableCellVerticalAnchor* TableViewInfoManager::GetRowSeparatorAnchor(
    const TableViewInfo& table_view_info, int32_t row_separator_index) {
  return table_view_info.Anchors().GetItem(
      GetRelativeRowIndex(table_view_info, row_separator_index));
}

// For a split row this is the separator on the earlier piece, where the row begins, not the one at
// the top of the next column.
TableCellVerticalAnchor* TableViewInfoManager::GetRowStartAnchor(int32_t row_index) const {
  TableViewInfo* piece = GetStartTableViewInfo(row_index);
  return piece ? GetRowSeparatorAnchor(*piece, row_index) : nullptr;
}

Column* TableViewInfoManager::GetRowStartColumn(int32_t row_index) const {
  TableViewInfo* piece = GetStartTableViewInfo(row_index);
  return piece ? &piece->GetColumn() : nullptr;
}

TableViewInfo* TableViewInfoManager::GetRowStartTableViewInfo(const TableRow& row) const {
  return GetStartTableViewInfo(row.IndexInTable());
}

// The cell's anchor indexes count from its own piece, so the result is right as long as the
// current piece is the one that holds the current cell.
TableCellVerticalAnchor* TableViewInfoManager::GetBottomCellAnchor() const {
  TableViewInfo* piece = CurrentTableViewInfo();
  if (!piece || !current_table_cell_view_info_) return nullptr;
  return piece->Anchors().GetItem(current_table_cell_view_info_->BottomAnchorIndex());
}

// The separator below the last row spanned: a cell in row 2 with a span of 3 ends at separator 5.
// The sum is made in 64 bits and clamped.
int32_t TableViewInfoManager::GetBottomCellRowSeparatorIndex(const TableCell& cell,
                                                             int32_t row_span) {
  return ClampToInt32(int64_t{cell.RowIndex()} + row_span);
}

int32_t TableViewInfoManager::GetLastTableBottom() const {
  return table_view_infos_.IsEmpty() ? 0 : table_view_infos_.Last()->GetTableBottom();
}

int32_t TableViewInfoManager::GetCurrentCellTop() const {
  TableViewInfo* piece = CurrentTableViewInfo();
  if (!piece || !current_table_cell_view_info_) return 0;
  const TableCellVerticalAnchor* top =
      piece->Anchors().GetItem(current_table_cell_view_info_->TopAnchorIndex());
  return top ? top->VerticalPosition() : 0;
}

// Without a current cell the answer is 0, the same as for a cell at the top of the piece;
// IsFirstTableRowViewInfoInColumn relies on this value.
int32_t TableViewInfoManager::GetCurrentCellTopAnchorIndex() const {
  return current_table_cell_view_info_ ? current_table_cell_view_info_->TopAnchorIndex() : 0;
}

int32_t TableViewInfoManager::GetCurrentCellBottomAnchorIndex() const {
  return current_table_cell_view_info_ ? current_table_cell_view_info_->BottomAnchorIndex() : 0;
}

// --- anchors ---

void TableViewInfoManager::SetRowSeparatorCore(TableViewInfo& table_view_info,
                                               int32_t row_separator_index,
                                               std::unique_ptr<TableCellVerticalAnchor> anchor) {
  const int32_t relative = GetRelativeRowIndex(table_view_info, row_separator_index);
  // A separator above the piece's top row is not the piece's: the anchor goes with this call.
  if (relative >= 0) table_view_info.Anchors().SetItem(relative, std::move(anchor));
}

void TableViewInfoManager::SetRowSeparator(int32_t row_separator_index,
                                           std::unique_ptr<TableCellVerticalAnchor> anchor) {
  if (TableViewInfo* piece = GetStartTableViewInfo(row_separator_index))
    SetRowSeparatorCore(*piece, row_separator_index, std::move(anchor));
}

// Uses the current piece rather than looking one up, which matters for a split row: its bottom
// separator belongs to the piece where the cell now ends.
void TableViewInfoManager::SetRowSeparatorForCurrentTableViewInfo(
    int32_t row_separator_index, std::unique_ptr<TableCellVerticalAnchor> anchor) {
  TableViewInfo* piece = CurrentTableViewInfo();
  if (!piece) return;
  const int32_t top = piece->TopRowIndex();
  // Limits the separator to the slot after the piece's last anchor, so no gap arises. In a piece
  // with top row 3 and two anchors, separator 7 becomes 5, slot 2; it is placed if the piece has
  // at least two rows.
  const int32_t index =
      ClampToInt32(std::min<int64_t>(int64_t{top} + piece->Anchors().Count(), row_separator_index));
  // A separator beyond the rows the piece has: the anchor is freed with this call.
  if (piece->Rows().Count() < int64_t{index} - top) return;
  SetRowSeparatorCore(*piece, index, std::move(anchor));
}

// --- cells ---

void TableViewInfoManager::BeforeStartNextCell(const TableCell& /*cell*/,
                                               const LayoutGridRectangle& grid_bounds) {
  // After a cell that ran on to the next column, its neighbour in the same row still starts in the
  // earlier piece, so layout has to go back there.
  const int32_t index = GetStartTableViewInfoIndexByRowSeparatorIndex(grid_bounds.row_index);
  if (index < 0 || index == current_table_view_info_index_) return;
  current_table_view_info_index_ = index;
  TableViewInfo* piece = table_view_infos_.GetItem(index);
  // The enclosing table goes back too, since the earlier piece may lie in an earlier part of its
  // cell. The index above is set before the columns are switched.
  if (parent_) parent_->ChangeCurrentCellViewInfo(piece->ParentTableCellViewInfo());
  ChangeCurrentTableViewInfo(piece);
}

TableCellViewInfo* TableViewInfoManager::AddCellViewInfo(
    TableViewInfo& table_view_info, TableCell& cell, const TableCellViewInfo::Geometry& geometry,
    int32_t top, int32_t bottom, int32_t start_row_index, int32_t row_span) {
  // The piece's cell list takes the cell before it is entered in its rows. Anchors top to bottom
  // enclose rows top to bottom - 1, so a cell between anchors 2 and 4 is entered in rows 2 and 3.
  auto cell_view_info = MakeRef<TableCellViewInfo>(table_view_info, cell, geometry, top, bottom,
                                                   start_row_index, row_span);
  table_view_info.Cells().Add(cell_view_info.Get());
  AddTableCellViewInfo(table_view_info, *cell_view_info, top, bottom - 1, layout_grid_);
  return cell_view_info.Get();
}

void TableViewInfoManager::StartNextCell(TableCell& cell, const Rect& bounds,
                                         const LayoutGridRectangle& grid_bounds,
                                         const Rect& text_bounds) {
  const int32_t row = grid_bounds.row_index;
  // A span below 1 is laid out as one row, although the cell view keeps the span it was given.
  const int32_t span = std::max(1, grid_bounds.row_span);
  const int32_t end_separator = ClampToInt32(int64_t{row} + span);
  const int32_t start = GetStartTableViewInfoIndexByRowSeparatorIndex(row);
  if (start < 0) return;
  // Guards against an end before the start; a cell is put into its start piece in any case.
  const int32_t end = std::max(start, GetEndTableViewInfoIndexByRowSeparatorIndex(end_separator));
  TableCellViewInfo::Geometry geometry;
  geometry.left = bounds.left;
  geometry.width = bounds.Width();
  geometry.text_left = text_bounds.left;
  geometry.text_width = text_bounds.Width();
  geometry.text_offset = text_bounds.left - bounds.left;
  TableViewInfo& first = *table_view_infos_.GetItem(start);
  const int32_t top = GetRelativeRowIndex(first, row);
  int32_t bottom = ClampToInt32(int64_t{top} + span);
  // Cuts the cell at the piece's last separator when another piece follows. With rows 0-3 and 3-6
  // in two pieces, a cell in row 2 spanning 3 rows has top 2 and bottom 5 here; five anchors cut
  // that to 4.
  if (bottom > first.Anchors().Count() - 1 && first.NextTableViewInfo())
    bottom = std::max(top + 1, first.Anchors().Count() - 1);
  TableCellViewInfo* current =
      AddCellViewInfo(first, cell, geometry, top, bottom, row, grid_bounds.row_span);
  // Pieces between the first and the last are filled by the cell from their top separator to their
  // bottom one.
  for (int32_t i = start + 1; i < end; ++i) {
    TableViewInfo& middle = *table_view_infos_.GetItem(i);
    AddCellViewInfo(middle, cell, geometry, 0, std::max(1, middle.Anchors().Count() - 1), row,
                    grid_bounds.row_span);
  }
  // In the last piece the cell runs from the top to its end separator: in the example with rows
  // 3-6, separator 5 has the relative index 2.
  if (end > start) {
    TableViewInfo& last = *table_view_infos_.GetItem(end);
    AddCellViewInfo(last, cell, geometry, 0, std::max(1, GetRelativeRowIndex(last, end_separator)),
                    row, grid_bounds.row_span);
  }
  // Text starts in the first part, so that one becomes current, not the continuations added after
  // it.
  SetCurrentTableCellViewInfo(current);
  CurrentPositionChanged();
}

TableRowViewInfoBase* TableViewInfoManager::EnsureTableRowViewInfo(TableViewInfo& table_view_info,
                                                                   TableRow& /*row*/,
                                                                   int32_t row_index,
                                                                   TableLayoutGrid* grid) {
  // The row index is relative to the piece. Missing rows before it are created as well, so the
  // list has no gaps, and rows already there are kept.
  if (row_index < 0) return nullptr;
  Table& table = table_view_info.GetTable();
  TableRowViewInfoCollection& rows = table_view_info.Rows();
  auto create = [&](int32_t relative) -> Ref<TableRowViewInfoBase> {
    const int32_t model_index = table_view_info.TopRowIndex() + relative;
    const TableRow* model_row = model_index >= 0 && model_index < table.Rows().Count()
                                    ? table.Rows().GetItem(model_index)
                                    : nullptr;
    const int32_t spacing = model_row ? GetActualCellSpacing(*model_row) : 0;
    // Spacing decides the type of the row view, and it is read from the model row. An index
    // outside the table counts as no spacing.
    if (spacing != 0)
      return MakeRef<TableRowViewInfoWithCellSpacing>(table_view_info, model_index, spacing);
    return Ref<TableRowViewInfoBase>(
        TableRowViewInfoNoCellSpacing::Create(table_view_info, model_index, grid).Get());
  };
  while (rows.Count() <= row_index) rows.Add(create(rows.Count()).Get());
  if (!rows.GetItem(row_index)) rows.Items()[static_cast<size_t>(row_index)] = create(row_index);
  return rows.GetItem(row_index);
}

void TableViewInfoManager::AddTableCellViewInfo(TableViewInfo& table_view_info,
                                                TableCellViewInfo& cell, int32_t first,
                                                int32_t last, TableLayoutGrid* grid) {
  Table& table = table_view_info.GetTable();
  for (int32_t i = std::max(0, first); i <= last; ++i) {
    const int32_t model_index = table_view_info.TopRowIndex() + i;
    // The row indexes grow, so once one is past the end of the table the rest would be as well.
    if (model_index < 0 || model_index >= table.Rows().Count()) break;
    TableRowViewInfoBase* row =
        EnsureTableRowViewInfo(table_view_info, *table.Rows().GetItem(model_index), i, grid);
    if (!row) continue;
    auto& items = row->Cells().Items();
    // Keeps the row's cells ordered by their left edge, whatever order they arrive in: among lefts
    // 0, 100 and 200, a cell at 150 goes to index 2. AfterMoveRowToNextColumn uses these positions
    // to find a cell again.
    const auto at = std::lower_bound(
        items.begin(), items.end(), cell.Left(),
        [](const Ref<TableCellViewInfo>& item, int32_t left) { return item->Left() < left; });
    row->Cells().Insert(static_cast<int32_t>(at - items.begin()), &cell);
  }
}

// --- moving rows to the next column ---

void TableViewInfoManager::AfterMoveRowToNextColumn() {
  // Read before the current piece changes, because the value belongs to the piece being left. It
  // becomes the position of that piece's bottom separator.
  const int32_t bottom = CurrentCellBottom();
  TableCellViewInfo* cell = current_table_cell_view_info_;
  TableViewInfo* old_piece = CurrentTableViewInfo();
  if (!cell || !old_piece || !column_controller_) return;
  // Holds the cell for the whole call, as the piece and the current cell change below.
  const Ref<TableCellViewInfo> keep_cell(cell);
  TableViewInfo* existing = column_controller_->GetCurrentGeneratedTableViewInfo();
  if (existing && existing != old_piece && table_view_infos_.IndexOf(existing) >= 0) {
    // Another cell of the row moved on before: its piece takes this cell too.
    current_table_view_info_index_ = table_view_infos_.IndexOf(existing);
    if (!parent_) RestoreFloatingObjectsLayout(*existing);
    TableCellViewInfo* found = nullptr;
    for (const Ref<TableCellViewInfo>& item : existing->Cells())
      if (&item->Cell() == &cell->Cell()) found = item.Get();
    if (!found) {
      // The old piece was cut already, so its last separator is the place to divide this cell as
      // well.
      const int32_t cut = std::max(1, old_piece->Anchors().Count() - 1);
      // Just a cell that reaches the cut has something to continue; one that ends above it is not
      // added to the later piece.
      if (cell->BottomAnchorIndex() >= cut) SplitCellViewInfo(*cell, *old_piece, *existing, cut);
      for (const Ref<TableCellViewInfo>& item : existing->Cells())
        if (&item->Cell() == &cell->Cell()) found = item.Get();
    }
    if (found) {
      SetCurrentTableCellViewInfo(found);
      // The split row's bottom on the old page has to enclose its tallest cell: with a separator
      // at 650 and this cell ending at 700 it moves to 700, and a shorter cell leaves it alone.
      if (TableCellVerticalAnchor* last = old_piece->Anchors().Last())
        last->SetVerticalPosition(std::max(last->VerticalPosition(), bottom));
    }
  } else {
    // The cut goes through the last row the cell reaches. In a piece with top row 3, a cell
    // between anchors 1 and 2 gives split 2: row 4 is divided, and the new piece gets top row 3 +
    // 2 - 1 = 4.
    const int32_t split = std::max(1, cell->BottomAnchorIndex());
    TableRowViewInfoBase* split_row =
        split - 1 < old_piece->Rows().Count() ? old_piece->Rows().GetItem(split - 1) : nullptr;
    int32_t x = 0;
    if (split_row) {
      // Remembers the cell's place in the divided row, where its continuation is looked for first.
      const int32_t found = split_row->Cells().IndexOf(cell);
      x = std::max(0, found);
    }
    Column* column = column_controller_->GetCurrentGeneratedColumn();
    Column& top_level = TopLevelColumnForNewPiece();
    auto piece = MakeRef<TableViewInfo>(
        old_piece->GetTable(), top_level, column ? *column : *rows_controller_.CurrentColumn(),
        old_piece->GetVerticalBorderPositions(), old_piece->TopRowIndex() + split - 1,
        GetParentTableCellViewInfo(), true);
    piece->SetIsNested(parent_ != nullptr);
    if (!parent_ && page_controller_)
      piece->SetAssociatedFloatingObjectsLayout(page_controller_->GetFloatingObjectsLayout());
    // The parent controller is asked here, because column_controller_ belongs to the table being
    // cut, not to the cell around it.
    if (auto* parent_cells = dynamic_cast<TableCellColumnController*>(column_controller_->Parent()))
      parent_cells->AddInnerTable(*piece);
    // The continuation takes over offsets and indent, so it lines up with the piece above.
    piece->SetLeftOffset(old_piece->LeftOffset());
    piece->SetTextAreaOffset(old_piece->TextAreaOffset());
    piece->SetModelRelativeIndent(old_piece->ModelRelativeIndent());
    const int32_t index = AddTableViewInfo(piece.Get());
    Tables(top_level).Add(piece.Get());
    column_controller_->AddGeneratedTableViewInfo(piece.Get());
    // Has to come before the new separators are set: it moves the old piece's separators from the
    // cut on and removes them, which would take a new one with them.
    MoveRowsToNewTableViewInfo(*old_piece, *piece, split);
    const TableCellVerticalAnchor* above = old_piece->Anchors().GetItem(split - 1);
    // Closes the old piece at the bottom reached by the cell, with the borders of the separator
    // above the divided row.
    old_piece->Anchors().SetItem(
        split, std::make_unique<TableCellVerticalAnchor>(bottom, 0, CloneAnchorCellBorders(above)));
    // The new piece opens at the top of its column and repeats the text indent and borders from
    // the top of the divided row.
    piece->Anchors().SetItem(
        0, std::make_unique<TableCellVerticalAnchor>(piece->GetColumn().Bounds().top,
                                                     above ? above->BottomTextIndent() : 0,
                                                     CloneAnchorCellBorders(above)));
    // Needs the closing separator set above, since each old cell part is cut back to the old
    // piece's last anchor.
    SplitCellViewInfos(*old_piece, *piece, split);
    current_table_view_info_index_ = index;
    TableRowViewInfoBase* first_row = piece->Rows().First();
    TableCellViewInfo* next = nullptr;
    if (first_row && x < first_row->Cells().Count()) next = first_row->Cells().GetItem(x);
    // The remembered place may hold another cell, so the model cell is compared and, if it
    // differs, the whole piece is searched.
    if (!next || &next->Cell() != &cell->Cell()) {
      for (const Ref<TableCellViewInfo>& item : piece->Cells())
        if (&item->Cell() == &cell->Cell()) next = item.Get();
    }
    if (next) SetCurrentTableCellViewInfo(next);
  }
  // Moves the row of text that did not fit to the top of the continued cell, in either case above.
  TableViewInfo* current = CurrentTableViewInfo();
  Row* row = rows_controller_.CurrentRow();
  if (current && row && current_table_cell_view_info_) {
    const TableCellVerticalAnchor* top =
        current->Anchors().GetItem(current_table_cell_view_info_->TopAnchorIndex());
    if (top) {
      Rect bounds = row->Bounds();
      const int32_t height = bounds.Height();
      // With the separator at 100, an indent of 15 and a spacing of 8, the row's top is 123; a
      // height of 20 is kept and gives a bottom of 143.
      bounds.top = ClampLayoutCoordinate(int64_t{top->VerticalPosition()} +
                                         top->BottomTextIndent() + row->SpacingBefore());
      bounds.bottom = ClampLayoutCoordinate(int64_t{bounds.top} + height);
      row->SetBounds(bounds);
      rows_controller_.HorizontalPositionController().SetCurrentHorizontalPosition(bounds.left);
    }
  }
  CurrentPositionChanged();
}

// Hands over the rows from start - 1 on, the first of them being the divided row, which stays in
// the old piece too. With start 2, rows 1, 2 and 3 become 0, 1 and 2, and separators 2, 3 and 4
// become 1, 2 and 3. The rows are created anew without cells; slot 0 is filled by the caller.
void TableViewInfoManager::MoveRowsToNewTableViewInfo(TableViewInfo& old_piece,
                                                      TableViewInfo& new_piece, int32_t start) {
  Table& table = old_piece.GetTable();
  for (int32_t i = start - 1; i < old_piece.Rows().Count(); ++i) {
    const int32_t model_index = old_piece.TopRowIndex() + i;
    if (i < 0 || model_index < 0 || model_index >= table.Rows().Count()) continue;
    EnsureTableRowViewInfo(new_piece, *table.Rows().GetItem(model_index), i - start + 1);
  }
  for (int32_t i = start; i < old_piece.Anchors().Count(); ++i) {
    // The vertical position is cleared, since the old one was measured in the column being left;
    // the rest of the separator is kept.
    if (const TableCellVerticalAnchor* anchor = old_piece.Anchors().GetItem(i))
      new_piece.Anchors().SetItem(i - start + 1, anchor->CloneWithNewVerticalPosition(0));
  }
  // Rows 0 to start - 1 remain, along with separators 0 to start - 1, so the caller still has to
  // close the old piece with separator number start.
  if (start < old_piece.Rows().Count())
    old_piece.Rows().RemoveRows(start, old_piece.Rows().Count() - start);
  if (start < old_piece.Anchors().Count())
    old_piece.Anchors().RemoveAnchors(start, old_piece.Anchors().Count() - start);
}

void TableViewInfoManager::SplitCellViewInfos(TableViewInfo& old_piece, TableViewInfo& new_piece,
                                              int32_t start) {
  if (start - 1 < 0 || start - 1 >= old_piece.Rows().Count()) return;
  TableRowViewInfoBase* row = old_piece.Rows().GetItem(start - 1);
  if (!row) return;
  // Walks a copy with references of its own, independent of the row's list while cells are being
  // split.
  std::vector<Ref<TableCellViewInfo>> cells(row->Cells().begin(), row->Cells().end());
  for (const Ref<TableCellViewInfo>& cell : cells)
    SplitCellViewInfo(*cell, old_piece, new_piece, start);
}

void TableViewInfoManager::SplitCellViewInfo(TableCellViewInfo& cell, TableViewInfo& old_piece,
                                             TableViewInfo& new_piece, int32_t start) {
  // The new column may lie elsewhere: from a column at 100 to one at 400, a cell at 120 goes to
  // 420. Widths and the text offset within the cell are the same in both parts.
  const int32_t shift = new_piece.GetColumn().Bounds().left - old_piece.GetColumn().Bounds().left;
  TableCellViewInfo::Geometry geometry;
  geometry.left = ClampLayoutCoordinate(int64_t{cell.Left()} + shift);
  geometry.width = cell.Width();
  geometry.text_left = ClampLayoutCoordinate(int64_t{cell.TextLeft()} + shift);
  geometry.text_width = cell.TextWidth();
  geometry.text_offset = cell.TextOffset();
  // Counts the end from the new top: a cell ending at anchor 4 and cut at 2 ends at anchor 3. A
  // cell that ends at the cut gets 1, one row.
  const int32_t bottom = std::max(1, cell.BottomAnchorIndex() - start + 1);
  AddCellViewInfo(new_piece, cell.Cell(), geometry, 0, bottom, cell.StartRowIndex(),
                  cell.RowSpan());
  // Relies on the old piece having been cut back already; the part left there keeps at least one
  // row.
  cell.SetBottomAnchorIndex(std::max(cell.TopAnchorIndex() + 1, old_piece.Anchors().Count() - 1));
}

// --- roll-back ---

bool TableViewInfoManager::ShouldRemoveGeneratedColumn(int32_t index) const {
  // A later piece begins its column. The first piece does so just when it is the first content;
  // otherwise content before the table may be in that column, so it has to stay.
  return index > 0 || table_view_infos_.GetItem(index)->FirstContentInParentCell();
}

void TableViewInfoManager::RemoveAllInvalidRowsOnColumnOverfull(int32_t first_invalid_row_index) {
  const int32_t start = GetStartTableViewInfoIndexByRowSeparatorIndex(first_invalid_row_index);
  if (start < 0) return;
  const Ref<TableCellViewInfo> current(current_table_cell_view_info_);
  const int32_t top = table_view_infos_.GetItem(start)->TopRowIndex();
  // If the piece begins with the invalid row it goes as a whole, otherwise it is kept and
  // shortened. With tops 0, 3 and 6, row 4 removes the third piece and cuts the second from
  // relative row 1; row 3 removes the second and third.
  const int32_t first_removed = first_invalid_row_index != top ? start + 1 : start;
  // Goes backwards, so deleting does not shift the indexes still to be visited.
  for (int32_t i = table_view_infos_.Count() - 1; i >= first_removed; --i) {
    // The piece is still read after it is taken out of the lists, so a reference is held for the
    // rest of the step.
    const Ref<TableViewInfo> piece(table_view_infos_.GetItem(i));
    const bool remove_column = ShouldRemoveGeneratedColumn(i);
    RemoveTableViewInfoWithContent(piece->TopLevelColumn(), *piece);
    table_view_infos_.Delete(i);
    // Erased together with the piece, or the remaining bottoms would belong to the wrong pieces.
    current_cell_bottoms_.erase(current_cell_bottoms_.begin() + i);
    if (TableViewInfo* previous = piece->PrevTableViewInfo())
      previous->SetNextTableViewInfo(nullptr);
    if (column_controller_) column_controller_->RemoveGeneratedTableViewInfo(piece.Get());
    if (TableCellViewInfo* parent_cell = piece->ParentTableCellViewInfo())
      parent_cell->RemoveInnerTable(*piece);
    if (remove_column && column_controller_)
      column_controller_->RemoveGeneratedColumn(&piece->GetColumn());
  }
  if (first_invalid_row_index - top > 0 && start < table_view_infos_.Count()) {
    TableViewInfo& piece = *table_view_infos_.GetItem(start);
    piece.RemoveRowsFromIndex(first_invalid_row_index - top);
    piece.SetNextTableViewInfo(nullptr);
  }
  // With no piece left the index becomes 0, and CurrentTableViewInfo then answers null through its
  // range check.
  current_table_view_info_index_ =
      std::clamp(current_table_view_info_index_, 0, std::max(0, table_view_infos_.Count() - 1));
  // The current cell is dropped if its piece has left the list or no longer holds it; a cell in a
  // row that stays remains current.
  if (current && (table_view_infos_.IndexOf(&current->GetTableViewInfo()) < 0 ||
                  current->GetTableViewInfo().Cells().IndexOf(current.Get()) < 0))
    SetCurrentTableCellViewInfo(nullptr);
}

// --- queries ---

bool TableViewInfoManager::IsCurrentCellViewInfoFirst() const {
  // No current cell counts as first.
  return !current_table_cell_view_info_ ||
         !current_table_cell_view_info_->IsStartOnPreviousTableViewInfo();
}

// True when the current cell starts at the top of a piece with nothing before it in its column. A
// piece made by a cut is marked as first content, so the row at its top qualifies.
bool TableViewInfoManager::IsFirstTableRowViewInfoInColumn() const {
  const TableViewInfo* piece = CurrentTableViewInfo();
  if (GetCurrentCellTopAnchorIndex() > 0 || !piece || !piece->FirstContentInParentCell())
    return false;
  // A nested table has to meet this at each level: if the enclosing cell is not itself at the top
  // of its column, there is content above and the answer is false.
  return parent_ ? parent_->IsFirstTableRowViewInfoInColumn() : true;
}

bool TableViewInfoManager::IsFirstContentInParentCell() const {
  const TableViewInfo* piece = CurrentTableViewInfo();
  return piece && piece->FirstContentInParentCell();
}

void TableViewInfoManager::SetCurrentCellHasContent() {
  if (current_table_cell_view_info_) current_table_cell_view_info_->SetEmptyCell(true);
}

}  // namespace qw
