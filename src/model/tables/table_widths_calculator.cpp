/*
 * Works out how narrow and how wide table cells can be, and sums those widths over nested tables.
 * CalculateCellWidths first swaps a vertically merged cell for the head of its merge, then sizes
 * it either from its edges and preferred width (fixed layout) or from its content. Content is
 * measured paragraph by paragraph; a table inside the cell goes back through CalculateCellWidths
 * for its own cells, and ColumnWidthInfoDictionary totals the result. Two derived calculators
 * change the content step: one formats paragraphs on demand and caches on the table, the other
 * reads what is already formatted and has a fallback width. Cell margins, borders and spacing are
 * model units until ToLayoutUnits, while content and results are layout units.
 */
#include "model/tables/table_widths_calculator.h"

#include <algorithm>
#include <vector>

#include "model/tables/table.h"
#include "model/tables/table_border_calculator.h"

namespace qw {

namespace {

// Caps the upper side alone: a value above kMaxCellWidth becomes kMaxCellWidth, and a lower one is
// just narrowed to 32 bits.
int32_t CapCellWidth(int64_t value) {
  return ClampToInt32(std::min<int64_t>(value, TableWidthsCalculatorBase::kMaxCellWidth));
}

// The borders drawn at the cell's left and right edges, each the winner against the
// neighbouring cell's border, in model units.
int64_t VerticalBordersWidth(const TableCell& cell) {
  const TableBorderCalculator calculator;
  const TableRow& row = *cell.Row();
  const int32_t index = cell.IndexInRow();
  const TableCell* previous = index > 0 ? row.GetCell(index - 1) : nullptr;
  const TableCell* next = cell.NextCellInRow();
  // The border lying on the left of the shared edge is passed first: the previous cell's right
  // border, then this cell's left one. Below it is this cell's right border, then the next cell's
  // left one. At the ends of the row the missing neighbour is passed as null.
  const BorderInfo* left = calculator.GetVerticalBorderSource(
      cell.Table(), previous ? &previous->GetActualRightCellBorder().Info() : nullptr,
      &cell.GetActualLeftCellBorder().Info());
  const BorderInfo* right =
      calculator.GetVerticalBorderSource(cell.Table(), &cell.GetActualRightCellBorder().Info(),
                                         next ? &next->GetActualLeftCellBorder().Info() : nullptr);
  return int64_t{calculator.GetActualWidth(*left)} + calculator.GetActualWidth(*right);
}

WidthsContentInfo Larger(const WidthsContentInfo& a, const WidthsContentInfo& b) {
  return WidthsContentInfo::Max(a, b);
}

// Column starts are summed in 64 bits because spans can add up past 32. The search column and the
// start it is compared with in WalkUp both pass through this clamp, so two starts beyond the range
// still compare equal.
int32_t ClampColumn(int64_t column) {
  return static_cast<int32_t>(std::clamp<int64_t>(column, INT32_MIN, INT32_MAX));
}

}  // namespace

// Records the head of each continuing cell in one pass from the top row down, so Find is a map
// lookup instead of a climb through the rows. The entries are keyed by cell pointers and describe
// the table as it is now; a change to its cells, spans or merges makes them stale.
VerticalMergeHeads::VerticalMergeHeads(const Table& table) {
  const int32_t row_count = table.Rows().Count();
  std::vector<RowCells> rows(static_cast<size_t>(std::max(row_count, 0)));
  for (int32_t r = 0; r < row_count; ++r) {
    const TableRow& row = *table.Rows().GetItem(r);
    RowCells& own = rows[static_cast<size_t>(r)];
    own.starts.reserve(static_cast<size_t>(row.CellCount()));
    own.cells.reserve(static_cast<size_t>(row.CellCount()));
    // Starts are grid columns, not cell indexes: a row with GridBefore 1 and spans 2, 1, 3 has
    // starts 1, 3, 4.
    int64_t start = row.GridBefore();
    for (int32_t i = 0; i < row.CellCount(); ++i) {
      TableCell* cell = row.GetCell(i);
      own.starts.push_back(start);
      own.cells.push_back(cell);
      start += cell->ColumnSpan();
    }
    // The rows above are done: a merge reaching this row finds its head there.
    for (size_t i = 0; i < own.cells.size(); ++i)
      if (own.cells[i]->IsContinueVerticalMerging())
        heads_[own.cells[i]] = WalkUp(rows, r - 1, ClampColumn(own.starts[i]));
  }
}

// Finds the merge head for a cell that starts at `column`, looking from `row` upwards. A
// continuing cell in the top row comes in with row -1 and gets null.
TableCell* VerticalMergeHeads::WalkUp(const std::vector<RowCells>& rows, int32_t row,
                                      int32_t column) const {
  // Each step goes one row up.
  for (; row >= 0; --row) {
    const RowCells& cells = rows[static_cast<size_t>(row)];
    // The first cell of the row starting at or after the column.
    const auto index = static_cast<size_t>(
        std::lower_bound(cells.starts.begin(), cells.starts.end(), int64_t{column}) -
        cells.starts.begin());
    // A row that ends before the column does not end the merge; the search goes on above it. With
    // starts 0, 2, 5, column 3 finds the cell at 5, and column 6 finds none and skips the row.
    if (index >= cells.cells.size()) continue;
    TableCell* found = cells.cells[index];
    // Row 0 has to be answered here even when its cell continues a merge: that cell's own entry in
    // heads_ is null, and the shortcut below would return it.
    if (!found->IsContinueVerticalMerging() || row == 0) return found;
    // A cell above that continues a merge from the same column has the same head.
    if (ClampColumn(cells.starts[index]) == column) {
      // The entry exists because rows are finished top down. When the cell found starts further
      // right than the column, its head may differ, so the climb continues with the original
      // column.
      auto it = heads_.find(found);
      return it == heads_.end() ? nullptr : it->second;
    }
  }
  // Reached when there is no row above, or when those looked at all end before the column.
  return nullptr;
}

// A cell that continues no merge is its own head. Null means no head was found, and
// CalculateCellWidths then measures the cell itself.
TableCell* VerticalMergeHeads::Find(TableCell& cell) const {
  if (!cell.IsContinueVerticalMerging()) return &cell;
  auto it = heads_.find(&cell);
  return it == heads_.end() ? nullptr : it->second;
}

// While at least one scope is open, FirstCellOfMerge keeps a head map per table. Scopes may nest
// and share the maps. Tables must not change their cells or merges while a scope is open, since
// the maps are not rebuilt.
TableWidthsCalculatorBase::MergeHeadsScope::MergeHeadsScope(TableWidthsCalculatorBase& calculator)
    : calculator_(calculator) {
  ++calculator_.merge_heads_scopes_;
}

TableWidthsCalculatorBase::MergeHeadsScope::~MergeHeadsScope() {
  // The last scope to close drops the maps, because they hold pointers to cells that may not
  // outlive the measuring.
  if (--calculator_.merge_heads_scopes_ == 0) calculator_.merge_heads_.clear();
}

TableCell* TableWidthsCalculatorBase::FirstCellOfMerge(TableCell& cell) {
  if (!cell.IsContinueVerticalMerging()) return &cell;
  Table& table = *cell.Table();
  // Without a scope nothing tells when a map would go stale, so the table is asked each time.
  if (merge_heads_scopes_ == 0) return table.GetFirstCellInVerticalMergingGroup(&cell);
  std::unique_ptr<VerticalMergeHeads>& heads = merge_heads_[&table];
  if (!heads) heads = std::make_unique<VerticalMergeHeads>(table);
  return heads->Find(cell);
}

// Sums of model units are carried in 64 bits and saturated here, before the 32-bit conversion, so
// an overlarge sum does not wrap around.
int32_t TableWidthsCalculatorBase::ToLayoutUnits(int64_t model_units) const {
  return converter_->ToLayoutUnits(ClampToInt32(model_units));
}

// 5000 fiftieths are the whole base: with base 600, a value of 2500 gives 300. Nil and Auto give
// 0, which never wins the std::max that callers apply.
int32_t TableWidthsCalculatorBase::ToLayoutWidth(const WidthUnitInfo& width,
                                                 int32_t percent_base) const {
  switch (width.type) {
    case WidthUnitType::ModelUnits:
      return converter_->ToLayoutUnits(width.value);
    case WidthUnitType::FiftiethsOfPercent:
      return SafeMulDiv(percent_base, width.value, 5000);
    case WidthUnitType::Nil:
    case WidthUnitType::Auto:
      break;
  }
  return 0;
}

// The content is already in layout units, but the three other parts are model units. They are
// added first and converted once, so rounding happens a single time. CalculateMinWidth follows the
// same rule.
int32_t TableWidthsCalculatorBase::CalculateMaxWidth(const WidthsContentInfo& content,
                                                     int32_t margins, int32_t borders,
                                                     int32_t spacing) const {
  return ClampToInt32(int64_t{content.max_width} +
                      ToLayoutUnits(int64_t{margins} + borders + spacing));
}

int32_t TableWidthsCalculatorBase::CalculateMinWidth(const WidthsContentInfo& content,
                                                     int32_t margins, int32_t borders,
                                                     int32_t spacing) const {
  return ClampToInt32(int64_t{content.min_width} +
                      ToLayoutUnits(int64_t{margins} + borders + spacing));
}

// Every cell of a vertical merge gets the widths of the merge's head, and the widths stored by
// SetContainerWidthsInfo go to the head too, not to the measured cell.
WidthsInfo TableWidthsCalculatorBase::CalculateCellWidths(TableCell& measured_cell,
                                                          int32_t percent_base, bool simple_view) {
  TableCell* first = FirstCellOfMerge(measured_cell);
  TableCell& cell = first ? *first : measured_cell;
  // In a fixed layout the content is not measured: the width is the preferred one, or the edges
  // when they need more. Edges of 40 and a preference of 100 give 100 as both minimum and maximum.
  // The simple view measures content even for a fixed table.
  if (cell.Table()->TableLayout() == RichEditTableLayoutType::Fixed && !simple_view) {
    const CellEdges edges = EdgesOf(cell, percent_base);
    const int32_t width =
        std::max(ToLayoutUnits(edges.borders + edges.spacing + edges.margins), edges.preferred);
    cell.SetContainerWidthsInfo(WidthsContentInfo::Empty());
    return {width, width, ToLayoutUnits(edges.margins)};
  }
  return CellWidthsOfContent(cell, CalculateCellContentWidths(cell, percent_base, simple_view),
                             percent_base);
}

// Mixes units on purpose: `preferred` is returned in layout units, while margins, borders and
// spacing stay in model units for the caller to convert together.
TableWidthsCalculatorBase::CellEdges TableWidthsCalculatorBase::EdgesOf(
    const TableCell& cell, int32_t percent_base) const {
  CellEdges edges;
  edges.preferred = ToLayoutWidth(cell.PreferredWidth().Info(), percent_base);
  edges.margins = int64_t{cell.GetActualMargin(CellMarginSide::Left).Value()} +
                  cell.GetActualMargin(CellMarginSide::Right).Value();
  edges.borders = VerticalBordersWidth(cell);
  const TableRow& row = *cell.Row();
  edges.spacing = row.CellSpacing().Value();
  if (edges.spacing > 0) {
    // What the layout keeps beside the cell: the whole spacing (twice the value) at each of the
    // row's outer sides, half of it at a side shared with a neighbour. The row's last cell has
    // no neighbour at its right, whatever columns the row leaves after it; a cell alone in its
    // row keeps the whole spacing at both sides.
    const bool outer_left = cell.IsFirstCellInRow() && row.GridBefore() == 0;
    const bool outer_right = cell.IsLastCellInRow();
    // For a spacing value of 10, a cell between two neighbours keeps 20, the first of several
    // cells 30 when no grid columns precede it, and a cell alone in such a row 40.
    edges.spacing *= (outer_left ? 2 : 1) + (outer_right ? 2 : 1);
  }
  return edges;
}

WidthsInfo TableWidthsCalculatorBase::CellWidthsOfContent(TableCell& cell,
                                                          WidthsContentInfo content,
                                                          int32_t percent_base) {
  const CellEdges edges = EdgesOf(cell, percent_base);
  const int32_t preferred = edges.preferred;
  const int64_t margins = edges.margins;
  const int64_t borders = edges.borders;
  const int64_t spacing = edges.spacing;
  const int32_t layout_margins = ToLayoutUnits(margins);
  // A cell that must not wrap cannot become narrower than its longest line, so its minimum is
  // raised to its maximum.
  if (cell.NoWrap()) {
    const int32_t widest = std::max(content.min_width, content.max_width);
    content = {widest, widest};
  }
  const int32_t margins32 = ClampToInt32(margins);
  const int32_t borders32 = ClampToInt32(borders);
  const int32_t spacing32 = ClampToInt32(spacing);
  const int32_t min = CapCellWidth(CalculateMinWidth(content, margins32, borders32, spacing32));
  int32_t max = CapCellWidth(CalculateMaxWidth(content, margins32, borders32, spacing32));
  // Stored before the preferred width is applied: the content widths say what the content asks
  // for, the container widths below what the cell asks for.
  cell.SetContentWidthsInfo({min, max});
  // A preferred width replaces the maximum but cannot go under the minimum. With 80 and 300
  // measured, a preference of 120 gives 80 and 120, and one of 50 gives 80 and 80.
  const WidthUnitType type = cell.PreferredWidth().Type();
  if (type == WidthUnitType::ModelUnits || type == WidthUnitType::FiftiethsOfPercent)
    max = std::max(min, preferred);
  cell.SetContainerWidthsInfo({min, max});
  return {min, max, layout_margins};
}

// Takes the largest minimum and the largest maximum over the cell's paragraphs and nested tables,
// since these stand below one another. Without boxes there is nothing to measure and the result is
// empty.
WidthsContentInfo TableWidthsCalculatorBase::CalculateCellContentWidths(TableCell& cell, int32_t,
                                                                        bool simple_view) {
  WidthsContentInfo result = WidthsContentInfo::Empty();
  if (!boxes_) return result;
  const int32_t own_level = cell.Table()->NestedLevel();
  int32_t paragraph = cell.StartParagraphIndex();
  // Each step moves forward by at least one paragraph.
  while (paragraph >= 0 && paragraph <= cell.EndParagraphIndex()) {
    const TableCell* inner = boxes_->GetCell(paragraph);
    if (!inner || inner == &cell) {
      result = Larger(result, CalculateParagraphWidths(paragraph));
      ++paragraph;
      continue;
    }
    // The paragraph may lie several tables deep. The climb stops at the table directly inside this
    // cell: from a cell of level 0, a paragraph at level 3 leads to the table of level 1, which
    // then measures the deeper ones itself.
    Table* nested = inner->Table();
    // Levels fall by one per step, so the climb ends.
    while (nested->NestedLevel() > own_level + 1 && nested->ParentCell())
      nested = nested->ParentCell()->Table();
    result = Larger(result, CalculateNestedTableWidths(*nested, 0, simple_view));
    // The nested table was measured as a whole, so its remaining paragraphs are skipped.
    paragraph = std::max(paragraph + 1, nested->EndParagraphIndex() + 1);
  }
  return result;
}

WidthsContentInfo TableWidthsCalculatorBase::CalculateNestedTableWidths(Table& table,
                                                                        int32_t percent_base,
                                                                        bool simple_view) {
  // Nested tables and their cells call each other in turn; past this depth a table counts as
  // empty, which bounds the stack.
  if (nesting_depth_ >= kMaxMeasuredNestingDepth) return WidthsContentInfo::Empty();
  // The destructor lowers the depth on every way out, including an exception, so later tables are
  // not measured against a leftover depth.
  struct DepthScope {
    int32_t& depth;
    explicit DepthScope(int32_t& d) : depth(++d) {}
    ~DepthScope() { --depth; }
  } scope(nesting_depth_);
  ColumnWidthInfoDictionary dictionary;
  table.ForEachRow([&](TableRow& row) {
    int64_t column = row.GridBefore();
    row.ForEachCell([&](TableCell& cell) {
      dictionary.Register(ClampToInt32(column), cell.ColumnSpan(),
                          CalculateCellWidths(cell, percent_base, simple_view));
      column += cell.ColumnSpan();
    });
  });
  const WidthsContentInfo total = dictionary.CalculateTotalContentWidth();
  const WidthUnitInfo preferred = table.GetActualPreferredWidth();
  // A preferred width fixes the table at one width, raised to what its content needs: a minimum of
  // 200 with a preference of 150 gives 200 for both, and with 400 gives 400 for both.
  if (preferred.type == WidthUnitType::Nil || preferred.type == WidthUnitType::Auto) return total;
  const int32_t width = std::max(total.min_width, ToLayoutWidth(preferred, percent_base));
  return {width, width};
}

// The minimum is the widest run of boxes without white space, the maximum the widest line when
// nothing wraps. Boxes of 30, white space 5 and 40 with indents of 10 give 50 and 85. Reads boxes_
// unchecked, so callers must have tested it.
WidthsContentInfo TableWidthsCalculatorBase::CalculateParagraphWidths(int32_t paragraph_index) {
  int64_t line = 0, word = 0, max_line = 0, max_word = 0, max_floating = 0;
  for (const ParagraphContentBox& box : boxes_->Boxes(paragraph_index)) {
    if (box.is_line_break) {
      max_line = std::max(max_line, line);
      max_word = std::max(max_word, word);
      line = 0;
      word = 0;
      continue;
    }
    max_floating = std::max<int64_t>(max_floating, box.floating_object_width);
    line += box.width;
    if (!box.is_not_white_space) {
      max_word = std::max(max_word, word);
      word = 0;
    } else {
      word += box.width;
    }
  }
  // The last line and word have no break box after them and are counted here.
  max_line = std::max(max_line, line);
  max_word = std::max(max_word, word);
  // The words and lines go between the paragraph's indents.
  const int64_t indents = ToLayoutUnits(boxes_->HorizontalIndents(paragraph_index));
  // A floating object is compared with the text and its indents, not added to them. As
  // max_floating starts at 0, negative indents cannot make a result negative.
  return {ClampToInt32(std::max(max_floating, max_word + indents)),
          ClampToInt32(std::max(max_floating, max_line + indents))};
}

// Keeps measured content widths in the table's cached layout info, keyed by cell. The cache serves
// one value of simple_view at a time.
WidthsContentInfo TableWidthsCalculator::CalculateCellContentWidths(TableCell& cell,
                                                                    int32_t percent_base,
                                                                    bool simple_view) {
  Table* table = cell.Table();
  if (!table || !Boxes())
    return TableWidthsCalculatorBase::CalculateCellContentWidths(cell, percent_base, simple_view);
  if (const TableLayoutInfo* info = table->CachedTableLayoutInfo();
      info && info->content_simple_view == simple_view) {
    auto it = info->cell_content_widths.find(&cell);
    if (it != info->cell_content_widths.end()) return it->second;
  }
  // The content does not depend on the percent base: a nested table is measured without one.
  const WidthsContentInfo widths =
      TableWidthsCalculatorBase::CalculateCellContentWidths(cell, percent_base, simple_view);
  // Fetched again after measuring, which may format paragraphs, so no pointer to the cached info
  // is held across that work.
  TableLayoutInfo* info = table->CachedTableLayoutInfo();
  if (!info) {
    auto made = std::make_unique<TableLayoutInfo>();
    made->content_simple_view = simple_view;
    info = made.get();
    table->SetCachedTableLayoutInfo(std::move(made));
  }
  // Widths of the other view are dropped together before the flag changes; otherwise they would be
  // returned as widths of this view.
  if (info->content_simple_view != simple_view) {
    info->cell_content_widths.clear();
    info->content_simple_view = simple_view;
  }
  info->cell_content_widths[&cell] = widths;
  return widths;
}

WidthsContentInfo TableWidthsCalculator::CalculateParagraphWidths(int32_t paragraph_index) {
  if (!Boxes()) return WidthsContentInfo::Empty();
  // Formatting has to come before the base reads the boxes, which it does without asking whether
  // they are valid.
  if (!Boxes()->IsValid(paragraph_index)) Boxes()->Format(paragraph_index);
  return TableWidthsCalculatorBase::CalculateParagraphWidths(paragraph_index);
}

std::unique_ptr<TableLayoutInfo> TableWidthsCalculator::CreateTableLayoutInfo(
    std::shared_ptr<const TableGrid> grid, int32_t max_table_width, bool allow_into_margins,
    bool simple_view, int32_t percent_base) const {
  return std::make_unique<TableLayoutInfo>(TableLayoutInfo{
      .table_grid = std::move(grid),
      .max_table_width = max_table_width,
      .allow_tables_to_extend_into_margins = allow_into_margins,
      .simple_view = simple_view,
      .percent_base_width = percent_base,
  });
}

WidthsContentInfo RtfTableWidthsCalculator::CalculateCellContentWidths(TableCell& cell,
                                                                       int32_t percent_base,
                                                                       bool simple_view) {
  const WidthsContentInfo content =
      TableWidthsCalculatorBase::CalculateCellContentWidths(cell, percent_base, simple_view);
  if (content != WidthsContentInfo::Empty()) return content;
  const WidthUnitInfo preferred = cell.PreferredWidth().Info();
  int64_t width =
      preferred.type == WidthUnitType::ModelUnits ? Converter().ToLayoutUnits(preferred.value) : 0;
  // Percent, Auto, Nil and zero preferences all end here: a cell spanning 3 columns gets three
  // times the converted kFallbackColumnWidth.
  if (width == 0) width = int64_t{ToLayoutUnits(kFallbackColumnWidth)} * cell.ColumnSpan();
  const int32_t clamped = ClampToInt32(width);
  return {clamped, clamped};
}

WidthsContentInfo RtfTableWidthsCalculator::CalculateParagraphWidths(int32_t paragraph_index) {
  // Paragraphs that are not formatted yet count as empty and are not formatted from here.
  if (!Boxes() || !Boxes()->IsValid(paragraph_index)) return WidthsContentInfo::Empty();
  return TableWidthsCalculatorBase::CalculateParagraphWidths(paragraph_index);
}

// ---------------------------------------------------------------------------------------------
// Nested-table widths

int32_t ColumnWidthInfoDictionary::CellPositionComparer(const CellPosition& a,
                                                        const CellPosition& b) {
  // Ordering by the last column serves CalculateTotalContentWidth, which needs cells ending
  // further left first. The span decides ties, so two positions compare equal only when they cover
  // the same columns.
  if (a.LastColumnIndex() != b.LastColumnIndex())
    return a.LastColumnIndex() < b.LastColumnIndex() ? -1 : 1;
  return CompareIntegerValues(a.column_span, b.column_span);
}

void ColumnWidthInfoDictionary::Register(int32_t first_column_index, int32_t column_span,
                                         const WidthsInfo& cell_widths) {
  const WidthsContentInfo widths{cell_widths.min_width, cell_widths.max_width};
  auto [it, inserted] = inner_dictionary_.try_emplace({first_column_index, column_span}, widths);
  // Cells of different rows that cover the same columns share one entry, with the larger minimum
  // and the larger maximum.
  if (!inserted) it->second = WidthsContentInfo::Max(it->second, widths);
  if (column_span > 1) contains_cell_with_span_ = true;
}

WidthsContentInfo ColumnWidthInfoDictionary::CalculateTotalContentWidth() const {
  // Without cells there would be no boundaries, and back() below would be undefined.
  if (inner_dictionary_.empty()) return WidthsContentInfo::Empty();
  // Only the boundaries where a cell starts or ends are ever read or written; between them the
  // boundaries never decrease to the right, so a compressed array gives the same maxima while
  // its size follows the cells, not the spans.
  std::vector<int64_t> points;
  for (const auto& [position, widths] : inner_dictionary_) {
    points.push_back(position.first_column_index);
    points.push_back(position.LastColumnIndex() + 1);
  }
  std::sort(points.begin(), points.end());
  points.erase(std::unique(points.begin(), points.end()), points.end());
  auto index_of = [&](int64_t point) {
    return static_cast<size_t>(std::lower_bound(points.begin(), points.end(), point) -
                               points.begin());
  };
  struct Boundary {
    int64_t min = 0, max = 0;
  };
  std::vector<Boundary> boundaries(points.size());
  // A boundary holds the widths needed from the left edge up to that column. Single cells of 10/20
  // and 30/40 in columns 0 and 1 bring boundary 2 to 40/60; a cell of 50/50 spanning both then
  // makes it 50/60. The start boundary must be complete when it is read, hence the order by last
  // column.
  for (const auto& [position, widths] : inner_dictionary_) {
    const Boundary& start = boundaries[index_of(position.first_column_index)];
    const Boundary candidate{start.min + widths.min_width, start.max + widths.max_width};
    const size_t first = index_of(position.LastColumnIndex() + 1);
    // Once some cell spans columns, an end is carried on to the boundaries at its right; with
    // single-column cells it is written at its own boundary alone.
    const size_t last = contains_cell_with_span_ ? boundaries.size() - 1 : first;
    for (size_t i = first; i <= last; ++i) {
      Boundary& boundary = boundaries[i];
      // As boundaries do not decrease to the right, the first one that already covers the
      // candidate means the rest do too.
      if (candidate.min <= boundary.min && candidate.max <= boundary.max) break;
      boundary = {std::max(boundary.min, candidate.min), std::max(boundary.max, candidate.max)};
    }
  }
  return {ClampToInt32(boundaries.back().min), ClampToInt32(boundaries.back().max)};
}

}  // namespace qw
