/*
 * Lays out one table while text flows through its cells. The constructor starts a first piece and
 * puts the row under a cell column controller; EnsureCurrentCell then switches cells as paragraphs
 * arrive, and leaving the table finishes the last cell and gives the row back to the parent
 * controller. Cells meet at row separators held by the manager: finishing a cell can lower the
 * separator below it, and the next row takes its top from there. When a row does not fit, the
 * roll-back methods drop the rows from a restart row on and return the paragraph to lay out from
 * again.
 */
#include "layout/formatter/table_state.h"

#include <algorithm>

#include "layout/boxes/document_layout.h"
#include "layout/formatter/rows_controller.h"
#include "layout/formatter/tabs_controller.h"
#include "layout/tables/bottom_text_indent_calculators.h"
#include "layout/tables/table_cell_vertical_border_calculator.h"
#include "model/core/custom_document_model.h"
#include "model/core/unit_converters.h"
#include "model/document/piece_table.h"
#include "model/drawing/floating_object_anchor_run.h"
#include "model/formatting/table_merged_properties.h"
#include "model/formatting/table_row_properties.h"
#include "model/formatting/table_units.h"
#include "model/story/simple_paragraph.h"
#include "model/tables/table.h"
#include "model/tables/table_border_calculator.h"

namespace qw {
namespace {

// Widths of another type, such as automatic or relative ones, count as 0 here.
int32_t ModelUnitsValue(const WidthUnitInfo& unit) {
  return unit.type == WidthUnitType::ModelUnits ? unit.value : 0;
}

// Moves both edges in 64 bits and clamps each by itself, so a rectangle at the coordinate limit
// can lose width but cannot wrap around. Top and bottom stay as they are.
Rect Shifted(Rect rect, int32_t dx) {
  rect.left = ClampLayoutCoordinate(int64_t{rect.left} + dx);
  rect.right = ClampLayoutCoordinate(int64_t{rect.right} + dx);
  return rect;
}

}  // namespace

// Builds the state and places its first cell at once. A non-null resume_after makes the table
// follow on from that piece at the row of start_cell instead of starting at row 0.
TablesControllerTableState::TablesControllerTableState(TablesController& controller,
                                                       TableCell& start_cell,
                                                       bool first_content_in_parent_cell,
                                                       bool simple_view,
                                                       TableViewInfo* resume_after)
    : TablesControllerStateBase(controller),
      converter_(start_cell.Table()
                     ->PieceTable()
                     ->CustomPieceTable::DocumentModel()
                     ->ToDocumentLayoutUnitConverter()),
      current_cell_(&start_cell),
      resume_after_(resume_after),
      table_(*start_cell.Table()) {
  TableViewInfoManager* parent = nullptr;
  // Read while this state is still being built, so the controller's current state is the one below
  // it. If that is a table's state, its manager becomes the parent that CanFitRowToColumn climbs
  // to.
  if (controller.StateCount() > 1) {
    if (auto* below = dynamic_cast<TablesControllerTableState*>(&controller.State()))
      parent = &below->GetTableViewInfoManager();
  }
  manager_ = controller.CreateTableViewInfoManager(parent, controller.GetPageController(),
                                                   controller.GetRowsController());
  // Needs manager_, which starts the piece and supplies the grid widths, so it comes last.
  PrepareTableLayout(first_content_in_parent_cell, simple_view);
}

TablesControllerTableState::~TablesControllerTableState() {
  // A kept table setup can share the grid and outlive this state, so the remembered row is cleared
  // rather than left pointing into the model.
  if (grid_) grid_->VerticalBorders().RememberBordersOfRow(nullptr);
  // The parent column controller counts its children: this table's goes with its state.
  if (TableCellColumnController* columns = manager_ ? manager_->ColumnController() : nullptr)
    if (CustomColumnController* parent = columns->Parent()) parent->RemoveChild(columns);
}

const CustomTableCell* TablesControllerTableState::CurrentCell() const { return current_cell_; }

Table* TablesControllerTableState::CurrentTable() const {
  return current_cell_ ? current_cell_->Table() : nullptr;
}

// Clamped twice: to 32 bits before the conversion and to the layout's coordinate range after it.
// Sums of model values can therefore be passed in as 64 bits.
int32_t TablesControllerTableState::Layout(int64_t model_value) const {
  return ClampLayoutCoordinate(converter_.ToLayoutUnits(ClampToInt32(model_value)));
}

// This and the three margins below are in model units, with 0 for a null cell; callers put them
// through Layout before mixing them with layout coordinates.
int32_t TablesControllerTableState::GetActualCellTopMargin(const TableCell* cell) {
  return cell ? Table::GetLayoutMarginValue(cell->GetActualTopMargin()) : 0;
}

int32_t TablesControllerTableState::GetActualCellBottomMargin(const TableCell* cell) {
  return cell ? Table::GetLayoutMarginValue(cell->GetActualBottomMargin()) : 0;
}

int32_t TablesControllerTableState::GetActualCellLeftMargin(const TableCell* cell) {
  return cell ? Table::GetLayoutMarginValue(cell->GetActualLeftMargin()) : 0;
}

int32_t TablesControllerTableState::GetActualCellRightMargin(const TableCell* cell) {
  return cell ? Table::GetLayoutMarginValue(cell->GetActualRightMargin()) : 0;
}

// --- starting the table ---

int32_t TablesControllerTableState::CalculateTableLeftOffset(const Table& table) const {
  // Result in model units. With a left margin of 108 and a border of 30, half is 15: a nested
  // table, or one matched to the text edge, gets 15, while another gets -108, which brings the
  // cell's text to the column edge. With a margin of 10 the border decides and the offset is -15.
  const TableCell* first = table.FirstRow() ? table.FirstRow()->FirstCell() : nullptr;
  if (!first) return 0;
  const TableBorderCalculator borders;
  const int32_t half =
      TableCellVerticalBorderCalculator(table).GetLeftBorderWidth(borders, *first, false) / 2;
  if (table.NestedLevel() > 0 ||
      Rows().GetRowsTablesController().MatchHorizontalTableIndentsToTextEdge())
    return half;
  return -std::max(GetActualCellLeftMargin(first), half);
}

std::unique_ptr<TableCellVerticalAnchor> TablesControllerTableState::CreateSeparatorAnchor(
    int32_t separator_index, int32_t position) const {
  // Borders and the indent below the separator come from the grid, so only the position is the
  // caller's. The top text indent is left for the caller to set.
  const TableLayoutGrid::SeparatorFormatting& separator =
      grid_->Separator(converter_, separator_index);
  return std::make_unique<TableCellVerticalAnchor>(position, separator.bottom_text_indent,
                                                   separator.borders);
}

// The order matters throughout: the piece must exist before the grid is attached, the row
// separator before cell bounds are computed from it, and the column controller before the first
// cell starts.
void TablesControllerTableState::PrepareTableLayout(bool first_content_in_parent_cell,
                                                    bool simple_view) {
  RowsController& rows = Rows();
  Column& column = *rows.CurrentColumn();
  const Rect column_bounds = column.Bounds();
  const MergedTableProperties merged = table_.GetMergedWithStyleTableProperties();
  const int32_t relative_indent = CalculateTableLeftOffset(table_);
  // An indent counts only for a left-aligned table and only when given in model units; otherwise
  // just the relative offset remains.
  const int32_t indent =
      merged.Info().general_settings.table_alignment == RichEditTableRowAlignment::Left
          ? ModelUnitsValue(merged.Info().table_indent)
          : 0;
  int32_t left_offset = Layout(int64_t{indent} + relative_indent);
  const TableRow* first_row = table_.FirstRow();
  const TableCell* first_cell = first_row ? first_row->FirstCell() : nullptr;
  const int32_t right_cell_margin = Layout(GetActualCellRightMargin(first_cell));
  int32_t edge = 0;
  if (rows.GetRowsTablesController().MatchHorizontalTableIndentsToTextEdge() && first_row &&
      first_row->LastCell()) {
    const TableBorderCalculator borders;
    edge = Layout(TableCellVerticalBorderCalculator(table_).GetRightBorderWidth(
        borders, *first_row->LastCell()));
  }
  int32_t top = rows.CurrentRow()->Bounds().top;
  const WidthUnitType width_type = table_.GetActualPreferredWidth().type;
  TableViewInfo* piece = nullptr;
  TextArea area;
  // Rows before this index were laid out on earlier pieces; a fresh table starts at 0.
  const int32_t first_row_index = resume_after_ ? std::max(0, current_cell_->RowIndex()) : 0;
  // Without a preferred width the text area has to be known before StartNewTable, which receives
  // it, so the row is moved first with a minimal width of 1. With a preferred width the table
  // starts in the column's own area, and the row is then moved with the full column width.
  if (width_type == WidthUnitType::Nil || width_type == WidthUnitType::Auto) {
    top = rows.GetRowsTablesController().MoveCurrentRowDownToFitTable(1, top);
    area = rows.GetRowsTablesController().GetTextAreaForTable();
    piece = manager_->StartNewTable(table_, left_offset, right_cell_margin,
                                    first_content_in_parent_cell, area, max_table_width_,
                                    first_row_index);
  } else {
    area = {column_bounds.left, ClampLayoutCoordinate(int64_t{column_bounds.right} - edge)};
    piece = manager_->StartNewTable(table_, left_offset, right_cell_margin,
                                    first_content_in_parent_cell, area, max_table_width_,
                                    first_row_index);
    top = rows.GetRowsTablesController().MoveCurrentRowDownToFitTable(column_bounds.Width(), top);
    area = rows.GetRowsTablesController().GetTextAreaForTable();
  }
  // Kept relative to the column: a column at 100 with a text area starting at 130 gives 30, which
  // also moves the table's left offset by 30.
  piece->SetTextAreaOffset(ClampLayoutCoordinate(int64_t{area.start} - column_bounds.left));
  left_offset = ClampLayoutCoordinate(int64_t{left_offset} + piece->TextAreaOffset());
  TableLayoutGrid::Options options;
  options.left_offset = left_offset;
  options.max_table_width = max_table_width_;
  options.simple_view = simple_view;
  if (table_.NestedLevel() <= 0)
    options.right_alignment_margin = Layout(GetActualCellLeftMargin(first_cell));
  // The grid and positions made when the table was laid out before, for the same grid of the
  // model: the edits since were checked against them (TablesController::CheckTableSetups).
  const std::shared_ptr<const TableGrid>& model_grid = manager_->SharedTableGrid();
  TableSetup* setup = Controller().FindTableSetup(table_);
  // Reuse needs the very same shared model grid, not just an equal one, equal options and an
  // unchanged row count. If one of these differs, or no model grid exists, grid and border
  // positions are computed anew and kept in place of the old setup.
  if (!setup || !model_grid || setup->columns != model_grid || !(setup->options == options) ||
      setup->grid->RowCount() != table_.Rows().Count()) {
    auto made = std::make_unique<TableSetup>();
    made->table = &table_;
    made->columns = model_grid;
    made->options = options;
    made->grid = std::make_shared<TableLayoutGrid>(table_);
    made->positions =
        made->grid->CreateVerticalBorderPositions(manager_->GridColumnWidths(), options);
    setup = &Controller().KeepTableSetup(std::move(made));
  }
  grid_ = setup->grid;
  // The manager gets a plain pointer; grid_ shares ownership and keeps the grid alive for as long
  // as this state lives.
  manager_->SetLayoutGrid(grid_.get());
  piece->SetVerticalBorderPositions(setup->positions);
  piece->SetLeftOffset(left_offset);
  piece->SetModelRelativeIndent(relative_indent);

  TableCell& cell = *current_cell_;
  current_row_ = cell.Row();
  // The kept grid may have remembered a row of an earlier layout, before edits.
  grid_->VerticalBorders().RememberBordersOfRow(current_row_);
  // Taken before the row is moved to the first cell's text top. LeaveCurrentTable puts these
  // bounds back when the table is undone for a restart.
  row_bounds_before_table_start_ = rows.CurrentRow()->Bounds();
  const int32_t start_row = std::max(0, cell.RowIndex());
  // Either branch sets the separator above the start row, from which CalculateCellBounds below
  // takes the cell's top.
  if (resume_after_)
    FollowOnFrom(*piece, start_row);
  else
    manager_->SetRowSeparator(start_row, CreateSeparatorAnchor(start_row, top));

  const LayoutGridRectangle* rectangle = grid_->Find(cell);
  const TableLayoutGrid::CellInsets insets = grid_->Insets(cell);
  const Rect cell_bounds = CalculateCellBounds(cell, insets);
  const Rect text_bounds = CalculateCellTextBounds(cell_bounds, insets);
  // The column controller wants the left edge relative to the parent column, while the bounds here
  // are absolute: text at 150 in a column at 100 is passed as 50.
  const int32_t text_left = ClampLayoutCoordinate(int64_t{text_bounds.left} - column_bounds.left);
  auto columns =
      MakeRef<TableCellColumnController>(rows.ColumnController(), column, text_left,
                                         text_bounds.top, text_bounds.Width(), piece, &cell);
  rows.SetColumnController(*columns);
  manager_->SetColumnController(columns.Get());
  if (rectangle) manager_->StartNextCell(cell, cell_bounds, *rectangle, text_bounds);
  MoveCurrentRowTo(text_bounds.top);
  // An empty cell already reaches down to its text top. With the separator at 500 and an indent of
  // 20 the cell's bottom starts at 520, and later rows can only lower it.
  if (const TableCellVerticalAnchor* anchor = manager_->GetRowStartAnchor(start_row))
    manager_->SetCurrentCellBottom(anchor->VerticalPosition() + anchor->BottomTextIndent());
  rows.SetCurrentColumn(columns->GetStartColumn());
  rows.OnCellStart();
  current_cell_row_count_ = 0;
}

// Overwrites the positions and offsets just computed for this column with those of the piece
// before, so that the columns of both pieces line up, and links the two in both directions.
void TablesControllerTableState::FollowOnFrom(TableViewInfo& piece, int32_t start_row) {
  TableViewInfo& previous = *resume_after_;
  piece.SetVerticalBorderPositions(previous.GetVerticalBorderPositions());
  piece.SetLeftOffset(previous.LeftOffset());
  piece.SetTextAreaOffset(previous.TextAreaOffset());
  piece.SetModelRelativeIndent(previous.ModelRelativeIndent());
  previous.SetNextTableViewInfo(&piece);
  piece.SetPrevTableViewInfo(&previous);
  // The separator above the row where the page before left it; the row's top is the column's.
  const TableCellVerticalAnchor* above =
      TableViewInfoManager::GetRowSeparatorAnchor(previous, start_row);
  // Only the position is new: the indent below the separator and the borders are carried over.
  // Without an earlier separator the indent is 0.
  manager_->SetRowSeparator(
      start_row, std::make_unique<TableCellVerticalAnchor>(
                     piece.GetColumn().Bounds().top, above ? above->BottomTextIndent() : 0,
                     manager_->CloneAnchorCellBorders(above)));
}

// Absolute bounds: the grid rectangles are relative to the column the row starts in.
Rect TablesControllerTableState::CalculateCellBounds(
    const TableCell& cell, const TableLayoutGrid::CellInsets& insets) const {
  // A cell the grid does not know gets empty bounds. Otherwise its top is the separator above plus
  // the indent below it, so that separator should be set first; without it the current row's top
  // stands in.
  const LayoutGridRectangle* rectangle = grid_->Find(cell);
  if (!rectangle) return {};
  const TableCellVerticalAnchor* anchor = manager_->GetRowStartAnchor(rectangle->row_index);
  const int32_t text_top =
      anchor
          ? ClampLayoutCoordinate(int64_t{anchor->VerticalPosition()} + anchor->BottomTextIndent())
          : Rows().CurrentRow()->Bounds().top;
  // A row may have started in a column before the current one, so its own start column gives the
  // shift, and the current column only when none is recorded.
  Column* column = manager_->GetRowStartColumn(rectangle->row_index);
  if (!column) column = Rows().CurrentColumn();
  return Shifted(TableLayoutGrid::CalculateCellBounds(cell, *rectangle, text_top, converter_,
                                                      grid_->VerticalBorders(), insets),
                 column ? column->Bounds().left : 0);
}

Rect TablesControllerTableState::CalculateCellTextBounds(
    const Rect& cell_bounds, const TableLayoutGrid::CellInsets& insets) const {
  return TableLayoutGrid::CalculateCellTextBounds(cell_bounds, converter_, insets);
}

// Moves the row without changing its height; the bottom is clamped, so only a row at the
// coordinate limit gets shorter. No current row means nothing to move.
void TablesControllerTableState::MoveCurrentRowTo(int32_t top) {
  Row* row = Rows().CurrentRow();
  if (!row) return;
  Rect bounds = row->Bounds();
  const int32_t height = bounds.Height();
  bounds.top = top;
  bounds.bottom = ClampLayoutCoordinate(int64_t{top} + height);
  row->SetBounds(bounds);
}

// --- switching cells ---

TableCell* TablesControllerTableState::OuterCellOfThisLevel(TableCell* cell) const {
  // Nesting comes from files: the walk is bounded by the depth it can climb.
  for (int32_t guard = 0; cell && cell->Table() &&
                          cell->Table()->NestedLevel() > table_.NestedLevel() && guard < 1 << 20;
       ++guard)
    cell = cell->Table()->ParentCell();
  // Null when the climb leaves the outermost table. The cell can also belong to a different table
  // of the same level, so callers compare its table with table_.
  return cell;
}

// Brings the layout to the given cell: it changes cells inside this table, starts a nested table
// for a deeper cell, or leaves this table for a cell outside it. After LeaveCurrentTable nothing
// of this state is used, since leaving may end it.
void TablesControllerTableState::EnsureCurrentCell(const CustomTableCell* custom_cell) {
  auto* cell = const_cast<TableCell*>(dynamic_cast<const TableCell*>(custom_cell));
  TablesController& controller = Controller();
  // First call after a roll-back to a row. The cell is entered even if it equals current_cell_,
  // because its rows were removed; the equality test further down would skip it.
  if (restart_from_ == TableRestartFrom::CellStart && cell) {
    TableCell* own = OuterCellOfThisLevel(cell);
    if (own && own->Table() == &table_) {
      // restart_from_ is still CellStart during this call, which keeps ChangeCurrentCell from
      // finishing the cell that was rolled back. It may be reset only afterwards.
      ChangeCurrentCell(*own);
      restart_from_ = TableRestartFrom::NoRestart;
      if (cell->Table()->NestedLevel() > table_.NestedLevel()) controller.StartNewTable(cell);
      return;
    }
    restart_from_ = TableRestartFrom::NoRestart;
  }
  if (cell == current_cell_) return;
  if (!cell || cell == table_.ParentCell()) {
    controller.LeaveCurrentTable(cell);
    return;
  }
  if (cell->Table() == &table_) {
    ChangeCurrentCell(*cell);
    return;
  }
  if (cell->Table()->NestedLevel() > table_.NestedLevel()) {
    // The cell lies in a nested table, so the cell of this table that encloses it must be current
    // before the nested table starts, or the nested table would be placed in the wrong cell.
    TableCell* own = OuterCellOfThisLevel(cell);
    if (own != current_cell_) {
      if (!own || own->Table() != &table_) {
        controller.LeaveCurrentTable(cell);
        return;
      }
      ChangeCurrentCell(*own);
    }
    controller.StartNewTable(cell);
    return;
  }
  // What remains is a cell of another table at the same or a shallower level, which cannot be
  // reached from here.
  controller.LeaveCurrentTable(cell);
}

// Used when no cell above has set the row's separator: it is put at the bottom reached by the
// current cell. The manager takes ownership of what it receives, so the separator and the current
// piece's entry are two objects.
void TablesControllerTableState::CreateCurrentRowStartAnchor() {
  const int32_t row_index = current_cell_->RowIndex();
  std::unique_ptr<TableCellVerticalAnchor> anchor =
      CreateSeparatorAnchor(row_index, manager_->CurrentCellBottom());
  anchor->SetTopTextIndent(Layout(GetActualCellTopMargin(current_cell_)));
  manager_->SetRowSeparator(row_index,
                            anchor->CloneWithNewVerticalPosition(anchor->VerticalPosition()));
  manager_->SetRowSeparatorForCurrentTableViewInfo(row_index, std::move(anchor));
}

// Finishes the old cell, makes the new one current and points columns and row at it. The old cell
// goes first because its bottom can move the separator from which the new cell's top is computed.
void TablesControllerTableState::ChangeCurrentCell(TableCell& cell) {
  if (restart_from_ == TableRestartFrom::NoRestart) FinishCurrentCell();
  const bool new_row = current_row_ != cell.Row();
  current_cell_ = &cell;
  current_row_ = cell.Row();
  if (new_row) grid_->VerticalBorders().RememberBordersOfRow(current_row_);
  const int32_t row_index = cell.RowIndex();
  if (!manager_->GetRowStartAnchor(row_index)) CreateCurrentRowStartAnchor();
  // Checked once per row, after the previous cell has been finished, so the pieces on earlier
  // pages have their last separators.
  if (new_row) CompletePagesBeforeLast();
  const LayoutGridRectangle* rectangle = grid_->Find(cell);
  // A cell without a place in the grid becomes current, but columns and row stay where they were.
  if (!rectangle) return;
  manager_->BeforeStartNextCell(cell, *rectangle);
  const TableLayoutGrid::CellInsets insets = grid_->Insets(cell);
  const Rect cell_bounds = CalculateCellBounds(cell, insets);
  const Rect text_bounds = CalculateCellTextBounds(cell_bounds, insets);
  manager_->StartNextCell(cell, cell_bounds, *rectangle, text_bounds);
  TableCellColumnController& columns = *manager_->ColumnController();
  // Cells of one row begin in the same column, even when an earlier cell of the row has already
  // run on into later ones.
  Column* start = manager_->GetRowStartColumn(row_index);
  if (!start) start = columns.GetCurrentGeneratedColumn();
  columns.StartNewCell(*start,
                       ClampLayoutCoordinate(int64_t{text_bounds.left} - start->Bounds().left),
                       text_bounds.top, text_bounds.Width(), &cell);
  RowsController& rows = Rows();
  rows.SetCurrentColumn(columns.GetStartColumn());
  rows.OnCellStart();
  MoveCurrentRowTo(text_bounds.top);
  if (const TableCellVerticalAnchor* anchor = manager_->GetRowStartAnchor(row_index))
    manager_->SetCurrentCellBottom(anchor->VerticalPosition() + anchor->BottomTextIndent());
  current_cell_row_count_ = 0;
}

// Turns the height reached by the cell into the separator below it. Several cells can share that
// separator, and each may lower it but not raise it.
void TablesControllerTableState::FinishCurrentCell() {
  if (!current_cell_ || !manager_->CurrentTableViewInfo()) return;
  const TableCell& cell = *current_cell_;
  const LayoutGridRectangle* rectangle = grid_->Find(cell);
  const int32_t row_span = rectangle ? rectangle->row_span : 1;
  // A cell that continues a vertical merge lies inside the merged cell above: it sets no
  // separator of its own.
  if (row_span <= 0) {
    current_cell_row_count_ = 0;
    return;
  }
  const int32_t margin = Layout(grid_->BottomMargin(cell));
  int64_t bottom = int64_t{manager_->CurrentCellBottom()} + margin;
  bool exact = false;
  const RowHeight& height = cell.Row()->Height();
  // The row's height binds only cells that span one row. With a top of 100 and a bottom of 130, a
  // minimum height of 50 gives 150, whereas an exact height of 20 gives 120 although the content
  // reaches further.
  if (row_span == 1 && height.Type() != HeightUnitType::Auto) {
    const int64_t h = Layout(height.Value());
    const int64_t top = manager_->GetCurrentCellTop();
    if (height.Type() == HeightUnitType::Minimum) {
      if (bottom - top < h) bottom = top + h;
    } else {
      bottom = top + h;
      exact = true;
    }
  }
  const int32_t separator = TableViewInfoManager::GetBottomCellRowSeparatorIndex(cell, row_span);
  std::unique_ptr<TableCellVerticalAnchor> anchor;
  if (const TableCellVerticalAnchor* existing = manager_->GetBottomCellAnchor()) {
    // A larger bottom margin than that of the neighbours pushes the separator down by the
    // difference: at 200 with a top indent of 5, a margin of 15 asks for 210. An exact row height
    // excludes this.
    if (existing->TopTextIndent() < margin && !exact) {
      const int64_t position =
          int64_t{existing->VerticalPosition()} + margin - existing->TopTextIndent();
      bottom = std::max(bottom, position);
    }
    const TableCellVerticalAnchor candidate(ClampLayoutCoordinate(bottom),
                                            existing->BottomTextIndent(),
                                            existing->GetSharedCellBorders());
    // GetMaxAnchor returns a top text indent of 0, so the larger of the two margins has to be set
    // on the result.
    anchor = manager_->ColumnController()->GetMaxAnchor(*existing, candidate);
    anchor->SetTopTextIndent(std::max(margin, existing->TopTextIndent()));
  } else {
    anchor = CreateSeparatorAnchor(separator, ClampLayoutCoordinate(bottom));
    anchor->SetTopTextIndent(margin);
    manager_->SetRowSeparator(separator,
                              anchor->CloneWithNewVerticalPosition(anchor->VerticalPosition()));
  }
  // The current piece gets its own copy, with the top indent set explicitly so that the next cell
  // finishing on this separator compares its margin with it.
  if (auto clone = anchor->CloneWithNewVerticalPosition(anchor->VerticalPosition())) {
    clone->SetTopTextIndent(anchor->TopTextIndent());
    manager_->SetRowSeparatorForCurrentTableViewInfo(separator, std::move(clone));
  }
  current_cell_row_count_ = 0;
  manager_->SetCurrentCellBottom(ClampLayoutCoordinate(bottom));
}

// Completes the pieces in order, then takes out a first piece that received no cells. Pieces
// finished early by CompletePagesBeforeLast pass through here again.
void TablesControllerTableState::FinishCurrentTable() {
  RefList<TableViewInfo>& pieces = manager_->GetTableViewInfos();
  for (const Ref<TableViewInfo>& piece : pieces) {
    manager_->FixColumnOverflow();
    piece->Complete();
  }
  if (!pieces.IsEmpty() && pieces.First()->Cells().IsEmpty()) {
    // The first row moved on before a cell was placed here: the table starts on the next piece
    // (or follows on there from the page before).
    if (pieces.Count() > 1) pieces.GetItem(1)->SetPrevTableViewInfo(resume_after_);
    if (resume_after_)
      resume_after_->SetNextTableViewInfo(pieces.Count() > 1 ? pieces.GetItem(1) : nullptr);
    // The extra reference keeps the piece alive while it is being taken out of the lists that hold
    // it.
    const Ref<TableViewInfo> first(pieces.First());
    RemoveTableViewInfoWithContent(first->TopLevelColumn(), *first);
  }
  // A nested table leaves the breaks in place, because the enclosing table may still be rolled
  // back and laid out again with them.
  if (table_.NestedLevel() <= 0) Controller().RemoveAllTableBreaks();
}

// The answer is kept as -1 for unknown, 0 for no and 1 for yes, both here and in the table's
// setup, so that a later layout with the same grid need not walk the paragraphs again.
bool TablesControllerTableState::RowsStayOnTheirPages() {
  if (rows_stay_on_their_pages_ >= 0) return rows_stay_on_their_pages_ != 0;
  TableSetup* setup = Controller().FindTableSetup(table_);
  // A setup holding a different grid does not describe this layout, so it is neither read nor
  // written.
  if (setup && setup->grid != grid_) setup = nullptr;
  if (setup && setup->rows_stay_on_their_pages >= 0) {
    rows_stay_on_their_pages_ = setup->rows_stay_on_their_pages;
    return rows_stay_on_their_pages_ != 0;
  }
  rows_stay_on_their_pages_ = RowsStayOnTheirPagesCore() ? 1 : 0;
  if (setup) setup->rows_stay_on_their_pages = rows_stay_on_their_pages_;
  return rows_stay_on_their_pages_ != 0;
}

// True only for a table without vertical merges, framed paragraphs or floating object anchors.
// Each of these can tie a finished page to content further down, by a roll-back to an earlier row
// or by an object placed elsewhere.
bool TablesControllerTableState::RowsStayOnTheirPagesCore() const {
  for (int32_t r = 0; r < table_.Rows().Count(); ++r) {
    const TableRow& row = *table_.Rows().GetItem(r);
    for (int32_t c = 0; c < row.CellCount(); ++c)
      if (row.GetCell(c)->VerticalMerging() != MergingState::None) return false;
  }
  PieceTable& piece_table = *table_.PieceTable();
  const auto& paragraphs = piece_table.Paragraphs();
  const int32_t first = table_.StartParagraphIndex();
  const int32_t last = std::min(table_.EndParagraphIndex(), paragraphs.Count() - 1);
  if (first < 0) return false;
  for (int32_t p = first; p <= last; ++p) {
    const Paragraph& paragraph = *paragraphs[p];
    if (paragraph.HasFrameProperties()) return false;
    for (int32_t run = paragraph.FirstRunIndex(); run <= paragraph.LastRunIndex(); ++run)
      if (RunIs<FloatingObjectAnchorRun>(piece_table.Runs()[run])) return false;
  }
  return true;
}

namespace {

bool IsColumnOfPage(const Column& column, Page& page) {
  for (int32_t a = 0; a < page.Areas().Count(); ++a) {
    ColumnCollection& columns = page.Areas().GetItem(a)->Columns();
    for (int32_t c = 0; c < columns.Count(); ++c)
      if (columns.GetItem(c) == &column) return true;
  }
  return false;
}

}  // namespace

// Finishes pieces that lie wholly on pages before the last one, so that those pages can be handed
// on while a long table is still being laid out. It applies to top-level tables only.
void TablesControllerTableState::CompletePagesBeforeLast() {
  PageController* pages = Controller().GetPageController();
  Page* last = pages ? pages->LastPage() : nullptr;
  if (table_.NestedLevel() > 0 || !last || !RowsStayOnTheirPages()) return;
  RefList<TableViewInfo>& pieces = manager_->GetTableViewInfos();
  // A roll-back can have removed pieces since the last call, so the count is brought back into
  // range before it is used as an index.
  completed_piece_count_ = std::min(completed_piece_count_, pieces.Count());
  int32_t done = completed_piece_count_;
  // Stops at the first piece on the last page. With pieces on pages 1, 2 and 3 and page 3 last,
  // done becomes 2 and pieces 0 and 1 are completed.
  while (done < pieces.Count() && !IsColumnOfPage(pieces.GetItem(done)->TopLevelColumn(), *last))
    ++done;
  if (done == completed_piece_count_) return;
  // What leaving the table does to each piece, done once the piece can no longer change.
  for (int32_t i = completed_piece_count_; i < done; ++i) {
    TableViewInfo& piece = *pieces.GetItem(i);
    manager_->FixPieceColumnOverflow(piece);
    piece.Complete();
    // Completing drops a last row left without cells (one that moved on whole to the next page),
    // and the separator above it is the piece's last now: fixed to the column as well, as leaving
    // the table fixes it, so that the page is complete as a layout through the table's end leaves
    // it (and compares equal with it).
    manager_->FixPieceColumnOverflow(piece);
  }
  completed_piece_count_ = done;
  // A first piece left without cells is taken out when the table is left: its page waits.
  if (pieces.First()->Cells().IsEmpty()) {
    // Storing 0 turns early completion off for the rest of this state, but not in the kept setup,
    // so a later layout may try again.
    rows_stay_on_their_pages_ = 0;
    return;
  }
  pages->CompleteTablePagesBeforeLast();
}

// --- rows in cells ---

void TablesControllerTableState::UpdateCurrentCellBottom(int32_t bottom) {
  if (!current_cell_) return;
  // The bottom only grows: a short row beside or after a taller one does not pull it back up.
  if (bottom > manager_->CurrentCellBottom()) manager_->SetCurrentCellBottom(bottom);
}

void TablesControllerTableState::UpdateCurrentCellHeight(Row* row) {
  if (!current_cell_ || !row) return;
  UpdateCurrentCellBottom(row->Bounds().bottom);
}

void TablesControllerTableState::AfterMoveRowToNextColumn() {
  manager_->AfterMoveRowToNextColumn();
  // The old bottom belongs to the column just left. Since updates can only raise the value,
  // keeping it could hide the rows placed near the top of the new column.
  manager_->SetCurrentCellBottom(0);
  current_cell_row_count_ = 0;
  manager_->CurrentPositionChanged();
}

// Tells whether a text row ending at last_text_row_bottom may stay in the column.
// FirstCellRowNotFitted asks for the table row to be rolled back, while PlainRowNotFitted lets the
// cell continue in the next column.
CanFitCurrentRowToColumnResult TablesControllerTableState::CanFitRowToColumn(
    int32_t last_text_row_bottom, Column* column) {
  using R = CanFitCurrentRowToColumnResult;
  TablesController& controller = Controller();
  const int32_t column_bottom = column ? column->Bounds().bottom : INT32_MAX;
  const int32_t table_index = manager_->GetCurrentTableViewInfoIndex();
  // A table row too tall for a whole column was marked by a roll-back. Nested tables and rows
  // above the marked separator then fit at any height; from that separator on the text moves to
  // the next column regardless of its size.
  if (const std::optional<int32_t> limit =
          controller.IsInfinityHeight(manager_->GetCurrentTopLevelTableViewInfoIndex())) {
    if (table_.NestedLevel() > 0) return R::RowFitted;
    if (manager_->GetCurrentCellTopAnchorIndex() < *limit) return R::RowFitted;
    manager_->SetCurrentCellHasContent();
    return R::PlainRowNotFitted;
  }
  // The cell already has text here, so it is split at this point and no roll-back is needed. A
  // recorded break replaces the column's bottom: with a break at 700 in a column ending at 900, a
  // row ending at 750 moves on.
  if (current_cell_row_count_ > 0) {
    const std::optional<int32_t> cut = controller.GetTableBreak(table_, table_index);
    return last_text_row_bottom > cut.value_or(column_bottom) ? R::PlainRowNotFitted : R::RowFitted;
  }
  int32_t limit = column_bottom;
  bool found = false;
  // The first table row in a column has no earlier place to be cut at, so breaks are looked up
  // only for later rows.
  if (!manager_->IsFirstTableRowViewInfoInColumn()) {
    const TableCell* cell = current_cell_;
    const TableViewInfoManager* manager = manager_.get();
    // Climbs through the enclosing tables to find a break, since a nested table at the very start
    // of its parent cell is cut where the parent's row is.
    for (int32_t guard = 0; cell && manager && guard < 1 << 20; ++guard) {
      // Each table's cut is kept by the index of its own piece: the parent's piece holding the
      // cell, not this table's.
      if (const std::optional<int32_t> cut =
              controller.GetTableBreak(*cell->Table(), manager->GetCurrentTableViewInfoIndex())) {
        found = true;
        limit = *cut;
      }
      if (cell->VerticalMerging() == MergingState::Restart &&
          cell->GetVerticalSpanCells().size() > 1) {
        // A cell merged over several rows may run past the column unless a break was recorded
        // exactly at its top, as its later rows can continue on the next page.
        if (!found || manager_->GetCurrentCellTop() != limit) return R::RowFitted;
      }
      // The climb goes on only while this cell is in the first row and the first piece of a table
      // that opens its parent cell; otherwise a break further out does not start here.
      if (found || manager->GetCurrentCellTopAnchorIndex() > 0 ||
          !manager->IsCurrentCellViewInfoFirst() || !manager->IsFirstContentInParentCell())
        break;
      manager = manager->GetParentTableViewInfoManager();
      cell = cell->Table()->ParentCell();
    }
  }
  if (!found) {
    // A row that must be a given height takes the next page whole when that height is not left
    // here, as long as the page offers more room; a row first on its page is split as before.
    int64_t needed = last_text_row_bottom;
    // With a cell top of 800, a row height of 150 and a column ending at 900, even a text row
    // ending at 820 gives 950, so the whole row moves on.
    if (table_.NestedLevel() == 0 && !manager_->IsFirstTableRowViewInfoInColumn())
      needed = std::max(needed, RowHeightBottom());
    return needed > column_bottom ? R::FirstCellRowNotFitted : R::RowFitted;
  }
  if (last_text_row_bottom > limit) {
    // Marks the cell as having content although nothing was placed in this column: it starts here
    // and its text continues in the next one.
    manager_->SetCurrentCellHasContent();
    return R::PlainRowNotFitted;
  }
  return R::RowFitted;
}

// Where the current cell's row ends at the least: its top plus the row's exact or minimum height
// (none for a cell merged down over rows, whose rows' heights do not bind it).
int64_t TablesControllerTableState::RowHeightBottom() const {
  // INT64_MIN loses against the text row's bottom in the caller's std::max, so it stands for no
  // required height.
  if (!current_cell_ || !current_cell_->Row()) return INT64_MIN;
  const LayoutGridRectangle* rectangle = grid_->Find(*current_cell_);
  if (rectangle && rectangle->row_span != 1) return INT64_MIN;
  const RowHeight& height = current_cell_->Row()->Height();
  if (height.Type() == HeightUnitType::Auto) return INT64_MIN;
  return int64_t{manager_->GetCurrentCellTop()} + Layout(height.Value());
}

// --- roll-back ---

int32_t TablesControllerTableState::GetRestartRowIndex() const {
  return GetRestartRowIndex(current_cell_ ? current_cell_->RowIndex() : 0);
}

// Goes up until no cell of the row continues a merge from above, because a merged cell must be
// laid out again from its start. If row 5 continues a merge from row 3, and row 3 one from row 1,
// the result is 1. An empty table gives 0.
int32_t TablesControllerTableState::GetRestartRowIndex(int32_t row_index) const {
  int32_t result = std::clamp(row_index, 0, std::max(0, table_.Rows().Count() - 1));
  for (int32_t guard = 0; result > 0 && guard < table_.Rows().Count(); ++guard) {
    const TableRow& row = *table_.Rows().GetItem(result);
    int32_t smallest = result;
    for (int32_t c = 0; c < row.CellCount(); ++c) {
      TableCell* cell = row.GetCell(c);
      // The current cell is passed over, so a merge it continues does not move the restart by
      // itself.
      if (cell == current_cell_ || cell->VerticalMerging() != MergingState::Continue) continue;
      if (TableCell* first = table_.GetFirstCellInVerticalMergingGroup(cell))
        smallest = std::min(smallest, first->RowIndex());
    }
    if (smallest == result) break;
    result = smallest;
  }
  return std::max(0, result);
}

// Continuing cells are avoided because their place belongs to the merged cell above. Row 0 and an
// index out of range both give the table's first paragraph, and a table without cells gives 0.
int32_t TablesControllerTableState::GetRowRestartParagraphIndex(int32_t row_index) const {
  if (row_index > 0 && row_index < table_.Rows().Count()) {
    const TableRow& row = *table_.Rows().GetItem(row_index);
    for (int32_t c = 0; c < row.CellCount(); ++c)
      if (row.GetCell(c)->VerticalMerging() != MergingState::Continue)
        return row.GetCell(c)->StartParagraphIndex();
    // A row made only of continuing cells restarts at its first cell.
    if (row.FirstCell()) return row.FirstCell()->StartParagraphIndex();
  }
  const TableCell* first = table_.FirstRow() ? table_.FirstRow()->FirstCell() : nullptr;
  return first ? first->StartParagraphIndex() : 0;
}

// Drops the rows from row_index on and returns the paragraph to restart at. Restarting inside the
// table keeps this state for the next EnsureCurrentCell; restarting at row 0 undoes the table and
// removes the state.
int32_t TablesControllerTableState::RollbackToRow(int32_t row_index) {
  manager_->RemoveAllInvalidRowsOnColumnOverfull(row_index);
  // Read before the state can be freed below; the last return likewise uses only locals.
  const int32_t paragraph = GetRowRestartParagraphIndex(row_index);
  if (row_index > 0 && row_index < table_.Rows().Count() &&
      table_.Rows().GetItem(row_index)->FirstCell()) {
    restart_from_ = TableRestartFrom::CellStart;
    return paragraph;
  }
  restart_from_ = TableRestartFrom::TableStart;
  const bool nested = table_.NestedLevel() > 0;
  LeaveCurrentTable(true, nested);
  Controller().ReturnToPrevState();  // frees this state
  // For a nested table -1 reports that there is no paragraph to restart at on this level, since
  // the enclosing table's layout has to be rolled back too.
  return nested ? -1 : paragraph;
}

int32_t TablesControllerTableState::RollbackToStartOfRowTableOnFirstCellRowColumnOverfull(
    bool first_table_row_view_info_in_column, bool inner_most_table) {
  // If the row did not fit even at the top of a column, moving it again would repeat without end,
  // so a top-level table marks it as unlimited in height and lays it out once more. Otherwise the
  // cell's top is recorded as the break, and the next pass cuts there.
  TablesController& controller = Controller();
  int32_t restart_row = 0;
  if (first_table_row_view_info_in_column) {
    // A nested table sets no mark and restarts at row 0, which removes it and passes the roll-back
    // to the enclosing table.
    if (table_.NestedLevel() <= 0) {
      controller.AddInfinityTableBreak(manager_->GetCurrentTableViewInfoIndex(),
                                       manager_->GetCurrentCellBottomAnchorIndex());
      restart_row = GetRestartRowIndex();
    }
  } else {
    // Only the innermost table records the break; the tables around it roll back without adding
    // breaks of their own.
    if (inner_most_table)
      controller.AddTableBreak(table_, manager_->GetCurrentTableViewInfoIndex(),
                               manager_->GetCurrentCellTop());
    restart_row = GetRestartRowIndex();
  }
  return RollbackToRow(restart_row);
}

// --- leaving the table ---

void TablesControllerTableState::LeaveCurrentTable(bool before_restart, bool rollback_parent) {
  // Before a restart nothing is finished, since the rows and separators are about to be thrown
  // away. Otherwise the last cell must be finished first, because the table's bottom follows from
  // it.
  if (!before_restart) {
    FinishCurrentCell();
    FinishCurrentTable();
  }
  manager_->LeaveCurrentTable(before_restart);
  RowsController& rows = Rows();
  TableCellColumnController* columns = manager_->ColumnController();
  current_cell_ = nullptr;
  if (!columns || !columns->Parent()) return;
  // Boxes left in the current row were measured for the cell and must not be carried into the
  // column outside the table.
  if (Row* row = rows.CurrentRow(); row && !row->Boxes().IsEmpty()) row->Boxes().Clear();
  rows.SetColumnController(*columns->Parent());
  // A finished table continues in the last column it reached. An undone one goes back to the
  // column it started in, or to the current one when the parent is rolled back as well.
  Column* column = !before_restart   ? columns->GetLastGeneratedColumn()
                   : rollback_parent ? columns->GetCurrentGeneratedColumn()
                                     : columns->GetFirstGeneratedColumn();
  if (column) rows.SetCurrentColumn(column);
  Row* row = rows.CurrentRow();
  if (!row) return;
  // The row returns to where it stood before the first cell, so that the next attempt begins from
  // the same position.
  if (before_restart) {
    row->SetBounds(row_bounds_before_table_start_);
    return;
  }
  Rect bounds = row->Bounds();
  const int32_t height = bounds.Height();
  // Text after the table starts at its bottom. The row keeps its height but takes the column's
  // full width again, as it still has the edges of the last cell.
  bounds.top = manager_->GetLastTableBottom();
  bounds.bottom = ClampLayoutCoordinate(int64_t{bounds.top} + height);
  if (column) {
    bounds.left = column->Bounds().left;
    bounds.right = column->Bounds().right;
  }
  row->SetBounds(bounds);
}

}  // namespace qw
