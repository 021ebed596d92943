#include "layout/formatter/tables_controller.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "layout/boxes/document_layout.h"
#include "layout/formatter/column_controller.h"
#include "layout/formatter/page_controllers.h"
#include "layout/formatter/paragraph_content_boxes.h"
#include "layout/formatter/rows_controller.h"
#include "layout/formatter/table_state.h"
#include "layout/formatter/table_view_info_manager.h"
#include "layout/tables/table_layout_grid.h"
#include "layout/tables/table_view_infos.h"
#include "model/core/custom_document_model.h"
#include "model/document/piece_table.h"
#include "model/drawing/floating_object_anchor_run.h"
#include "model/story/simple_paragraph.h"
#include "model/story/story_tables_base.h"
#include "model/story/visible_text_filter.h"
#include "model/tables/table.h"
#include "model/tables/table_grid.h"
#include "model/tables/table_grid_calculator.h"
#include "model/tables/table_widths_calculator.h"

namespace qw {

void TablesControllerNoTableState::EnsureCurrentCell(const CustomTableCell* cell) {
  if (!cell) return;
  if (PageController* pages = Controller().GetPageController()) pages->BeginTableFormatting(cell);
  Controller().StartNewTable(cell);
}

CanFitCurrentRowToColumnResult TablesControllerNoTableState::CanFitRowToColumn(
    int32_t last_text_row_bottom, Column* column) {
  const Column* current = Controller().GetRowsController().CurrentColumn();
  if (current && !current->Rows().IsEmpty() && column &&
      last_text_row_bottom > column->Bounds().bottom)
    return CanFitCurrentRowToColumnResult::PlainRowNotFitted;
  return CanFitCurrentRowToColumnResult::RowFitted;
}

TablesController::TablesController(PageController* page_controller, RowsController& rows_controller)
    : page_controller_(page_controller),
      rows_controller_(rows_controller),
      owed_moves_(std::make_shared<OwedMoves>()) {
  states_.push_back(std::make_unique<TablesControllerNoTableState>(*this));
}

TablesController::~TablesController() {
  // Innermost first: a nested table's state tells its parent's column controller it goes, and
  // that controller is the outer table's.
  while (!states_.empty()) states_.pop_back();
}

void TablesController::BeginParagraph(const Paragraph& paragraph) {
  State().EnsureCurrentCell(paragraph.GetCellCore());
}

CanFitCurrentRowToColumnResult TablesController::CanFitRowToColumn(int32_t last_text_row_bottom,
                                                                   Column* column) {
  return State().CanFitRowToColumn(last_text_row_bottom, column);
}

CanFitCurrentRowToColumnResult TablesController::CanFitFloatingObjectInTableRow(int32_t bottom,
                                                                                Column* column) {
  return State().CanFitFloatingObjectInTableRow(bottom, column);
}

void TablesController::BeforeMoveRowToNextColumn() {
  for (auto& state : states_) state->BeforeMoveRowToNextColumn();
}

void TablesController::AfterMoveRowToNextColumn() {
  for (auto& state : states_) state->AfterMoveRowToNextColumn();
}

void TablesController::UpdateCurrentCellBottom(int32_t bottom) {
  for (auto& state : states_) state->UpdateCurrentCellBottom(bottom);
}

void TablesController::UpdateCurrentCellHeight() {
  for (auto& state : states_) state->UpdateCurrentCellHeight(rows_controller_.CurrentRow());
}

void TablesController::OnCurrentRowFinished() {
  for (auto& state : states_) state->OnCurrentRowFinished();
}

void TablesController::EndParagraph(Row* last_row) {
  for (auto it = states_.rbegin(); it != states_.rend(); ++it) (*it)->EndParagraph(last_row);
}

int32_t TablesController::RollbackToStartOfRowTableOnFirstCellRowColumnOverfull() {
  // Asked from the innermost table outwards; the first that names a paragraph decides. A nested
  // table that removes itself answers -1 and hands the roll-back to the enclosing one.
  const int32_t count = StateCount();
  bool first = false;
  if (count >= 2) {
    if (auto* top = dynamic_cast<TablesControllerTableState*>(&State()))
      first = top->IsFirstTableRowViewInfoInColumn();
  }
  for (int32_t i = count - 1; i >= 0; --i) {
    if (i >= StateCount()) continue;
    const int32_t paragraph =
        GetState(i).RollbackToStartOfRowTableOnFirstCellRowColumnOverfull(first, i == count - 1);
    if (paragraph >= 0) return paragraph;
  }
  return 0;
}

namespace {

// Deeper nesting than any file can hold; the climb through parent cells stops there.
constexpr int32_t kMaxCellClimb = 4096;

}  // namespace

// The state (by index) and row where layout goes back to for text at the paragraph, or false.
bool TablesController::FindRestartRow(int32_t paragraph_index, int32_t& state_index,
                                      int32_t& row_index) const {
  const ParagraphCollection& paragraphs = rows_controller_.GetPieceTable().Paragraphs();
  if (paragraph_index < 0 || paragraph_index >= paragraphs.Count()) return false;
  const auto* cell = AsTableCell(paragraphs[paragraph_index]->GetCellCore());
  // The innermost cell of the paragraph in an open table.
  state_index = -1;
  for (int32_t depth = 0; cell && depth < kMaxCellClimb && state_index < 0; ++depth) {
    for (int32_t i = StateCount() - 1; i >= 1; --i) {
      const auto* state = dynamic_cast<const TablesControllerTableState*>(&GetState(i));
      if (!state || &state->GetTable() != cell->Table()) continue;
      state_index = i;
      row_index = cell->RowIndex();
      break;
    }
    if (state_index < 0) cell = cell->Table()->ParentCell();
  }
  if (state_index < 0) return false;
  // Row 0 of a nested table: the row of its parent cell in the enclosing table.
  for (;;) {
    const auto* state = dynamic_cast<const TablesControllerTableState*>(&GetState(state_index));
    if (!state) return false;
    row_index = state->GetRestartRowIndex(row_index);
    const TableCell* parent = state->GetTable().ParentCell();
    if (row_index > 0 || state_index <= 1 || !parent) return true;
    --state_index;
    row_index = parent->RowIndex();
  }
}

int32_t TablesController::GetRestartParagraphDueFloatingObject(int32_t paragraph_index) const {
  int32_t state_index = 0;
  int32_t row_index = 0;
  if (!FindRestartRow(paragraph_index, state_index, row_index)) return -1;
  return dynamic_cast<const TablesControllerTableState&>(GetState(state_index))
      .GetRowRestartParagraphIndex(row_index);
}

int32_t TablesController::RollbackDueFloatingObject(int32_t paragraph_index) {
  int32_t state_index = 1;
  int32_t row_index = 0;
  const bool found = FindRestartRow(paragraph_index, state_index, row_index);
  if (!found) {
    state_index = 1;
    row_index = 0;
  }
  // The deeper tables are left from their start, each handing the roll-back to the one below.
  while (StateCount() - 1 > state_index) {
    auto* state = dynamic_cast<TablesControllerTableState*>(&State());
    if (!state) return -1;
    state->RollbackToRow(0);
  }
  auto* state = StateCount() - 1 == state_index
                    ? dynamic_cast<TablesControllerTableState*>(&State())
                    : nullptr;
  if (!state) return -1;
  const int32_t paragraph = state->RollbackToRow(row_index);
  return found ? paragraph : -1;
}

bool TablesController::IsTableOpen(const Table* table) const {
  for (int32_t i = 1; i < StateCount(); ++i)
    if (const auto* state = dynamic_cast<const TablesControllerTableState*>(&GetState(i));
        state && &state->GetTable() == table)
      return true;
  return false;
}

std::unique_ptr<TableViewInfoManager> TablesController::CreateTableViewInfoManager(
    TableViewInfoManager* parent, PageController* page_controller,
    RowsController& rows_controller) {
  return std::make_unique<TableViewInfoManager>(parent, page_controller, rows_controller);
}

void TablesController::Reset() { ClearInvalidatedContent(); }

namespace {

// Setups kept at most: a document of many tables keeps those laid out last.
constexpr size_t kMaxTableSetups = 32;

// Whether the paragraph holds what keeps a table's rows from completing pages early.
bool HoldsFrameOrFloatingObject(const PieceTable& story, const Paragraph& paragraph) {
  if (paragraph.HasFrameProperties()) return true;
  for (int32_t run = paragraph.FirstRunIndex(); run <= paragraph.LastRunIndex(); ++run)
    if (RunIs<FloatingObjectAnchorRun>(story.Runs()[run])) return true;
  return false;
}

}  // namespace

TableSetup* TablesController::FindTableSetup(const Table& table) {
  auto it = std::find_if(
      table_setups_.begin(), table_setups_.end(),
      [&](const std::unique_ptr<TableSetup>& setup) { return setup->table == &table; });
  if (it == table_setups_.end()) return nullptr;
  std::rotate(it, it + 1, table_setups_.end());
  return table_setups_.back().get();
}

std::vector<std::weak_ptr<const TableLayoutGrid>> TablesController::SetupGrids() const {
  std::vector<std::weak_ptr<const TableLayoutGrid>> grids;
  grids.reserve(table_setups_.size());
  for (const std::unique_ptr<TableSetup>& setup : table_setups_) grids.emplace_back(setup->grid);
  return grids;
}

TableSetup& TablesController::KeepTableSetup(std::unique_ptr<TableSetup> setup) {
  std::erase_if(table_setups_, [&](const std::unique_ptr<TableSetup>& kept) {
    return kept->table == setup->table;
  });
  if (table_setups_.size() >= kMaxTableSetups) table_setups_.erase(table_setups_.begin());
  table_setups_.push_back(std::move(setup));
  return *table_setups_.back();
}

void TablesController::ForgetTableSetups() {
  // What is laid out again now may take the boxes of rows that owe a move.
  SettleOwedMoves(nullptr);
  table_setups_.clear();
}

namespace {

// Whether the cells whose content changed since the table's grid was made (measured anew here)
// leave every column as wide as it was, without making the grid again: in a table of automatic
// layout without spanning or merged cells or widths in percent, a cell without a preferred width
// adds its widths to its column's only as the larger of the two, so a cell that was narrower than
// its column in both and stays no wider leaves the column as it is. The table's rows and cells are
// the grid's, and each cell is read through only once found at its place.
bool ChangedCellsLeaveTheColumns(Table& table, TableLayoutInfo& info,
                                 TableWidthsCalculator& widths) {
  if (info.grid_outdated || info.changed_cells.empty() || info.simple_view ||
      table.TableLayout() != RichEditTableLayoutType::Autofit || !info.table_grid)
    return false;
  const std::vector<TableGridColumn>& columns = info.table_grid->columns;
  const auto percent = [](const WidthUnitInfo& width) {
    return width.type == WidthUnitType::FiftiethsOfPercent;
  };
  int64_t cells = 0;
  bool plain = true;
  table.ForEachRow([&](TableRow& row) {
    cells += row.CellCount();
    plain = plain && !percent(row.WidthBefore().Info()) && !percent(row.WidthAfter().Info());
    row.ForEachCell([&](TableCell& cell) {
      plain = plain && cell.ColumnSpan() == 1 && cell.VerticalMerging() == MergingState::None &&
              !percent(cell.PreferredWidth().Info());
    });
  });
  if (!plain || table.Rows().Count() != info.row_count || cells != info.cell_count) return false;
  for (const auto& [key, changed] : info.changed_cells) {
    if (!changed.before || changed.row < 0 || changed.row >= table.Rows().Count()) return false;
    TableRow& row = *table.Rows().GetItem(changed.row);
    if (changed.index < 0 || changed.index >= row.CellCount() || row.GetCell(changed.index) != key)
      return false;
    TableCell& cell = *row.GetCell(changed.index);
    const WidthUnitType type = cell.PreferredWidth().Type();
    if (cell.NoWrap() || type == WidthUnitType::ModelUnits ||
        type == WidthUnitType::FiftiethsOfPercent)
      return false;
    const int64_t column = int64_t{row.GridBefore()} + changed.index;
    if (column < 0 || column >= static_cast<int64_t>(columns.size())) return false;
    const TableGridColumn& limits = columns[static_cast<size_t>(column)];
    const WidthsInfo before =
        widths.CellWidthsOfContent(cell, *changed.before, info.percent_base_width);
    const WidthsInfo now = widths.CalculateCellWidths(cell, info.percent_base_width, false);
    if (!(before.min_width < limits.min_width && before.max_width < limits.max_width &&
          now.min_width <= limits.min_width && now.max_width <= limits.max_width))
      return false;
  }
  return true;
}

}  // namespace

bool TablesController::GridStays(Table& table, const std::shared_ptr<const TableGrid>& grid) {
  TableLayoutInfo* info = table.CachedTableLayoutInfo();
  if (!info || !info->table_grid) return false;
  if (info->content_changed) {
    // Made again for the parameters it was made for: the cells measured before keep their
    // widths, those the edit reached are measured anew.
    const int32_t max_width = info->max_table_width;
    const int32_t percent_base = info->percent_base_width;
    MeasuredTableWidths widths(*table.PieceTable(), rows_controller_.ColumnController().Measurer(),
                               max_width);
    // A table of plain columns makes its grid again from the changed cells' widths alone.
    if (widths.MeasuresContent() && !info->plain_columns &&
        ChangedCellsLeaveTheColumns(table, *info, widths.Calculator())) {
      info->content_changed = false;
      info->changed_cells.clear();
    } else {
      rows_controller_.CreateTableGridCalculator(widths.Calculator(), max_width)
          ->CalculateTableGrid(table, percent_base);
      info = table.CachedTableLayoutInfo();
      if (!info) return false;
    }
  }
  return info->table_grid == grid;
}

namespace {

// The x of every grid column's left edge and of the last one's right edge, from `left`: each
// column counts at least 1, as the layout grid counts it.
std::vector<int64_t> ColumnEdges(const std::vector<TableGridColumn>& columns, int64_t left) {
  std::vector<int64_t> edges;
  edges.reserve(columns.size() + 1);
  edges.push_back(left);
  for (const TableGridColumn& column : columns)
    edges.push_back(edges.back() + std::max(column.width, 1));
  return edges;
}

// `positions` (each an edge of `before`) at the same edges of `after`; nullopt where one is not
// an edge of `before`.
std::optional<std::vector<int32_t>> AtNewEdges(const std::vector<int32_t>& positions,
                                               const std::vector<int64_t>& before,
                                               const std::vector<int64_t>& after) {
  std::vector<int32_t> moved;
  moved.reserve(positions.size());
  for (const int32_t position : positions) {
    const auto found = std::lower_bound(before.begin(), before.end(), int64_t{position});
    if (found == before.end() || *found != position) return std::nullopt;
    moved.push_back(ClampToInt32(after[static_cast<size_t>(found - before.begin())]));
  }
  return moved;
}

// Whether a row of a cell's text lies as it does at another width of the cell: begun at the
// left, without a tab (whose stop may lie past the row's end).
bool RowLiesAtAnyWidth(const Row& row) {
  const auto* paragraph = dynamic_cast<const Paragraph*>(row.Paragraph());
  if (!paragraph) return false;
  const ParagraphFormattingInfo& values = paragraph->ParagraphValues();
  if (values.alignment != ParagraphAlignment::Left || values.right_to_left) return false;
  const BoxCollection& boxes = const_cast<Row&>(row).Boxes();
  for (int32_t b = 0; b < boxes.Count(); ++b)
    if (boxes.GetItem(b)->IsTabSpaceBox()) return false;
  return true;
}

// The move of a table's cells and rows across to new column edges that a column owes: its pieces
// of the table and their rows stand at `from`, and are to stand at `to`. A later move of the same
// table takes `to` on; the cells keep the grid column they were laid out in.
class TableColumnMove;

}  // namespace

struct TablesController::OwedMoves {
  std::vector<TableColumnMove*> moves;  // not owned: each column owns its own
};

namespace {

class TableColumnMove final : public ColumnOwedWork {
 public:
  struct Cell {
    TableCellViewInfo* cell;  // not owned: of a piece the column holds
    int32_t column;           // its grid column
  };
  // What the check before the first move found of the column, which holds while the column owes
  // the move: nobody read it since, and whatever changes its rows or cells reads it first. Made
  // for every cell, whether or not that move changed its width.
  struct Summary {
    int32_t first_row = 0;  // the table rows its pieces' cells are of
    int32_t last_row = 0;
    // By grid column: whether each cell shows each of its paragraphs on one row begun at the
    // left, and the least room a cell's text width leaves beside its content (as measured for
    // the grid) at `from`.
    std::vector<bool> fixed;
    std::vector<int64_t> room;
  };
  TableColumnMove(const Table& table, std::weak_ptr<const TableLayoutGrid> grid,
                  std::vector<int64_t> from, std::vector<Cell> cells, Summary summary,
                  Column& column, std::shared_ptr<TablesController::OwedMoves> owed)
      : table_(&table),
        grid_(std::move(grid)),
        from_(std::move(from)),
        cells_(std::move(cells)),
        summary_(std::move(summary)),
        column_(&column),
        owed_(std::move(owed)) {
    owed_->moves.push_back(this);
  }
  ~TableColumnMove() override { std::erase(owed_->moves, this); }
  TableColumnMove(const TableColumnMove&) = delete;
  TableColumnMove& operator=(const TableColumnMove&) = delete;

  Column& GetColumn() const { return *column_; }
  // Whether the column holds rows of the table's row `row`.
  bool Holds(const Table& table, int32_t row) const {
    return table_ == &table && !summary_.fixed.empty() && summary_.first_row <= row &&
           row <= summary_.last_row;
  }

  const Table* GetTable() const { return table_; }
  // Whether the move was laid by the setup whose layout grid is `grid`.
  bool MadeWith(const TableLayoutGrid* grid) const {
    return !grid_.expired() && grid_.lock().get() == grid;
  }
  const Summary& GetSummary() const { return summary_; }
  const std::vector<int64_t>& To() const { return to_; }
  void MoveTo(std::vector<int64_t> to, const VerticalBorderPositions& positions) {
    to_ = std::move(to);
    positions_ = positions;
  }
  // How far the cells of a grid column still go across, and how much wider they get.
  int64_t LeftDelta(size_t column) const { return to_[column] - from_[column]; }
  int64_t WidthDelta(size_t column) const {
    return (to_[column + 1] - to_[column]) - (from_[column + 1] - from_[column]);
  }

  void Settle(Column& column) override {
    ColumnExtendedBoxes* extended = column.InnerExtendedBoxesAsTheyStand();
    auto* tables =
        extended ? static_cast<TableViewInfoCollection*>(extended->InnerTables()) : nullptr;
    if (!tables || !positions_) return;
    for (int32_t t = 0; t < tables->Count(); ++t)
      if (&tables->GetItem(t)->GetTable() == table_)
        tables->GetItem(t)->SetVerticalBorderPositions(*positions_);
    for (const Cell& planned : cells_) {
      const auto c = static_cast<size_t>(planned.column);
      const int64_t left = LeftDelta(c);
      const int64_t width = WidthDelta(c);
      if (left == 0 && width == 0) continue;
      TableCellViewInfo::Geometry geometry = planned.cell->GetGeometry();
      geometry.left = ClampLayoutCoordinate(geometry.left + left);
      geometry.width = ClampLayoutCoordinate(geometry.width + width);
      geometry.text_left = ClampLayoutCoordinate(geometry.text_left + left);
      geometry.text_width = ClampLayoutCoordinate(geometry.text_width + width);
      planned.cell->SetGeometry(geometry);
    }
    // The rows of the cells come in the cells' order.
    RowCollection& rows = column.RowsAsTheyStand();
    size_t next = 0;
    for (int32_t r = 0; r < rows.Count(); ++r) {
      Row& row = *rows.GetItem(r);
      const TableCellViewInfo* of = row.GetCellViewInfo();
      if (!of || &of->GetTableViewInfo().GetTable() != table_) continue;
      if (next >= cells_.size() || cells_[next].cell != of) {
        const auto found = std::find_if(cells_.begin(), cells_.end(),
                                        [&](const Cell& cell) { return cell.cell == of; });
        if (found == cells_.end()) continue;
        next = static_cast<size_t>(found - cells_.begin());
      }
      const auto c = static_cast<size_t>(cells_[next].column);
      const int64_t left = LeftDelta(c);
      const int64_t width = WidthDelta(c);
      if (left == 0 && width == 0) continue;
      if (left != 0) row.MoveHorizontally(ClampToInt32(left));
      Rect bounds = row.Bounds();
      bounds.right = ClampLayoutCoordinate(bounds.right + width);
      row.SetBounds(bounds);
    }
  }

 private:
  const Table* table_;  // not owned: compared, never read
  std::weak_ptr<const TableLayoutGrid> grid_;
  std::vector<int64_t> from_;
  std::vector<int64_t> to_;
  std::optional<VerticalBorderPositions> positions_;
  std::vector<Cell> cells_;
  Summary summary_;
  Column* column_;  // the column owing the move, which owns it
  std::shared_ptr<TablesController::OwedMoves> owed_;
};

}  // namespace

void TablesController::SettleMovesOwedFor(const Paragraph& paragraph) {
  if (owed_moves_->moves.empty()) return;
  const TableCell* cell = dynamic_cast<const TableCell*>(paragraph.GetCellCore());
  // Bounded by the nesting depth: moves are laid on top-level tables' rows only.
  while (cell && cell->Table() && cell->Table()->ParentCell()) cell = cell->Table()->ParentCell();
  if (!cell || !cell->Table()) return;
  std::vector<Column*> columns;
  for (const TableColumnMove* move : owed_moves_->moves)
    if (move->Holds(*cell->Table(), cell->RowIndex())) columns.push_back(&move->GetColumn());
  for (Column* column : columns) column->SettleOwedWork();
}

void TablesController::SettleOwedMoves(const Table* table) {
  std::vector<Column*> columns;
  for (const TableColumnMove* move : owed_moves_->moves)
    if (!table || move->GetTable() == table) columns.push_back(&move->GetColumn());
  for (Column* column : columns) column->SettleOwedWork();
}

bool TablesController::MoveTableToItsNewColumns(Table& table, TableSetup& setup, int32_t first_row,
                                                int32_t last_row) {
  TableLayoutInfo* info = table.CachedTableLayoutInfo();
  auto* page_controller = dynamic_cast<DocumentPageController*>(page_controller_);
  if (!page_controller || !info || !info->table_grid || !setup.columns || !setup.grid ||
      table.ParentCell() || setup.rows_stay_on_their_pages != 1 || setup.options.simple_view ||
      info->table_grid->columns.size() != setup.columns->columns.size())
    return false;
  const int32_t row_count = table.Rows().Count();
  // The rows hold the cells the grid was made from: the edits since were checked against it
  // (this one by the caller).
  if (row_count <= 0 || setup.grid->RowCount() != row_count ||
      !setup.grid->CellsOnTheirColumnsAlignedLeft())
    return false;
  std::vector<int64_t> before = ColumnEdges(setup.columns->columns, setup.options.left_offset);
  std::vector<int64_t> after = ColumnEdges(info->table_grid->columns, setup.options.left_offset);
  std::optional<std::vector<int32_t>> initial =
      AtNewEdges(setup.positions.InitialPositions(), before, after);
  std::optional<std::vector<int32_t>> aligned =
      AtNewEdges(setup.positions.AlignedPosition(), before, after);
  if (!initial || !aligned) return false;

  TableLayoutGrid& grid = *setup.grid;

  // The columns holding pieces of the table, their cells and the rows of those, checked before
  // anything moves. A cell that takes another width must show each of its paragraphs on one row,
  // begun at the left, whose content (as measured for the grid) both widths hold. A column is
  // walked once, and what it showed kept with the move it then owes: while it owes it, a later
  // move asks that summary, the widths as the earlier move left them.
  const size_t column_count = after.size() - 1;
  const auto fits = [&](const TableColumnMove::Summary& summary, const TableColumnMove* owed) {
    for (size_t c = 0; c < column_count; ++c) {
      const int64_t width = (after[c + 1] - after[c]) - (before[c + 1] - before[c]);
      if (width == 0) continue;
      if (!summary.fixed[c]) return false;
      // No cell of the column to hold (or only rows laid out again).
      if (summary.room[c] == std::numeric_limits<int64_t>::max()) continue;
      const int64_t room = summary.room[c] + (owed ? owed->WidthDelta(c) : 0);
      if (room < 0 || room + width < 0) return false;
    }
    return true;
  };
  struct PlannedColumn {
    Column* column;
    TableColumnMove* owed;  // the earlier move it owes, or null
    size_t first_cell;
    TableColumnMove::Summary summary;
  };
  std::vector<PlannedColumn> planned;
  std::vector<TableColumnMove::Cell> cells;
  PageCollection& pages = page_controller->Pages();
  for (int32_t p = 0; p < pages.Count(); ++p) {
    Page& page = *pages.GetItem(p);
    for (int32_t a = 0; a < page.Areas().Count(); ++a) {
      ColumnCollection& columns = page.Areas().GetItem(a)->Columns();
      for (int32_t c = 0; c < columns.Count(); ++c) {
        Column& column = *columns.GetItem(c);
        auto* owed = dynamic_cast<TableColumnMove*>(column.OwedWork());
        if (owed && owed->GetTable() == &table && owed->To() == before &&
            owed->MadeWith(setup.grid.get()) && owed->GetSummary().fixed.size() == column_count &&
            (owed->GetSummary().last_row < first_row || owed->GetSummary().first_row > last_row)) {
          if (!fits(owed->GetSummary(), owed)) return false;
          planned.push_back({&column, owed, cells.size(), {}});
          continue;
        }
        // What the column owes for anything else is done now, and the column walked.
        column.SettleOwedWork();
        ColumnExtendedBoxes* extended = column.InnerExtendedBoxesAsTheyStand();
        auto* tables =
            extended ? static_cast<TableViewInfoCollection*>(extended->InnerTables()) : nullptr;
        const size_t first_cell = cells.size();
        TableColumnMove::Summary summary;
        summary.first_row = std::numeric_limits<int32_t>::max();
        summary.last_row = std::numeric_limits<int32_t>::min();
        summary.fixed.assign(column_count, true);
        summary.room.assign(column_count, std::numeric_limits<int64_t>::max());
        bool laid_out_again = false;
        std::vector<bool> cell_laid_out_again;
        for (int32_t t = 0; tables && t < tables->Count(); ++t) {
          TableViewInfo* piece = tables->GetItem(t);
          if (&piece->GetTable() != &table) continue;
          for (const Ref<TableCellViewInfo>& cell : piece->Cells()) {
            if (!cell->InnerTables().IsEmpty()) return false;
            const LayoutGridRectangle* rectangle = grid.Find(cell->Cell());
            if (!rectangle || rectangle->column_index < 0 ||
                static_cast<size_t>(rectangle->column_index) >= column_count)
              return false;
            const auto g = static_cast<size_t>(rectangle->column_index);
            cells.push_back({cell.Get(), rectangle->column_index});
            summary.first_row = std::min(summary.first_row, rectangle->row_index);
            summary.last_row = std::max(summary.last_row, rectangle->row_index);
            const bool again =
                rectangle->row_index >= first_row && rectangle->row_index <= last_row;
            cell_laid_out_again.push_back(again);
            laid_out_again = laid_out_again || again;
            if (again) continue;
            const auto content = info->cell_content_widths.find(&cell->Cell());
            if (content == info->cell_content_widths.end()) {
              summary.fixed[g] = false;
              continue;
            }
            summary.room[g] =
                std::min(summary.room[g], int64_t{cell->TextWidth()} - content->second.max_width);
          }
        }
        if (cells.size() == first_cell) continue;
        // The rows of the cells come in the cells' order. A cell going on over two pieces shows
        // fewer rows than paragraphs in one of them.
        size_t next = first_cell;
        const TableCellViewInfo* cell = nullptr;
        size_t cell_column = 0;
        bool again = false;
        int32_t cell_rows = 0;
        const auto end_cell = [&] {
          const TableCell& model = cell->Cell();
          if (!again && cell_rows != model.EndParagraphIndex() - model.StartParagraphIndex() + 1)
            summary.fixed[cell_column] = false;
        };
        RowCollection& column_rows = column.RowsAsTheyStand();
        for (int32_t r = 0; r < column_rows.Count(); ++r) {
          Row& row = *column_rows.GetItem(r);
          const TableCellViewInfo* of = row.GetCellViewInfo();
          if (!of || &of->GetTableViewInfo().GetTable() != &table) continue;
          if (!cell || of != cell) {
            if (cell) end_cell();
            while (next < cells.size() && cells[next].cell != of) ++next;
            if (next == cells.size()) return false;
            cell = of;
            cell_column = static_cast<size_t>(cells[next].column);
            again = cell_laid_out_again[next - first_cell];
            cell_rows = 0;
          }
          ++cell_rows;
          if (!row.MovesWholeHorizontally()) return false;
          if (!again && !RowLiesAtAnyWidth(row)) summary.fixed[cell_column] = false;
        }
        if (cell) end_cell();
        if (!fits(summary, nullptr)) return false;
        // The column the edit lays out again is settled at once and walked anew next time.
        if (laid_out_again) summary.fixed.clear();
        planned.push_back({&column, nullptr, first_cell, std::move(summary)});
      }
    }
  }

  // Each column owes the move, the earlier one it owed taken on; those holding rows the edit lays
  // out again settle it now, as the layout goes on from there.
  VerticalBorderPositions positions(std::move(*initial), std::move(*aligned));
  for (size_t i = 0; i < planned.size(); ++i) {
    PlannedColumn& column = planned[i];
    if (!column.owed) {
      const size_t end = i + 1 < planned.size() ? planned[i + 1].first_cell : cells.size();
      const bool settle_now = column.summary.fixed.empty();
      auto work = std::make_unique<TableColumnMove>(
          table, setup.grid, before,
          std::vector<TableColumnMove::Cell>(
              cells.begin() + static_cast<ptrdiff_t>(column.first_cell),
              cells.begin() + static_cast<ptrdiff_t>(end)),
          std::move(column.summary), *column.column, owed_moves_);
      column.owed = work.get();
      column.column->SetOwedWork(std::move(work));
      column.owed->MoveTo(after, positions);
      if (settle_now) column.column->SettleOwedWork();
      continue;
    }
    column.owed->MoveTo(after, positions);
  }
  setup.grid->MoveColumnEdges(after);
  setup.columns = info->table_grid;
  setup.positions = std::move(positions);
  return true;
}

void TablesController::CheckTableSetups(const PieceTable& story, int32_t first, int32_t last) {
  if (table_setups_.empty()) return;
  const StoryTablesBase* tables = story.StoryTables();
  const int32_t count = story.Paragraphs().Count();
  if (!tables || count <= 0) {
    ForgetTableSetups();
    return;
  }
  first = std::clamp(first, 0, count - 1);
  last = std::clamp(last, first, count - 1);
  // The rows of each table the edit reaches, through the tables that hold them.
  struct Reached {
    const Table* table;
    int32_t first_row;
    int32_t last_row;
  };
  std::vector<Reached> reached;
  bool holds_floating = false;
  for (int32_t p = first; p <= last; ++p) {
    holds_floating = holds_floating || HoldsFrameOrFloatingObject(story, *story.Paragraphs()[p]);
    const TableCell* cell = AsTableCell(tables->GetCell(p));
    // Each step climbs one level of nesting.
    for (int32_t guard = 0; cell && cell->Table() && guard < 1 << 20; ++guard) {
      const Table* table = cell->Table();
      const int32_t row = cell->RowIndex();
      auto it = std::find_if(reached.begin(), reached.end(),
                             [&](const Reached& r) { return r.table == table; });
      if (it == reached.end()) {
        reached.push_back({table, row, row});
      } else {
        it->first_row = std::min(it->first_row, row);
        it->last_row = std::max(it->last_row, row);
      }
      cell = table->ParentCell();
    }
  }
  const auto drops = [&](const std::unique_ptr<TableSetup>& setup) {
    auto it = std::find_if(reached.begin(), reached.end(),
                           [&](const Reached& r) { return r.table == setup->table; });
    if (it == reached.end()) return false;
    // The content of a cell changed: where that changed the table's grid, the rows laid out
    // before take the new column widths too, and the table is laid out from its first row.
    if (!GridStays(*const_cast<Table*>(it->table), setup->columns) &&
        (!setup->grid->RowsUnchanged(it->first_row - 1, it->last_row) ||
         !MoveTableToItsNewColumns(*const_cast<Table*>(it->table), *setup, it->first_row,
                                   it->last_row)))
      return true;
    // A row taken out before the first row reached leaves no paragraph of its own: the row
    // before is checked too.
    if (!setup->grid->RowsUnchanged(it->first_row - 1, it->last_row)) return true;
    // The formatting of the rows may have changed (their cells' borders, margins, styles).
    setup->grid->ForgetFormattingOfRows(it->first_row, it->last_row);
    // What the edit added or took away may change whether the rows stay on their pages.
    if (holds_floating || setup->rows_stay_on_their_pages == 0)
      setup->rows_stay_on_their_pages = -1;
    return false;
  };
  std::erase_if(table_setups_, [&](const std::unique_ptr<TableSetup>& setup) {
    if (!drops(setup)) return false;
    // The table is laid out again from its first row, which may take the boxes of rows that
    // owe a move: those are moved first.
    SettleOwedMoves(setup->table);
    return true;
  });
}

void TablesController::ClearInvalidatedContent() {
  resume_.reset();
  while (states_.size() > 1) states_.pop_back();
}

void TablesController::ReturnToPrevState() {
  if (states_.size() > 1) states_.pop_back();
}

void TablesController::LeaveCurrentTableCore() {
  if (states_.size() <= 1) return;
  if (auto* table = dynamic_cast<TablesControllerTableState*>(&State()))
    table->LeaveCurrentTable(false, false);
  ReturnToPrevState();
  if (states_.size() == 1 && page_controller_) page_controller_->EndTableFormatting();
}

void TablesController::LeaveCurrentTable(const CustomTableCell* next_cell) {
  LeaveCurrentTableCore();
  State().EnsureCurrentCell(next_cell);
}

void TablesController::StartNewTable(const CustomTableCell* custom_cell) {
  auto* cell = const_cast<TableCell*>(dynamic_cast<const TableCell*>(custom_cell));
  if (!cell || !cell->Table()) return;
  // The enclosing tables not open yet, innermost first in the list, are opened outermost first.
  std::vector<TableCell*> cells{cell};
  const int64_t open = StateCount() - 1;
  for (TableCell* outer = cell; outer->Table() && outer->Table()->NestedLevel() > open;) {
    TableCell* parent = outer->Table()->ParentCell();
    if (!parent || !parent->Table()) break;
    cells.push_back(parent);
    outer = parent;
  }
  for (auto it = cells.rbegin(); it != cells.rend(); ++it) {
    TableCell& next = **it;
    if (next.Table()->NestedLevel() <= 0)
      StartTopLevelTable(next);
    else
      StartInnerTable(next);
  }
}

void TablesController::StartTopLevelTable(TableCell& cell) {
  rows_controller_.GetRowsTablesController().NewTableStarted();
  const Column* column = rows_controller_.CurrentColumn();
  const bool first = !column || const_cast<Column*>(column)->Rows().IsEmpty();
  TableViewInfo* previous = nullptr;
  if (resume_ && resume_->table == cell.Table() && resume_->row_index == cell.RowIndex() &&
      cell.Row() && cell.Row()->FirstCell() == &cell)
    previous = resume_->previous;
  resume_.reset();
  Push(std::make_unique<TablesControllerTableState>(*this, cell, first, SimpleView(), previous));
}

void TablesController::StartInnerTable(TableCell& cell) {
  rows_controller_.GetRowsTablesController().NewTableStarted();
  bool first = true;
  if (auto* table = dynamic_cast<TablesControllerTableState*>(&State()))
    first = table->CurrentCellViewInfoEmpty();
  Push(std::make_unique<TablesControllerTableState>(*this, cell, first, SimpleView()));
}

}  // namespace qw
