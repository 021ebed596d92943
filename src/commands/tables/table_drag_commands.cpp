/*
 * Fits a table's row heights, cell widths, column spans and indent to a dragged border. A column
 * move first pairs each element left of the border with its right neighbour, and stops before
 * changing anything if those pairs cannot move together. Automatic widths then become real ones,
 * the new position is looked up among the grid lines (a missing line is inserted), and both sides
 * of each pair are resized. Last, a gap shared by all rows is folded into the indent and the
 * table's own width is brought into line. Grid positions are in layout units and stored widths in
 * model units, so widths taken from the grid pass through a converter.
 */
#include "commands/tables/table_drag_commands.h"

#include <algorithm>
#include <climits>

#include "commands/navigation/table_element_accessors.h"
#include "commands/tables/table_autofit_commands.h"
#include "commands/tables/table_command_helpers.h"
#include "layout/boxes/document_layout.h"
#include "layout/tables/table_view_infos.h"
#include "model/core/custom_document_model.h"
#include "model/core/unit_converters.h"
#include "model/document/piece_table.h"
#include "model/formatting/table_row_properties.h"
#include "model/story/simple_document_model.h"
#include "model/tables/table.h"
#include "model/tables/table_grid.h"

namespace qw {

namespace {

// An index outside the list takes the nearest end, so At({0, 100}, 5) gives 100; an empty list
// gives 0.
int32_t At(const std::vector<int32_t>& positions, int64_t index) {
  if (positions.empty()) return 0;
  return positions[static_cast<size_t>(std::clamp<int64_t>(index, 0, std::ssize(positions) - 1))];
}

// Sums and differences here are computed in 64 bits and clamped on the way back, so extreme
// positions stick at the int32_t limits instead of overflowing.
int32_t Saturate(int64_t value) {
  return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

void SetModelWidth(WidthUnit& unit, int32_t value) {
  unit.SetType(WidthUnitType::ModelUnits);
  unit.SetValue(value);
}

}  // namespace

void TableDragCommandBase::UpdateUIStateCore(ICommandUIState& state) {
  TableCommandAccess::ApplyCapabilityRestrictionAnd(
      *this, state, Capability(DocumentCapabilityOption::Tables), true);
  TableCommandAccess::ApplyDocumentProtection(*this, state);
  // Without a table, as when the column has no view info, only the capability and document checks
  // apply.
  if (const Table* table = DraggedTable())
    TableCommandAccess::ApplyTableProtection(*this, state, *table);
}

// Row height ------------------------------------------------------------------------------------

const Table* ChangeTableRowHeightCommand::DraggedTable() const { return row_.Table(); }

void ChangeTableRowHeightCommand::PerformModifyModel() {
  // A minimum height rather than an exact one lets the row still grow with its content.
  RowHeight& height = row_.Properties().Height();
  height.SetType(HeightUnitType::Minimum);
  height.SetValue(value_);
}

// Pairs -----------------------------------------------------------------------------------------

TableElementAccessorBase* TableElementPair::NextElement() {
  // The flag is separate from the pointer because null is a valid answer and must not trigger
  // another lookup. CanChangeColumn makes the neighbours before any span changes, and
  // ApplyNewWidth later works on those same objects.
  if (!next_made_) {
    next_ = element_.GetNextElement();
    next_made_ = true;
  }
  return next_.get();
}

int32_t TableElementPairUniqueCollection::Add(TableElementAccessorBase& element,
                                              std::unique_ptr<TableElementAccessorBase> owned) {
  // For an element already present, `owned` is not stored and dies on return, so callers must go
  // on with the pair at the returned index, not with the element they passed.
  for (size_t i = 0; i < pairs_.size(); ++i) {
    if (pairs_[i]->Element().Equals(element)) return static_cast<int32_t>(i);
  }
  pairs_.push_back(std::make_unique<TableElementPair>(element));
  if (owned != nullptr) owned_.push_back(std::move(owned));
  return static_cast<int32_t>(pairs_.size() - 1);
}

// The border ------------------------------------------------------------------------------------

const Table* ChangeTableVirtualColumnRightCommand::DraggedTable() const {
  const TableViewInfo* info = column_.GetTableViewInfo();
  return info != nullptr ? &info->GetTable() : nullptr;
}

void ChangeTableVirtualColumnRightCommand::AddElementPairs(
    TableElementPairUniqueCollection& pairs, TableElementAccessorBase& element) const {
  for (std::unique_ptr<TableElementAccessorBase>& span : element.GetVerticalSpanElements()) {
    // The reference is taken before the pointer is moved from; the object itself stays where it is
    // on the heap.
    TableElementAccessorBase& raw = *span;
    pairs.Add(raw, std::move(span));
  }
}

std::unique_ptr<TableElementPairUniqueCollection>
ChangeTableVirtualColumnRightCommand::CreateElementPairs() const {
  auto pairs = std::make_unique<TableElementPairUniqueCollection>();
  for (const std::unique_ptr<TableElementAccessorBase>& element : column_.Elements())
    AddElementPairs(*pairs, *element);
  return pairs;
}

bool ChangeTableVirtualColumnRightCommand::CanChangeColumn(
    TableElementPairUniqueCollection& pairs) const {
  // The border moves by one offset worked out from a single row, so rows with different
  // alignments, which may sit at different places, are refused.
  if (pairs.Count() == 0) return false;
  const RichEditTableRowAlignment alignment = pairs.GetItem(0).Element().Row().TableRowAlignment();
  for (int32_t i = 0; i < pairs.Count(); ++i) {
    if (pairs.GetItem(i).Element().Row().TableRowAlignment() != alignment) return false;
  }
  // Every element merged below a right-hand neighbour must itself be one.
  TableElementAccessorBaseList below;
  for (int32_t i = 0; i < pairs.Count(); ++i) {
    TableElementAccessorBase* next = pairs.GetItem(i).NextElement();
    if (next == nullptr) continue;
    for (std::unique_ptr<TableElementAccessorBase>& span : next->GetVerticalSpanElements()) {
      const bool known = std::any_of(below.begin(), below.end(),
                                     [&span](const auto& e) { return e->Equals(*span); });
      if (!known) below.push_back(std::move(span));
    }
  }
  // What remains is merged below a neighbour but touches no pair. If a neighbour spans rows 1 to 3
  // and the border runs only through rows 1 and 2, the part in row 3 remains and the move is
  // refused, since resizing would tear the merge apart.
  std::erase_if(below, [&pairs](const std::unique_ptr<TableElementAccessorBase>& element) {
    for (int32_t i = 0; i < pairs.Count(); ++i) {
      const TableElementAccessorBase* next = pairs.GetItem(i).NextElement();
      if (next != nullptr && next->Equals(*element)) return true;
    }
    return false;
  });
  return below.empty();
}

int32_t ChangeTableVirtualColumnRightCommand::GetModelWidth(const WidthUnitInfo& width) {
  // Percentages and automatic widths count as 0, because only model units can be added up.
  return width.type == WidthUnitType::ModelUnits ? width.value : 0;
}

int32_t ChangeTableVirtualColumnRightCommand::CalculateModelPosition(
    const TableRow& row, int32_t position, const std::vector<int32_t>& initial_positions,
    const std::vector<int32_t>& aligned_positions) const {
  // Both lists are read at the row's leading gap, each with its own count. With an offset of 130,
  // an initial line at 90 and an aligned line at 100, the result is 120.
  return Saturate(int64_t{position} + At(initial_positions, row.GridBefore()) -
                  At(aligned_positions, row.LayoutProperties().grid_before));
}

void ChangeTableVirtualColumnRightCommand::ChangeCellSpans(Table& table, int32_t column_index) {
  table.ForEachRow([column_index](TableRow& row) {
    row.ForEachCell([column_index](TableCell& cell) {
      if (cell.GetStartColumnIndexConsiderRowGrid() <= column_index &&
          cell.GetEndColumnIndexConsiderRowGrid() >= column_index)
        cell.SetColumnSpan(cell.ColumnSpan() + 1);
    });
    TableRowProperties& properties = row.Properties();
    if (row.GridBefore() > column_index) {
      // Reached only with index -1, when the border went left of the first line. The gap is new,
      // so it starts with a real width of 0 that ApplyNewWidth adds to.
      if (row.GridBefore() == 0) SetModelWidth(properties.WidthBefore(), 0);
      row.SetGridBefore(row.GridBefore() + 1);
    }
    const TableCell* last = row.LastCell();
    if (last != nullptr && column_index >= last->GetEndColumnIndexConsiderRowGrid() + 1) {
      if (row.GridAfter() == 0) SetModelWidth(properties.WidthAfter(), 0);
      row.SetGridAfter(row.GridAfter() + 1);
    }
  });
}

bool ChangeTableVirtualColumnRightCommand::ApplyNewWidth(
    TableElementPairUniqueCollection& pairs, const std::vector<int32_t>& positions, int32_t index,
    const DocumentModelUnitToLayoutUnitConverter& converter) const {
  // Grid differences are clamped in layout units first and converted afterwards.
  auto to_model = [&converter](int64_t value) { return converter.ToModelUnits(Saturate(value)); };
  bool too_narrow = false;
  for (int32_t i = 0; i < pairs.Count(); ++i) {
    TableElementPair& pair = pairs.GetItem(i);
    TableElementAccessorBase& element = pair.Element();
    // The element's start and the neighbour's end are read before the spans are set, and stay the
    // pair's outer limits.
    const int32_t s = element.GetStartColumnIndex();
    const int32_t w = to_model(int64_t{At(positions, index)} - At(positions, s));
    if (TableElementAccessorBase* next = pair.NextElement()) {
      const int64_t total = int64_t{element.PreferredWidth().value} + next->PreferredWidth().value;
      const int32_t e = next->GetEndColumnIndex();
      // Inside the pair the neighbour gets what the element leaves, so the sum stays the same:
      // widths 100 and 150 with a new `w` of 130 leave 120. On an outer edge of the pair, the
      // width is measured over the whole pair on the grid instead.
      const int32_t next_width =
          index == s || index == e
              ? std::max(to_model(int64_t{At(positions, e)} - At(positions, s)), 0)
              : Saturate(total - w);
      element.SetModelColumnSpan(index - s);
      element.SetPreferredWidth({WidthUnitType::ModelUnits, w});
      next->SetModelColumnSpan(e - index);
      next->SetPreferredWidth({WidthUnitType::ModelUnits, next_width});
      // A narrow result is only reported; all pairs are still resized, and the caller decides
      // about the layout.
      if (w < to_model(element.GetMinContentWidth()) ||
          next_width < to_model(next->GetMinContentWidth()))
        too_narrow = true;
    } else {
      element.SetModelColumnSpan(index - s);
      element.SetPreferredWidth({WidthUnitType::ModelUnits, w});
      if (w < to_model(element.GetMinContentWidth())) too_narrow = true;
    }
  }
  const TableViewInfo& info = *column_.GetTableViewInfo();
  Table& table = info.GetTable();
  // The border is now the table's left edge. With lines -50, 0 and 100 the table starts at -50,
  // and rows that begin further right get the 50 of the first column added to their leading gap.
  if (index == 0) {
    int32_t indent = to_model(At(positions, 0)) - info.ModelRelativeIndent();
    // A table inside a cell may not start left of that cell's content.
    if (table.NestedLevel() > 0) indent = std::max(indent, 0);
    SetModelWidth(table.TableProperties().TableIndent(), indent);
    const int32_t delta = to_model(int64_t{At(positions, 1)} - At(positions, 0));
    table.ForEachRow([delta](TableRow& row) {
      if (row.GridBefore() > 0)
        SetModelWidth(row.Properties().WidthBefore(),
                      Saturate(int64_t{GetModelWidth(row.WidthBefore().Info())} + delta));
    });
  } else if (index == std::ssize(positions) - 1) {
    // The same at the right edge: rows that end earlier get the last column's width added to their
    // trailing gap.
    const int32_t delta = to_model(int64_t{At(positions, index)} - At(positions, index - 1));
    table.ForEachRow([delta](TableRow& row) {
      if (row.GridAfter() > 0)
        SetModelWidth(row.Properties().WidthAfter(),
                      Saturate(int64_t{GetModelWidth(row.WidthAfter().Info())} + delta));
    });
  }
  return too_narrow;
}

void ChangeTableVirtualColumnRightCommand::NormalizeTable(
    Table& table, const std::vector<int32_t>& positions) const {
  const DocumentModelUnitToLayoutUnitConverter& converter =
      table.PieceTable()->CustomPieceTable::DocumentModel()->ToDocumentLayoutUnitConverter();
  int32_t min_before = INT_MAX;
  int32_t min_after = INT_MAX;
  int32_t before_width = 0;
  int32_t after_width = 0;
  table.ForEachRow([&](TableRow& row) {
    // The strict comparison makes the first row with the smallest gap supply the width that all
    // rows give up.
    if (row.GridBefore() < min_before) {
      min_before = row.GridBefore();
      before_width = GetModelWidth(row.WidthBefore().Info());
    }
    if (row.GridAfter() < min_after) {
      min_after = row.GridAfter();
      after_width = GetModelWidth(row.WidthAfter().Info());
    }
  });
  // No row was visited, so there is nothing to normalize.
  if (min_before == INT_MAX) return;
  // A gap in front of every row is really indent. With leading widths 50, 120 and 50, where the
  // first row has the smallest gap, the rows keep 0, 70 and 0 and the 50 goes into the table's
  // indent.
  if (min_before > 0) {
    const TableViewInfo& info = *column_.GetTableViewInfo();
    int32_t indent = Saturate(int64_t{converter.ToModelUnits(At(positions, 0))} + before_width -
                              info.ModelRelativeIndent());
    if (table.NestedLevel() > 0) indent = std::max(indent, 0);
    SetModelWidth(table.TableProperties().TableIndent(), indent);
  }
  table.ForEachRow([&](TableRow& row) {
    if (min_before > 0)
      SetModelWidth(row.Properties().WidthBefore(),
                    Saturate(int64_t{GetModelWidth(row.WidthBefore().Info())} - before_width));
    if (min_after > 0)
      SetModelWidth(row.Properties().WidthAfter(),
                    Saturate(int64_t{GetModelWidth(row.WidthAfter().Info())} - after_width));
  });
  table.NormalizeCellColumnSpans();
}

void ChangeTableVirtualColumnRightCommand::PerformModifyModel() {
  TableViewInfo* info = column_.GetTableViewInfo();
  if (info == nullptr || column_.Elements().empty()) return;
  std::unique_ptr<TableElementPairUniqueCollection> pairs = CreateElementPairs();
  // Both refusals come before the first change to the model, so a rejected drag leaves the table
  // as it was.
  if (!CanChangeColumn(*pairs)) return;
  Table& table = info->GetTable();
  FromAutoToRealWidthsTableCalculator::ApplyRealWidthToTable(*info);
  // A copy, because the positions are shifted and may gain a line below.
  std::vector<int32_t> positions = info->GetVerticalBorderPositions().InitialPositions();
  const std::vector<int32_t>& aligned = info->GetVerticalBorderPositions().AlignedPosition();
  const int32_t offset = Saturate(int64_t{value_} - info->GetColumn().Bounds().left);
  if (info->TextAreaOffset() != 0) {
    for (int32_t& position : positions)
      position = Saturate(int64_t{position} - info->TextAreaOffset());
    // The binary search below needs ascending positions.
    std::sort(positions.begin(), positions.end());
  }
  const int32_t p =
      CalculateModelPosition(column_.Elements().front()->Row(), offset, positions, aligned);
  auto found = std::lower_bound(positions.begin(), positions.end(), p);
  auto index = static_cast<int32_t>(found - positions.begin());
  if (found == positions.end() || *found != p) {
    // Between two grid lines: the grid column there splits in two.
    ChangeCellSpans(table, index - 1);
    positions.insert(positions.begin() + index, p);
  }
  const DocumentModelUnitToLayoutUnitConverter& converter =
      GetSimpleDocumentModel().ToDocumentLayoutUnitConverter();
  const bool too_narrow = ApplyNewWidth(*pairs, positions, index, converter);
  NormalizeTable(table, positions);
  TableProperties& properties = table.TableProperties();
  // An autofit layout could widen the column to its content again and undo the drag.
  if (too_narrow && properties.TableLayout() == RichEditTableLayoutType::Autofit)
    properties.SetTableLayout(RichEditTableLayoutType::Fixed);
  const WidthUnitType type = properties.PreferredWidth().Type();
  // A table without a width of its own has no total to keep in step.
  if (type == WidthUnitType::Nil || type == WidthUnitType::Auto || table.FirstRow() == nullptr)
    return;
  const TableRow& first = *table.FirstRow();
  int64_t sum =
      int64_t{GetModelWidth(first.WidthBefore().Info())} + GetModelWidth(first.WidthAfter().Info());
  first.ForEachCell(
      [&sum](TableCell& cell) { sum += GetModelWidth(cell.PreferredWidth().Info()); });
  // Two layout units of slack keep rounding between the units from rewriting a width that still
  // fits.
  const int32_t tolerance = converter.ToModelUnits(2);
  if (!properties.UsePreferredWidth() ||
      std::abs(properties.PreferredWidth().Value() - sum) > tolerance)
    SetModelWidth(properties.PreferredWidth(), std::max(Saturate(sum), 1));
}

}  // namespace qw
