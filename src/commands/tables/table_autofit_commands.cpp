/*
 * Sets the widths of one table's cells, rows and the table itself, and handles the grid-line
 * option. The sizing commands share one sequence: find the table, write the widths seen in the
 * layout as model units, set the table's own width, then set the cells'. Each step builds on the
 * model values the earlier ones left, so their order matters. The commands differ in which of
 * these steps they replace or leave empty. The grid-line toggle works on the control's options
 * instead and leaves the table alone.
 */
#include "commands/tables/table_autofit_commands.h"

#include <algorithm>
#include <cstdlib>

#include "base/exception.h"
#include "commands/tables/table_command_helpers.h"
#include "layout/tables/table_view_infos.h"
#include "model/core/custom_document_model.h"
#include "model/core/display_options.h"
#include "model/core/unit_converters.h"
#include "model/document/document_selections.h"
#include "model/document/piece_table.h"
#include "model/story/selection.h"
#include "model/story/simple_document_model.h"
#include "model/tables/selected_table_cells.h"
#include "model/tables/story_tables.h"
#include "model/tables/table.h"
#include "model/tables/table_grid.h"
#include "model/tables/table_selection.h"
#include "view/core/caret_position.h"
#include "view/core/rich_edit_view.h"
#include "view/options/rich_edit_control_options_base.h"

namespace qw {

namespace {

// An index past either end takes the nearest grid line: with positions 0, 100, 250, index 5 gives
// 250. The index is 64 bits wide so that adding a column and a span cannot overflow before the
// clamp.
int32_t PositionAt(const std::vector<int32_t>& positions, int64_t index) {
  if (positions.empty()) return 0;
  return positions[static_cast<size_t>(std::clamp<int64_t>(index, 0, std::ssize(positions) - 1))];
}

// Sets the width when it is unset, not in model units or more than `tolerance` away from `w`.
template <class Unit>
void ApplyWidthIfStale(Unit& unit, bool is_set, int32_t w, int32_t tolerance) {
  // Small differences are left alone, so converting back and forth between units does not rewrite
  // a good width. With a tolerance of 30 and a stored 1000, 1020 changes nothing while 1040 is
  // written.
  if (is_set && unit.Type() == WidthUnitType::ModelUnits && std::abs(unit.Value() - w) <= tolerance)
    return;
  unit.SetType(WidthUnitType::ModelUnits);
  unit.SetValue(w);
}

}  // namespace

// Real widths -----------------------------------------------------------------------------------

void FromAutoToRealWidthsTableCalculator::ApplyRealWidthToTable(
    const TableViewInfo& table_view_info) {
  ApplyRealWidthToTable(table_view_info.GetTable(),
                        table_view_info.GetVerticalBorderPositions().InitialPositions());
}

// Each width is the distance between two grid lines, converted to model units. With positions 0,
// 100, 250, 400, a cell in column 1 spanning 2 columns gets 400 - 100 = 300 layout units.
void FromAutoToRealWidthsTableCalculator::ApplyRealWidthToTable(
    Table& table, const std::vector<int32_t>& positions) {
  const DocumentModelUnitToLayoutUnitConverter& converter =
      table.PieceTable()->CustomPieceTable::DocumentModel()->ToDocumentLayoutUnitConverter();
  // The difference of two 32-bit positions may not fit in 32 bits, hence the clamp before the
  // cast.
  auto to_model = [&converter](int64_t value) {
    return converter.ToModelUnits(
        static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX)));
  };
  const int32_t tolerance = to_model(2);
  table.ForEachCell([&](TableCell& cell) {
    const int32_t start = cell.GetStartColumnIndexConsiderRowGrid();
    // At least 1, so columns whose grid lines coincide or run backwards never yield a zero or
    // negative width.
    const int32_t w =
        std::max(to_model(int64_t{PositionAt(positions, int64_t{start} + cell.ColumnSpan())} -
                          PositionAt(positions, start)),
                 1);
    ApplyWidthIfStale(cell.Properties().PreferredWidth(), cell.Properties().UsePreferredWidth(), w,
                      tolerance);
  });
  table.ForEachRow([&](TableRow& row) {
    TableRowProperties& properties = row.Properties();
    if (row.GridBefore() > 0) {
      const int32_t w = std::max(
          to_model(int64_t{PositionAt(positions, row.GridBefore())} - PositionAt(positions, 0)), 1);
      ApplyWidthIfStale(properties.WidthBefore(), properties.UseWidthBefore(), w, tolerance);
    }
    if (row.GridAfter() > 0 && row.LastCell() != nullptr) {
      // This index names the last column the final cell covers, so the skipped area begins one
      // grid line further on. If that cell ends in column 2 and one column is skipped, the width
      // runs from position 3 to position 4.
      const int64_t e = row.LastCell()->GetEndColumnIndexConsiderRowGrid();
      const int32_t w = std::max(to_model(int64_t{PositionAt(positions, e + row.GridAfter() + 1)} -
                                          PositionAt(positions, e + 1)),
                                 1);
      ApplyWidthIfStale(properties.WidthAfter(), properties.UseWidthAfter(), w, tolerance);
    }
  });
}

// Placeholders ----------------------------------------------------------------------------------

void ToggleTableAutoFitPlaceholderCommand::UpdateUIStateCore(ICommandUIState& state) {
  TableCommandAccess::ApplyTablesCapabilityAndProtection(
      *this, state, IsWholeSelectionInOneTable(*GetSelections().Full()));
}

void ToggleTableAutoFitPlaceholderMenuCommand::UpdateUIStateCore(ICommandUIState& state) {
  ToggleTableAutoFitPlaceholderCommand::UpdateUIStateCore(state);
  // Read after the base call, since capability and protection may have changed the enabled state.
  state.SetVisible(state.Enabled());
}

// Sizing ----------------------------------------------------------------------------------------

void ToggleTableAutoFitCommandBase::UpdateUIStateCore(ICommandUIState& state) {
  TableCommandAccess::ApplyTablesCapabilityAndProtection(
      *this, state, IsWholeSelectionInOneTable(*GetSelections().Full()));
}

Table* ToggleTableAutoFitCommandBase::GetTargetTable() const {
  const Selection& selection = *GetSelections().Full();
  // A structure without a first cell falls through to the lookup at the selection's end.
  if (const SelectedTableStructureBase* cells = selection.SelectedCells().get()) {
    if (const TableCell* first = cells->FirstSelectedCell()) return first->Table();
  }
  if (const TableCell* cell = CellAtPosition(GetActivePieceTable(), selection.End()))
    return cell->Table();
  return nullptr;
}

void ToggleTableAutoFitCommandBase::ExecuteCore() {
  Table* table = GetTargetTable();
  if (table == nullptr) return;
  DocumentModelUpdateScope update(GetSimpleDocumentModel());
  // Must come first: the window command computes shares from the cells' preferred widths, which
  // may be automatic or percentages until this step turns them into model units.
  ApplyRealWidths(*table);
  ApplyTableWidth(*table);
  ApplyCellWidths(*table);
}

void ToggleTableAutoFitCommandBase::ApplyRealWidths(Table& /*table*/) {
  RichEditView* view = GetActiveView();
  CaretPosition* caret = view != nullptr ? &view->CaretPosition() : nullptr;
  // The layout is brought up to cell detail before its table cell is read; the short-circuit order
  // also keeps a missing view from being dereferenced.
  if (caret == nullptr || !caret->Update(DocumentLayoutDetailsLevel::TableCell) ||
      caret->LayoutPosition().TableCell() == nullptr)
    ThrowInternalException();
  FromAutoToRealWidthsTableCalculator::ApplyRealWidthToTable(
      caret->LayoutPosition().TableCell()->GetTableViewInfo());
}

void ToggleTableAutoFitCommandBase::ApplyTableWidth(Table& table) {
  const WidthUnitInfo width = GetTableWidth();
  TableProperties& properties = table.TableProperties();
  properties.PreferredWidth().SetType(width.type);
  properties.PreferredWidth().SetValue(width.value);
  properties.SetTableLayout(RichEditTableLayoutType::Autofit);
}

// Adds the raw values without looking at their unit types, in 64 bits so that many wide cells
// cannot overflow.
int64_t ToggleTableAutoFitCommandBase::GetRowWidth(const TableRow& row) const {
  int64_t result = int64_t{row.WidthBefore().Value()} + row.WidthAfter().Value();
  row.ForEachCell([&result](TableCell& cell) { result += cell.PreferredWidth().Value(); });
  return result;
}

void ToggleTableAutoFitCommandBase::ApplyCellWidths(Table& table) {
  if (table.FirstRow() == nullptr) return;
  // Measured once, before the loop overwrites the first row's widths; measuring inside it would
  // mix new percentages with old model units. Every row is scaled against this first row.
  const int64_t row_width = GetRowWidth(*table.FirstRow());
  table.ForEachCell([&](TableCell& cell) {
    const WidthUnitInfo width = GetCellWidth(cell, row_width);
    if (width.type == WidthUnitType::Nil) return;
    cell.Properties().PreferredWidth().SetType(width.type);
    cell.Properties().PreferredWidth().SetValue(width.value);
  });
}

WidthUnitInfo ToggleTableAutoFitWindowCommand::GetCellWidth(const TableCell& cell,
                                                            int64_t row_width) const {
  if (row_width <= 0) return {};
  // The product is taken in 64 bits before dividing, to keep precision. A cell 1000 wide in a row
  // of 3000 gives 5,000,000 / 3000 = 1666 with a remainder, so its share becomes 1667.
  const int64_t product = int64_t{cell.PreferredWidth().Value()} * hundred_percent_;
  // Rounded up; a negative width rounds towards zero as the division does.
  int64_t share = product / row_width;
  if (product % row_width > 0) ++share;
  return {WidthUnitType::FiftiethsOfPercent,
          static_cast<int32_t>(std::clamp<int64_t>(share, INT32_MIN, INT32_MAX))};
}

// The cells keep the widths ApplyRealWidths has just written, because this command's
// ApplyCellWidths is empty; those widths then hold the columns under the fixed layout.
void ToggleTableFixedColumnWidthCommand::ApplyTableWidth(Table& table) {
  TableProperties& properties = table.TableProperties();
  properties.BeginUpdate();
  if (properties.PreferredWidth().Type() != WidthUnitType::Nil) {
    properties.PreferredWidth().SetType(WidthUnitType::Nil);
    properties.PreferredWidth().SetValue(0);
  }
  properties.SetTableLayout(RichEditTableLayoutType::Fixed);
  properties.EndUpdate();
}

// Grid lines and gallery ------------------------------------------------------------------------

void ToggleShowTableGridLinesCommand::ExecuteCore() {
  TableOptions* options = Options().TableOptions();
  if (options == nullptr) return;
  options->SetGridLines(options->GridLines() == RichEditTableGridLinesVisibility::Visible
                            ? RichEditTableGridLinesVisibility::Hidden
                            : RichEditTableGridLinesVisibility::Visible);
}

// Available whatever the selection. Missing options show as unchecked, in step with ExecuteCore,
// which then does nothing.
void ToggleShowTableGridLinesCommand::UpdateUIStateCore(ICommandUIState& state) {
  const TableOptions* options = Options().TableOptions();
  state.SetEnabled(true);
  state.SetVisible(true);
  state.SetChecked(options != nullptr &&
                   options->GridLines() == RichEditTableGridLinesVisibility::Visible);
}

std::u16string TableStylesGalleryCommand::GetMenuCaption() const {
  return Str(CommandStringId::RichEditCommandTableStylesGalleryCaption);
}

// Looks at neither selection nor protection, so the gallery stays enabled outside tables too.
void TableStylesGalleryCommand::UpdateUIStateCore(ICommandUIState& state) {
  state.SetEnabled(true);
  state.SetVisible(true);
}

}  // namespace qw
