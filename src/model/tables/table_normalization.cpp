// Repairs of tables as readers, structure edits and the layout leave them: vertical merges that
// start in the last row or continue from nothing, rows made only of continuations, rows ending
// at different grid columns, spans that no longer match the grid.
#include <algorithm>
#include <limits>
#include <optional>
#include <vector>

#include "model/core/unit_converters.h"
#include "model/document/piece_table.h"
#include "model/formatting/frame_properties.h"
#include "model/story/simple_document_model.h"
#include "model/story/simple_paragraph.h"
#include "model/tables/piece_table_tables.h"
#include "model/tables/story_tables.h"
#include "model/tables/table.h"
#include "model/tables/table_grid.h"
#include "model/tables/table_grid_calculator.h"
#include "model/tables/table_widths_calculator.h"

namespace qw {

namespace {

constexpr int32_t kUnboundedWidth = std::numeric_limits<int32_t>::max();

// Whether any cell of the row holds anything but one empty paragraph: text that a continued merge
// hides is still the document's.
bool RowHoldsContent(const PieceTable& story, const TableRow& row) {
  const auto& paragraphs = story.Paragraphs();
  for (int32_t i = 0; i < row.CellCount(); ++i) {
    const TableCell& cell = *row.GetCell(i);
    const int32_t start = cell.StartParagraphIndex();
    if (start != cell.EndParagraphIndex()) return true;
    if (start < 0 || start >= paragraphs.Count()) continue;
    if (paragraphs.GetItemBase(start)->Length() > 1) return true;
  }
  return false;
}

bool IsContinueAt(const Table& table, int32_t row_index, int32_t column) {
  const TableCell* cell = table.GetCell(row_index, column);
  return cell && cell->VerticalMerging() == MergingState::Continue;
}

// The grid columns of a table's cells while its vertical merges are repaired: the spans stay as
// they are, so each row's column ends are summed once and a cell is found at a column by search
// instead of by a walk along its row. Answers what TableCell::GetStartColumnIndexConsiderRowGrid
// and Table::GetCell answer.
class CellColumns {
 public:
  explicit CellColumns(const Table& table) : table_(&table) {
    const TableRowCollection& rows = table.Rows();
    rows_.resize(static_cast<size_t>(rows.Count()));
    for (int32_t r = 0; r < rows.Count(); ++r) {
      const TableRow& row = *rows.GetItem(r);
      Row& entry = rows_[static_cast<size_t>(r)];
      entry.grid_before = row.GridBefore();
      int64_t end = entry.grid_before;
      for (int32_t i = 0; i < row.CellCount(); ++i) {
        const int32_t span = row.GetCell(i)->ColumnSpan();
        // A span below 1 (from a file) breaks the order the search needs: such a row is walked.
        entry.ordered = entry.ordered && span >= 1;
        end += span;
        entry.ends.push_back(end);
      }
    }
  }

  int32_t StartColumn(int32_t row, int32_t cell) const {
    const Row& entry = rows_[static_cast<size_t>(row)];
    const int64_t start = cell == 0 ? entry.grid_before : entry.ends[static_cast<size_t>(cell) - 1];
    return static_cast<int32_t>(std::clamp<int64_t>(start, INT32_MIN, INT32_MAX));
  }

  // The cell of the row at the column, or of the nearest row above that reaches it.
  const TableCell* CellAt(int32_t row_index, int32_t column) const {
    for (int32_t r = row_index; r >= 0; --r) {
      const TableRow& row = *table_->Rows().GetItem(r);
      if (row.CellCount() == 0) continue;
      const Row& entry = rows_[static_cast<size_t>(r)];
      const int32_t index =
          entry.ordered ? static_cast<int32_t>(std::upper_bound(entry.ends.begin(),
                                                                entry.ends.end(), int64_t{column}) -
                                               entry.ends.begin())
                        : Table::GetAbsoluteCellIndexInRow(row, column, false);
      if (index < row.CellCount()) return row.GetCell(index);
    }
    return nullptr;
  }

  bool IsContinueAt(int32_t row_index, int32_t column) const {
    const TableCell* cell = CellAt(row_index, column);
    return cell && cell->VerticalMerging() == MergingState::Continue;
  }

 private:
  struct Row {
    int64_t grid_before = 0;
    std::vector<int64_t> ends;  // the column after each cell
    bool ordered = true;
  };

  const Table* table_;  // not owned
  std::vector<Row> rows_;
};

}  // namespace

void Table::Normalize(bool fix_last_row) {
  RemoveInvalidVerticalSpans(fix_last_row);
  RemoveVerticalSpanFromLastRowCells();
}

bool Table::HasVerticalMerges() const {
  for (int32_t r = 0; r < rows_.Count(); ++r) {
    const TableRow& row = *rows_.GetItem(r);
    for (int32_t i = 0; i < row.CellCount(); ++i)
      if (row.GetCell(i)->VerticalMerging() != MergingState::None) return true;
  }
  return false;
}

void Table::RemoveInvalidVerticalSpans(bool fix_last_row) {
  // Only cells that take part in a merge ever change.
  if (!HasVerticalMerges()) return;
  if (rows_.Count() == 1) {
    // The only row is the last one too: with it repaired, a first cell has nothing below.
    FirstRow()->ForEachCell([fix_last_row](TableCell& cell) {
      if (cell.VerticalMerging() == MergingState::Continue ||
          (fix_last_row && cell.VerticalMerging() == MergingState::Restart))
        cell.SetVerticalMerging(MergingState::None);
    });
    return;
  }
  // Where spans do not line up, a cell's group is looked up at its own start column, which can
  // fall inside a wider cell above or below: a pass may break a group that an earlier row
  // already accepted. States only ever move from Continue to Restart or None and from Restart
  // to None, so repeating the pass until nothing changes ends.
  while (RemoveInvalidVerticalSpansPass(fix_last_row)) {
  }
}

bool Table::RemoveInvalidVerticalSpansPass(bool fix_last_row) {
  const int32_t row_count = rows_.Count();
  const int32_t last = fix_last_row ? row_count : row_count - 1;
  bool changed = false;
  const CellColumns columns(*this);
  auto set = [&](TableCell& cell, MergingState state) {
    if (cell.VerticalMerging() == state) return;
    cell.SetVerticalMerging(state);
    changed = true;
  };
  for (int32_t r = 0; r < last; ++r) {
    const bool is_last_row = r == row_count - 1;
    TableRow& row = *rows_.GetItem(r);
    for (int32_t i = 0; i < row.CellCount(); ++i) {
      TableCell& cell = *row.GetCell(i);
      const MergingState state = cell.VerticalMerging();
      if (state == MergingState::None) continue;
      const int32_t column = columns.StartColumn(r, i);
      if (state == MergingState::Restart) {
        if (is_last_row || !columns.IsContinueAt(r + 1, column)) set(cell, MergingState::None);
        continue;
      }
      if (r == 0) {
        set(cell, MergingState::None);
        continue;
      }
      const TableCell* above = columns.CellAt(r - 1, column);
      if (above && above->VerticalMerging() != MergingState::None) continue;
      const bool continues = !is_last_row && columns.IsContinueAt(r + 1, column);
      set(cell, continues ? MergingState::Restart : MergingState::None);
    }
  }
  return changed;
}

void Table::RemoveVerticalSpanFromLastRowCells() {
  if (!LastRow()) return;
  LastRow()->ForEachCell([](TableCell& cell) {
    if (cell.VerticalMerging() == MergingState::Restart)
      cell.SetVerticalMerging(MergingState::None);
  });
}

void Table::NormalizeTableCellVerticalMerging() {
  if (!FirstRow()) return;
  const bool several_rows = rows_.Count() > 1;
  FirstRow()->ForEachCell([&](TableCell& cell) {
    if (cell.VerticalMerging() == MergingState::Continue) {
      const bool continues =
          several_rows && IsContinueAt(*this, 1, cell.GetStartColumnIndexConsiderRowGrid());
      cell.SetVerticalMerging(continues ? MergingState::Restart : MergingState::None);
    } else if (cell.VerticalMerging() == MergingState::Restart && !several_rows) {
      cell.SetVerticalMerging(MergingState::None);
    }
  });
  if (several_rows) RemoveVerticalSpanFromLastRowCells();
}

bool Table::AllCellsHasVerticalMerge(const TableRow& row) {
  for (int32_t i = 0; i < row.CellCount(); ++i)
    if (row.GetCell(i)->VerticalMerging() != MergingState::Continue) return false;
  return true;
}

void Table::NormalizeRows() {
  SimpleDocumentModel& model = piece_table_->SimpleModel();
  const bool force_notify = model.ForceNotifyStructureChanged();
  model.SetForceNotifyStructureChanged(true);
  // Asked only when a row goes: finding the table among the story's is a walk.
  std::optional<bool> in_story;
  bool kept_content = false;
  for (int32_t r = rows_.Count() - 1; r >= 0; --r) {
    if (r >= rows_.Count()) continue;
    const TableRow& row = *rows_.GetItem(r);
    if (!AllCellsHasVerticalMerge(row)) continue;
    if (!in_story) in_story = PieceTable() && TablesOf(*PieceTable()).Contains(this);
    if (*in_story && row.CellCount() > 0 && RowHoldsContent(*PieceTable(), row)) {
      // Deleting the row would lose its text (a copy of part of a table can leave such a row):
      // it stays, as a row of its own cells, and the merges above it end there.
      rows_.GetItem(r)->ForEachCell(
          [](TableCell& cell) { cell.SetVerticalMerging(MergingState::None); });
      kept_content = true;
      continue;
    }
    if (r > 0 && row.Height().Type() != HeightUnitType::Auto) {
      // The sum belongs in the row above's own height, with the type that row shows; shared
      // style and default records stay as they are.
      TableRow& above = *rows_.GetItem(r - 1);
      const RowHeight& shown = above.Height();
      const int64_t sum = int64_t{shown.Value()} + row.Height().Value();
      const HeightUnitType type = shown.Type();
      above.Properties().Height().SetValue(ClampToInt32(sum));
      above.Properties().Height().SetType(type);
    }
    TableRow& doomed = *rows_.GetItem(r);
    if (*in_story && doomed.CellCount() > 0) {
      if (rows_.Count() == 1) {
        // A table keeps its last row: taking it would take the table being repaired.
        doomed.ForEachCell([](TableCell& cell) { cell.SetVerticalMerging(MergingState::None); });
        continue;
      }
      // The story's cells manager holds the row's cells: the row goes through the piece table,
      // which takes the cells out of the manager with the row's paragraphs.
      DeleteTableRowWithContent(*PieceTable(), doomed);
    } else {
      rows_.DeleteRowCore(r);
    }
  }
  // A merge that went on into a kept row now ends above it.
  if (kept_content) Normalize();
  ResetConditionalTypes(0);
  model.SetForceNotifyStructureChanged(force_notify);
}

void Table::NormalizeTableGrid() {
  int64_t widest = -1;
  std::vector<int64_t> ends;
  rows_.ForEach([&](TableRow& row) {
    const int64_t end =
        int64_t{GetLastCellColumnIndexConsiderRowGrid(row, false)} - 1 + row.GridAfter();
    ends.push_back(end);
    widest = std::max(widest, end);
  });
  for (int32_t r = 0; r < rows_.Count(); ++r) {
    if (ends[static_cast<size_t>(r)] == widest) continue;
    TableRow& row = *rows_.GetItem(r);
    row.SetGridAfter(ClampToInt32(row.GridAfter() + widest - ends[static_cast<size_t>(r)]));
  }
}

bool Table::ReadRowGridShape(const TableRow& row, GridShape::Row& entry) {
  entry.before = row.GridBefore();
  entry.after = row.GridAfter();
  entry.spans.clear();
  entry.spans.reserve(static_cast<size_t>(row.CellCount()));
  bool merges = false;
  for (int32_t i = 0; i < row.CellCount(); ++i) {
    // The span and the merge from one read of the cell's settings.
    const TableCellGeneralSettingsInfo& settings =
        row.GetCell(i)->Properties().GeneralSettings().Info();
    entry.spans.push_back(settings.column_span);
    merges = merges || settings.vertical_merging != MergingState::None;
  }
  return merges;
}

Table::GridShape Table::ReadGridShape() const {
  GridShape shape;
  shape.rows.resize(static_cast<size_t>(rows_.Count()));
  for (int32_t r = 0; r < rows_.Count(); ++r) {
    if (ReadRowGridShape(*rows_.GetItem(r), shape.rows[static_cast<size_t>(r)]))
      shape.merges = true;
  }
  return shape;
}

bool Table::NormalizeTableGridAndCellColumnSpans(bool can_normalize_width_before_and_after) {
  return NormalizeTableGridAndCellColumnSpans(ReadGridShape(),
                                              can_normalize_width_before_and_after);
}

bool Table::NormalizeTableGridAndCellColumnSpans(const GridShape& shape,
                                                 bool can_normalize_width_before_and_after) {
  // Grids wider than this are left to the separate passes.
  constexpr int64_t kMostColumns = int64_t{1} << 16;
  struct RowEnds {
    int64_t cells_end;  // the column after the last cell
    int32_t after;
  };
  std::vector<RowEnds> ends;
  ends.reserve(shape.rows.size());
  std::vector<bool> edges;  // edges[k]: a cell or a grid before of some row ends at column k
  auto mark = [&edges](int64_t column) {
    if (column >= static_cast<int64_t>(edges.size())) edges.resize(static_cast<size_t>(column) + 1);
    edges[static_cast<size_t>(column)] = true;
  };
  bool usual = static_cast<int32_t>(shape.rows.size()) == rows_.Count();
  bool starts_at_edge = false;
  for (size_t r = 0; r < shape.rows.size() && usual; ++r) {
    const GridShape::Row& row = shape.rows[r];
    usual = row.before >= 0 && row.after >= 0 && int64_t{row.before} + row.after <= kMostColumns;
    starts_at_edge = starts_at_edge || row.before == 0;
    int64_t column = row.before;
    for (size_t i = 0; i < row.spans.size() && usual; ++i) {
      if (column > 0) mark(column);
      column += row.spans[i];
      usual = row.spans[i] >= 1 && column + row.after <= kMostColumns;
    }
    if (!usual) break;
    if (column > 0) mark(column);
    ends.push_back({column, row.after});
  }
  if (!usual) {
    NormalizeTableGrid();
    NormalizeCellColumnSpans(can_normalize_width_before_and_after);
    return HasVerticalMerges();
  }
  // As NormalizeTableGrid: every row padded to the widest end.
  int64_t widest = -1;
  for (const RowEnds& row : ends) widest = std::max(widest, row.cells_end - 1 + row.after);
  bool ends_at_edge = false;
  for (int32_t r = 0; r < rows_.Count(); ++r) {
    RowEnds& row = ends[static_cast<size_t>(r)];
    const int64_t end = row.cells_end - 1 + row.after;
    if (end != widest) {
      row.after = ClampToInt32(row.after + widest - end);
      rows_.GetItem(r)->SetGridAfter(row.after);
    }
    ends_at_edge = ends_at_edge || row.after == 0;
    mark(row.cells_end + row.after);
  }
  // As HasNormalCellColumnSpans on the padded rows.
  bool normal = starts_at_edge && ends_at_edge;
  for (int64_t k = 1; k <= widest && normal; ++k) normal = edges[static_cast<size_t>(k)];
  if (!normal) NormalizeCellColumnSpans(can_normalize_width_before_and_after);
  return shape.merges;
}

void Table::NormalizeRowsGridBefore(bool can_normalize_width_before_and_after) {
  int32_t min_before = std::numeric_limits<int32_t>::max();
  int32_t min_after = std::numeric_limits<int32_t>::max();
  rows_.ForEach([&](TableRow& row) {
    min_before = std::min(min_before, row.GridBefore());
    min_after = std::min(min_after, row.GridAfter());
  });
  if (min_before == 0 && min_after == 0) return;
  rows_.ForEach([&](TableRow& row) {
    NormalizeRowGridBefore(row, min_before, min_after, can_normalize_width_before_and_after);
  });
}

void Table::NormalizeRowGridBefore(TableRow& row, int32_t min_grid_before, int32_t min_grid_after,
                                   bool can_normalize_width_before_and_after) {
  row.SetGridBefore(ClampToInt32(int64_t{row.GridBefore()} - min_grid_before));
  row.SetGridAfter(ClampToInt32(int64_t{row.GridAfter()} - min_grid_after));
  if (!can_normalize_width_before_and_after) return;
  auto clear = [](WidthUnit& width) {
    if (width.Type() == WidthUnitType::Nil && width.Value() == 0) return;
    width.SetType(WidthUnitType::Nil);
    width.SetValue(0);
  };
  if (row.GridBefore() == 0) clear(row.Properties().WidthBefore());
  if (row.GridAfter() == 0) clear(row.Properties().WidthAfter());
}

TableGridIntervalList Table::GetGridIntervals() const {
  RtfTableWidthsCalculator widths(piece_table_->SimpleModel().ToDocumentLayoutUnitConverter());
  TableGridCalculator calculator(&widths, kUnboundedWidth, {});
  return calculator.CalculateGridIntervals(*this, kUnboundedWidth);
}

int32_t Table::CalculateNewSpan(int32_t old_span, TableGridIntervalIterator& iterator) {
  int32_t result = 0;
  int64_t sum = 0;
  // Intervals that run out before the old span is reached end the count.
  while (sum < old_span && !iterator.EndOfIntervals()) {
    const TableGridInterval interval = *iterator.CurrentInterval();
    sum += std::max(interval.col_span, 1);
    ++result;
    iterator.Advance(interval);
  }
  return result;
}

void Table::NormalizeTableRow(TableRow& row, const TableGridIntervalList& intervals) {
  TableGridIntervalIterator iterator(intervals, kUnboundedWidth);
  const int32_t grid_before = CalculateNewSpan(row.GridBefore(), iterator);
  if (grid_before != row.GridBefore()) row.SetGridBefore(grid_before);
  for (int32_t i = 0; i < row.CellCount(); ++i) {
    TableCell& cell = *row.GetCell(i);
    const int32_t span = CalculateNewSpan(cell.ColumnSpan(), iterator);
    if (span != cell.ColumnSpan()) cell.SetColumnSpan(span);
  }
  const int32_t grid_after = CalculateNewSpan(row.GridAfter(), iterator);
  if (grid_after != row.GridAfter()) row.SetGridAfter(grid_after);
}

bool Table::HasNormalCellColumnSpans() const {
  // Grids wider than this are left to the full pass.
  constexpr int64_t kMostColumns = int64_t{1} << 16;
  std::vector<bool> edges;  // edges[k]: some row has an edge at grid column k
  auto mark = [&edges](int64_t column) {
    if (column >= static_cast<int64_t>(edges.size())) edges.resize(static_cast<size_t>(column) + 1);
    edges[static_cast<size_t>(column)] = true;
  };
  bool starts_at_edge = false;
  bool ends_at_edge = false;
  int64_t widest = 0;
  for (int32_t r = 0; r < rows_.Count(); ++r) {
    const TableRow& row = *rows_.GetItem(r);
    const int32_t before = row.GridBefore();
    const int32_t after = row.GridAfter();
    if (before < 0 || after < 0 || int64_t{before} + after > kMostColumns) return false;
    starts_at_edge = starts_at_edge || before == 0;
    ends_at_edge = ends_at_edge || after == 0;
    int64_t column = before;
    for (int32_t i = 0; i < row.CellCount(); ++i) {
      const int32_t span = row.GetCell(i)->ColumnSpan();
      if (span < 1) return false;
      if (column > 0) mark(column);
      column += span;
      if (column > kMostColumns) return false;
    }
    if (column > 0) mark(column);
    column += after;
    if (column > kMostColumns) return false;
    mark(column);
    widest = std::max(widest, column);
  }
  if (!starts_at_edge || !ends_at_edge) return false;
  for (int64_t k = 1; k < widest; ++k)
    if (!edges[static_cast<size_t>(k)]) return false;
  return true;
}

void Table::NormalizeCellColumnSpans(bool can_normalize_width_before_and_after) {
  if (rows_.Count() == 0) return;
  // The grid merged from every row's spans is then one interval per grid column, which maps
  // each span onto itself: the full pass would change nothing.
  if (HasNormalCellColumnSpans()) return;
  NormalizeRowsGridBefore(can_normalize_width_before_and_after);
  const TableGridIntervalList intervals = GetGridIntervals();
  for (int32_t r = rows_.Count() - 1; r >= 0; --r) NormalizeTableRow(*rows_.GetItem(r), intervals);
}

bool Table::IsCellWidthDefined(int32_t width) {
  return width != 0 && width != std::numeric_limits<int32_t>::max() &&
         width != std::numeric_limits<int32_t>::min();
}

void Table::ApplyWidthModelUnits(TableCell& cell, int32_t width) {
  cell.Properties().PreferredWidth().CopyFrom(WidthUnitInfo{WidthUnitType::ModelUnits, width});
}

void Table::ApplyWidthPercentBased(TableCell& cell, int32_t width, int32_t last_column_correction) {
  const int32_t extra = &cell == cell.Row()->LastCell() ? last_column_correction : 0;
  cell.Properties().PreferredWidth().CopyFrom(
      WidthUnitInfo{WidthUnitType::FiftiethsOfPercent, width + extra});
}

void Table::SetAllColumnsWidthsToFixedColumnWidths(int32_t width) {
  ForEachCell([&](TableCell& cell) { ApplyWidthModelUnits(cell, width); });
}

void Table::DistributeHundredPercentToAllColumns() {
  properties_->PreferredWidth().SetType(WidthUnitType::FiftiethsOfPercent);
  properties_->PreferredWidth().SetValue(5000);
  // A table without columns has nothing to share out.
  const int32_t columns = FindTotalColumnsCountInTable();
  if (columns < 1) return;
  const int32_t share = std::max(5000 / columns, 1);
  ForEachCell([&](TableCell& cell) { ApplyWidthPercentBased(cell, share, 5000 % columns); });
}

int32_t Table::GetTableWidth(int32_t column_width,
                             bool match_horizontal_table_indents_to_text_edge) const {
  const TableRow* first_row = FirstRow();
  if (match_horizontal_table_indents_to_text_edge || !first_row || !first_row->FirstCell())
    return column_width;
  return ClampToInt32(int64_t{column_width} +
                      GetLayoutMarginValue(first_row->FirstCell()->GetActualLeftMargin()) +
                      GetLayoutMarginValue(first_row->LastCell()->GetActualRightMargin()));
}

void Table::InitializeColumnWidths(TableAutoFitBehaviorType auto_fit_behavior,
                                   int32_t fixed_column_width, int32_t outer_column_width,
                                   bool match_horizontal_table_indents_to_text_edge) {
  switch (auto_fit_behavior) {
    case TableAutoFitBehaviorType::AutoFitToContents:
      ForEachCell([](TableCell& cell) {
        cell.Properties().PreferredWidth().CopyFrom(WidthUnitInfo{WidthUnitType::Auto, 0});
      });
      return;
    case TableAutoFitBehaviorType::AutoFitToWindow:
      DistributeHundredPercentToAllColumns();
      return;
    case TableAutoFitBehaviorType::FixedColumnWidth:
      break;
  }
  properties_->PreferredWidth().CopyFrom(WidthUnitInfo{WidthUnitType::Auto, 0});
  if (IsCellWidthDefined(fixed_column_width)) {
    SetAllColumnsWidthsToFixedColumnWidths(fixed_column_width);
    return;
  }
  const bool match = match_horizontal_table_indents_to_text_edge;
  const DocumentModelUnitToLayoutUnitConverter& converter =
      static_cast<SimplePieceTable*>(piece_table_)
          ->DocumentModel()
          ->ToDocumentLayoutUnitConverter();
  int32_t width = GetTableWidth(outer_column_width, match);
  if (match) width = converter.ToLayoutUnits(width);
  // Shares by cell index: a row never has more cells than the table has columns.
  int32_t cells = 0;
  rows_.ForEach([&](TableRow& row) { cells = std::max(cells, row.CellCount()); });
  const std::vector<int32_t> shares =
      DistributeWidthsToAllColumns(width, std::min(FindTotalColumnsCountInTable(), cells));
  rows_.ForEach([&](TableRow& row) {
    for (int32_t i = 0; i < row.CellCount() && i < static_cast<int32_t>(shares.size()); ++i) {
      const int32_t share = shares[static_cast<size_t>(i)];
      ApplyWidthModelUnits(*row.GetCell(i), match ? converter.ToModelUnits(share) : share);
    }
  });
}

void Table::EnsureTableHasSameFrameProperties() {
  const int32_t start = StartParagraphIndex();
  const int32_t end = EndParagraphIndex();
  if (start < 0 || int64_t{end} - start < 2 || end >= piece_table_->Paragraphs().Count()) return;
  const ParagraphCollection& paragraphs = piece_table_->Paragraphs();
  const std::unique_ptr<MergedFrameProperties> first =
      paragraphs.GetItem(start)->GetMergedFrameProperties();
  bool differ = false;
  for (int32_t p = start + 1; p < end && !differ; ++p) {
    const std::unique_ptr<MergedFrameProperties> other =
        paragraphs.GetItem(p)->GetMergedFrameProperties();
    differ = first ? !other || !first->Equals(*other) : other != nullptr;
  }
  if (!differ) return;
  for (int32_t p = start; p <= end; ++p) paragraphs.GetItem(p)->SetDefaultFrameProperties();
  is_contains_frame_ = true;
}

}  // namespace qw
