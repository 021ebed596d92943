/*
 * Builds tables from the events of text read in order: a paragraph, a cell end, a row end, a new
 * section, the end. A stack holds one open cell per open table, so its top gives the nesting
 * depth, and a separate list owns rows until their table takes them. A row end applies the
 * modifiers to the finished cells and records the row's cell boundaries. When a table closes, the
 * boundaries of all its recorded rows form one grid from which column spans are computed, then
 * vertical merges are set. Horizontal merges are handed to the owner and carried out by a separate
 * pass.
 */
#include "formats/doc/import/tables_importer.h"

#include <algorithm>
#include <numeric>

#include "formats/doc/structures/property_container.h"
#include "model/core/custom_document_model.h"
#include "model/core/unit_converters.h"
#include "model/document/piece_table.h"
#include "model/formatting/border_properties.h"
#include "model/formatting/table_cell_properties.h"
#include "model/formatting/table_properties.h"
#include "model/formatting/table_row_properties.h"
#include "model/formatting/unit_properties.h"
#include "model/story/simple_paragraph.h"
#include "model/tables/story_tables.h"
#include "model/tables/table.h"

namespace qw::doc {
namespace {

// The first index of the cells each row shading list colours.
constexpr int32_t kSecondShadingStart = 22;
// With these starts the lists cover cells 0 to 21, 22 to 43 and 44 onwards, and they do not
// overlap as long as none of the first two holds more than 22 colours.
constexpr int32_t kThirdShadingStart = 44;

// A positioned table's paragraphs repeat its position as paragraph frame modifiers, for readers
// that know no floating tables. The table floats with the text round it; framed paragraphs would
// put each cell in a frame of its own over the text.
void DropFramesOfFloatingTable(qw::PieceTable& piece_table, const qw::Table& table) {
  if (table.TableProperties().FloatingPosition().TextWrapping() != TextWrapping::Around) return;
  const ParagraphCollection& paragraphs = piece_table.Paragraphs();
  // The end is inclusive, hence the count less one. Both ends are clamped to the paragraphs that
  // exist.
  const int32_t end = std::min(table.EndParagraphIndex(), paragraphs.Count() - 1);
  for (int32_t p = std::max(table.StartParagraphIndex(), 0); p <= end; ++p)
    if (paragraphs.GetItem(p)->HasFrameProperties())
      paragraphs.GetItem(p)->SetFrameProperties(nullptr);
}

// Half the gap between cells is the left and right padding of the cells of a row that gives
// neither side's padding itself (files written before padding modifiers existed say only the
// gap). A row that gives one side keeps the other as it was: this program's own files write the
// gap beside the sides they give.
void ApplyGapHalfMargins(TableProperties& properties, const TableRowInfo& row) {
  // Uses the same offset that GetRowLeft takes off the row's left edge. The margins have to be set
  // before the properties are copied to the table, or the copy would lack them.
  if (!row.row_left_offset_assigned || properties.UseLeftMargin() || properties.UseRightMargin())
    return;
  auto apply = [&](MarginUnitBase& margin) {
    margin.BeginUpdate();
    margin.SetType(WidthUnitType::ModelUnits);
    margin.SetValue(row.row_left_offset);
    margin.EndUpdate();
  };
  properties.BeginUpdate();
  apply(properties.CellMargins().Left());
  apply(properties.CellMargins().Right());
  properties.EndUpdate();
}

// The cells of an inclusive range that the row has; the file's range may reach past them.
template <typename Action>
void ForCellsInRange(TableRow& row, int32_t start, int32_t end, Action action) {
  // The range 2 to 9 on a row of 4 cells reaches cells 2 and 3. A reversed range, or one that
  // starts past the row, runs the action for no cell.
  const int32_t first = std::max(start, 0);
  const int32_t last = std::min(end, row.CellCount() - 1);
  for (int32_t i = first; i <= last; ++i) action(*row.GetCell(i));
}

// Expects the list in ascending order. A position that is not a boundary gives the index of the
// next greater one, and one past the last boundary gives the size of the list. The 64-bit argument
// lets callers add a width without overflow.
int32_t IndexOfPosition(const std::vector<int32_t>& positions, int64_t position) {
  const auto found = std::lower_bound(positions.begin(), positions.end(), position);
  return static_cast<int32_t>(found - positions.begin());
}

// The grid columns between two boundaries of the table.
int32_t CalcColumnSpan(const std::vector<int32_t>& positions, int64_t position, int64_t width) {
  // With boundaries 0, 1000, 2500, 4000 a cell at 0 of width 2500 spans 2 - 0 = 2 columns, and one
  // at 2500 of width 1500 spans 1.
  return IndexOfPosition(positions, position + width) - IndexOfPosition(positions, position);
}

// Keeps the list ascending and free of duplicates, which the binary searches rely on: a boundary
// stored twice would count as an extra grid column. Values beyond 32 bits are clamped to the
// nearest limit.
void AddPosition(std::vector<int32_t>& positions, int64_t value) {
  const auto position = static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
  const auto found = std::lower_bound(positions.begin(), positions.end(), position);
  if (found == positions.end() || *found != position) positions.insert(found, position);
}

// Colour 0 stands for no colour given, so a background set by an earlier list stays.
void SetBackground(TableCell& cell, AlphaColor color) {
  if (color != 0) cell.Properties().SetBackgroundColor(color);
}

void SetBorderColor(BorderBase& border, AlphaColor color) {
  if (color == 0) return;
  border.BeginUpdate();
  border.SetColor(color);
  border.EndUpdate();
}

// Starts from what the border holds now and lets the descriptor change it. A descriptor marked as
// not used leaves the side untouched, so the cell does not count as having a border of its own
// there.
void ApplyDefinitionBorder(BorderBase& border, const BorderDescriptor97& descriptor,
                           const IDocumentModelUnitConverter& converter) {
  if (descriptor.not_use_border) return;
  BorderInfo info = border.Info();
  descriptor.ApplyProperties(info, converter);
  SetBorder(border, info);
}

// Joins a run of cells into its first one and returns whether it did. First 1 with count 3 on a
// row of five cells gives end 4: cells 3 and 2 are deleted in that order, and cell 1 takes over
// their paragraphs and width. A refused merge changes nothing.
bool MergeCellsHorizontally(TableRow& row, const DocTableCellHorizontalMerging& merge,
                            const std::set<const TableCell*>& parent_cells) {
  const int64_t end = int64_t{merge.first_cell_index} + merge.count;
  // Fewer than two cells leave nothing to join. The end is computed in 64 bits so that a huge
  // count from the file cannot wrap round and pass the test.
  if (merge.first_cell_index < 0 || merge.count < 2 || end > row.CellCount()) return false;
  // Starts after the first cell: that one survives the merge and may hold a nested table, the
  // others would be deleted under it.
  for (int32_t i = merge.first_cell_index + 1; i < end; ++i)
    if (parent_cells.contains(row.GetCell(i))) return false;
  TableCell& first = *row.GetCell(merge.first_cell_index);
  // Read while the last cell still exists, as the loop below deletes it.
  const int32_t end_paragraph = row.GetCell(static_cast<int32_t>(end - 1))->EndParagraphIndex();
  int32_t width = 0;
  // Goes from right to left, so deleting a cell does not move the ones still to be deleted.
  for (int32_t n = merge.count - 2; n >= 0; --n) {
    TableCell* cell = row.GetCell(merge.first_cell_index + n + 1);
    // Widths of other types, such as Auto, cannot be added to model units and are left out of the
    // sum.
    if (cell->PreferredWidth().Type() == WidthUnitType::ModelUnits)
      width += cell->PreferredWidth().Value();
    // The paragraphs have to let go of the cell before it is deleted, or they would still refer to
    // it.
    TableBuilder(*row.PieceTable()).ReleaseCellParagraphs(*cell);
    row.DeleteCell(cell);
  }
  // The merged cells' paragraphs stay, in the cell they now form.
  first.SetEndParagraphIndex(end_paragraph);
  first.SetColumnSpan(first.ColumnSpan() + merge.count - 1);
  if (first.PreferredWidth().Type() == WidthUnitType::ModelUnits)
    first.Properties().PreferredWidth().SetValue(first.PreferredWidth().Value() + width);
  return true;
}

}  // namespace

void ApplyHorizontalMerging(qw::PieceTable& piece_table, DocTableCellsHorizontalMerging& merges) {
  // Cells in which a nested table lies are not merged: the nested table keeps its place.
  std::set<const TableCell*> parent_cells;
  // Collected over the whole piece table before the first merge, as merging needs the full set.
  // The rows in `merges` must still exist when this runs, since they are reached by pointer.
  TablesOf(piece_table).ForEach([&](Table& table) {
    if (table.ParentCell()) parent_cells.insert(table.ParentCell());
  });
  std::set<Table*> merged_tables;
  for (auto it = merges.begin(); it != merges.end();) {
    TableRow& row = *it->first;
    // Rows of another piece table stay in the map for the call made with theirs.
    if (row.PieceTable() != &piece_table) {
      ++it;
      continue;
    }
    // The highest first cell first: merging never shifts a merge still to do.
    std::stable_sort(
        it->second.begin(), it->second.end(),
        [](const DocTableCellHorizontalMerging& a, const DocTableCellHorizontalMerging& b) {
          return a.first_cell_index > b.first_cell_index;
        });
    for (const DocTableCellHorizontalMerging& merge : it->second) {
      if (MergeCellsHorizontally(row, merge, parent_cells)) merged_tables.insert(row.Table());
    }
    // The row's records go whether or not its merges were possible, so none is tried twice.
    it = merges.erase(it);
  }
  // Normalised after all merges and once per table, because the grid depends on the spans of all
  // its rows.
  for (Table* table : merged_tables) table->NormalizeCellColumnSpans();
}

// ---------------------------------------------------------------------------------------------
// Vertical merging

void VerticalMergingStateUpdater::UpdateCellsVerticalMergeState(
    TableRow& row, const PropertyContainer& container) {
  // Splits the row's vertical modifiers by when they can be used: merge records are stored until
  // the table is complete, while alignments go to the cells at once. The row must therefore have
  // its cells already.
  const TableRowInfo* info = container.table_row_info.get();
  if (!info) return;
  if (!info->vertical_merging.empty()) {
    // Records are appended, so several containers for one row add up in the order they come.
    std::vector<VerticalMergeInfo>& records = vertical_merged_cells_[&row];
    records.insert(records.end(), info->vertical_merging.begin(), info->vertical_merging.end());
  }
  for (const CellRangeVerticalAlignmentOperand& range :
       info->cell_range_vertical_alignment_actions) {
    if (range.range.end_index < range.range.start_index) continue;
    ForCellsInRange(row, range.range.start_index, range.range.end_index, [&](TableCell& cell) {
      cell.Properties().SetVerticalAlignment(range.vertical_alignment);
    });
  }
}

// Applies the stored records and forgets them. They are keyed by row address, so an entry left
// behind could be taken for that of a later row at the same address. Where two records name one
// cell the later wins, and an index past the row's end is ignored.
void VerticalMergingStateUpdater::ApplyVerticalMerging(qw::Table& table) {
  for (int32_t i = 0; i < table.Rows().Count(); ++i) {
    TableRow& row = *table.Rows().GetItem(i);
    const auto found = vertical_merged_cells_.find(&row);
    if (found == vertical_merged_cells_.end()) continue;
    for (const VerticalMergeInfo& record : found->second) {
      if (record.cell_index < row.CellCount())
        row.GetCell(record.cell_index)->SetVerticalMerging(record.merging_state);
    }
    vertical_merged_cells_.erase(found);
  }
}

// ---------------------------------------------------------------------------------------------
// Layout

const std::vector<int32_t>& DocTableLayoutUpdater::TableCellPositions(
    const qw::Table& table) const {
  // Gives a table without recorded boundaries an empty list that outlives the call. For other
  // tables the reference holds until ApplySpans removes the entry.
  static const std::vector<int32_t> kNone;
  const auto found = table_cell_positions_.find(&table);
  return found == table_cell_positions_.end() ? kNone : found->second;
}

// Runs at the row end, when the row has its cells and its own properties: the boundary step reads
// the widths before and after the row and the table's indent, and the rest writes to the cells.
// Widths and vertical merges are just recorded here and applied by UpdateLayout.
void DocTableLayoutUpdater::PerformRowActions(TableRow& row, const PropertyContainer& container) {
  AddPreferredCellWidths(row, container);
  AddRowCellPositions(row, container);
  ApplyCellMargins(row, container);
  ApplyCellShading(row, container);
  ApplyCellBorders(row, container);
  vertical_merging_updater_.UpdateCellsVerticalMergeState(row, container);
  const TableRowInfo* info = container.table_row_info.get();
  if (info && info->table_auto_format_look_specifier)
    info->table_auto_format_look_specifier->ApplyProperties(row.TablePropertiesException(),
                                                            *row.Table()->DocumentModel());
}

// Held back because ApplySpans first writes widths taken from the boundaries; these have to come
// after that to replace them.
void DocTableLayoutUpdater::AddPreferredCellWidths(const TableRow& row,
                                                   const PropertyContainer& container) {
  const TableRowInfo* info = container.table_row_info.get();
  if (info && !info->preferred_cell_widths.empty())
    preferred_cell_widths_[&row] = info->preferred_cell_widths;
}

// Turns the boundaries of the definition into cell widths in twips and reports its horizontal
// merges to the owner. Boundaries -108, 2000, 4500 give widths 2108 and 2500. Without a definition
// the result is empty.
std::vector<int32_t> DocTableLayoutUpdater::ProcessTableDefinition(
    TableRow& row, const PropertyContainer& container) {
  std::vector<int32_t> widths;
  const TableInfo* table_info = container.table_info.get();
  if (!table_info || !table_info->table_definition) return widths;
  const TableDefinitionOperand& definition = *table_info->table_definition;
  // A short operand holds fewer boundaries than its cell count says.
  const size_t columns = std::min<size_t>(
      definition.columns_count, definition.positions.empty() ? 0 : definition.positions.size() - 1);
  for (size_t i = 0; i < columns; ++i) {
    const int32_t width = definition.positions[i + 1] - definition.positions[i];
    // A boundary that runs backwards gives no width. The list can then be shorter than the row, in
    // which case CorrectCellWidthsAndSpans falls back to automatic widths.
    if (width >= 0) widths.push_back(width);
  }
  // Runs of a first cell and the cells that continue it are one cell.
  const std::vector<TableCellDescriptor>& cells = definition.cells;
  size_t run_start = 0;
  // Goes one past the last cell so that a run reaching the end of the row is closed too. For a
  // first cell, two that continue it and a plain one, the run closes at i = 3 and is reported as
  // start 0, count 3. Runs of one cell are not reported.
  for (size_t i = 1; i <= cells.size(); ++i) {
    if (i < cells.size() && cells[i].horizontal_merging == MergingState::Continue) continue;
    if (i - run_start > 1)
      owner_.AddCellsHorizontalMerging(row, static_cast<int32_t>(run_start),
                                       static_cast<int32_t>(i - run_start));
    run_start = i;
  }
  return widths;
}

// The modifiers are replayed over the definition in a fixed order: insertions first, then new
// column widths, whose ranges thus count the inserted cells. Inserting 2 cells of 500 at index 1
// into 1000, 2000 gives 1000, 500, 500, 2000.
void DocTableLayoutUpdater::AddRowCellPositions(TableRow& row, const PropertyContainer& container) {
  RowLeftAndCellWidths record;
  record.cell_widths = ProcessTableDefinition(row, container);
  std::vector<int32_t>& widths = record.cell_widths;
  if (const TableRowInfo* info = container.table_row_info.get()) {
    for (const InsertOperand& insert : info->insert_actions) {
      // Cells inserted past the end of the row join its end.
      const size_t at = std::min<size_t>(insert.start_index, widths.size());
      widths.insert(widths.begin() + static_cast<std::ptrdiff_t>(at), insert.count,
                    insert.width_in_twips);
    }
    for (const ColumnWidthOperand& action : info->column_width_actions) {
      if (action.range.end_index < action.range.start_index) continue;
      const int32_t last =
          std::min(action.range.end_index, static_cast<int32_t>(widths.size()) - 1);
      // A range that reaches past the row changes the widths there are and adds none.
      for (int32_t i = action.range.start_index; i <= last; ++i)
        widths[static_cast<size_t>(i)] = action.width_in_twips;
    }
  }
  record.row_left = GetRowLeft(row, container);
  AddTableCellPositions(row, record);
  row_cell_widths_[&row] = std::move(record);
}

// All rows of a table feed one list. A row from 0 with widths 1000 and 3000 and another with 2500
// and 1500 give 0, 1000, 2500, 4000, a grid of three columns.
void DocTableLayoutUpdater::AddTableCellPositions(const TableRow& row,
                                                  const RowLeftAndCellWidths& widths) {
  std::vector<int32_t>& positions = table_cell_positions_[row.Table()];
  int64_t current = widths.row_left;
  AddPosition(positions, current);
  for (int32_t width : widths.cell_widths) {
    current += width;
    AddPosition(positions, current);
  }
  // The empty space after the row gets a boundary too, so that it can be counted as grid columns
  // after the last cell.
  const int32_t width_after = row.Properties().WidthAfter().Value();
  if (width_after > 0) AddPosition(positions, current + width_after);
}

// Row modifiers win over properties, and a missing one of the pair counts as 0: left 100 with
// offset 108 gives -8. With neither, the edge is the width before the row plus the table's indent,
// which is why the row and table properties must have been set already.
int32_t DocTableLayoutUpdater::GetRowLeft(const TableRow& row,
                                          const PropertyContainer& container) const {
  const TableRowInfo* info = container.table_row_info.get();
  if (info && (info->row_left_assigned || info->row_left_offset_assigned)) {
    const int32_t left = info->row_left_assigned ? info->row_left : 0;
    const int32_t offset = info->row_left_offset_assigned ? info->row_left_offset : 0;
    return left - offset;
  }
  int32_t result = row.Properties().WidthBefore().Value();
  const TableIndent& indent = row.Table()->TableProperties().TableIndent();
  if (indent.Type() == WidthUnitType::ModelUnits) result += indent.Value();
  return result;
}

void DocTableLayoutUpdater::ApplyCellMargins(TableRow& row, const PropertyContainer& container) {
  const TableRowInfo* info = container.table_row_info.get();
  if (!info) return;
  for (const CellSpacingOperand& operand : info->cell_margins_actions) {
    ForCellsInRange(row, operand.range.start_index, operand.range.end_index, [&](TableCell& cell) {
      // The operand is const through the container, so a copy is applied and the parsed one stays
      // as read. Operands run in file order, and a later one overrides an earlier one on the sides
      // they share.
      CellSpacingOperand copy = operand;
      copy.ApplyProperties(cell.Properties().CellMargins(), container.UnitConverter());
    });
  }
}

void DocTableLayoutUpdater::ApplyCellShading(TableRow& row, const PropertyContainer& container) {
  // Entry k colours cell first + k: entry 3 of the second list goes to cell 25. The index only
  // grows, so the loop can stop at the first one past the row.
  auto apply = [&](const std::vector<AlphaColor>& colors, int32_t first) {
    for (size_t k = 0; k < colors.size(); ++k) {
      const int64_t index = first + static_cast<int64_t>(k);
      if (index >= row.CellCount()) break;
      SetBackground(*row.GetCell(static_cast<int32_t>(index)), colors[k]);
    }
  };
  if (const TableRowInfo* info = container.table_row_info.get()) {
    // From the general to the particular: a later list overwrites an earlier one wherever it gives
    // a colour other than 0.
    apply(info->default_cells_shading, 0);
    apply(info->cell_shading1, 0);
    apply(info->cell_shading2, kSecondShadingStart);
    apply(info->cell_shading3, kThirdShadingStart);
  }
  if (const TableCellInfo* cells = container.table_cell_info.get()) apply(cells->cell_colors, 0);
}

// The cell descriptors of the definition give each cell its borders; the colour lists then give
// their colours in full, and the border modifiers of cell ranges, which come after the definition,
// change the sides they name.
void DocTableLayoutUpdater::ApplyCellBorders(TableRow& row, const PropertyContainer& container) {
  const IDocumentModelUnitConverter& converter = container.UnitConverter();
  const TableInfo* table_info = container.table_info.get();
  if (table_info && table_info->table_definition) {
    const std::vector<TableCellDescriptor>& cells = table_info->table_definition->cells;
    // The definition may describe more cells than the row got, or fewer; the pairs both have are
    // used.
    const size_t count = std::min(cells.size(), static_cast<size_t>(row.CellCount()));
    for (size_t k = 0; k < count; ++k) {
      TableCellBorders& borders = row.GetCell(static_cast<int32_t>(k))->Properties().Borders();
      ApplyDefinitionBorder(borders.TopBorder(), cells[k].top_border, converter);
      ApplyDefinitionBorder(borders.LeftBorder(), cells[k].left_border, converter);
      ApplyDefinitionBorder(borders.RightBorder(), cells[k].right_border, converter);
      ApplyDefinitionBorder(borders.BottomBorder(), cells[k].bottom_border, converter);
    }
  }
  const TableRowInfo* info = container.table_row_info.get();
  if (!info) return;
  // A colour alone is no border: it colours the sides the cell has a border of its own for and
  // leaves the others to the table's borders, which a coloured side without a line would hide.
  auto colors = [&](const TableBorderColorReferenceList& list, auto side, auto used) {
    const size_t count = std::min(list.size(), static_cast<size_t>(row.CellCount()));
    for (size_t k = 0; k < count; ++k) {
      TableCellBorders& borders = row.GetCell(static_cast<int32_t>(k))->Properties().Borders();
      // The flag also sees the borders just taken from the definition, so the colour lists have to
      // come after it.
      if (used(borders)) SetBorderColor(side(borders), list[k].Color());
    }
  };
  colors(
      info->top_borders, [](TableCellBorders& b) -> BorderBase& { return b.TopBorder(); },
      [](const TableCellBorders& b) { return b.UseTopBorder(); });
  colors(
      info->left_borders, [](TableCellBorders& b) -> BorderBase& { return b.LeftBorder(); },
      [](const TableCellBorders& b) { return b.UseLeftBorder(); });
  colors(
      info->right_borders, [](TableCellBorders& b) -> BorderBase& { return b.RightBorder(); },
      [](const TableCellBorders& b) { return b.UseRightBorder(); });
  colors(
      info->bottom_borders, [](TableCellBorders& b) -> BorderBase& { return b.BottomBorder(); },
      [](const TableCellBorders& b) { return b.UseBottomBorder(); });
  // These ranges follow the colours so that a border given here keeps its own colour.
  for (const TableBordersOverrideOperand& operand : info->override_cell_borders_actions) {
    ForCellsInRange(row, operand.range.start_index, operand.range.end_index, [&](TableCell& cell) {
      operand.ApplyProperties(cell.Properties().Borders(), converter);
    });
  }
}

// To be called once per table, when all its rows are in: the recorded widths, boundaries and
// merges are used up by it.
void DocTableLayoutUpdater::UpdateLayout(qw::Table& table) {
  ApplySpans(table);
  vertical_merging_updater_.ApplyVerticalMerging(table);
}

// Takes the table's records out of the maps, then needs two passes over its rows: the leftmost row
// edge must be known before the columns in front of any row can be counted.
void DocTableLayoutUpdater::ApplySpans(qw::Table& table) {
  std::vector<int32_t> positions;
  // Moved out and erased, so no entry stays under the address of a table that may be dropped
  // later.
  if (auto found = table_cell_positions_.find(&table); found != table_cell_positions_.end()) {
    positions = std::move(found->second);
    table_cell_positions_.erase(found);
  }
  std::vector<std::pair<TableRow*, RowLeftAndCellWidths>> rows;
  for (int32_t i = 0; i < table.Rows().Count(); ++i) {
    TableRow* row = table.Rows().GetItem(i);
    auto found = row_cell_widths_.find(row);
    // A row with no record, such as one closed without a row end, keeps the spans it has.
    if (found == row_cell_widths_.end()) continue;
    rows.emplace_back(row, std::move(found->second));
    row_cell_widths_.erase(found);
  }
  if (rows.empty()) return;
  int32_t min_row_left = rows.front().second.row_left;
  for (const auto& [row, record] : rows) min_row_left = std::min(min_row_left, record.row_left);
  for (const auto& [row, record] : rows) {
    CorrectCellWidthsAndSpans(*row, positions, record, min_row_left);
    // After the spans, so that the preferred widths replace those derived from the boundaries.
    if (auto found = preferred_cell_widths_.find(row); found != preferred_cell_widths_.end()) {
      ApplyPreferredWidths(*row, found->second);
      preferred_cell_widths_.erase(found);
    }
  }
}

// Places one row on the table's grid. With boundaries 0, 1000, 2500, 4000 a row from 1000 with
// widths 1500, 1500 gets one column before it, two cells of span 1 and none after. A row from 0
// with widths 2500, 1500 gets spans 2 and 1.
void DocTableLayoutUpdater::CorrectCellWidthsAndSpans(TableRow& row,
                                                      const std::vector<int32_t>& positions,
                                                      const RowLeftAndCellWidths& widths,
                                                      int32_t min_row_left) {
  // The table is laid out once it is whole: no change of a row or cell here asks for the rest of
  // the table to be laid out again (the notifications come back also on failure).
  struct Silenced {
    explicit Silenced(TableRow& silenced) : row(silenced) {
      row.UnsubscribeRowPropertiesEvents();
      for (int32_t i = 0; i < row.CellCount(); ++i)
        row.GetCell(i)->UnsubscribeCellPropertiesEvents();
    }
    ~Silenced() {
      // Subscribes again the cells the row has at this moment, so code in this scope must not add
      // or remove cells.
      for (int32_t i = 0; i < row.CellCount(); ++i) row.GetCell(i)->SubscribeCellPropertiesEvents();
      row.SubscribeRowPropertiesEvents();
    }
    Silenced(const Silenced&) = delete;
    Silenced& operator=(const Silenced&) = delete;
    TableRow& row;
  } silenced(row);
  // The columns between the table's leftmost edge and this row's own edge. Both edges are
  // boundaries of the list, as AddTableCellPositions stored them.
  const int32_t grid_before =
      CalcColumnSpan(positions, min_row_left, int64_t{widths.row_left} - min_row_left);
  if (row.GridBefore() != grid_before) row.SetGridBefore(grid_before);
  int64_t current = widths.row_left;
  const CustomPieceTable& story = *row.Table()->PieceTable();
  const IDocumentModelUnitConverter& converter = story.DocumentModel()->UnitConverter();
  // Widths can be matched to cells by index only when there are as many of one as of the other.
  if (static_cast<size_t>(row.CellCount()) == widths.cell_widths.size()) {
    for (int32_t k = 0; k < row.CellCount(); ++k) {
      const int32_t width = widths.cell_widths[static_cast<size_t>(k)];
      TableCell& cell = *row.GetCell(k);
      // A cell of width 0 starts and ends on the same boundary and would get span 0; it still has
      // to take up one column.
      cell.SetColumnSpan(std::max(1, CalcColumnSpan(positions, current, width)));
      cell.Properties().PreferredWidth().SetType(WidthUnitType::ModelUnits);
      // Boundaries and widths stay in twips for the span search, where they must match exactly,
      // and are converted only when stored in the cell.
      cell.Properties().PreferredWidth().SetValue(converter.TwipsToModelUnits(width));
      current += width;
    }
  } else {
    // With unequal counts no width can be tied to a cell, so the cells get one column each and an
    // automatic width.
    for (int32_t k = 0; k < row.CellCount(); ++k) {
      TableCell& cell = *row.GetCell(k);
      cell.SetColumnSpan(1);
      cell.Properties().PreferredWidth().SetType(WidthUnitType::Auto);
      cell.Properties().PreferredWidth().SetValue(0);
    }
    // The row's right edge is known even so, and the count of columns after the row needs it.
    current += std::accumulate(widths.cell_widths.begin(), widths.cell_widths.end(), int64_t{0});
  }
  // back() needs at least one boundary.
  if (positions.empty()) return;
  // Counts from the row's right edge to the last boundary of the table: a row ending at 2500 in a
  // grid up to 4000, with no boundary between, has 1 column after it.
  const int32_t grid_after =
      std::max(0, CalcColumnSpan(positions, current, positions.back() - current));
  if (row.GridAfter() != grid_after) row.SetGridAfter(grid_after);
}

// Type and value are written together, since a value means nothing without its unit. Ranges may
// overlap, and the later operand then stands.
void DocTableLayoutUpdater::ApplyPreferredWidths(TableRow& row,
                                                 const std::vector<TableCellWidthOperand>& widths) {
  for (const TableCellWidthOperand& operand : widths) {
    ForCellsInRange(row, operand.range.start_index, operand.range.end_index, [&](TableCell& cell) {
      cell.Properties().PreferredWidth().SetType(operand.width_unit.type);
      cell.Properties().PreferredWidth().SetValue(operand.width_unit.value);
    });
  }
}

// ---------------------------------------------------------------------------------------------
// Tables

DocTablesImporter::DocTablesImporter(IDocTablesImporterOwner& owner, qw::PieceTable& piece_table)
    : owner_(owner),
      piece_table_(piece_table),
      builder_(piece_table),
      table_layout_updater_(owner) {}

DocTablesImporter::~DocTablesImporter() {
  // Cells before rows: a cell points at its row. A row left unfinished by a failed import takes
  // its ended cells out of the story's cells.
  table_cells_.clear();
  // The cells have to be alive while their paragraphs are released, so this comes before the rows
  // are cleared.
  for (const std::unique_ptr<TableRow>& row : rows_) {
    for (int32_t i = 0; i < row->CellCount(); ++i) builder_.ReleaseCellParagraphs(*row->GetCell(i));
  }
  rows_.clear();
}

// A table at nested level 0 makes depth 1, and no open cell means depth 0, text outside tables.
// Only the top of the stack is asked, which works because each open table keeps exactly one open
// cell there.
int32_t DocTablesImporter::CurrentTableDepth() const {
  if (table_cells_.empty()) return 0;
  return table_cells_.back()->Table()->NestedLevel() + 1;
}

// Callers make sure that the stack is not empty. From here the caller owns the cell and must hand
// it to a row or let it go.
std::unique_ptr<TableCell> DocTablesImporter::PopCell() {
  std::unique_ptr<TableCell> cell = std::move(table_cells_.back());
  table_cells_.pop_back();
  return cell;
}

// The open cell knows its row, but the row does not count it until a cell end adds it. CellCount
// therefore gives the finished cells alone.
void DocTablesImporter::PushNewCell(TableRow& row, int32_t start_paragraph_index) {
  auto cell = std::make_unique<TableCell>(&row);
  cell->SetStartParagraphIndex(start_paragraph_index);
  table_cells_.push_back(std::move(cell));
}

// The list holds pointers, so the reference stays valid when more rows are added. The row is not
// part of the table until AddRow.
TableRow& DocTablesImporter::NewRow(qw::Table& table) {
  rows_.push_back(std::make_unique<TableRow>(&table, 0));
  return *rows_.back();
}

// Moves the ownership of a row out of the list; null means that the list does not hold it.
std::unique_ptr<TableRow> DocTablesImporter::TakeRow(TableRow& row) {
  const auto found =
      std::find_if(rows_.begin(), rows_.end(),
                   [&](const std::unique_ptr<TableRow>& r) { return r.get() == &row; });
  if (found == rows_.end()) return nullptr;
  std::unique_ptr<TableRow> result = std::move(*found);
  rows_.erase(found);
  return result;
}

void DocTablesImporter::ParagraphAdded(int32_t paragraph_index,
                                       const PropertyContainer& container) {
  // Noted before the depth is looked at, because a table opened below starts its first cell at
  // this very paragraph.
  last_added_paragraph_index_ = paragraph_index;
  // A paragraph that says nothing of itself leaves the nesting as it is.
  if (!container.paragraph_info) return;
  const int32_t depth = TableBuilder::ClampNesting(container.paragraph_info->TableDepth());
  const int32_t current = CurrentTableDepth();
  if (depth == current) return;
  if (depth > current) {
    CreateNestedTable(depth);
    return;
  }
  // The text has come up out of the innermost table, so its open cell is given up and the table
  // closed. After the last row end that cell is an empty one waiting for a row that never came.
  std::unique_ptr<TableCell> cell = PopCell();
  qw::Table& table = *cell->Table();
  DropCell(std::move(cell));
  FinishTable(table);
}

void DocTablesImporter::CreateNestedTable(int32_t depth) {
  while (CurrentTableDepth() < depth) StartTable();
}

void DocTablesImporter::DropCell(std::unique_ptr<TableCell> cell) {
  // A cell that no cell end closed and in which no table lies is discarded here, while its row
  // still exists.
  if (!parent_cells_.contains(cell.get())) return;
  // A nested table lies in the cell: the cell stays, ending at the last paragraph read.
  parent_cells_.erase(cell.get());
  // The start index is the lower limit, as an open cell can begin one past the last paragraph
  // read.
  cell->SetEndParagraphIndex(std::max(last_added_paragraph_index_, cell->StartParagraphIndex()));
  // The row is taken before the cell is handed over: the arguments may be made in any order.
  TableRow& row = *cell->Row();
  TableCell& added = TableBuilder::AddCell(row, std::move(cell));
  // Done after the cell has joined its row, so the paragraphs refer to the cell in its final
  // place.
  builder_.SetCellParagraphs(added, added.StartParagraphIndex(), added.EndParagraphIndex());
}

// The cell now on top becomes the parent and is remembered, so that DropCell keeps it even if its
// own cell end never comes. When several levels open at once, their first cells all start at the
// same paragraph.
void DocTablesImporter::StartTable() {
  TableCell* parent = table_cells_.empty() ? nullptr : table_cells_.back().get();
  if (parent) parent_cells_.insert(parent);
  PushNewCell(NewRow(builder_.AddTable(parent)), last_added_paragraph_index_);
}

// Closes the open cell and opens the next one in the same row. A cell from paragraph 5 whose last
// paragraph is 6 covers 5 to 6, and the next starts at 7. The paragraph holding the mark must have
// been added before this call. A mark outside any table is ignored.
void DocTablesImporter::CellEndReached(const PropertyContainer& container) {
  if (CurrentTableDepth() == 0) return;
  std::unique_ptr<TableCell> cell = PopCell();
  // The cell joins its row anyway, so it needs no protection by DropCell; a pointer left in the
  // set could match a later cell at the same address.
  parent_cells_.erase(cell.get());
  if (const TableCellInfo* info = container.table_cell_info.get())
    cell->Properties().CopyFrom(*info->table_cell_properties);
  cell->SetEndParagraphIndex(last_added_paragraph_index_);
  TableRow& row = *cell->Row();
  TableCell& added = TableBuilder::AddCell(row, std::move(cell));
  builder_.SetCellParagraphs(added, added.StartParagraphIndex(), added.EndParagraphIndex());
  PushNewCell(row, last_added_paragraph_index_ + 1);
}

// Decides whether the row just ending belongs to a new table, as two tables can follow each other
// without a paragraph between. A table without rows always takes the row. After that a row lacking
// table info, with another style or with another floating position starts a new table; style -1
// states no style and does not split.
bool DocTablesImporter::ShouldFinishTable(const qw::Table& table,
                                          const PropertyContainer& container) {
  if (table.Rows().Count() == 0) return false;
  const TableInfo* info = container.table_info.get();
  if (!info) return true;
  const int32_t style = info->table_style_index;
  if (style != table.StyleIndex() && style != -1) return true;
  return !table.TableProperties().FloatingPosition().CompareTo(
      info->table_properties->FloatingPosition());
}

std::unique_ptr<TableCell> DocTablesImporter::TryToUpdateCurrentTable(
    std::unique_ptr<TableCell> cell, const PropertyContainer& container) {
  qw::Table& table = *cell->Table();
  if (!ShouldFinishTable(table, container)) return cell;
  // The row with its cells leaves the finished table and starts the new one.
  std::unique_ptr<TableRow> row = TakeRow(*cell->Row());
  // Read now, since FinishTable may drop the table.
  const int32_t depth = table.NestedLevel() + 1;
  FinishTable(table);
  CreateNestedTable(depth);
  qw::Table& next = *table_cells_.back()->Table();
  // The new table's own first row and cell hold nothing yet.
  std::unique_ptr<TableRow> unused = TakeRow(*table_cells_.back()->Row());
  // The cell is destroyed before its row, because it points at that row.
  PopCell().reset();
  unused.reset();
  row->SetTable(&next);
  // Back in the list, where RowEndReached looks for it when the row is complete.
  rows_.push_back(std::move(row));
  return cell;
}

// Completes a row in a fixed order. It is first settled which table the row belongs to, then its
// properties are set, then the cell modifiers applied. Joining the table comes last, because
// UpdateTableProperties knows the first row by the table still having none.
void DocTablesImporter::RowEndReached(const PropertyContainer& container) {
  if (CurrentTableDepth() == 0) return;
  std::unique_ptr<TableCell> cell = TryToUpdateCurrentTable(PopCell(), container);
  TableRow& row = *cell->Row();
  qw::Table& table = *row.Table();
  // The empty cell after the row's last cell mark.
  DropCell(std::move(cell));
  ApplyRowProperties(row, container);
  table_layout_updater_.PerformRowActions(row, container);
  if (std::unique_ptr<TableRow> owned = TakeRow(row)) TableBuilder::AddRow(table, std::move(owned));
  // A row and a cell are opened in advance, as the text does not tell yet whether another row
  // follows. If none does, FinishTable removes the empty row.
  PushNewCell(NewRow(table), last_added_paragraph_index_ + 1);
}

void DocTablesImporter::ApplyRowProperties(TableRow& row, const PropertyContainer& container) {
  if (const TableRowInfo* info = container.table_row_info.get())
    row.Properties().CopyFrom(*info->table_row_properties);
  const TableInfo* info = container.table_info.get();
  if (!info) return;
  if (const TableRowInfo* row_info = container.table_row_info.get())
    ApplyGapHalfMargins(*info->table_properties, *row_info);
  UpdateTableProperties(row, container);
  qw::Table& table = *row.Table();
  // Comes after the properties are in the table, as it zeroes just the margins they left unset.
  if (info->table_style_index < 0)
    ResetTableProperties(table);
  else if (table.StyleIndex() != info->table_style_index)
    table.SetTableStyleIndexCore(info->table_style_index);
}

// The first row's properties become the table's. Later rows store theirs as an exception, and only
// where they differ from the first row's. Properties with no value in use are passed over.
void DocTablesImporter::UpdateTableProperties(TableRow& row, const PropertyContainer& container) {
  const TableProperties& properties = *container.table_info->table_properties;
  if (properties.UseValue() == 0) return;
  qw::Table& table = *row.Table();
  if (table.Rows().Count() > 0) {
    // Compared with what the first row gave, before the margins the table lacks were zeroed:
    // rows that repeat the table's properties keep no exception.
    const auto first = first_row_table_properties_.find(&table);
    const TableProperties& reference =
        first == first_row_table_properties_.end() ? table.TableProperties() : *first->second;
    if (!properties.AreSame(reference)) row.TablePropertiesException().CopyFrom(properties);
    return;
  }
  table.TableProperties().CopyFrom(properties);
  // A copy of its own is needed, since the table's properties are changed afterwards by
  // ResetTableProperties.
  auto copy = std::make_unique<TableProperties>(&piece_table_);
  copy->CopyFrom(properties);
  first_row_table_properties_[&table] = std::move(copy);
}

// Gives a table without a style a stated margin of zero on the sides that have none. Sides with a
// value keep it.
void DocTablesImporter::ResetTableProperties(qw::Table& table) {
  TableProperties& properties = table.TableProperties();
  CellMargins& margins = properties.CellMargins();
  auto reset = [](MarginUnitBase& margin) {
    margin.BeginUpdate();
    margin.SetType(WidthUnitType::ModelUnits);
    margin.SetValue(0);
    margin.EndUpdate();
  };
  properties.BeginUpdate();
  if (!properties.UseLeftMargin()) reset(margins.Left());
  if (!properties.UseRightMargin()) reset(margins.Right());
  if (!properties.UseTopMargin()) reset(margins.Top());
  if (!properties.UseBottomMargin()) reset(margins.Bottom());
  properties.EndUpdate();
}

// Closes a table: leftover rows are settled, the layout is computed, and a table that got no cells
// is removed. Nested tables must be finished before the one around them, which the stack ensures
// by giving the innermost first.
void DocTablesImporter::FinishTable(qw::Table& table) {
  first_row_table_properties_.erase(&table);
  // Rows still being filled: one whose cells ended without a row end keeps them in the table;
  // the empty row after the last row end goes.
  for (auto it = rows_.begin(); it != rows_.end();) {
    if ((*it)->Table() != &table) {
      ++it;
      continue;
    }
    // The cell count is asked before the move, which leaves an empty pointer in the list; the
    // erase then removes the slot in either case.
    if ((*it)->CellCount() > 0) TableBuilder::AddRow(table, std::move(*it));
    it = rows_.erase(it);
  }
  if (TableBuilder::GotCells(table)) {
    // The grid can be normalised only when the rows have their spans, so the layout goes first.
    table_layout_updater_.UpdateLayout(table);
    table.NormalizeTableGrid();
    DropFramesOfFloatingTable(piece_table_, table);
    // Noted for the case in which the outer table turns out to have no cells.
    if (TableCell* parent = table.ParentCell()) referenced_tables_.insert(parent->Table());
    return;
  }
  // A nested table kept its place in a cell of this table, yet the table has no cells. Dropping it
  // would leave the nested one without a parent, so the import stops.
  if (referenced_tables_.contains(&table)) owner_.ThrowInvalidFile();
  builder_.DropTable(table);
}

// A section cannot begin inside a row, so an open row with finished cells means a broken file and
// the import stops. Otherwise all open tables are closed, from the innermost outwards.
void DocTablesImporter::BeforeSectionAdded() {
  while (!table_cells_.empty()) {
    std::unique_ptr<TableCell> cell = PopCell();
    if (cell->Row()->CellCount() > 0) owner_.ThrowInvalidFile();
    qw::Table& table = *cell->Table();
    DropCell(std::move(cell));
    FinishTable(table);
  }
}

// Closes what is still open at the end of the text and tells whether there was anything. Unlike at
// a section start, a row with finished cells but no row end is accepted, and FinishTable keeps it
// in its table.
bool DocTablesImporter::Finish() {
  if (table_cells_.empty()) return false;
  while (!table_cells_.empty()) {
    std::unique_ptr<TableCell> cell = PopCell();
    qw::Table& table = *cell->Table();
    DropCell(std::move(cell));
    FinishTable(table);
  }
  return true;
}

}  // namespace qw::doc
