// From the table reader's records to the model's tables: one column grid per table from the cell
// boundaries of all its rows, each row and cell placed on it, horizontally merged cells joined,
// nested tables after their parent cells.
#include <algorithm>
#include <optional>

#include "base/exception.h"
#include "formats/rtf/import/importer.h"
#include "formats/rtf/import/table_reader.h"
#include "model/document/piece_table.h"
#include "model/story/simple_paragraph.h"
#include "model/tables/story_tables.h"
#include "model/tables/table.h"
#include "model/tables/table_border_calculator.h"

namespace qw::rtf {
namespace {

// Rebuilds the tables collected by the RTF reader as model tables, taking them from a queue in
// which an outer table has to come before those nested in it. The reader's records are completed
// first (margins, indent, then spans and grid gaps row by row) and copied to the model afterwards,
// so a value set after its copy would be lost. The queue, the map from reader cells to model cells
// and the list of converted tables are shared by the steps. Positions and widths are added in 64
// bits and clamped to int32 here.
int32_t Saturated(int64_t value) {
  return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

// The sum of the cells' widths when all are in model units; nothing otherwise.
[[nodiscard]] std::optional<int64_t> TotalCellWidth(const TableRow& row) {
  int64_t total = 0;
  for (const TableCell* cell : row.Cells()) {
    const qw::WidthUnitInfo& width = cell->PreferredWidth();
    // One cell in percent, auto or nil makes the sum meaningless, so the whole row then gives no
    // total rather than a partial one.
    if (width.type != WidthUnitType::ModelUnits) return std::nullopt;
    total += width.value;
  }
  return total;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Grid

int32_t TableGrid::BinarySearchLeft(int32_t value) const {
  // Finds the first of equal boundaries. A miss gives the complement of the insertion point, which
  // is negative: in {0, 100, 100, 200}, 100 gives 1 and 150 gives ~3 = -4.
  const auto it = std::lower_bound(begin(), end(), value);
  if (it == end() || *it != value) return ~static_cast<int32_t>(it - begin());
  return static_cast<int32_t>(it - begin());
}

// Finds the last of equal boundaries, so 100 in {0, 100, 100, 200} gives 2. A run that starts the
// grid is the exception and gives 0, its first index. The grid must be sorted, as for the left
// search.
int32_t TableGrid::BinarySearchRight(int32_t value) const {
  const auto low = std::lower_bound(begin(), end(), value);
  if (low == end() || *low != value) return ~static_cast<int32_t>(low - begin());
  if (low == begin()) return 0;
  const auto high = std::upper_bound(low, end(), value);
  return static_cast<int32_t>(high - begin()) - 1;
}

// A cell that ends left of its predecessor is lifted to the predecessor's edge, which keeps the
// list sorted for MergeColumns and leaves a repeated boundary as that cell's own column. Left 0
// with right edges 100, 80, 200 gives {0, 100, 100, 200}.
TableGrid TableColumnsCalculator::GetRowColumns(const TableRow& row) {
  if (row.Cells().empty()) ThrowArgumentExceptionForIntegerValue(u"row.Cells.Count", 0);
  TableGrid columns;
  columns.reserve(row.Cells().size() + 1);
  columns.push_back(row.ActualLeft());
  for (const TableCell* cell : row.Cells())
    columns.push_back(std::max(cell->ActualRight(), columns.back()));
  return columns;
}

// Merges two sorted lists. A boundary found in both is written once, but repeats within one list
// survive, because PlaceCells needs a column for a cell of no width: {0, 100, 100} with {0, 100,
// 200} gives {0, 100, 100, 200}.
TableGrid TableColumnsCalculator::MergeColumns(const TableGrid& a, const TableGrid& b) {
  TableGrid result;
  result.reserve(a.size() + b.size());
  size_t i = 0;
  size_t j = 0;
  while (i < a.size() && j < b.size()) {
    if (b[j] < a[i]) {
      result.push_back(b[j++]);
      continue;
    }
    if (a[i] == b[j]) ++j;
    result.push_back(a[i++]);
  }
  // The loop stops when one list is used up, so at most one of these tails holds anything and
  // their order does not matter.
  result.insert(result.end(), b.begin() + static_cast<std::ptrdiff_t>(j), b.end());
  result.insert(result.end(), a.begin() + static_cast<std::ptrdiff_t>(i), a.end());
  return result;
}

// The indent seeds the grid, so the table's left edge is a boundary even if no row starts there.
// ConvertTable sets it through PrepareTableProperties before calling this.
TableGrid TableColumnsCalculator::Calculate(const Table& table, int32_t indent) {
  if (table.Rows().empty()) ThrowArgumentExceptionForIntegerValue(u"table.Rows.Count", 0);
  TableGrid grid;
  grid.push_back(indent);
  for (const TableRow* row : table.Rows()) grid = MergeColumns(GetRowColumns(*row), grid);
  return grid;
}

// ---------------------------------------------------------------------------------------------
// Converter

TableConverter::TableConverter(TableReader& reader)
    : reader_(&reader), piece_table_(&reader.PieceTable()), builder_(reader.PieceTable()) {}

void TableConverter::ConvertTables(const TableCollection& tables, bool copy_single_cell_as_text) {
  rtf_cell_map_.clear();
  tables_queue_ = tables;
  // Leaves the text as plain paragraphs: no model table is made and no paragraph table style is
  // recorded.
  if (copy_single_cell_as_text && IsSingleCellTextTable()) return;
  while (!tables_queue_.empty()) {
    Table* table = tables_queue_.front();
    // The table leaves the queue before it is converted, because MergeCells may erase other tables
    // from the same vector meanwhile; the front is fetched anew on each round for that reason.
    tables_queue_.erase(tables_queue_.begin());
    ConvertTable(*table);
  }
  RecordParagraphTableStyles();
}

// Merged cells drop paragraphs while later tables convert, so the ranges are read from the model's
// cells once all are done. A nested table's paragraphs take its style over the outer one's.
void TableConverter::RecordParagraphTableStyles() const {
  std::map<int32_t, int32_t>& styles =
      reader_->Importer().GetPieceTableInfo().ParagraphTableStyles();
  // The list is in conversion order, so a nested table comes after its outer table and overwrites
  // its entries.
  for (const auto& [table, rtf_style] : converted_tables_) {
    for (int32_t r = 0; r < table->Rows().Count(); ++r) {
      table->Rows().GetItem(r)->ForEachCell([&styles, rtf_style = rtf_style](qw::TableCell& cell) {
        for (int32_t p = cell.StartParagraphIndex(); p <= cell.EndParagraphIndex(); ++p) {
          // A table without an RTF style also clears what the outer table wrote. If an outer table
          // with style 5 covers paragraphs 3 to 8 and an unstyled nested one covers 5 and 6, those
          // two end with no entry.
          if (rtf_style < 0) {
            styles.erase(p);
          } else {
            styles[p] = rtf_style;
          }
        }
      });
    }
  }
}

bool TableConverter::IsSingleCellTextTable() const {
  if (tables_queue_.size() != 1) return false;
  const Table& table = *tables_queue_.front();
  if (table.Rows().size() != 1 || table.Rows().front()->Cells().size() != 1) return false;
  const TableCell& cell = *table.Rows().front()->Cells().front();
  // The cell must start the piece table and leave exactly one paragraph after it: a cell over
  // paragraphs 0 to 2 needs a count of 4.
  return cell.StartParagraphIndex() == 0 &&
         piece_table_->Paragraphs().Count() == cell.EndParagraphIndex() + 2;
}

void TableConverter::ConvertTable(Table& table) {
  // Rows that never got a cell hold no text of the table: they are left out wherever they are,
  // rather than failing the whole document.
  std::vector<TableRow*>& rows = table.Rows();
  // Has to come before the grid and the indent are worked out: GetRowColumns throws on a row
  // without cells, and CalculateTableIndent reads the first cell of the first row.
  rows.erase(std::remove_if(rows.begin(), rows.end(),
                            [](const TableRow* row) { return row->Cells().empty(); }),
             rows.end());
  if (rows.empty()) return;

  // A table whose parent cell made no model cell goes to the nearest ancestor that did, or to the
  // top level.
  qw::TableCell* parent = nullptr;
  for (TableCell* cell = table.ParentCell(); cell; cell = cell->Row().Table().ParentCell()) {
    const auto found = rtf_cell_map_.find(cell);
    if (found != rtf_cell_map_.end()) {
      parent = found->second;
      break;
    }
  }
  // Changes the reader's record, so it must precede the CopyFrom below; it also sets the indent
  // from which the grid starts.
  PrepareTableProperties(table);

  qw::Table& model_table = builder_.AddTable(parent);
  model_table.TableProperties().CopyFrom(table.Properties());
  model_table.SetTableStyleIndexCore(table.Properties().TableStyleIndex());
  // The RTF number is kept beside the model table because RecordParagraphTableStyles writes that
  // number, not the model's style index.
  converted_tables_.emplace_back(&model_table, table.Properties().RtfTableStyleIndex());

  const TableGrid grid = TableColumnsCalculator::Calculate(table, table.Indent());
  const RichEditTableLayoutType layout = model_table.TableProperties().TableLayout();
  for (TableRow* row : rows) {
    // Sets the spans and the grid gaps that ConvertRow copies, and that MergeCells adds up, so it
    // must run first for the row.
    PrepareRowGrid(*row, grid, layout);
    ConvertRow(*row, TableBuilder::AddRow(model_table));
  }
}

void TableConverter::PrepareTableProperties(Table& table) {
  TableProperties& properties = table.Properties();
  // RTF gives the floating position by row. It becomes the table's when the rows agree, which a
  // single row always does; otherwise the table keeps its own.
  if (AllRowsHaveSameFloatingPosition(table))
    properties.FloatingPosition().CopyFrom(table.Rows().front()->Properties().FloatingPosition());
  if (properties.PreferredWidth().Type() == WidthUnitType::Nil) {
    properties.PreferredWidth().CopyFrom(WidthUnitInfo{WidthUnitType::Auto, 0});
  }
  // The half space stands in for the cell margins on both sides, but one explicit left or right
  // margin is enough to rule it out.
  if (!properties.UseLeftMargin() && !properties.UseRightMargin() && properties.UseHalfSpace()) {
    const WidthUnitInfo half_space{WidthUnitType::ModelUnits, properties.HalfSpace()};
    properties.CellMargins().Left().CopyFrom(half_space);
    properties.CellMargins().Right().CopyFrom(half_space);
  }
  // CalculateTableIndent adds this value and also reads the margins filled in above, so the order
  // of these steps matters.
  table.SetIndent(CalculateTableLeft(table));
  if (properties.TableIndent().Type() != WidthUnitType::ModelUnits) {
    properties.TableIndent().CopyFrom(
        WidthUnitInfo{WidthUnitType::ModelUnits, CalculateTableIndent(table)});
  }
}

bool TableConverter::AllRowsHaveSameFloatingPosition(const Table& table) const {
  const std::vector<TableRow*>& rows = table.Rows();
  for (size_t i = 1; i < rows.size(); ++i)
    if (!(rows[i]->Properties().FloatingPosition() == rows[i - 1]->Properties().FloatingPosition()))
      return false;
  return true;
}

int32_t TableConverter::CalculateTableLeft(const Table& table) const {
  int32_t left = INT32_MAX;
  for (const TableRow* row : table.Rows()) left = std::min(left, row->Left());
  return left;
}

// The indent is the table's left edge plus the larger of half the first cell's left border and its
// left margin. With a border of 20, a margin of 108 and a left edge of -108 it is max(10, 108) -
// 108 = 0. The cell's own margin counts if it is in model units, then the table's, else 0.
int32_t TableConverter::CalculateTableIndent(Table& table) const {
  TableCell& first = *table.Rows().front()->Cells().front();
  const TableBorderCalculator calculator;
  const int32_t border =
      calculator.GetActualWidth(first.Properties().Borders().LeftBorder().Info());
  const MarginUnitBase& cell_margin = first.Properties().CellMargins().Left();
  const MarginUnitBase& margin = cell_margin.Type() == WidthUnitType::ModelUnits
                                     ? cell_margin
                                     : table.Properties().CellMargins().Left();
  const int32_t margin_value = margin.Type() == WidthUnitType::ModelUnits ? margin.Value() : 0;
  return Saturated(int64_t{std::max(border / 2, margin_value)} + table.Indent());
}

void TableConverter::PrepareRowGrid(TableRow& row, const TableGrid& grid,
                                    RichEditTableLayoutType layout) {
  TableRowProperties& properties = row.Properties();
  // The row's left edge is a boundary of the grid; a miss cannot happen, but is read as 0.
  const int32_t grid_before = std::max(0, grid.BinarySearchLeft(row.ActualLeft()));
  properties.SetGridBefore(grid_before);
  if (properties.WidthBefore().Value() == 0 && grid_before > 0) {
    properties.WidthBefore().CopyFrom(WidthUnitInfo{WidthUnitType::ModelUnits, row.Offset()});
  }
  // Sets the column spans that the sum below reads.
  PlaceCells(row, grid, grid_before, layout);

  const auto last = static_cast<int32_t>(grid.size()) - 1;
  int64_t spans = 0;
  for (TableCell* cell : row.Cells()) spans += cell->ColumnSpan();
  // Columns left over once the gap before the row and its spans are taken off. On the grid {0,
  // 100, 200, 300}, a row with one cell from 100 to 200 has 3 - 1 - 1 = 1 column after it.
  const int32_t grid_after = Saturated(std::max<int64_t>(0, last - spans - grid_before));
  properties.SetGridAfter(grid_after);
  if (properties.WidthAfter().Value() != 0 || grid_after <= 0) return;
  int32_t width = 1;
  if (properties.WidthAfter().Type() != WidthUnitType::ModelUnits) {
    width = Saturated(int64_t{grid[static_cast<size_t>(last)]} -
                      grid[static_cast<size_t>(std::max(0, last - grid_after))]);
  } else if (const std::optional<int64_t> own = TotalCellWidth(row)) {
    int64_t other = 0;
    for (const TableRow* sibling : row.Table().Rows()) {
      if (sibling == &row) continue;
      if (const std::optional<int64_t> total = TotalCellWidth(*sibling))
        if (*total > 0) other = std::max(other, *total);
    }
    width = Saturated(std::max<int64_t>(1, *own - other));
  }
  properties.WidthAfter().CopyFrom(WidthUnitInfo{WidthUnitType::ModelUnits, width});
}

void TableConverter::PlaceCells(TableRow& row, const TableGrid& grid, int32_t grid_before,
                                RichEditTableLayoutType layout) {
  int32_t left = grid_before;
  int32_t right = grid[std::min(static_cast<size_t>(grid_before), grid.size() - 1)];
  const std::vector<TableCell*>& cells = row.Cells();
  int32_t previous_right = row.Left();
  for (size_t i = 0; i < cells.size(); ++i) {
    TableCell& cell = *cells[i];
    right = std::max(right, cell.ActualRight());
    int32_t following = 0;
    // Later cells that end no further right still need a column each, so this cell stops short by
    // their number. On {0, 100, 100, 200} with right edges 100, 100, 200, the first cell finds
    // index 2, less 1 following, and spans one column; the second then takes the repeated
    // boundary.
    for (size_t k = i + 1; k < cells.size() && cells[k]->ActualRight() <= right; ++k) ++following;
    const int32_t r = grid.BinarySearchRight(right) - following;
    // A boundary that is not found makes r negative; the cell then still spans one column and the
    // left position stays where it was.
    cell.SetColumnSpan(std::max(1, r - left));
    const WidthUnitType type = cell.PreferredWidth().type;
    // A missing width is taken from the distance between right edges. An auto width is replaced
    // too, unless the table is laid out by autofit, where it has a meaning of its own.
    if (type == WidthUnitType::Nil ||
        (type == WidthUnitType::Auto && layout != RichEditTableLayoutType::Autofit))
      cell.SetPreferredWidth(
          Saturated(std::max<int64_t>(0, int64_t{cell.Right()} - previous_right)));
    previous_right = i == 0 ? cell.Right() : std::max(previous_right, cell.Right());
    left = std::max(r, left);
  }
}

void TableConverter::ConvertRow(TableRow& row, qw::TableRow& model_row) {
  model_row.Properties().CopyFrom(row.Properties());
  // Merging removes later cells: the count is read again at every step.
  for (size_t i = 0; i < row.Cells().size(); ++i) {
    TableCell& cell = *row.Cells()[i];
    // Joining comes before the model cell is made, so that the cell gets the final span and
    // paragraph range. The joined cells are gone from the row by then and get no model cell.
    if (cell.Properties().HorizontalMerging() == MergingState::Restart) MergeCells(cell);
    qw::TableCell& model_cell = TableBuilder::AddCell(model_row);
    qw::TableCellProperties& properties = model_cell.Properties();
    properties.BeginInit();
    properties.CopyFrom(cell.Properties());
    // Set after CopyFrom, which could otherwise put the record's span in place of the one worked
    // out on the grid.
    properties.SetColumnSpan(cell.ColumnSpan());
    if (cell.PreferredWidth() != properties.PreferredWidth().Info())
      properties.PreferredWidth().CopyFrom(cell.PreferredWidth());
    properties.EndInit();
    builder_.SetCellParagraphs(model_cell, cell.StartParagraphIndex(), cell.EndParagraphIndex());
    // Tables nested in this cell are converted later and find their model parent here.
    rtf_cell_map_[&cell] = &model_cell;
  }
}

void TableConverter::MergeCells(TableCell& cell) {
  std::vector<TableCell*>& cells = cell.Row().Cells();
  for (;;) {
    // The neighbour is removed on each pass, so the same index yields the next candidate. This
    // relies on Index() matching the cell's place in the row, hence the renumbering below.
    const auto next_index = static_cast<size_t>(cell.Index()) + 1;
    if (next_index >= cells.size()) return;
    TableCell& merged = *cells[next_index];
    if (merged.Properties().HorizontalMerging() != MergingState::Continue) return;
    // Tables nested in the merged cell go with it.
    const auto nested = reader_->ParentCellMap().find(&merged);
    if (nested != reader_->ParentCellMap().end()) {
      for (Table* table : nested->second)
        tables_queue_.erase(std::remove(tables_queue_.begin(), tables_queue_.end(), table),
                            tables_queue_.end());
      reader_->ParentCellMap().erase(nested);
    }
    cell.SetColumnSpan(Saturated(int64_t{cell.ColumnSpan()} + merged.ColumnSpan()));
    // Drops only the pointer from the row; the merged cell itself is still read below.
    cells.erase(cells.begin() + static_cast<std::ptrdiff_t>(next_index));
    for (size_t k = next_index; k < cells.size(); ++k) cells[k]->SetIndex(static_cast<int32_t>(k));
    if (merged.IsEmpty()) continue;
    // RTF joins the text of a merged cell to the cell before it: its paragraphs with text stay
    // in the joined cell, only the empty ones go.
    int32_t end = merged.EndParagraphIndex();
    // Goes from last to first, so a deletion does not move the paragraphs still to be visited.
    for (int32_t p = merged.EndParagraphIndex(); p >= merged.StartParagraphIndex(); --p) {
      Paragraph& paragraph = *piece_table_->Paragraphs()[p];
      // A length of 1 is the paragraph mark alone.
      if (paragraph.Length() > 1) continue;
      piece_table_->DeleteContent(paragraph.LogPosition(), 1);
      // The reader's records must follow the deletion, or cells converted later would take the
      // wrong paragraphs.
      reader_->ShiftParagraphIndexes(p, 1);
      --end;
    }
    // If a merged cell over paragraphs 5 to 7 loses its empty paragraph 6, the joined cell now
    // ends at 6. If all three go, the end falls to 4 and the cell keeps its own.
    if (end > cell.EndParagraphIndex()) cell.SetEndParagraphIndex(end);
  }
}

}  // namespace qw::rtf
