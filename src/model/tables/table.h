// Tables of a story: a table is an ordered list of rows, a row an ordered list of cells, and a
// cell a contiguous range of the story's paragraphs. The objects hold no text; a table nested in
// a cell points to that parent cell and carries its nesting level.
//
// Ownership: a table owns its rows, a row its cells, each its own properties. A row moved to
// another table is extracted from its old table (ExtractRow) and owned by the new one, so it
// outlives the table it came from.
//
// Invariants that CheckTableInvariants (table_invariants.h) verifies after every repair:
// - every row has the same total (grid before + column spans + grid after);
// - every column span is at least 1, grid before and after are not negative;
// - a Continue cell has a Restart or Continue cell at its start column in the row above, and a
//   Restart cell has a Continue cell there in the row below.
//
// Band sizes, spans and nesting come from files: a band size below 1 counts as 1, lookups that
// the model describes as recursive (the nearest earlier row covering a column) are loops.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "model/core/custom_table.h"
#include "model/core/document_model_change_actions.h"
#include "model/core/utils_types.h"
#include "model/core/widths_info.h"
#include "model/formatting/table_cell_properties.h"
#include "model/formatting/table_properties.h"
#include "model/formatting/table_row_properties.h"

namespace qw {

// A width or position the caller does not give.
inline constexpr int32_t kMinInt = INT32_MIN;

class PieceTable;
class DocumentModel;
class Table;
class TableRow;
class TableCell;
struct TableLayoutInfo;
struct TableGridInterval;
class TableGridIntervalIterator;
using TableGridIntervalList = std::vector<TableGridInterval>;

// Which conditional region of a table style a row or a cell falls in. Unknown: not computed yet.
enum class ConditionalRowType : uint8_t {
  Unknown,
  FirstRow,
  LastRow,
  EvenRowBand,
  OddRowBand,
  Normal
};
enum class ConditionalColumnType : uint8_t {
  Unknown,
  FirstColumn,
  LastColumn,
  EvenColumnBand,
  OddColumnBand,
  Normal
};

// What a table asks of its table style. A style answers for itself and its ancestors; a chain
// read from a file may close a cycle, so implementations bound their walk.
class ITableStyle {
 public:
  virtual bool HasRowStyle(ConditionalRowType type) const = 0;
  virtual bool HasColumnStyle(ConditionalColumnType type) const = 0;
  // The table properties that supply `mask` for a cell of the given region, or null. Sets
  // `inside_border` when the answer's inside border stands for the side.
  virtual const TableProperties* GetTableProperties(int32_t mask, ConditionalRowType row_type,
                                                    ConditionalColumnType column_type,
                                                    bool is_border_cell,
                                                    bool& inside_border) const = 0;
  virtual const TableRowProperties* GetTableRowProperties(int32_t mask,
                                                          ConditionalRowType row_type) const = 0;
  virtual const TableCellProperties* GetTableCellProperties(
      int32_t mask, ConditionalRowType row_type, ConditionalColumnType column_type) const = 0;
  // The regions of the style's own set that format a cell of the given row and column types.
  virtual RichEditConditionalTableStyleFormattingTypes GetConditionalPropertiesMask(
      ConditionalRowType, ConditionalColumnType) const {
    return {};
  }

 protected:
  ~ITableStyle() = default;
};

// The document's table styles by index; null for an index it does not hold.
class ITableStyleProvider {
 public:
  virtual const ITableStyle* GetTableStyle(int32_t index) const = 0;

 protected:
  ~ITableStyleProvider() = default;
};

// Callers pass sets of rows and cells, and visit them, with these.
using TableRowList = std::vector<TableRow*>;
using TableCellProcessorDelegate = std::function<void(TableCell&)>;
using TableRowProcessorDelegate = std::function<void(TableRow&)>;

// What the layout engine writes on a cell.
struct TableCellLayoutProperties {
  int32_t column_span = 0;
  WidthsContentInfo container_widths_info;
  WidthsContentInfo content_widths_info;
};

struct TableRowLayoutProperties {
  int32_t grid_before = 0;
  int32_t grid_after = 0;
};

// One side of a cell for border resolution: which flags and which border of a record stand for
// it. One shared instance per side.
class TableBorderAccessor {
 public:
  virtual int32_t UseMask() const = 0;
  virtual int32_t CellUseMask() const = 0;
  virtual int32_t UseInsideBorderMask() const = 0;
  virtual const BorderBase& GetBorder(const BordersBase& borders) const = 0;
  virtual const BorderBase& GetInsideBorder(const BordersBase& borders) const = 0;
  const BorderBase& GetTableBorder(const BordersBase& borders, bool inside_border) const {
    return inside_border ? GetInsideBorder(borders) : GetBorder(borders);
  }

 protected:
  ~TableBorderAccessor() = default;
};
const TableBorderAccessor& TableLeftBorderAccessor();
const TableBorderAccessor& TableRightBorderAccessor();
const TableBorderAccessor& TableTopBorderAccessor();
const TableBorderAccessor& TableBottomBorderAccessor();

enum class CellMarginSide : uint8_t { Left, Right, Top, Bottom };

// What changed in a table, for the actions the story applies over the table's runs.
enum class TableChangeType : uint8_t { None, TableStyle };
DocumentModelChangeActions GetTableChangeActions(TableChangeType type);

class TableCell : public CustomTableCell, public ICellPropertiesOwner {
 public:
  explicit TableCell(TableRow* row);
  ~TableCell() override;
  TableCell(const TableCell&) = delete;
  TableCell& operator=(const TableCell&) = delete;

  bool IsContinueVerticalMerging() const override {
    return VerticalMerging() == MergingState::Continue;
  }
  int32_t GetEndParagraphIndexCore() const override { return end_paragraph_index_; }
  int32_t GetIndexCore() const override { return IndexInRow(); }
  CustomTableRow* GetRowCore() const override;
  CustomTable* GetTableCore() const override;
  // A cell its story's tree holds is found again from its first paragraph and nesting level;
  // any other cell by its properties' handle.
  std::unique_ptr<IndexChangedHistoryItemCore> CreateCellPropertiesChangedHistoryItem(
      TableCellProperties& properties, const IndexChange& change) override;

  TableRow* Row() const { return row_; }
  void SetRow(TableRow* row) { row_ = row; }
  qw::Table* Table() const;
  qw::PieceTable* PieceTable() const;
  TableCellProperties& Properties() { return *properties_; }
  const TableCellProperties& Properties() const { return *properties_; }
  int32_t StyleIndex() const { return style_index_; }
  void SetStyleIndexCore(int32_t value) { style_index_ = value; }
  // One undo step in the model's update; a negative index raises the argument error, the same
  // index changes nothing.
  void SetStyleIndex(int32_t value);
  // Stores the index; the cell's paragraphs and the table's regions are formatted again.
  void SetTableCellStyleIndexCore(int32_t value);

  int32_t StartParagraphIndex() const { return start_paragraph_index_; }
  void SetStartParagraphIndex(int32_t value) { start_paragraph_index_ = value; }
  int32_t EndParagraphIndex() const { return end_paragraph_index_; }
  void SetEndParagraphIndex(int32_t value) { end_paragraph_index_ = value; }

  const TableCellLayoutProperties& LayoutProperties() const { return layout_properties_; }
  void SetLayoutColumnSpan(int32_t value) { layout_properties_.column_span = value; }
  void SetContainerWidthsInfo(const WidthsContentInfo& value) {
    layout_properties_.container_widths_info = value;
  }
  void SetContentWidthsInfo(const WidthsContentInfo& value) {
    layout_properties_.content_widths_info = value;
  }

  // Own properties only: a cell's span and merge state never come from a style.
  int32_t ColumnSpan() const { return properties_->ColumnSpan(); }
  void SetColumnSpan(int32_t value) { properties_->SetColumnSpan(value); }
  MergingState VerticalMerging() const { return properties_->VerticalMerging(); }
  void SetVerticalMerging(MergingState value) { properties_->SetVerticalMerging(value); }

  int32_t IndexInRow() const;
  int32_t RowIndex() const;
  bool IsFirstCellInRow() const;
  bool IsLastCellInRow() const;
  bool IsFirstRow() const;
  bool IsLastRow() const;
  bool IsFirstCellInTable() const { return IsFirstRow() && IsFirstCellInRow(); }
  bool IsLastCellInTable() const { return IsLastRow() && IsLastCellInRow(); }
  // In reading order across rows; null past either end of the table.
  TableCell* Next() const;
  TableCell* Previous() const;
  TableCell* NextCellInRow() const;

  // The grid column where the cell starts: the row's grid before plus the spans before it.
  int32_t GetStartColumnIndexConsiderRowGrid() const;
  int32_t GetEndColumnIndexConsiderRowGrid() const {
    return GetEndColumnIndexConsiderRowGrid(GetStartColumnIndexConsiderRowGrid());
  }
  int32_t GetEndColumnIndexConsiderRowGrid(int32_t start_column_index) const {
    return start_column_index + ColumnSpan() - 1;
  }
  // This cell, then, for a Restart cell, the Continue cells below it at the same start column.
  std::vector<TableCell*> GetVerticalSpanCells() const;

  // Values resolved through the cell, the styles, the row, the table and the document
  // defaults (table_property_resolution.cpp).
  const TableCellProperties& GetCellPropertiesSource(int32_t mask) const;
  const qw::PreferredWidth& PreferredWidth() const;
  bool NoWrap() const;
  AlphaColor BackgroundColor() const;
  AlphaColor ForegroundColor() const;
  ShadingPattern Shading() const;
  // The foreground for solid shading, else the background; the table's own colour when empty.
  AlphaColor GetActualBackgroundColor() const;
  const MarginUnitBase& GetActualMargin(CellMarginSide side) const;
  const MarginUnitBase& GetActualLeftMargin() const {
    return GetActualMargin(CellMarginSide::Left);
  }
  const MarginUnitBase& GetActualRightMargin() const {
    return GetActualMargin(CellMarginSide::Right);
  }
  const MarginUnitBase& GetActualTopMargin() const { return GetActualMargin(CellMarginSide::Top); }
  const MarginUnitBase& GetActualBottomMargin() const {
    return GetActualMargin(CellMarginSide::Bottom);
  }
  const BorderBase& GetActualCellBorder(const TableBorderAccessor& accessor,
                                        bool is_border_cell) const;
  const BorderBase& GetActualLeftCellBorder() const;
  const BorderBase& GetActualRightCellBorder() const;
  const BorderBase& GetActualTopCellBorder() const;
  const BorderBase& GetActualBottomCellBorder() const;
  int32_t GetMinCellWidth() const;

  ConditionalColumnType ConditionalType() const { return conditional_type_; }
  void SetConditionalType(ConditionalColumnType value) { conditional_type_ = value; }
  void ResetConditionalType() { conditional_type_ = ConditionalColumnType::Unknown; }

 private:
  TableRow* row_;  // not owned
  int32_t style_index_ = 0;
  std::unique_ptr<TableCellProperties> properties_;
  TableCellLayoutProperties layout_properties_;
  ConditionalColumnType conditional_type_ = ConditionalColumnType::Unknown;
  int32_t start_paragraph_index_ = -1;
  int32_t end_paragraph_index_ = -1;
};

class TableRow : public CustomTableRow {
 public:
  TableRow(qw::Table* table, int32_t cell_count);
  ~TableRow() override;
  TableRow(const TableRow&) = delete;
  TableRow& operator=(const TableRow&) = delete;
  int32_t GetIndexCore() const override { return IndexInTable(); }

  qw::Table* Table() const { return table_; }
  // A row moved to another table takes that table as its owner.
  void SetTable(qw::Table* table) { table_ = table; }
  qw::PieceTable* PieceTable() const;
  TableRowProperties& Properties() { return *properties_; }
  const TableRowProperties& Properties() const { return *properties_; }
  qw::TableProperties& TablePropertiesException() { return *table_properties_exception_; }
  const qw::TableProperties& TablePropertiesException() const {
    return *table_properties_exception_;
  }
  const TableRowLayoutProperties& LayoutProperties() const { return layout_properties_; }
  TableRowLayoutProperties& LayoutProperties() { return layout_properties_; }

  int32_t CellCount() const { return static_cast<int32_t>(cells_.size()); }
  TableCell* GetCell(int32_t index) const;
  TableCell* FirstCell() const { return cells_.empty() ? nullptr : cells_.front().get(); }
  TableCell* LastCell() const { return cells_.empty() ? nullptr : cells_.back().get(); }
  int32_t IndexOf(const TableCell* cell) const;
  TableCell* AddCell(std::unique_ptr<TableCell> cell);
  TableCell* InsertCell(int32_t index, std::unique_ptr<TableCell> cell);
  void DeleteCell(TableCell* cell);
  // Removes without freeing; null when the cell is not in this row.
  std::unique_ptr<TableCell> ExtractCell(TableCell* cell);
  void ForEachCell(const std::function<void(TableCell&)>& action) const;

  int32_t IndexInTable() const;
  bool IsFirstRowInTable() const { return IndexInTable() == 0; }
  bool IsLastRowInTable() const;
  TableRow* Next() const;
  TableRow* Previous() const;
  int32_t StartParagraphIndex() const;
  int32_t EndParagraphIndex() const;

  // Read through the row's own properties, the table style's row region, then the defaults.
  int32_t GridBefore() const;
  int32_t GridAfter() const;
  void SetGridBefore(int32_t value) { properties_->SetGridBefore(value); }
  void SetGridAfter(int32_t value) { properties_->SetGridAfter(value); }
  const qw::WidthBefore& WidthBefore() const;
  const qw::WidthAfter& WidthAfter() const;
  const RowHeight& Height() const;
  // Own, the row's exception, the table's, then the style's row region or the default row's.
  const WidthUnit& CellSpacing() const;
  // The row exception's margin when it sets one, else the table's.
  const MarginUnitBase& GetLeftCellMarginConsiderExceptions() const;
  const MarginUnitBase& GetRightCellMarginConsiderExceptions() const;
  const MarginUnitBase& GetTopCellMarginConsiderExceptions() const;
  const MarginUnitBase& GetBottomCellMarginConsiderExceptions() const;
  // The row properties that supply `mask`: own, the style's region for this row, the defaults.
  const TableRowProperties& GetRowPropertiesSource(int32_t mask) const;

  ConditionalRowType ConditionalType() const { return conditional_type_; }
  void SetConditionalType(ConditionalRowType value) { conditional_type_ = value; }
  void ResetConditionalType() { conditional_type_ = ConditionalRowType::Unknown; }

 private:
  qw::Table* table_;  // not owned
  ConditionalRowType conditional_type_ = ConditionalRowType::Unknown;
  std::unique_ptr<TableRowProperties> properties_;
  TableRowLayoutProperties layout_properties_;
  std::vector<std::unique_ptr<TableCell>> cells_;
  std::unique_ptr<qw::TableProperties> table_properties_exception_;
};

// The rows of a table, in paragraph order.
class TableRowCollection {
 public:
  int32_t Count() const { return static_cast<int32_t>(rows_.size()); }
  TableRow* GetItem(int32_t index) const { return CheckedItem(rows_, index).get(); }
  TableRow* First() const { return rows_.empty() ? nullptr : rows_.front().get(); }
  TableRow* Last() const { return rows_.empty() ? nullptr : rows_.back().get(); }
  // Linear below kBinarySearchThreshold rows; from there a binary search on the first cells'
  // start paragraphs, falling back to the linear scan for a row without cells.
  int32_t IndexOf(const TableRow* row) const;
  static constexpr int32_t kBinarySearchThreshold = 32;

  TableRow* Add(std::unique_ptr<TableRow> row);
  TableRow* Insert(int32_t index, std::unique_ptr<TableRow> row);
  void Delete(int32_t index);
  // Removes without freeing: the caller owns the row.
  std::unique_ptr<TableRow> Extract(int32_t index);
  void ForEach(const std::function<void(TableRow&)>& action) const;

 private:
  int32_t IndexOfLinear(const TableRow* row) const;
  int32_t IndexOfBinarySearch(const TableRow* row) const;

  std::vector<std::unique_ptr<TableRow>> rows_;
};

class Table : public CustomTable {
 public:
  // `row_count` rows of `cell_count` cells each; nesting level from the parent cell.
  Table(qw::PieceTable* piece_table, TableCell* parent_cell, int32_t row_count, int32_t cell_count);
  ~Table() override;
  Table(const Table&) = delete;
  Table& operator=(const Table&) = delete;

  // Null for a negative index or one past the rows or the row's cells.
  CustomTableCell* GetCellCore(int32_t row_index, int32_t column_index) const override;
  int32_t GetIndexCore() const override { return index_; }
  CustomTableCell* GetParentCellCore() const override { return parent_cell_; }
  bool IsContainsFrame() const override { return is_contains_frame_; }
  bool UseFloatingPosition() const override;

  qw::PieceTable* PieceTable() const { return piece_table_; }
  qw::DocumentModel* DocumentModel() const;
  TableRowCollection& Rows() { return rows_; }
  const TableRowCollection& Rows() const { return rows_; }
  TableRow* FirstRow() const { return rows_.First(); }
  TableRow* LastRow() const { return rows_.Last(); }
  qw::TableProperties& TableProperties() { return *properties_; }
  const qw::TableProperties& TableProperties() const { return *properties_; }

  int32_t Index() const { return index_; }
  // A negative index raises the argument error.
  void SetIndex(int32_t value);
  void SetIndexCore(int32_t value) { index_ = value; }
  TableCell* ParentCell() const { return parent_cell_; }
  void SetParentCell(TableCell* cell);
  int32_t NestedLevel() const { return nested_level_; }
  void RecalcNestedLevel();

  int32_t StyleIndex() const { return style_index_; }
  // One undo step in the model's update; a negative index raises the argument error, the same
  // index changes nothing.
  void SetStyleIndex(int32_t value);
  // Stores the index, resets the conditional types and formats the table's paragraphs again.
  void SetTableStyleIndexCore(int32_t value);
  const ITableStyle* TableStyle() const;
  void SetStyleProvider(const ITableStyleProvider* provider) { style_provider_ = provider; }

  int32_t StartParagraphIndex() const;
  int32_t EndParagraphIndex() const;

  // The cell covering a grid column of a row; for a row too short, the nearest earlier row
  // that reaches the column. Null for a null row or when no row above reaches it.
  TableCell* GetCell(const TableRow* row, int32_t column_index) const;
  // Raises the internal error for a row index at or past the row count.
  TableCell* GetCell(int32_t row_index, int32_t column_index) const;
  // The index of the cell covering the column in the row (may equal the cell count). Raises
  // the internal error for a row without cells.
  static int32_t GetAbsoluteCellIndexInRow(const TableRow& row, int32_t column_index,
                                           bool layout_index);
  static int32_t GetLastCellColumnIndexConsiderRowGrid(const TableRow& row, bool layout_index);
  // The row's own cell whose columns, counted from its grid before, hold the column; null when
  // none does (no earlier row is asked).
  static TableCell* GetCellByColumnIndex(const TableRow& row, int32_t column_index);
  // The row's first cell starting at or after the column; null past the last cell.
  static TableCell* GetCellByStartColumnIndex(const TableRow& row, int32_t column_index,
                                              bool layout_index);
  static int64_t GetTotalCellsInRowConsiderGrid(const TableRow& row);
  int32_t FindTotalColumnsCountInTable() const;
  static int32_t GetCellColumnIndexConsiderRowGrid(const TableCell& cell) {
    return cell.GetStartColumnIndexConsiderRowGrid();
  }
  static int32_t GetStartCellColumnIndexConsiderRowGrid(const TableRow& row) {
    return row.GridBefore();
  }
  static int32_t GetEndColumnIndex(const TableCell& last_cell) {
    return last_cell.GetEndColumnIndexConsiderRowGrid();
  }
  // The regions of the table style that format the cell (none without a style).
  RichEditConditionalTableStyleFormattingTypes GetTableCellConditionalTypes(
      const TableCell& cell) const;
  // Sorted: 0, every running span sum inside each row, and the largest row total.
  std::vector<int32_t> GetExistingValidColumnsPositions() const;
  bool ContainsTable(const Table& table) const;
  TableCell* GetFirstCellInVerticalMergingGroup(TableCell* cell) const;
  void ForEachCell(const TableCellProcessorDelegate& action) const;
  void ForEachRow(const TableRowProcessorDelegate& action) const;

  // Conditional regions of the table style, cached per row and per cell.
  ConditionalRowType GetRowTypeByIndex(int32_t row_index) const;
  ConditionalColumnType GetColumnTypeByIndex(int32_t row_index, int32_t column_index) const;
  bool HasRowStyle(ConditionalRowType type) const;
  bool HasColumnStyle(ConditionalColumnType type) const;
  // Every row and cell from `first_row_index` on computes its region again.
  void ResetConditionalTypes(int32_t first_row_index);

  // The table properties that supply `mask` (5.105 order: own, style, defaults).
  const qw::TableProperties& GetTablePropertiesSource(int32_t mask, ConditionalRowType row_type,
                                                      ConditionalColumnType column_type,
                                                      bool is_border_cell,
                                                      bool& inside_border) const;
  const qw::TableProperties& GetTablePropertiesSource(int32_t mask) const;
  const WidthUnit& CellSpacing() const;
  // The table's own borders, through its style and the defaults.
  const BorderBase& GetActualLeftBorder() const;
  const BorderBase& GetActualRightBorder() const;
  const BorderBase& GetActualTopBorder() const;
  const BorderBase& GetActualBottomBorder() const;
  const BorderBase& GetActualInsideHorizontalBorder() const;
  const BorderBase& GetActualInsideVerticalBorder() const;
  // ModelUnits 0 reads as Nil 0: no width asked for.
  WidthUnitInfo GetActualPreferredWidth() const;
  AlphaColor BackgroundColor() const;
  bool AvoidDoubleBorders() const { return properties_->AvoidDoubleBorders(); }
  RichEditTableLookTypes TableLook() const;
  RichEditTableLayoutType TableLayout() const;
  // Band sizes as read; RowBandSize and ColumnBandSize are the ones the banding divides by.
  int32_t TableStyleRowBandSize() const;
  int32_t TableStyleColBandSize() const;

  // Repairs of tables as readers and edits leave them (table_normalization.cpp).
  void Normalize(bool fix_last_row = false);
  void RemoveInvalidVerticalSpans(bool fix_last_row);
  void RemoveVerticalSpanFromLastRowCells();
  void NormalizeTableCellVerticalMerging();
  // Removes rows made only of vertical continuations, adding a fixed height to the row above.
  // The rows' paragraphs stay in the story: removing them is the story's part.
  void NormalizeRows();
  // Pads every row's grid after so that all rows end at the same grid column.
  void NormalizeTableGrid();
  // Takes the grid columns no row needs out of the spans, grid before and grid after.
  void NormalizeCellColumnSpans(bool can_normalize_width_before_and_after = true);
  void NormalizeRowsGridBefore(bool can_normalize_width_before_and_after);
  // Takes the grid columns every row skips off one row; a grid left at 0 loses its width.
  static void NormalizeRowGridBefore(TableRow& row, int32_t min_grid_before, int32_t min_grid_after,
                                     bool can_normalize_width_before_and_after);
  TableGridIntervalList GetGridIntervals() const;
  static int32_t CalculateNewSpan(int32_t old_span, TableGridIntervalIterator& iterator);
  static bool AllCellsHasVerticalMerge(const TableRow& row);
  // Preferred widths of the cells.
  // The widths a new table starts with. `fixed_column_width` and `outer_column_width` are
  // kMinInt when not given.
  void InitializeColumnWidths(TableAutoFitBehaviorType auto_fit_behavior,
                              int32_t fixed_column_width, int32_t outer_column_width,
                              bool match_horizontal_table_indents_to_text_edge);
  void SetAllColumnsWidthsToFixedColumnWidths(int32_t width);
  void DistributeHundredPercentToAllColumns();
  static bool IsCellWidthDefined(int32_t width);
  static void ApplyWidthModelUnits(TableCell& cell, int32_t width);
  // Fiftieths of a percent; the last cell of a row takes the correction that makes 5000.
  static void ApplyWidthPercentBased(TableCell& cell, int32_t width,
                                     int32_t last_column_correction);
  // The width the table spans in a page column: the column's, plus the first row's outer cell
  // margins unless the table's indents match the text edge.
  int32_t GetTableWidth(int32_t column_width,
                        bool match_horizontal_table_indents_to_text_edge) const;

  // When the table's paragraphs do not all carry the first one's frame, every paragraph gets the
  // default frame (none) and the table is marked as holding frames.
  void EnsureTableHasSameFrameProperties();

  TableLayoutInfo* CachedTableLayoutInfo() const { return cached_layout_info_.get(); }
  void SetCachedTableLayoutInfo(std::unique_ptr<TableLayoutInfo> info);
  void ResetCachedLayoutInfo();

 private:
  // One pass over the rows; true when it changed a cell.
  bool RemoveInvalidVerticalSpansPass(bool fix_last_row);
  void NormalizeTableRow(TableRow& row, const TableGridIntervalList& intervals);
  ConditionalRowType ComputeRowType(int32_t row_index) const;
  ConditionalColumnType ComputeColumnType(int32_t row_index, int32_t column_index) const;

  int32_t index_ = -1;
  bool is_contains_frame_ = false;
  int32_t style_index_ = 0;
  TableCell* parent_cell_;  // not owned
  int32_t nested_level_ = 0;
  qw::PieceTable* piece_table_;                          // not owned
  const ITableStyleProvider* style_provider_ = nullptr;  // not owned
  std::unique_ptr<qw::TableProperties> properties_;
  TableRowCollection rows_;
  std::unique_ptr<TableLayoutInfo> cached_layout_info_;
};

// The tables of one story, in document order; owns them.
class TableCollection {
 public:
  explicit TableCollection(const ITableStyleProvider* style_provider = nullptr)
      : style_provider_(style_provider) {}
  int32_t Count() const { return static_cast<int32_t>(tables_.size()); }
  Table* GetTable(int32_t index) const { return CheckedItem(tables_, index).get(); }
  Table* First() const { return tables_.empty() ? nullptr : tables_.front().get(); }
  Table* Last() const { return tables_.empty() ? nullptr : tables_.back().get(); }
  int32_t IndexOf(const Table* table) const;
  bool Contains(const Table* table) const { return IndexOf(table) >= 0; }
  void ForEach(const std::function<void(Table&)>& action) const;
  // A table without an index is appended; one with an index goes there (clamped to the count)
  // and the tables after it move up by one.
  Table* Add(std::unique_ptr<Table> table);
  // The tables after the index move down by one; the caller owns the removed table.
  std::unique_ptr<Table> Remove(int32_t index);
  std::unique_ptr<Table> RemoveLast();
  // Frees every table, the last first.
  void Clear();

 private:
  const ITableStyleProvider* style_provider_;  // not owned
  std::vector<std::unique_ptr<Table>> tables_;
};

}  // namespace qw
