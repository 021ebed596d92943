/*
 * Changes the borders and the content alignment of the selected table cells. A shared walk goes
 * through the selected rows from the top down, marks which sides of each cell lie on the
 * selection's outline and passes each cell to AddCell, where derived commands also gather borders
 * or text ranges. The gathered items are then modified, and finally the table's inside borders are
 * brought in line with its cells. The UI state repeats the same collection without modifying
 * anything, so the gathered lists are working data, rebuilt by the next walk. The border commands
 * differ only in small rules saying which sides they touch.
 */
#include "commands/tables/table_cell_commands.h"

#include <algorithm>
#include <memory>

#include "commands/tables/table_command_helpers.h"
#include "model/document/document_table_defaults.h"
#include "model/document/piece_table.h"
#include "model/editing/paragraph_property_modifiers.h"
#include "model/formatting/border_properties.h"
#include "model/formatting/table_borders.h"
#include "model/formatting/table_merged_properties.h"
#include "model/story/selection.h"
#include "model/story_formatting/piece_table_formatting.h"
#include "model/tables/selected_table_cells.h"
#include "model/tables/table.h"
#include "model/tables/table_selection.h"
#include "model/tables/table_styles.h"

namespace qw {

namespace {

// The intervals of the structure ordered from the topmost row down.
std::vector<const SelectedCellsIntervalInRow*> RowsTopDown(const SelectedCellsCollection& cells) {
  std::vector<const SelectedCellsIntervalInRow*> rows;
  for (int32_t i = 0; i < cells.RowsCount(); ++i) rows.push_back(&cells.GetItem(i));
  // The structure's own row order is not relied on; the stable sort keeps intervals of the same
  // row in the order they came.
  std::stable_sort(rows.begin(), rows.end(), [](const auto* a, const auto* b) {
    return a->Row()->IndexInTable() < b->Row()->IndexInTable();
  });
  return rows;
}

// The cells of `row` lying along the interval's grid columns: those covering its columns,
// without a last one sticking out on the right or a first one sticking out on the left.
std::vector<TableCell*> CellsAlong(const SelectedCellsIntervalInRow& interval,
                                   const TableRow& row) {
  std::vector<TableCell*> result;
  const TableCell* start = interval.NormalizedStartCell();
  const TableCell* end = interval.NormalizedEndCell();
  if (start == nullptr || end == nullptr) return result;
  const int32_t first_column = start->GetStartColumnIndexConsiderRowGrid();
  const int32_t last_column = end->GetEndColumnIndexConsiderRowGrid();
  for (int32_t i = 0; i < row.CellCount(); ++i) {
    TableCell* cell = row.GetCell(i);
    if (cell->GetEndColumnIndexConsiderRowGrid() >= first_column &&
        cell->GetStartColumnIndexConsiderRowGrid() <= last_column)
      result.push_back(cell);
  }
  // Cells run left to right, so only the two ends can stick out. For columns 2 to 4 and a row with
  // cells over 0-2, 3-4 and 5-6, the overlap test keeps the first two, then 0-2 goes because it
  // starts before column 2. That leaves 3-4, and no border is drawn beyond the selection.
  if (!result.empty() && result.back()->GetEndColumnIndexConsiderRowGrid() > last_column)
    result.pop_back();
  if (!result.empty() && result.front()->GetStartColumnIndexConsiderRowGrid() < first_column)
    result.erase(result.begin());
  return result;
}

bool HasCellSpacing(const Table& table) { return table.CellSpacing().Value() > 0; }

void SetBorder(BorderBase& border, const BorderInfo& info) {
  // Groups the three setters into one change of the border.
  border.BeginUpdate();
  border.SetStyle(info.style);
  border.SetWidth(info.width);
  border.SetColor(info.color);
  border.EndUpdate();
}

}  // namespace

// The cell walk -----------------------------------------------------------------------------------

void ChangeTableCellsCommandBase::ForceExecute(ICommandUIState& state) {
  // PerformModifyModel takes no argument, so the caller's state is lent through this member for
  // the length of the call. It is cleared afterwards because the state belongs to the caller and
  // may not outlive it.
  execute_state_ = &state;
  TableStructureSelectionCommandBase::ForceExecute(state);
  execute_state_ = nullptr;
}

void ChangeTableCellsCommandBase::UpdateUIStateCore(ICommandUIState& state) {
  const Selection& selection = GetSelection();
  // Outside a single table the command stays visible but greyed out, and the structure hook below
  // is not reached.
  if (!IsWholeSelectionInOneTable(selection)) {
    state.SetEnabled(false);
    state.SetVisible(true);
    state.SetChecked(false);
    return;
  }
  UpdateUIStateForStructure(state, selection.SelectedCells().get());
}

void ChangeTableCellsCommandBase::UpdateUIStateForStructure(
    ICommandUIState& state, const SelectedTableStructureBase* /*structure*/) {
  TableCommandAccess::ApplyTablesCapabilityAndProtection(
      *this, state, IsWholeSelectionInOneTable(GetSelection()));
}

void ChangeTableCellsCommandBase::PerformModifyModel() {
  // Stands in when the model change runs without a ForceExecute in progress.
  DefaultCommandUIState fallback;
  ModifyModelCore(execute_state_ != nullptr ? *execute_state_ : fallback);
}

void ChangeTableCellsCommandBase::ModifyModelCore(ICommandUIState& state) {
  // The list has to be empty before collecting, since AddCell takes an empty list as the start of
  // a new walk. The inside borders come last because they are worked out from the cell borders
  // that ModifyCells may just have changed.
  cells_.clear();
  CollectCells(cells_);
  ModifyCells(cells_, state);
  UpdateTableInsideBorders();
}

void ChangeTableCellsCommandBase::ModifyCells(const std::vector<TableCell*>& cells,
                                              ICommandUIState& /*state*/) {
  for (TableCell* cell : cells) ModifyCell(*cell);
}

void ChangeTableCellsCommandBase::CollectCells(std::vector<TableCell*>& cells) {
  if (!IsWholeSelectionInOneTable(GetSelection())) return;
  const std::unique_ptr<SelectedCellsCollection> selected = GetSelectedCells();
  if (selected == nullptr || !selected->IsNotEmpty()) return;
  // Set before the walk because CollectRowCells reads it to decide whether to follow vertical
  // spans. A single cell counts as square here.
  is_selected_cells_square_ = selected->SelectedOnlyOneCell() || selected->IsSquare();
  CollectCellsFromStructure(*selected, cells);
}

void ChangeTableCellsCommandBase::CollectCellsFromStructure(
    const SelectedCellsCollection& structure, std::vector<TableCell*>& cells) {
  if (!structure.IsNotEmpty()) return;
  const int32_t top = structure.GetNormalizedTopRowIndex();
  const int32_t bottom = structure.GetNormalizedBottomRowIndex();
  const bool square = structure.IsSquare();
  for (const SelectedCellsIntervalInRow* interval : RowsTopDown(structure)) {
    const int32_t row = interval->Row()->IndexInTable();
    // In a square selection only the outer rows carry an edge: for rows 2 to 4, row 2 has the top,
    // row 4 the bottom and row 3 neither. In a ragged one a row's neighbours may cover other
    // columns, so each row is treated as having its own top and bottom.
    CellEdgeFlags flags;
    flags.top = !square || row == top;
    flags.bottom = !square || row == bottom;
    CollectRowCells(*interval, flags, cells);
  }
}

void ChangeTableCellsCommandBase::CollectRowCells(const SelectedCellsIntervalInRow& interval,
                                                  CellEdgeFlags flags,
                                                  std::vector<TableCell*>& cells) {
  const int32_t first = interval.NormalizedStartCellIndex();
  const int32_t last = interval.NormalizedEndCellIndex();
  const TableRow& row = *interval.Row();
  for (int32_t i = first; i <= last; ++i) {
    // An index outside the row is passed over, so an interval that no longer fits the row cannot
    // read past its cells.
    if (i < 0 || i >= row.CellCount()) continue;
    CellEdgeFlags cell_flags = flags;
    cell_flags.left = i == first;
    cell_flags.right = i == last;
    TableCell& cell = *row.GetCell(i);
    // Without a square selection only the cell itself counts; the rest of its vertical span may
    // lie outside the selected area.
    if (!is_selected_cells_square_) {
      AddCell(cell, cell_flags, cells);
      continue;
    }
    // A vertically merged cell is made of one cell per row, and all of them must change together.
    // With the top flag set and the bottom flag clear, a span of three gets its top edge on the
    // first cell and its bottom edge on the third, even where the span reaches below the selected
    // row.
    const std::vector<TableCell*> span = cell.GetVerticalSpanCells();
    for (size_t j = 0; j < span.size(); ++j) {
      CellEdgeFlags span_flags = cell_flags;
      span_flags.top = cell_flags.top && j == 0;
      span_flags.bottom = cell_flags.bottom || (j + 1 == span.size() && span.size() > 1);
      AddCell(*span[j], span_flags, cells);
    }
  }
}

void ChangeTableCellsCommandBase::AddCell(TableCell& cell, CellEdgeFlags /*flags*/,
                                          std::vector<TableCell*>& cells) {
  // An empty list means a new walk, so cells remembered from the previous one are forgotten.
  // Within a walk the set drops a cell met twice, as can happen through a vertical span; the list
  // keeps the order of first meeting.
  if (cells.empty()) collected_.clear();
  if (collected_.insert(&cell).second) cells.push_back(&cell);
}

// Brings the table's own inside borders into line with its cells. A direction in which some
// examined cell has a border of its own takes the table style's inside border; a direction without
// one is set to none.
void ChangeTableCellsCommandBase::UpdateTableInsideBorders() {
  const SelectedTableStructureBase* structure = GetSelection().SelectedCells().get();
  const TableCell* first = structure != nullptr ? structure->FirstSelectedCell() : nullptr;
  if (first == nullptr) return;
  Table& table = *first->Table();
  TableBorders& borders = table.TableProperties().Borders();
  BorderInfo style_horizontal = BorderInfo::NoneBorderInfo();
  BorderInfo style_vertical = BorderInfo::NoneBorderInfo();
  TableStyleCollection& styles = TableStylesOf(GetDocumentModel());
  // A style index outside the collection leaves both style borders at none.
  if (table.StyleIndex() >= 0 && table.StyleIndex() < styles.Count()) {
    const MergedTableProperties merged =
        styles.GetItem(table.StyleIndex())->GetMergedTableProperties();
    style_horizontal = merged.Info().borders.inside_horizontal_border;
    style_vertical = merged.Info().borders.inside_vertical_border;
  }
  // The flag only makes the remaining callbacks return early, as the ForEach calls offer no way to
  // stop here. One cell border that is not none is enough to settle the direction.
  auto update = [&table](BorderBase& border, const BorderInfo& style, bool vertical) {
    bool found = false;
    table.ForEachRow([&](TableRow& row) {
      if (found || row.IsFirstRowInTable()) return;
      row.ForEachCell([&](TableCell& cell) {
        if (found) return;
        TableCellBorders& own = cell.Properties().Borders();
        const BorderBase& side =
            vertical ? static_cast<const BorderBase&>(own.LeftBorder()) : own.TopBorder();
        if (side.Style() != BorderLineStyle::None) found = true;
      });
    });
    SetBorder(border, found ? style : BorderInfo::NoneBorderInfo());
  };
  update(borders.InsideHorizontalBorder(), style_horizontal, false);
  update(borders.InsideVerticalBorder(), style_vertical, true);
}

// Border toggles ----------------------------------------------------------------------------------

BorderInfo ToggleTableCellsBordersCommandBase::NewBorder() const {
  // A border given to the command wins; otherwise the document defaults' current border is read at
  // each call, so a later change of that default is picked up.
  if (new_border_) return *new_border_;
  return GetTableDefaults().TableBorderInfoRepository().CurrentItem();
}

void ToggleTableCellsBordersCommandBase::UpdateUIStateCore(ICommandUIState& state) {
  ChangeTableCellsCommandBase::UpdateUIStateCore(state);
  if (!state.Enabled()) return;
  // A local list, so the cells kept for modifying stay untouched. The walk is needed for its side
  // effect: it fills the actual borders that AreBordersChecked compares.
  std::vector<TableCell*> cells;
  CollectCells(cells);
  state.SetChecked(AreBordersChecked());
}

bool ToggleTableCellsBordersCommandBase::AreBordersChecked() const {
  // Needed because all_of is true for an empty range, which would show the command as checked with
  // nothing to compare.
  if (actual_borders_.empty()) return false;
  const BorderInfo border = NewBorder();
  // The whole border info must match: a line of the same style but another width or colour leaves
  // the command unchecked.
  return std::all_of(actual_borders_.begin(), actual_borders_.end(),
                     [&border](const BorderInfo& info) { return info == border; });
}

void ToggleTableCellsBordersCommandBase::AddBorder(BorderBase& border) {
  // The same border can be reached from several cells or as a neighbour's side; the set makes sure
  // it is listed, and so changed, once.
  if (listed_borders_.insert(&border).second) borders_.push_back(&border);
}

void ToggleTableCellsBordersCommandBase::CollectCells(std::vector<TableCell*>& cells) {
  // Cleared before the base call, which may return early, so that no border pointers from a
  // previous selection remain.
  borders_.clear();
  listed_borders_.clear();
  actual_borders_.clear();
  const Selection& selection = GetSelection();
  const auto* structure =
      dynamic_cast<const SelectedCellsCollection*>(selection.SelectedCells().get());
  // With the entire table selected, the table's own outer borders change along with those of the
  // cells. They are not added to the actual borders, so they have no say in the checked state.
  if (structure != nullptr && IsWholeSelectionInOneTable(selection) && structure->IsNotEmpty() &&
      structure->IsSelectedEntireTable()) {
    TableBorders& own = structure->FirstSelectedCell()->Table()->TableProperties().Borders();
    const BorderSides sides = TableSides();
    if (sides.left) AddBorder(own.LeftBorder());
    if (sides.top) AddBorder(own.TopBorder());
    if (sides.right) AddBorder(own.RightBorder());
    if (sides.bottom) AddBorder(own.BottomBorder());
  }
  ChangeTableCellsCommandBase::CollectCells(cells);
}

void ToggleTableCellsBordersCommandBase::CollectCellsFromStructure(
    const SelectedCellsCollection& structure, std::vector<TableCell*>& cells) {
  if (!structure.IsNotEmpty()) return;
  const Selection& selection = GetSelection();
  const int32_t count = selection.Count();
  // Matching counts are required because item i of the selection is paired with row i of the
  // structure below.
  if (count > 1 && selection.First()->Generation() != selection.ActiveSelection()->Generation() &&
      structure.RowsCount() == count) {
    // A selection added to in parts: each part has its own top and bottom.
    int32_t part_start = 0;
    for (int32_t i = 0; i < count; ++i) {
      const bool ends = i + 1 == count || selection.GetItem(i + 1)->Generation() !=
                                              selection.GetItem(i)->Generation();
      if (!ends) continue;
      // A part ends where the next item has another generation. With generations 1, 1, 2 the parts
      // are items 0 to 1 and item 2 alone, and each gets its neighbours above its first row and
      // below its last.
      AddVerticalNeighbours(structure.GetItem(part_start), structure.GetItem(i));
      part_start = i + 1;
    }
  } else {
    AddVerticalNeighbours(*structure.NormalizedFirst(), *structure.NormalizedLast());
  }
  ChangeTableCellsCommandBase::CollectCellsFromStructure(structure, cells);
}

void ToggleTableCellsBordersCommandBase::AddVerticalNeighbours(
    const SelectedCellsIntervalInRow& first, const SelectedCellsIntervalInRow& last) {
  // Cell spacing sets the cells apart, so a neighbour's border is no longer the same edge as the
  // selection's and is left alone.
  if (HasCellSpacing(*first.Table())) return;
  if (NeighbourSides().top) AddBorderAboveSelection(first);
  if (NeighbourSides().bottom) AddBorderBelowSelection(last);
}

void ToggleTableCellsBordersCommandBase::CollectRowCells(const SelectedCellsIntervalInRow& interval,
                                                         CellEdgeFlags flags,
                                                         std::vector<TableCell*>& cells) {
  const bool neighbours = !HasCellSpacing(*interval.Table());
  // Left and right neighbours are looked up for each row, since every row has its own; those above
  // and below are added once for each part of the selection.
  if (neighbours && NeighbourSides().left) AddBorderLeftOfRow(interval);
  ChangeTableCellsCommandBase::CollectRowCells(interval, flags, cells);
  if (neighbours && NeighbourSides().right) AddBorderRightOfRow(interval);
}

void ToggleTableCellsBordersCommandBase::AddCell(TableCell& cell, CellEdgeFlags flags,
                                                 std::vector<TableCell*>& cells) {
  // Sides are gathered even when the base drops the cell as a duplicate, so a second visit with
  // other flags can still add a side.
  ChangeTableCellsCommandBase::AddCell(cell, flags, cells);
  const BorderSides sides = CellSides(flags);
  TableCellBorders& own = cell.Properties().Borders();
  // Two lists are filled for each side: the cell's own border, which will be changed, and the
  // actual one, which the checked state compares. Under the outside rule the top left cell of a
  // two by two selection adds its left and top.
  if (sides.left) {
    AddBorder(own.LeftBorder());
    actual_borders_.push_back(cell.GetActualLeftCellBorder().Info());
  }
  if (sides.right) {
    AddBorder(own.RightBorder());
    actual_borders_.push_back(cell.GetActualRightCellBorder().Info());
  }
  if (sides.top) {
    AddBorder(own.TopBorder());
    actual_borders_.push_back(cell.GetActualTopCellBorder().Info());
  }
  if (sides.bottom) {
    AddBorder(own.BottomBorder());
    actual_borders_.push_back(cell.GetActualBottomCellBorder().Info());
  }
}

void ToggleTableCellsBordersCommandBase::AddBorderAboveSelection(
    const SelectedCellsIntervalInRow& interval) {
  const TableRow* above = interval.Row()->Previous();
  if (above == nullptr) return;
  // The bottom border of these cells lies on the same line as the selection's top. If it kept its
  // old value, the two settings for that line would disagree.
  for (TableCell* cell : CellsAlong(interval, *above))
    AddBorder(cell->Properties().Borders().BottomBorder());
}

void ToggleTableCellsBordersCommandBase::AddBorderBelowSelection(
    const SelectedCellsIntervalInRow& interval) {
  const TableRow* row = interval.Row();
  // A merged start cell may reach below the selected row, so the search starts from the last row
  // of its span: a cell selected in row 1 and merged down to row 3 has its lower neighbours in row
  // 4.
  if (IsSelectedCellsSquare() && interval.NormalizedStartCell() != nullptr) {
    const std::vector<TableCell*> span = interval.NormalizedStartCell()->GetVerticalSpanCells();
    if (!span.empty()) row = span.back()->Row();
  }
  const TableRow* below = row->Next();
  if (below == nullptr) return;
  for (TableCell* cell : CellsAlong(interval, *below))
    AddBorder(cell->Properties().Borders().TopBorder());
}

void ToggleTableCellsBordersCommandBase::AddBorderLeftOfRow(
    const SelectedCellsIntervalInRow& interval) {
  TableCell* start = interval.NormalizedStartCell();
  if (start == nullptr) return;
  // In a square selection a merged cell has one left neighbour in each row it covers, so the whole
  // span is walked.
  const std::vector<TableCell*> span =
      IsSelectedCellsSquare() ? start->GetVerticalSpanCells() : std::vector<TableCell*>{start};
  for (TableCell* cell : span) {
    // A row's first cell has no left neighbour, and the index minus one below would fall outside
    // the row.
    if (cell->IsFirstCellInRow()) continue;
    AddBorder(cell->Row()->GetCell(cell->IndexInRow() - 1)->Properties().Borders().RightBorder());
  }
}

// The mirror of AddBorderLeftOfRow: the shared edge is the left border of the cell that follows.
void ToggleTableCellsBordersCommandBase::AddBorderRightOfRow(
    const SelectedCellsIntervalInRow& interval) {
  TableCell* end = interval.NormalizedEndCell();
  if (end == nullptr) return;
  const std::vector<TableCell*> span =
      IsSelectedCellsSquare() ? end->GetVerticalSpanCells() : std::vector<TableCell*>{end};
  for (TableCell* cell : span) {
    if (cell->IsLastCellInRow()) continue;
    AddBorder(cell->Row()->GetCell(cell->IndexInRow() + 1)->Properties().Borders().LeftBorder());
  }
}

void ToggleTableCellsBordersCommandBase::ModifyCells(const std::vector<TableCell*>& /*cells*/,
                                                     ICommandUIState& state) {
  // Works from the gathered borders rather than the cells, because neighbours and the table's own
  // borders are among them. The state decides once for the whole run, so mixed borders end up
  // either all set or all cleared.
  for (BorderBase* border : borders_) {
    if (state.Checked())
      ResetBorder(*border);
    else
      ApplyNewBorder(*border);
  }
}

void ToggleTableCellsBordersCommandBase::ApplyNewBorder(BorderBase& border) const {
  SetBorder(border, NewBorder());
}

void ToggleTableCellsBordersCommandBase::ResetBorder(BorderBase& border) {
  // The whole info is replaced in one step, with no need for the grouped setters of SetBorder.
  border.ReplaceInfo(BorderInfo::NoneBorderInfo(),
                     BorderChangeActions(BorderChangeKind::BatchUpdate));
}

namespace {

constexpr BorderSides kAllSides{true, true, true, true};
constexpr BorderSides kNoSides{};

// The values are matched by position as left, right, top, bottom; swapping two of them would
// compile and move borders to the wrong side.
BorderSides Outside(CellEdgeFlags flags) {
  return {flags.left, flags.right, flags.top, flags.bottom};
}
// The complement of Outside. For two cells side by side in one row, the left cell has left, top
// and bottom on the outline, so only its right side remains. A single cell has all four on the
// outline and yields none.
BorderSides Inside(CellEdgeFlags flags) {
  return {!flags.left, !flags.right, !flags.top, !flags.bottom};
}

}  // namespace

// The Cells argument is pasted into CellSides, so it may use that method's flags; rules that
// ignore them need the maybe_unused mark. A braced argument must stand in parentheses, or the
// preprocessor would split it at its commas.
#define QW_BORDER_TOGGLE_RULES(Name, Identifier, Cells, Table, Neighbours, Checked)         \
  RichEditCommandId Name::Id() const { return RichEditCommandId::Identifier; }              \
  BorderSides Name::CellSides([[maybe_unused]] CellEdgeFlags flags) const { return Cells; } \
  BorderSides Name::TableSides() const { return Table; }                                    \
  BorderSides Name::NeighbourSides() const { return Neighbours; }                           \
  bool Name::AreBordersChecked() const { return Checked; }

// Rules that touch the outline name the same sides for the table and the neighbours: the left rule
// also changes the right border of the cell to the left. The inside rules pass kNoSides for both,
// as their lines do not reach the outline.
QW_BORDER_TOGGLE_RULES(ToggleTableCellsAllBordersCommand, ToggleTableCellsAllBorders, kAllSides,
                       kAllSides, kAllSides,
                       ToggleTableCellsBordersCommandBase::AreBordersChecked())
// Always checked: running it always removes.
QW_BORDER_TOGGLE_RULES(ResetTableCellsBordersCommand, ResetTableCellsAllBorders, kAllSides,
                       kAllSides, kAllSides, true)
QW_BORDER_TOGGLE_RULES(ToggleTableCellsOutsideBorderCommand, ToggleTableCellsOutsideBorder,
                       Outside(flags), kAllSides, kAllSides,
                       ToggleTableCellsBordersCommandBase::AreBordersChecked())
QW_BORDER_TOGGLE_RULES(ToggleTableCellsInsideBorderCommand, ToggleTableCellsInsideBorder,
                       Inside(flags), kNoSides, kNoSides,
                       ToggleTableCellsBordersCommandBase::AreBordersChecked())
QW_BORDER_TOGGLE_RULES(ToggleTableCellsLeftBorderCommand, ToggleTableCellsLeftBorder,
                       (BorderSides{flags.left, false, false, false}),
                       (BorderSides{true, false, false, false}),
                       (BorderSides{true, false, false, false}),
                       ToggleTableCellsBordersCommandBase::AreBordersChecked())
QW_BORDER_TOGGLE_RULES(ToggleTableCellsRightBorderCommand, ToggleTableCellsRightBorder,
                       (BorderSides{false, flags.right, false, false}),
                       (BorderSides{false, true, false, false}),
                       (BorderSides{false, true, false, false}),
                       ToggleTableCellsBordersCommandBase::AreBordersChecked())
QW_BORDER_TOGGLE_RULES(ToggleTableCellsTopBorderCommand, ToggleTableCellsTopBorder,
                       (BorderSides{false, false, flags.top, false}),
                       (BorderSides{false, false, true, false}),
                       (BorderSides{false, false, true, false}),
                       ToggleTableCellsBordersCommandBase::AreBordersChecked())
QW_BORDER_TOGGLE_RULES(ToggleTableCellsBottomBorderCommand, ToggleTableCellsBottomBorder,
                       (BorderSides{false, false, false, flags.bottom}),
                       (BorderSides{false, false, false, true}),
                       (BorderSides{false, false, false, true}),
                       ToggleTableCellsBordersCommandBase::AreBordersChecked())
QW_BORDER_TOGGLE_RULES(ToggleTableCellsInsideHorizontalBorderCommand,
                       ToggleTableCellsInsideHorizontalBorder,
                       (BorderSides{false, false, !flags.top, !flags.bottom}), kNoSides, kNoSides,
                       ToggleTableCellsBordersCommandBase::AreBordersChecked())
QW_BORDER_TOGGLE_RULES(ToggleTableCellsInsideVerticalBorderCommand,
                       ToggleTableCellsInsideVerticalBorder,
                       (BorderSides{!flags.left, !flags.right, false, false}), kNoSides, kNoSides,
                       ToggleTableCellsBordersCommandBase::AreBordersChecked())
#undef QW_BORDER_TOGGLE_RULES

// Content alignment -------------------------------------------------------------------------------

void ToggleTableCellsContentAlignmentCommandBase::CollectCellsFromStructure(
    const SelectedCellsCollection& structure, std::vector<TableCell*>& cells) {
  // Cleared here rather than in CollectCells because the UI state calls this method directly.
  cells_content_intervals_.clear();
  ChangeTableCellsCommandBase::CollectCellsFromStructure(structure, cells);
}

void ToggleTableCellsContentAlignmentCommandBase::AddCell(TableCell& cell, CellEdgeFlags flags,
                                                          std::vector<TableCell*>& cells) {
  const size_t before = cells.size();
  ChangeTableCellsCommandBase::AddCell(cell, flags, cells);
  // An unchanged size means the base rejected the cell as a duplicate; its text must not be listed
  // a second time.
  if (cells.size() == before) return;
  const PieceTable& story = GetActivePieceTable();
  const Paragraph& last = *story.Paragraphs()[cell.EndParagraphIndex()];
  // The end is exclusive. Paragraphs at 100 with length 10 and at 110 with length 5 give the
  // interval from 100 to 115.
  cells_content_intervals_.emplace_back(
      story.Paragraphs()[cell.StartParagraphIndex()]->LogPosition(),
      last.LogPosition() + last.Length());
}

void ToggleTableCellsContentAlignmentCommandBase::ModifyCell(TableCell& cell) {
  cell.Properties().SetVerticalAlignment(GetCellVerticalAlignment());
}

void ToggleTableCellsContentAlignmentCommandBase::ModifyModelCore(ICommandUIState& state) {
  // Sets the vertical alignment and fills the text intervals used below. Only properties change in
  // this call, not text, so the collected positions still hold for the paragraph formatting.
  ChangeTableCellsCommandBase::ModifyModelCore(state);
  PieceTable& story = GetActivePieceTable();
  for (const auto& [start, end] : cells_content_intervals_) {
    const std::unique_ptr<ParagraphAlignmentModifier> modifier =
        CreateParagraphAlignmentModifier(GetParagraphAlignment());
    story.Formatting().ApplyParagraphFormatting(start, end - start, *modifier);
  }
}

void ToggleTableCellsContentAlignmentCommandBase::UpdateUIStateForStructure(
    ICommandUIState& state, const SelectedTableStructureBase* structure) {
  ChangeTableCellsCommandBase::UpdateUIStateForStructure(state, structure);
  if (!state.Enabled()) return;
  std::vector<TableCell*> cells;
  // A structure of another kind, or none, makes the cast null and leaves the list empty; the check
  // after it disables the command and protects the front() call.
  if (const auto* selected = dynamic_cast<const SelectedCellsCollection*>(structure))
    CollectCellsFromStructure(*selected, cells);
  if (cells.empty()) {
    state.SetEnabled(false);
    state.SetChecked(false);
    return;
  }
  const VerticalAlignment vertical = cells.front()->Properties().VerticalAlignment();
  const bool same_vertical = std::all_of(cells.begin(), cells.end(), [vertical](TableCell* cell) {
    return cell->Properties().VerticalAlignment() == vertical;
  });
  // Tested before the paragraphs, so a mismatch in the cells saves the search through their text.
  if (!same_vertical || vertical != GetCellVerticalAlignment()) {
    state.SetChecked(false);
    return;
  }
  const PieceTable& story = GetActivePieceTable();
  bool paragraphs_match = true;
  for (const auto& [start, end] : cells_content_intervals_) {
    const int32_t first = story.FindParagraphIndex(start);
    // One position back from the exclusive end stays in the cell's last paragraph: for 100 to 115
    // the lookup uses 114, as 115 would already belong to the text after the cell. The max keeps
    // an empty interval from going before its start.
    const int32_t last = story.FindParagraphIndex(std::max(start, end - 1));
    // Once a paragraph differs, this condition also keeps the loops of later intervals from
    // running, so the result cannot turn true again.
    for (int32_t p = first; p <= last && paragraphs_match; ++p)
      paragraphs_match = story.Paragraphs()[p]->Alignment() == GetParagraphAlignment();
  }
  state.SetChecked(paragraphs_match);
}

void ChangeTableCellsContentAlignmentPlaceholderCommand::UpdateUIStateCore(ICommandUIState& state) {
  ChangeTableCellsCommandBase::UpdateUIStateCore(state);
  // Overrides the base, which leaves the command visible but disabled outside a table.
  state.SetVisible(state.Enabled());
}

}  // namespace qw
