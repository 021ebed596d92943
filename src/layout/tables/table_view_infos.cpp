/*
 * Holds the laid-out pieces of tables in columns and answers where their rows, cells and borders
 * lie, exports them, and takes them apart again. A piece covers a run of a table's rows; heights
 * come from its anchors, where anchor i lies above row i of the piece and anchor i + 1 below it,
 * and horizontal places come from aligned positions shifted by the column's left edge. Complete()
 * must run once rows, cells and anchors are in place: it drops rows with empty cells, sorts the
 * cells and builds the corners that the exports then use. Removing rows also takes the cells' text
 * rows and nested tables out of the column.
 */
#include "layout/tables/table_view_infos.h"

#include <algorithm>

#include "layout/boxes/box_lists.h"
#include "layout/boxes/document_layout.h"
#include "layout/boxes/layout_visitors.h"
#include "layout/tables/table_border_view_infos.h"
#include "layout/tables/table_layout_grid.h"
#include "model/core/custom_document_model.h"
#include "model/core/unit_converters.h"
#include "model/document/model_tiers.h"
#include "model/document/piece_table.h"
#include "model/formatting/border_properties.h"
#include "model/formatting/unit_properties.h"
#include "model/story/simple_paragraph.h"
#include "model/tables/table.h"
#include "model/tables/table_border_calculator.h"

namespace qw {
namespace {

// Margins given in another width type count as 0 here, so they add nothing to the cell height
// worked out in GetCellBounds.
int32_t ModelUnitsMargin(const MarginUnitBase& margin) {
  return margin.Type() == WidthUnitType::ModelUnits ? margin.Value() : 0;
}

// Returns -1 when the paragraph index lies outside the piece table. The result serves as a binary
// search key over the column's rows, so it is a position and not a paragraph number.
int32_t ParagraphLogPosition(const TableCell& cell, int32_t paragraph_index) {
  const ParagraphBaseCollection& paragraphs = cell.PieceTable()->Paragraphs();
  if (paragraph_index < 0 || paragraph_index >= paragraphs.Count()) return -1;
  return paragraphs.GetItemBase(paragraph_index)->LogPosition();
}

int32_t ParagraphEndLogPosition(const TableCell& cell, int32_t paragraph_index) {
  const ParagraphBaseCollection& paragraphs = cell.PieceTable()->Paragraphs();
  if (paragraph_index < 0 || paragraph_index >= paragraphs.Count()) return -1;
  return paragraphs.GetItemBase(paragraph_index)->EndLogPosition();
}

// Null when the row's paragraph is not a simple paragraph or its cell is not a table cell, so
// callers have to test the result.
const TableCell* CellOfRow(const Row& row) {
  const auto* paragraph = AsSimpleParagraph(row.Paragraph());
  return paragraph ? AsTableCell(paragraph->GetCellCore()) : nullptr;
}

// A position kept inside a sorted list: hostile tables may ask past either end.
int32_t PositionAt(const std::vector<int32_t>& positions, int32_t index) {
  // An empty list gives 0 and any other index is clamped: with positions {0, 100, 250}, index 7
  // reads 250 and index -1 reads 0.
  if (positions.empty()) return 0;
  return positions[static_cast<size_t>(
      std::clamp<int64_t>(index, 0, int64_t(positions.size()) - 1))];
}

// Walks out of nested tables; the model keeps nesting far below this, so it only stops a
// corrupt parent chain from looping.
constexpr int32_t kMaxTableNestingForSearch = 4096;

}  // namespace

// ---------------------------------------------------------------------------------------------
// Collections

void TableRowViewInfoCollection::RemoveRows(int32_t start_index, int32_t count) {
  // The end is worked out in 64 bits, so a large count cannot overflow, and is cut to the list:
  // start 2 and count 5 in a list of 4 removes rows 3 and 2. Going backwards keeps the lower
  // indexes valid while rows are deleted.
  const int32_t end = std::min<int64_t>(int64_t{start_index} + count, Count()) - 1;
  for (int32_t i = end; i >= std::max(start_index, 0); --i) Delete(i);
}

// Opens `delta` empty slots at the front for rows that are put there later. Until they are filled
// they hold null, which is why loops over the rows, such as those in GetMaxRight and the exports,
// test each row first.
void TableRowViewInfoCollection::ShiftForward(int32_t delta) {
  if (delta <= 0) return;
  Items().insert(Items().begin(), static_cast<size_t>(delta), Ref<TableRowViewInfoBase>());
}

void TableViewInfoCollection::MoveVertically(int32_t delta_y) {
  for (const Ref<TableViewInfo>& table : *this) table->MoveVertically(delta_y);
}

void TableViewInfoCollection::ExportTo(IDocumentLayoutExporter& exporter) const {
  for (const Ref<TableViewInfo>& table : *this) table->ExportTo(exporter);
}

// Nested tables are left out here by their nesting level; ExportInnerTablesBackground exports the
// whole list without that test.
void TableViewInfoCollection::ExportBackground(IDocumentLayoutExporter& exporter) const {
  for (const Ref<TableViewInfo>& table : *this)
    if (table->GetTable().NestedLevel() == 0) table->ExportBackground(exporter);
}

void TableViewInfoCollection::ExportInnerTablesBackground(IDocumentLayoutExporter& exporter) const {
  for (const Ref<TableViewInfo>& table : *this) table->ExportBackground(exporter);
}

// Gives INT32_MIN when there is no row to measure, so a caller has to allow for that before doing
// arithmetic with the result.
int32_t TableViewInfoCollection::GetMaxRight() const {
  int32_t result = INT32_MIN;
  for (const Ref<TableViewInfo>& table : *this)
    for (const Ref<TableRowViewInfoBase>& row : table->Rows())
      if (row) result = std::max(result, row->GetBounds().right);
  return result;
}

// Orders cells by their first paragraph. Cells that start at the same paragraph compare as equal,
// and the stable sort in Complete() leaves those in the order they were added.
bool CellViewInfoParagraphIndexComparer::operator()(const Ref<TableCellViewInfo>& a,
                                                    const Ref<TableCellViewInfo>& b) const {
  return a->Cell().StartParagraphIndex() < b->Cell().StartParagraphIndex();
}

TableViewInfoCollection* InnerTables(const Column& column) {
  const ColumnExtendedBoxes* boxes = column.InnerExtendedBoxes();
  // Only the table layout puts a list here, and it is always this kind.
  return boxes ? static_cast<TableViewInfoCollection*>(boxes->InnerTables()) : nullptr;
}

TableViewInfoCollection* InnerTablesAsTheyStand(const Column& column) {
  const ColumnExtendedBoxes* boxes = column.InnerExtendedBoxesAsTheyStand();
  return boxes ? static_cast<TableViewInfoCollection*>(boxes->InnerTables()) : nullptr;
}

// Makes the column's list on first use, unlike InnerTables, which returns null when there is none.
// The reference is taken before the move because `made` is null afterwards; the list itself stays
// at the same address, now owned by the column's extended boxes.
TableViewInfoCollection& Tables(Column& column) {
  if (TableViewInfoCollection* tables = InnerTables(column)) return *tables;
  auto made = std::make_unique<TableViewInfoCollection>();
  TableViewInfoCollection& result = *made;
  column.ExtendedBoxes().SetTables(std::move(made));
  return result;
}

// ---------------------------------------------------------------------------------------------
// Cell view infos

TableCellViewInfo::TableCellViewInfo(TableViewInfo& table_view_info, TableCell& cell,
                                     const Geometry& geometry, int32_t top_anchor_index,
                                     int32_t bottom_anchor_index, int32_t start_row_index,
                                     int32_t row_span)
    : table_view_info_(table_view_info),
      cell_(cell),
      geometry_(geometry),
      top_anchor_index_(top_anchor_index),
      bottom_anchor_index_(bottom_anchor_index),
      row_span_(row_span),
      start_row_index_(start_row_index) {}

TableCellViewInfo::~TableCellViewInfo() = default;

const BorderBase& TableCellViewInfo::LeftBorder() const { return cell_.GetActualLeftCellBorder(); }
const BorderBase& TableCellViewInfo::RightBorder() const {
  return cell_.GetActualRightCellBorder();
}
const BorderBase& TableCellViewInfo::TopBorder() const { return cell_.GetActualTopCellBorder(); }

// Meant for a cell that reaches below the rows its piece still has: RemoveRowsFromIndex calls it
// after cutting the anchors, so that the cell ends at the new last anchor.
void TableCellViewInfo::SetBottomAnchorIndexToLastAnchor() {
  bottom_anchor_index_ = table_view_info_.Anchors().Count() - 1;
}

Rect TableCellViewInfo::GetBounds() const { return table_view_info_.GetCellBounds(*this); }

void TableCellViewInfo::ExportTo(IDocumentLayoutExporter& exporter) {
  exporter.ExportTableCell(*this);
}

// True when the cell continues from the previous piece. It must touch the top anchor of this
// piece, and then either it starts in an earlier row (start row 3, piece from row 5) or its start
// row is itself split, being both the last row of the previous piece and the first of this one.
bool TableCellViewInfo::IsStartOnPreviousTableViewInfo() const {
  const TableViewInfo* previous = table_view_info_.PrevTableViewInfo();
  if (!previous || top_anchor_index_ >= 1) return false;
  const int32_t top_row = table_view_info_.TopRowIndex();
  return start_row_index_ < top_row ||
         (start_row_index_ == top_row && top_row == previous->BottomRowIndex());
}

// The mirror of IsStartOnPreviousTableViewInfo, at the last anchor. A cell starting at row 2 with
// a span of 3 ends in row 4: in a piece ending at row 3 it goes on in the next piece, and in a
// piece ending at row 4 it goes on only if the next piece begins with row 4 too.
bool TableCellViewInfo::IsEndOnNextTableViewInfo() const {
  const TableViewInfo* next = table_view_info_.NextTableViewInfo();
  if (!next || bottom_anchor_index_ != table_view_info_.Anchors().Count() - 1) return false;
  const int64_t last_row = int64_t{start_row_index_} + row_span_ - 1;
  const int32_t bottom_row = table_view_info_.BottomRowIndex();
  return last_row > bottom_row || (last_row == bottom_row && bottom_row == next->TopRowIndex());
}

// For a vertically merged cell, finds the model cell that lies at its lower end within this piece.
// When the row or the column cannot be matched, the cell itself is returned, so the result is
// never null for want of a match.
TableCell* TableCellViewInfo::GetBottomCell() const {
  if (cell_.VerticalMerging() == MergingState::None) return &cell_;
  const Table& table = table_view_info_.GetTable();
  // The anchor below a row has the index of that row in the piece plus one, hence the - 1: a piece
  // from row 5 and a bottom anchor of 3 give row 7.
  const int64_t row_index = int64_t{table_view_info_.TopRowIndex()} + bottom_anchor_index_ - 1;
  if (row_index < 0 || row_index >= table.Rows().Count()) return &cell_;
  const TableRow& row = *table.Rows().GetItem(static_cast<int32_t>(row_index));
  // Walks the row's spans until the start column is used up. For start column 3, no grid before
  // and spans 2, 1, 1 the remainder goes 3, 1, 0 and the walk stops at cell 2.
  int64_t remainder = int64_t{cell_.GetStartColumnIndexConsiderRowGrid()} - row.GridBefore();
  int32_t index = 0;
  while (remainder > 0 && index < row.CellCount()) {
    remainder -= row.GetCell(index)->ColumnSpan();
    ++index;
  }
  if (index >= row.CellCount()) return &cell_;
  return row.GetCell(index);
}

// A merged cell's lower edge takes its border from the cell at the bottom of the merge, so the
// border changes with the piece when the merge is split over columns.
const BorderBase& TableCellViewInfo::GetActualBottomCellBorder() const {
  return GetBottomCell()->GetActualBottomCellBorder();
}

// The row index is made relative to the piece and clamped: a cell that began in an earlier piece
// gives a negative index and so the piece's first row. The result is null for a piece without
// rows.
TableRowViewInfoBase* TableCellViewInfo::GetTableRow() const {
  const TableRowViewInfoCollection& rows = table_view_info_.Rows();
  if (rows.IsEmpty()) return nullptr;
  const int64_t index = int64_t{cell_.RowIndex()} - table_view_info_.TopRowIndex();
  return rows.GetItem(static_cast<int32_t>(std::clamp<int64_t>(index, 0, rows.Count() - 1)));
}

// Collects the column's rows lying between the cell's first and last paragraph by two binary
// searches, which need the rows in document order. The pointers belong to the column and are valid
// while it keeps those rows.
std::vector<Row*> TableCellViewInfo::GetRows(RowCollection& rows, const TableCell& cell) {
  CustomPieceTable& piece_table = *cell.PieceTable();
  const BoxLogPositionComparable start_key{&piece_table,
                                           ParagraphLogPosition(cell, cell.StartParagraphIndex())};
  const BoxLogPositionComparable end_key{&piece_table,
                                         ParagraphEndLogPosition(cell, cell.EndParagraphIndex())};
  auto search = [&](const BoxLogPositionComparable& key) {
    return BinarySearchIndex(
        rows.Count(), [&](int32_t i) { return key.BoxAndLogPositionCompare(*rows.GetItem(i)); });
  };
  const int32_t first = search(start_key).index;
  const BinarySearchResult last_found = search(end_key);
  // A miss yields the place where the key would be inserted, so the last row before it is one
  // less: insert place 4 means row 3. If that falls before `first`, the loop does not run and the
  // result is empty.
  const int32_t last = last_found.found ? last_found.index : last_found.index - 1;
  std::vector<Row*> result;
  for (int32_t i = first; i <= last && i < rows.Count(); ++i) result.push_back(rows.GetItem(i));
  return result;
}

std::vector<Row*> TableCellViewInfo::GetRows(Column& column) const {
  return GetRows(column.Rows(), cell_);
}

// Looks for the row holding the start of the cell's first paragraph. If no row matches, the next
// row is taken when it belongs to this cell or to a table nested in it; otherwise the result is
// -1, which GetFirstRow turns into null.
int32_t TableCellViewInfo::GetFirstRowIndex(Column& column) const {
  RowCollection& rows = column.Rows();
  const BoxLogPositionComparable key{cell_.PieceTable(),
                                     ParagraphLogPosition(cell_, cell_.StartParagraphIndex())};
  const BinarySearchResult found = BinarySearchIndex(
      rows.Count(), [&](int32_t i) { return key.BoxAndLogPositionCompare(*rows.GetItem(i)); });
  if (found.found) return found.index;
  if (found.index >= rows.Count()) return -1;
  // The row after the position belongs to this cell only through its own cell's ancestry.
  const TableCell* cell = CellOfRow(*rows.GetItem(found.index));
  // Climbs from the row's own cell through the parent cells until it meets this one. The
  // comparison is by identity, so a different cell with the same content does not match, and the
  // depth limit ends the walk on a looping parent chain.
  for (int32_t depth = 0; cell && depth <= kMaxTableNestingForSearch; ++depth) {
    if (cell == &cell_) return found.index;
    cell = cell->Table()->ParentCell();
  }
  return -1;
}

Row* TableCellViewInfo::GetFirstRow(Column& column) const {
  const int32_t index = GetFirstRowIndex(column);
  return index < 0 ? nullptr : column.Rows().GetItem(index);
}

// On a miss, takes the row before the insert place, and -1 if there is none. Unlike
// GetFirstRowIndex it does not look at which cell that row belongs to, so a caller that depends on
// this must check it.
int32_t TableCellViewInfo::GetLastRowIndex(Column& column) const {
  RowCollection& rows = column.Rows();
  const BoxLogPositionComparable key{cell_.PieceTable(),
                                     ParagraphEndLogPosition(cell_, cell_.EndParagraphIndex())};
  const BinarySearchResult found = BinarySearchIndex(
      rows.Count(), [&](int32_t i) { return key.BoxAndLogPositionCompare(*rows.GetItem(i)); });
  if (found.found) return found.index;
  return found.index - 1 < 0 ? -1 : found.index - 1;
}

Row* TableCellViewInfo::GetLastRow(Column& column) const {
  const int32_t index = GetLastRowIndex(column);
  return index < 0 ? nullptr : column.Rows().GetItem(index);
}

void TableCellViewInfo::AddInnerTable(TableViewInfo& table_view_info) {
  inner_tables_.Add(&table_view_info);
}

void TableCellViewInfo::RemoveInnerTable(TableViewInfo& table_view_info) {
  inner_tables_.Remove(&table_view_info);
}

// ---------------------------------------------------------------------------------------------
// Row view infos

TableRowViewInfoBase::TableRowViewInfoBase(TableViewInfo& table_view_info, int32_t row_index)
    : table_view_info_(table_view_info), row_index_(row_index) {}

TableRowViewInfoBase::~TableRowViewInfoBase() = default;

void TableRowViewInfoBase::SetVerticalBorders(
    std::vector<std::unique_ptr<TableCellVerticalBorderViewInfo>> value) {
  vertical_borders_ = std::move(value);
}

TableRow& TableRowViewInfoBase::Row() const {
  return *table_view_info_.GetTable().Rows().GetItem(row_index_);
}

// Anchors are counted from the top of the piece and rows from the top of the table: row 7 in a
// piece that starts at row 5 has top anchor 2.
int32_t TableRowViewInfoBase::GetTopAnchorIndex() const {
  return row_index_ - table_view_info_.TopRowIndex();
}

TableCellVerticalAnchor* TableRowViewInfoBase::TopAnchor() const {
  return table_view_info_.Anchors().GetItem(GetTopAnchorIndex());
}

TableCellVerticalAnchor* TableRowViewInfoBase::BottomAnchor() const {
  return table_view_info_.Anchors().GetItem(GetBottomAnchorIndex());
}

// The row is looked up by identity. The test index > 0 covers both the first row and a row that is
// not in the list, which gives a negative index; both yield null.
TableRowViewInfoBase* TableRowViewInfoBase::Previous() const {
  const TableRowViewInfoCollection& rows = table_view_info_.Rows();
  const int32_t index = rows.IndexOf(this);
  return index > 0 ? rows.GetItem(index - 1) : nullptr;
}

TableRowViewInfoBase* TableRowViewInfoBase::Next() const {
  const TableRowViewInfoCollection& rows = table_view_info_.Rows();
  const int32_t index = rows.IndexOf(this);
  // The test for index >= 0 matters for a row that is not in the list: without it, -1 + 1 would
  // return row 0 as the next row.
  return index >= 0 && index + 1 < rows.Count() ? rows.GetItem(index + 1) : nullptr;
}

bool TableRowViewInfoBase::IsFirstRow() const { return table_view_info_.Rows().First() == this; }
bool TableRowViewInfoBase::IsLastRow() const { return table_view_info_.Rows().Last() == this; }

// The empty mark is set on a parent cell when a nested table that was its first content loses all
// its rows. RemoveEmptyCells uses this test to find where to cut the piece.
bool TableRowViewInfoBase::ContainsEmptyCell() const {
  return std::any_of(cells_.begin(), cells_.end(),
                     [](const Ref<TableCellViewInfo>& cell) { return cell->EmptyCell(); });
}

// The row is held by a Ref before its borders are made, as these are handed the row itself.
Ref<TableRowViewInfoNoCellSpacing> TableRowViewInfoNoCellSpacing::Create(
    TableViewInfo& table_view_info, int32_t row_index, TableLayoutGrid* grid) {
  Ref<TableRowViewInfoNoCellSpacing> result(
      new TableRowViewInfoNoCellSpacing(table_view_info, row_index));  // NOLINT: counted
  result->CreateVerticalBorders(grid);
  return result;
}

// Makes one border more than the row has cells: border i lies between cell i - 1 and cell i. Two
// column counts run along, one in layout spans and one in model spans; a layout grid before of 0
// and layout spans 2, 1, 3 put the borders at layout columns 0, 2, 3, 6. The layout spans must
// therefore be final before this runs. With a grid, its remembered borders are used; without one,
// the model is asked.
void TableRowViewInfoNoCellSpacing::CreateVerticalBorders(TableLayoutGrid* grid) {
  const TableRow& row = Row();
  const DocumentModelUnitToLayoutUnitConverter& converter = GetTableViewInfo().Converter();
  const TableBorderCalculator calculator;
  std::vector<std::unique_ptr<TableCellVerticalBorderViewInfo>> borders;
  int64_t layout_index = row.LayoutProperties().grid_before;
  int64_t model_index = row.GridBefore();
  const int32_t count = row.CellCount();
  // The grid returns borders by value, while the choice between two neighbours works on pointers.
  // These two variables outlive the branches below, so the pointers are still valid at the call.
  BorderInfo kept_left;
  BorderInfo kept_right;
  for (int32_t i = 0; i <= count; ++i) {
    const BorderInfo* left = nullptr;
    const BorderInfo* right = nullptr;
    if (i > 0) {
      const TableCell& cell = *row.GetCell(i - 1);
      left = grid ? &(kept_left = grid->OwnRightBorder(cell))
                  : &cell.GetActualRightCellBorder().Info();
    }
    if (i < count) {
      const TableCell& cell = *row.GetCell(i);
      right =
          grid ? &(kept_right = grid->OwnLeftBorder(cell)) : &cell.GetActualLeftCellBorder().Info();
    }
    // At the row's outer edges one side is null, as there is no neighbouring cell there. The
    // counts are kept in 64 bits and clamped here, so very large spans cannot overflow.
    borders.push_back(std::make_unique<TableCellVerticalBorderViewInfo>(
        *this, calculator.GetVerticalBorderSource(row.Table(), left, right),
        ClampToInt32(layout_index), ClampToInt32(model_index), converter));
    if (i < count) {
      model_index += row.GetCell(i)->ColumnSpan();
      layout_index += row.GetCell(i)->LayoutProperties().column_span;
    }
  }
  SetVerticalBorders(std::move(borders));
}

// A binary search that relies on the borders being stored in rising layout column order, as
// CreateVerticalBorders makes them. A column without a border gives the insert place, which may
// equal the number of borders, so callers check the range before using it.
int32_t TableRowViewInfoNoCellSpacing::GetBorderIndexByColumnIndex(int32_t layout_border_index) {
  auto& borders = VerticalBorders();
  const BinarySearchResult result =
      BinarySearchIndex(static_cast<int32_t>(borders.size()), [&](int32_t i) {
        return LayoutBorderIndexComparable{layout_border_index}.CompareTo(
            *borders[static_cast<size_t>(i)]);
      });
  return result.index;
}

// Spans from the row's first cell edge to its last, and from the top anchor to the bottom one. The
// last row also takes in the text indent of its bottom anchor: an anchor at 300 with indent 8 ends
// the row at 308. A missing anchor gives top 0, or a bottom equal to the top.
Rect TableRowViewInfoNoCellSpacing::GetBounds() const {
  const TableViewInfo& table = GetTableViewInfo();
  const TableRow& row = Row();
  const TableCellVerticalAnchor* top = TopAnchor();
  const TableCellVerticalAnchor* bottom = BottomAnchor();
  Rect result;
  result.left = table.GetVerticalBorderPosition(row.LayoutProperties().grid_before);
  result.right =
      table.GetVerticalBorderPosition(Table::GetLastCellColumnIndexConsiderRowGrid(row, true));
  result.top = top ? top->VerticalPosition() : 0;
  result.bottom = bottom ? bottom->VerticalPosition() : result.top;
  if (bottom && IsLastRow()) result.bottom += bottom->BottomTextIndent();
  return result;
}

Rect TableRowViewInfoNoCellSpacing::GetVerticalBorderBounds(int32_t layout_border_index) const {
  // The border list and its search are not const members, but nothing is changed through this
  // reference.
  auto& self = const_cast<TableRowViewInfoNoCellSpacing&>(*this);
  const int32_t index = self.GetBorderIndexByColumnIndex(layout_border_index);
  auto& borders = self.VerticalBorders();
  if (index < 0 || index >= static_cast<int32_t>(borders.size())) return {};
  const TableCellVerticalBorderViewInfo& border = *borders[static_cast<size_t>(index)];
  Rect bounds = border.GetBounds(GetTableViewInfo());
  const BorderInfo* info = border.Border();
  const int32_t width = info ? GetTableViewInfo().Converter().ToLayoutUnits(
                                   TableBorderCalculator().GetActualWidth(*info))
                             : 0;
  // Centres the border on its position: at 100 with width 5 it covers 98 to 103. The right side is
  // taken from the shifted left side, so an odd width keeps its full size.
  bounds.left -= width / 2;
  bounds.right = bounds.left + width;
  return bounds;
}

// Exports the vertical borders alone. The horizontal ones belong to the anchors and follow in
// TableViewInfo::ExportTo.
void TableRowViewInfoNoCellSpacing::ExportTo(IDocumentLayoutExporter& exporter) {
  for (auto& border : VerticalBorders()) border->ExportTo(GetTableViewInfo(), exporter);
}

int32_t TableRowViewInfoWithCellSpacing::LayoutCellSpacing() const {
  return GetTableViewInfo().Converter().ToLayoutUnits(cell_spacing_);
}

// The sides go one full spacing beyond the outer cells, while neighbouring rows share the spacing
// between them. With spacing 4 and the anchor between two rows at 100, the upper row ends at 102
// and the lower begins at 102; if the upper row is the last of the piece, it ends at 104.
Rect TableRowViewInfoWithCellSpacing::GetBounds() const {
  const int32_t a = LayoutCellSpacing();
  const TableCellVerticalAnchor* top = TopAnchor();
  const TableCellVerticalAnchor* bottom = BottomAnchor();
  Rect result;
  if (const TableCellViewInfo* first = Cells().First()) result.left = first->Left() - a;
  if (const TableCellViewInfo* last = Cells().Last())
    result.right = last->Left() + last->Width() + a;
  result.top = top ? top->VerticalPosition() : 0;
  // The space above this row was set by the row before it, so that row's spacing is used and not
  // this one's. The cast is valid because HasCellSpacing() was tested first.
  const TableRowViewInfoBase* previous = Previous();
  if (!IsFirstRow() && previous && previous->HasCellSpacing())
    result.top +=
        static_cast<const TableRowViewInfoWithCellSpacing*>(previous)->LayoutCellSpacing() / 2;
  const int32_t anchor = bottom ? bottom->VerticalPosition() : result.top;
  result.bottom = IsLastRow() ? anchor + a : anchor + a - a / 2;
  return result;
}

// The strip between two cells: the right border of the left one, the spacing and the left border
// of the right one, centred on the aligned position. A total of 9 at position 100 covers 96 to
// 105.
Rect TableRowViewInfoWithCellSpacing::GetVerticalBorderBounds(int32_t layout_border_index) const {
  const TableViewInfo& table = GetTableViewInfo();
  const TableRow& row = Row();
  const int32_t x = table.GetAlignedPosition(layout_border_index);
  const TableBorderCalculator calculator;
  // `cell_index` is the cell on the right of the border and the one before it is on the left. At
  // the outer edges the missing side counts 0, and a row without cells skips the lookup.
  int32_t cell_index =
      row.CellCount() == 0 ? 0 : Table::GetAbsoluteCellIndexInRow(row, layout_border_index, true);
  const int32_t w1 =
      cell_index > 0 && cell_index - 1 < row.CellCount()
          ? calculator.GetActualWidth(row.GetCell(cell_index - 1)->GetActualRightCellBorder())
          : 0;
  const int32_t w2 =
      cell_index < row.CellCount()
          ? calculator.GetActualWidth(row.GetCell(cell_index)->GetActualLeftCellBorder())
          : 0;
  // The three widths are added in model units and converted once, so they are not rounded
  // separately.
  const int32_t total =
      table.Converter().ToLayoutUnits(ClampToInt32(int64_t{w1} + w2 + cell_spacing_));
  const TableCellVerticalAnchor* top = TopAnchor();
  const TableCellVerticalAnchor* bottom = BottomAnchor();
  Rect result;
  result.left = x - total / 2;
  result.right = result.left + total;
  result.top = top ? top->VerticalPosition() : 0;
  result.bottom = bottom ? bottom->VerticalPosition() : result.top;
  return result;
}

// Draws this row's share of the table's own frame: left and right sides for every row, the top for
// the first row and the bottom for the last. On other rows the corners receive null for the
// missing horizontal side.
void TableRowViewInfoWithCellSpacing::ExportOuterBorders(IDocumentLayoutExporter& exporter) {
  const DocumentModelUnitToLayoutUnitConverter& converter = GetTableViewInfo().Converter();
  LeftTableBorderWithSpacingViewInfo left(*this);
  RightTableBorderWithSpacingViewInfo right(*this);
  std::optional<TopTableBorderWithSpacingViewInfo> top;
  std::optional<BottomTableBorderWithSpacingViewInfo> bottom;
  if (IsFirstRow()) top.emplace(*this);
  if (IsLastRow()) bottom.emplace(*this);
  const BorderInfo* top_border = top ? top->Border() : nullptr;
  const BorderInfo* bottom_border = bottom ? bottom->Border() : nullptr;
  auto k1 = CornerViewInfoBase::CreateCorner(converter,
                                             {.right = top_border, .bottom = left.Border()}, 0);
  auto k2 = CornerViewInfoBase::CreateCorner(converter,
                                             {.left = top_border, .bottom = right.Border()}, 0);
  auto k3 = CornerViewInfoBase::CreateCorner(converter,
                                             {.top = left.Border(), .right = bottom_border}, 0);
  auto k4 = CornerViewInfoBase::CreateCorner(converter,
                                             {.left = bottom_border, .top = right.Border()}, 0);
  // For the vertical sides, "left" is the upper corner and "right" the lower one. The borders get
  // plain pointers while k1 to k4 own the corners, so the borders must be exported before this
  // method returns.
  left.SetLeftCorner(k1.get());
  left.SetRightCorner(k3.get());
  right.SetLeftCorner(k2.get());
  right.SetRightCorner(k4.get());
  if (top) {
    top->SetLeftCorner(k1.get());
    top->SetRightCorner(k2.get());
  }
  if (bottom) {
    bottom->SetLeftCorner(k3.get());
    bottom->SetRightCorner(k4.get());
  }
  const TableViewInfo& table = GetTableViewInfo();
  left.ExportTo(table, exporter);
  right.ExportTo(table, exporter);
  if (top) top->ExportTo(table, exporter);
  if (bottom) bottom->ExportTo(table, exporter);
}

// The table's frame goes first, then each cell's own four borders and corners, since with spacing
// no two cells share an edge. This is also why such rows are left out when the anchors' corners
// are joined to vertical borders.
void TableRowViewInfoWithCellSpacing::ExportTo(IDocumentLayoutExporter& exporter) {
  ExportOuterBorders(exporter);
  const TableViewInfo& table = GetTableViewInfo();
  const DocumentModelUnitToLayoutUnitConverter& converter = table.Converter();
  for (const Ref<TableCellViewInfo>& cell : Cells()) {
    LeftTableCellBorderViewInfo left(*cell);
    RightTableCellBorderViewInfo right(*cell);
    TopTableCellBorderViewInfo top(*cell);
    BottomTableCellBorderViewInfo bottom(*cell);
    const Rect bounds = cell->GetBounds();
    auto top_left = CornerViewInfoBase::CreateCorner(
        converter, {.right = top.Border(), .bottom = left.Border()}, cell_spacing_);
    auto top_right = CornerViewInfoBase::CreateCorner(
        converter, {.left = top.Border(), .bottom = right.Border()}, cell_spacing_);
    auto bottom_left = CornerViewInfoBase::CreateCorner(
        converter, {.top = left.Border(), .right = bottom.Border()}, cell_spacing_);
    auto bottom_right = CornerViewInfoBase::CreateCorner(
        converter, {.left = bottom.Border(), .top = right.Border()}, cell_spacing_);
    top_left->Export(exporter, bounds.left, bounds.top);
    top_right->Export(exporter, bounds.right, bounds.top);
    bottom_left->Export(exporter, bounds.left, bounds.bottom);
    bottom_right->Export(exporter, bounds.right, bounds.bottom);
    // The top and bottom borders must take their pointers before the corners are moved into the
    // left and right borders below, as get() would return null afterwards. The moves leave the
    // corner objects where they are, so these pointers hold while `left` and `right` live.
    top.SetLeftCorner(top_left.get());
    top.SetRightCorner(top_right.get());
    bottom.SetLeftCorner(bottom_left.get());
    bottom.SetRightCorner(bottom_right.get());
    left.SetTopCorner(std::move(top_left));
    left.SetBottomCorner(std::move(bottom_left));
    right.SetTopCorner(std::move(top_right));
    right.SetBottomCorner(std::move(bottom_right));
    left.ExportTo(table, exporter);
    right.ExportTo(table, exporter);
    top.ExportTo(table, exporter);
    bottom.ExportTo(table, exporter);
  }
}

// Suits a single lookup, since it walks the row from its start. For several columns of one row,
// keep a VerticalBorderFinder and ask in rising order.
TableCellVerticalBorderViewInfo* FindVerticalBorder(TableRowViewInfoBase* row,
                                                    int32_t layout_column) {
  return VerticalBorderFinder(row).Find(layout_column);
}

VerticalBorderFinder::VerticalBorderFinder(TableRowViewInfoBase* row) : row_(row) { Restart(); }

// Goes back to the row's left edge. `passed_` counts the cells walked over, which is also the
// index of the border reached, and `column_` is that border's layout column.
void VerticalBorderFinder::Restart() {
  column_ = row_ ? row_->Row().LayoutProperties().grid_before : 0;
  passed_ = 0;
}

// Keeps its place between calls, so asking for rising columns walks the row once in total, and an
// earlier column starts over. A finder made without a row answers null to everything.
TableCellVerticalBorderViewInfo* VerticalBorderFinder::Find(int32_t layout_column) {
  if (!row_) return nullptr;
  // The walk stopped at the first cell edge at or after the last column asked; for an earlier
  // column that edge may lie past the first one at or after it.
  if (layout_column < last_asked_) Restart();
  last_asked_ = layout_column;
  const TableRow& model_row = row_->Row();
  while (column_ < layout_column && passed_ < model_row.CellCount()) {
    column_ += model_row.GetCell(passed_)->LayoutProperties().column_span;
    ++passed_;
  }
  auto& borders = row_->VerticalBorders();
  // A column inside a cell has no border: with spans 2 and 3, column 2 finds border 1, but for
  // column 3 the walk stops at 5 and the answer is null. The size test covers a row whose borders
  // have not been set.
  if (column_ != layout_column || passed_ >= static_cast<int32_t>(borders.size())) return nullptr;
  return borders[static_cast<size_t>(passed_)].get();
}

// ---------------------------------------------------------------------------------------------
// Table view infos

TableViewInfo::TableViewInfo(Table& table, Column& top_level_column, Column& column,
                             VerticalBorderPositions vertical_border_positions,
                             int32_t top_row_index, TableCellViewInfo* parent_table_cell_view_info,
                             bool first_content_in_parent_cell)
    : table_(table),
      top_level_column_(&top_level_column),
      column_(&column),
      cell_column_(&column == &top_level_column ? nullptr : &column),
      top_row_index_(top_row_index),
      vertical_border_positions_(std::move(vertical_border_positions)),
      parent_table_cell_view_info_(parent_table_cell_view_info),
      first_content_in_parent_cell_(first_content_in_parent_cell) {}

// A piece holds a counted reference to the one before it, while the link forward does not keep its
// target alive. It has to be cleared here, or the previous piece would point to a destroyed one.
TableViewInfo::~TableViewInfo() {
  if (prev_ && prev_->next_ == this) prev_->next_ = nullptr;
}

// The old predecessor's forward link is cleared only if it still leads here, as it may already
// lead to another piece. The forward link of `value` is not set by this call.
void TableViewInfo::SetPrevTableViewInfo(TableViewInfo* value) {
  if (prev_.Get() == value) return;
  if (prev_ && prev_->next_ == this) prev_->next_ = nullptr;
  prev_ = Ref<TableViewInfo>(value);
}

TableCellVerticalAnchor* TableViewInfo::TopAnchor() const {
  const TableRowViewInfoBase* first = rows_.First();
  return first ? first->TopAnchor() : nullptr;
}

TableCellVerticalAnchor* TableViewInfo::BottomAnchor() const {
  const TableRowViewInfoBase* last = rows_.Last();
  return last ? last->BottomAnchor() : nullptr;
}

const DocumentModelUnitToLayoutUnitConverter& TableViewInfo::Converter() const {
  return table_.PieceTable()->CustomPieceTable::DocumentModel()->ToDocumentLayoutUnitConverter();
}

// Aligned positions are relative to the column, so the column's left edge is added. The index is
// clamped to the list, which means that an index out of range gives the nearest outer edge.
int32_t TableViewInfo::GetAlignedPosition(int32_t position_index) const {
  return PositionAt(vertical_border_positions_.AlignedPosition(), position_index) +
         column_->Bounds().left;
}

int32_t TableViewInfo::GetColumnLeft(int32_t column_index) const {
  return GetAlignedPosition(column_index);
}

// A column's right edge is the left edge of the next: with positions {0, 100, 250}, column 1 ends
// at 250. The sum is made in 64 bits so that the largest index does not overflow.
int32_t TableViewInfo::GetColumnRight(int32_t column_index) const {
  return GetAlignedPosition(ClampToInt32(int64_t{column_index} + 1));
}

int32_t TableViewInfo::GetVerticalBorderPosition(int32_t border_index) const {
  return GetAlignedPosition(border_index);
}

const BorderBase& TableViewInfo::GetActualLeftBorder() const {
  return table_.GetActualLeftBorder();
}
const BorderBase& TableViewInfo::GetActualRightBorder() const {
  return table_.GetActualRightBorder();
}
const BorderBase& TableViewInfo::GetActualTopBorder() const { return table_.GetActualTopBorder(); }
const BorderBase& TableViewInfo::GetActualBottomBorder() const {
  return table_.GetActualBottomBorder();
}

int32_t TableViewInfo::GetTableTop() const {
  const TableCellVerticalAnchor* first = anchors_.First();
  return first ? first->VerticalPosition() : 0;
}

int32_t TableViewInfo::GetTableBottom() const {
  const TableCellVerticalAnchor* last = anchors_.Last();
  return last ? last->VerticalPosition() + last->BottomTextIndent() : 0;
}

// When the table goes on in another piece, this one ends at its last anchor; otherwise the indent
// below that anchor counts too. An anchor at 500 with indent 10 gives 500 and 510. GetTableBottom
// adds the indent in both cases.
int32_t TableViewInfo::GetActualBottomPosition() const {
  const TableCellVerticalAnchor* last = anchors_.Last();
  if (!last) return 0;
  return next_ ? last->VerticalPosition() : last->VerticalPosition() + last->BottomTextIndent();
}

// The text of a row starts at its top anchor plus that anchor's indent, and the cell reaches up
// from there over its own top border and margin: anchor 200, indent 12 and 8 for border and margin
// put the top at 204. A cell whose anchors are missing gets an empty rectangle.
Rect TableViewInfo::GetCellBounds(const TableCellViewInfo& cell) const {
  const TableCellVerticalAnchor* top = anchors_.GetItem(cell.TopAnchorIndex());
  const TableCellVerticalAnchor* bottom = anchors_.GetItem(cell.BottomAnchorIndex());
  if (!top || !bottom) return {};
  const TableCell& model_cell = cell.Cell();
  int64_t width = TableBorderCalculator().GetActualWidth(model_cell.GetActualTopCellBorder());
  width += ModelUnitsMargin(model_cell.GetActualTopMargin());
  const int32_t border = Converter().ToLayoutUnits(ClampToInt32(width));
  Rect result;
  result.left = cell.Left();
  result.right = cell.Left() + cell.Width();
  result.top = top->VerticalPosition() + top->BottomTextIndent() - border;
  result.bottom = bottom->VerticalPosition();
  return result;
}

void TableViewInfo::MoveVerticallyRecursive(int32_t delta_y) {
  MoveVertically(delta_y);
  for (const Ref<TableCellViewInfo>& cell : cells_) cell->InnerTables().MoveVertically(delta_y);
}

// Works in three passes: rows, then the anchors' horizontal borders, then the corners. The corners
// have their own loop so that they follow all the borders; with one loop, the borders of the next
// anchor would come after the corners of this one.
void TableViewInfo::ExportTo(IDocumentLayoutExporter& exporter) {
  for (const Ref<TableRowViewInfoBase>& row : rows_)
    if (row && exporter.IsTableRowVisible(*row)) row->ExportTo(exporter);
  for (int32_t i = 0; i < anchors_.Count(); ++i) {
    TableCellVerticalAnchor* anchor = anchors_.GetItem(i);
    if (anchor && exporter.IsAnchorVisible(*anchor)) ExportAnchor(exporter, *anchor);
  }
  for (int32_t i = 0; i < anchors_.Count(); ++i) {
    TableCellVerticalAnchor* anchor = anchors_.GetItem(i);
    if (anchor && exporter.IsAnchorVisible(*anchor)) ExportAnchorCorner(exporter, *anchor);
  }
}

// Border piece i runs from corner i to corner i + 1. Merged pieces are not drawn but still
// counted, which keeps the corner numbers right for the pieces after them. Without corners, as
// before Complete(), the borders are drawn with null ones.
void TableViewInfo::ExportAnchor(IDocumentLayoutExporter& exporter,
                                 TableCellVerticalAnchor& anchor) {
  if (!anchor.CellBorders()) return;
  const HorizontalCellBordersInfoList& borders = *anchor.CellBorders();
  auto corner = [&](size_t i) {
    return i < anchor.Corners().size() ? anchor.Corners()[i].get() : nullptr;
  };
  for (size_t i = 0; i < borders.size(); ++i) {
    if (IsMergedBorderPiece(borders[i])) continue;
    TableCellHorizontalBorderViewInfo border(anchor, borders[i], Converter(), corner(i),
                                             corner(i + 1));
    border.ExportTo(*this, exporter);
  }
}

void TableViewInfo::ExportAnchorCorner(IDocumentLayoutExporter& exporter,
                                       TableCellVerticalAnchor& anchor) {
  if (!anchor.CellBorders()) return;
  const HorizontalCellBordersInfoList& borders = *anchor.CellBorders();
  // Corner i stands at the start of piece i, and the one after the last piece at that piece's
  // right edge. Pieces over columns 0 to 1 and 2 to 4 put the corners at the left of 0, the left
  // of 2 and the right of 4.
  for (size_t i = 0; i < anchor.Corners().size(); ++i) {
    int32_t x = 0;
    if (i < borders.size()) {
      x = GetColumnLeft(borders[i].StartColumnIndex());
    } else if (!borders.empty()) {
      x = GetColumnRight(borders.back().EndColumnIndex());
    } else {
      x = GetColumnLeft(0);
    }
    anchor.Corners()[i]->Export(exporter, x, anchor.VerticalPosition());
  }
}

// All row backgrounds go out before any cell. In a single pass, the background of a later row
// would come after a cell that spans down into it.
void TableViewInfo::ExportBackground(IDocumentLayoutExporter& exporter) {
  for (const Ref<TableRowViewInfoBase>& row : rows_)
    if (row && exporter.IsTableRowVisible(*row)) exporter.ExportTableRow(*row);
  for (const Ref<TableRowViewInfoBase>& row : rows_) {
    if (!row || !exporter.IsTableRowVisible(*row)) continue;
    // A cell spanning several rows is painted once, with its first row.
    for (const Ref<TableCellViewInfo>& cell : row->Cells())
      if (cell->TopAnchorIndex() == row->GetTopAnchorIndex()) cell->ExportTo(exporter);
  }
}

// The order matters: rows are dropped first, so that the sort and the corners see just what stays.
// The extra reference is needed because RemoveEmptyCells may take this piece out of its parent
// cell, which could release the last one.
void TableViewInfo::Complete() {
  const Ref<TableViewInfo> keep_alive(this);
  RemoveEmptyCells();
  std::stable_sort(cells_.Items().begin(), cells_.Items().end(),
                   CellViewInfoParagraphIndexComparer());
  for (int32_t i = 0; i < anchors_.Count(); ++i) {
    TableCellVerticalAnchor* anchor = anchors_.GetItem(i);
    if (!anchor) continue;
    // Rows with cell spacing are passed as null because they draw their own vertical borders. In a
    // piece of three rows, anchor 0 has no row above it and anchor 3 none below.
    auto row_without_spacing = [&](int32_t index) -> TableRowViewInfoBase* {
      if (index < 0 || index >= rows_.Count()) return nullptr;
      TableRowViewInfoBase* row = rows_.GetItem(index);
      return row && !row->HasCellSpacing() ? row : nullptr;
    };
    CreateAnchorCorners(*anchor, row_without_spacing(i - 1), row_without_spacing(i));
  }
}

// Builds one corner more than the anchor has border pieces, from the horizontal pieces left and
// right of it and the vertical borders above and below, and links those vertical borders to it.
// The anchor owns the corners and the vertical borders get plain pointers, so the anchor's list
// must outlive their use.
void TableViewInfo::CreateAnchorCorners(TableCellVerticalAnchor& anchor,
                                        TableRowViewInfoBase* row_above,
                                        TableRowViewInfoBase* row_below) {
  if (!anchor.CellBorders()) return;
  anchor.Corners().clear();
  const HorizontalCellBordersInfoList& borders = *anchor.CellBorders();
  const int32_t n = static_cast<int32_t>(borders.size());
  // Null means no border on that side: past either end of the list, or at a merged piece, where a
  // spanning cell has no line through it.
  auto side = [&](int32_t index) -> const BorderInfo* {
    if (index < 0 || index >= n || IsMergedBorderPiece(borders[static_cast<size_t>(index)]))
      return nullptr;
    return &borders[static_cast<size_t>(index)].Border();
  };
  VerticalBorderFinder borders_above(row_above);
  VerticalBorderFinder borders_below(row_below);
  // Corner k + 1 lies between pieces k and k + 1. Pieces over columns 0 to 1 and 2 to 4 give the
  // columns 0, 2, 5. They rise from corner to corner, which lets the two finders go through their
  // rows once. An anchor with an empty list still gets one corner, at column 0.
  for (int32_t k = -1; k < n; ++k) {
    int32_t column = 0;
    if (k >= 0) {
      column = ClampToInt32(int64_t{borders[static_cast<size_t>(k)].EndColumnIndex()} + 1);
    } else if (n > 0) {
      column = borders[0].StartColumnIndex();
    }
    TableCellVerticalBorderViewInfo* above = borders_above.Find(column);
    TableCellVerticalBorderViewInfo* below = borders_below.Find(column);
    CornerBorders sides{.left = side(k),
                        .top = above ? above->Border() : nullptr,
                        .right = side(k + 1),
                        .bottom = below ? below->Border() : nullptr};
    anchor.Corners().push_back(CornerViewInfoBase::CreateCorner(Converter(), sides, 0));
    CornerViewInfoBase* corner = anchor.Corners().back().get();
    if (above) above->SetCornerAtBottom(corner);
    if (below) below->SetCornerAtTop(corner);
  }
}

// The first row with an empty cell is cut together with all rows after it: an empty cell in row 2
// of five leaves rows 0 and 1. The loop must stop there because the cut has changed the list.
void TableViewInfo::RemoveEmptyCells() {
  const Ref<TableViewInfo> keep_alive(this);
  for (int32_t i = 0; i < rows_.Count(); ++i) {
    if (rows_.GetItem(i) && rows_.GetItem(i)->ContainsEmptyCell()) {
      RemoveRowsFromIndex(i);
      break;
    }
  }
  if (!rows_.IsEmpty() || !parent_table_cell_view_info_) return;
  // If this table was the first content of its parent cell, that cell has nothing before it and
  // becomes empty as well, so the outer table drops the row when its own RemoveEmptyCells runs.
  // The reference above keeps this piece alive through the removal from the parent.
  if (first_content_in_parent_cell_) parent_table_cell_view_info_->SetEmptyCell(true);
  parent_table_cell_view_info_->RemoveInnerTable(*this);
}

namespace {

// Clears the text rows of all cells of a nested table and goes on into the tables inside them.
// Nested tables of any depth are removed from the same list, that of the top-level column.
void RemoveNestedContent(Column& top_level_column, TableViewInfo& table, int32_t depth) {
  if (depth > kMaxTableNestingForSearch) return;
  for (const Ref<TableCellViewInfo>& cell : table.Cells()) {
    RemoveTableCellViewInfoContent(top_level_column, *cell);
    for (const Ref<TableViewInfo>& inner : cell->InnerTables()) {
      // This takes the table out of the column's list and not out of the cell's own, so the loop
      // over the cell's inner tables is not disturbed.
      if (TableViewInfoCollection* tables = InnerTables(top_level_column))
        tables->Remove(inner.Get());
      RemoveNestedContent(top_level_column, *inner, depth + 1);
    }
  }
}

}  // namespace

// `first` counts within the piece. For first = 2, rows 0 and 1, the cells starting in them and
// anchors 0 to 2 stay. With 0, the piece loses all its rows and anchors but remains in its lists;
// its callers remove it from those.
void TableViewInfo::RemoveRowsFromIndex(int32_t first) {
  const Ref<TableViewInfo> keep_alive(this);
  rows_.RemoveRows(first, rows_.Count() - first);
  Column& top_level = column_->TopLevelColumn();
  // A cell's text that ran over into the next column before the table was split there lies in
  // the next piece's column, still naming this piece's cell: it goes with the cell, or it would
  // keep the freed cell.
  Column* next_top_level = next_ ? &next_->GetColumn().TopLevelColumn() : nullptr;
  // When both pieces lie in one top-level column, the first call below already covers it.
  if (next_top_level == &top_level) next_top_level = nullptr;
  for (int32_t i = cells_.Count() - 1; i >= 0; --i) {
    const Ref<TableCellViewInfo> cell(cells_.GetItem(i));
    // A cell that starts above the cut stays, even if it reached below it; its bottom anchor is
    // corrected at the end. Going backwards keeps the remaining indexes valid, and the local
    // reference keeps the cell alive until its content is gone.
    if (cell->TopAnchorIndex() < first) continue;
    RemoveTableCellViewInfoContent(top_level, *cell);
    if (next_top_level) RemoveTableCellViewInfoContent(*next_top_level, *cell);
    for (const Ref<TableViewInfo>& inner : cell->InnerTables()) {
      if (TableViewInfoCollection* tables = InnerTables(top_level)) tables->Remove(inner.Get());
      RemoveNestedContent(top_level, *inner, 1);
    }
    cells_.Delete(i);
  }
  if (first <= 0) {
    anchors_.RemoveAnchors(0, anchors_.Count());
    return;
  }
  // Anchor `first` is the bottom of the last row kept, so the removal starts one after it.
  anchors_.RemoveAnchors(first + 1, anchors_.Count());
  // A spanning cell is listed in the rows it covers, so the last row kept names the cells that
  // crossed the cut. With first = 2, a cell that ended at anchor 4 now ends at anchor 2. This must
  // follow the removal, as it reads the new last anchor.
  if (first - 1 < rows_.Count()) {
    if (TableRowViewInfoBase* above = rows_.GetItem(first - 1))
      for (const Ref<TableCellViewInfo>& cell : above->Cells())
        if (cell->BottomAnchorIndex() > first) cell->SetBottomAnchorIndexToLastAnchor();
  }
}

// ---------------------------------------------------------------------------------------------
// What a column does with its tables

void RemoveTableCellViewInfoContent(Column& column, const TableCellViewInfo& cell) {
  RowCollection& rows = column.Rows();
  for (int32_t i = rows.Count() - 1; i >= 0; --i) {
    const Row* row = rows.GetItem(i);
    // Rows are matched by the cell view info they carry, so text in tables nested in this cell is
    // not covered; RemoveNestedContent deals with that. Deleting from the end keeps the loop's
    // index valid.
    if (row->IsTableCellRow() && row->GetCellViewInfo() == &cell) rows.Delete(i);
  }
  column.ClearInvalidatedParagraphFramesCore(cell.Cell().StartParagraphIndex(),
                                             cell.Cell().EndParagraphIndex());
}

// The piece is emptied before it leaves the column's list. The local reference keeps it alive
// until then and past its removal, since the list may hold the last other one.
void RemoveTableViewInfoWithContent(Column& column, TableViewInfo& table_view_info) {
  const Ref<TableViewInfo> keep_alive(&table_view_info);
  table_view_info.RemoveRowsFromIndex(0);
  if (TableViewInfoCollection* tables = InnerTables(column)) tables->Remove(&table_view_info);
}

void RemoveEmptyTableViewInfos(Column& column) {
  TableViewInfoCollection* tables = InnerTables(column);
  if (!tables) return;
  // One pass from the end drops every empty piece: removing a piece changes no piece before it,
  // so a later pass would find nothing new. The first piece is never examined.
  for (int32_t i = tables->Count() - 1; i >= 1; --i) {
    const Ref<TableViewInfo> table(tables->GetItem(i));
    table->RemoveEmptyCells();
    if (table->Cells().IsEmpty()) tables->Delete(i);
  }
}

// Tells whether the table at the top of the column continues from the previous one. The first text
// row may lie in a nested table, so the search climbs to the outermost table and looks at its
// first row, where one continued cell is enough.
bool IsIntersectedWithPrevColumn(const Column& column) {
  const Row* first = column.Rows().First();
  if (!first || !first->IsTableCellRow() || !first->GetCellViewInfo()) return false;
  const TableViewInfo* table = &first->GetCellViewInfo()->GetTableViewInfo();
  for (int32_t depth = 0; table->ParentTableCellViewInfo() && depth < kMaxTableNestingForSearch;
       ++depth)
    table = &table->ParentTableCellViewInfo()->GetTableViewInfo();
  const TableRowViewInfoBase* first_row = table->Rows().First();
  if (!first_row) return false;
  return std::any_of(
      first_row->Cells().begin(), first_row->Cells().end(),
      [](const Ref<TableCellViewInfo>& cell) { return cell->IsStartOnPreviousTableViewInfo(); });
}

// A table split into pieces can be in the list more than once, so the search goes on when a
// matching piece lacks the cell, and stops at the first that has it. If none has it, the result
// names the last piece of the table and no cell; if the table is not in the column, both are left
// unset.
FoundTableViewInfo FindTableViewInfo(const Column& column, const TableCell& cell) {
  FoundTableViewInfo result;
  const TableViewInfoCollection* tables = InnerTables(column);
  if (!tables) return result;
  for (const Ref<TableViewInfo>& table : *tables) {
    if (&table->GetTable() != cell.Table()) continue;
    result.table_view_info = table.Get();
    for (const Ref<TableCellViewInfo>& cell_view_info : table->Cells()) {
      if (&cell_view_info->Cell() == &cell) {
        result.cell_view_info = cell_view_info.Get();
        return result;
      }
    }
  }
  return result;
}

}  // namespace qw
