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
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "base/multicast_event.h"
#include "model/core/custom_table.h"
#include "model/core/document_model_change_actions.h"
#include "model/core/utils_types.h"
#include "model/core/widths_info.h"
#include "model/formatting/table_cell_properties.h"
#include "model/formatting/table_merged_properties.h"
#include "model/formatting/table_properties.h"
#include "model/formatting/table_row_properties.h"

namespace qw {

// A width or position the caller does not give.
inline constexpr int32_t kMinInt = INT32_MIN;

class PieceTable;
class DocumentModel;
class Table;
class TableRow;
class TableCellNode;
class TableCell;
struct TableLayoutInfo;
struct TableGridInterval;
class TableGridIntervalIterator;
using TableGridIntervalList = std::vector<TableGridInterval>;

// The most grid columns a table holds, as the document formats write tables: the repair after
// loading caps spans and the grid before and after a row to it, and a cell splits into at most
// this many parts, so that no sum over a row comes near the 32-bit limit.
inline constexpr int32_t kMaxTableColumnCount = 63;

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

class ITableCellStyle;
class TableStyle;

// What the parent formatting of a table, a row or a cell depends on: the styles and the region
// of the table style it falls in, never the object's own properties. Objects with equal keys
// have equal parents while the styles and the document's defaults stay as they are.
struct ParentFormattingKey {
  const ITableCellStyle* cell_style = nullptr;
  const qw::TableStyle* table_style = nullptr;
  ConditionalRowType row_type = ConditionalRowType::Normal;
  ConditionalColumnType column_type = ConditionalColumnType::Normal;
  friend bool operator==(const ParentFormattingKey&, const ParentFormattingKey&) = default;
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

class CharacterProperties;
class ParagraphProperties;

// What a cell asks of its table cell style: its formatting objects, the parent it falls back on,
// the cell properties that supply a masked value up the chain (null when none does), and the
// formatting of the whole chain that the cell and its paragraphs merge in.
class ITableCellStyle {
 public:
  virtual qw::TableCellProperties& TableCellProperties() = 0;
  virtual qw::CharacterProperties& CharacterProperties() = 0;
  virtual qw::ParagraphProperties& ParagraphProperties() = 0;
  virtual ITableCellStyle* Parent() const = 0;
  virtual const qw::TableCellProperties* GetTableCellProperties(int32_t mask) const = 0;
  virtual MergedCharacterProperties GetMergedCharacterProperties() const = 0;
  virtual MergedParagraphProperties GetMergedParagraphProperties() const = 0;
  virtual MergedTableCellProperties GetMergedTableCellProperties() const = 0;

 protected:
  ~ITableCellStyle() = default;
};

// The document's table and table cell styles by index; null for an index it does not hold.
class ITableStyleProvider {
 public:
  virtual const ITableStyle* GetTableStyle(int32_t index) const = 0;
  virtual ITableCellStyle* GetTableCellStyle(int32_t /*index*/) const { return nullptr; }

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
  int32_t GetEndParagraphIndexCore() const override { return EndParagraphIndex(); }
  int32_t GetIndexCore() const override { return IndexInRow(); }
  CustomTableRow* GetRowCore() const override;
  CustomTable* GetTableCore() const override;
  // A cell its story's tree holds is found again from its first paragraph and nesting level;
  // any other cell by its properties' handle.
  std::unique_ptr<IndexChangedHistoryItemCore> CreateCellPropertiesChangedHistoryItem(
      TableCellProperties& properties, const IndexChange& change) override;
  // Formatting the cell's paragraphs take from the styles (table_cell_paragraph_formatting.cpp).
  void MergeTableParagraphProperties(MergedParagraphProperties& merged,
                                     SpecialTableStyle special) const override;
  void MergeTableCharacterProperties(MergedCharacterProperties& merged,
                                     SpecialTableStyle special) const override;
  int32_t GetTableStyleIndex() const override;
  int32_t GetTableStyleCharacterPropertiesIndex() const override;

  TableRow* Row() const { return row_; }
  void SetRow(TableRow* row) { row_ = row; }
  qw::Table* Table() const;
  qw::PieceTable* PieceTable() const;
  TableCellProperties& Properties() { return *properties_; }
  const TableCellProperties& Properties() const { return *properties_; }
  int32_t StyleIndex() const { return style_index_; }
  // One undo step in the model's update; a negative index raises the argument error, the same
  // index changes nothing.
  void SetStyleIndex(int32_t value);
  // Stores the index; the cell's paragraphs and the table's regions are formatted again.
  void SetTableCellStyleIndexCore(int32_t value);

  // The cell's paragraphs. A cell in its story's cell tree may still owe the tree a shift of
  // both (paragraphs inserted or removed before it): reading takes it, writing leaves it owed.
  int32_t StartParagraphIndex() const { return Resolved(start_paragraph_index_); }
  void SetStartParagraphIndex(int32_t value) { start_paragraph_index_ = value - OwedShift(); }
  int32_t EndParagraphIndex() const { return Resolved(end_paragraph_index_); }
  void SetEndParagraphIndex(int32_t value) { end_paragraph_index_ = value - OwedShift(); }
  // The tree node that holds the cell, or null; set by the tree.
  TableCellNode* TreeNode() const { return tree_node_; }
  void SetTreeNode(TableCellNode* node) { tree_node_ = node; }
  // Moves both indexes as stored, not what the tree owes them: the tree settles its own shifts.
  void ShiftStoredParagraphIndexes(int64_t delta) {
    start_paragraph_index_ += delta;
    end_paragraph_index_ += delta;
  }
  // As stored, without what the tree still owes: the tree adds that up once for all siblings.
  int64_t StoredStartParagraphIndex() const { return start_paragraph_index_; }
  int64_t StoredEndParagraphIndex() const { return end_paragraph_index_; }

  const TableCellLayoutProperties& LayoutProperties() const { return layout_properties_; }
  void SetLayoutColumnSpan(int32_t value) { layout_properties_.column_span = value; }
  void SetContainerWidthsInfo(const WidthsContentInfo& value) {
    layout_properties_.container_widths_info = value;
  }
  void SetContentWidthsInfo(const WidthsContentInfo& value) {
    layout_properties_.content_widths_info = value;
  }

  // A walk that reads the settings of many cells waits, for each, first for the cell and then
  // for its properties, which lie elsewhere in memory. Asked some cells ahead of the read, these
  // have the memory bring both in while the walk reads the cells before, so that the waits
  // overlap: the cell first, then, once the cell is in, its settings.
  void PrefetchCell() const { __builtin_prefetch(&properties_); }
  void PrefetchGeneralSettings() const {
    const char* settings = reinterpret_cast<const char*>(&properties_->GeneralSettings());
    __builtin_prefetch(settings);
    __builtin_prefetch(settings + 64);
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
  // In 64 bits and saturated: a span from a file may reach the 32-bit limit.
  int32_t GetEndColumnIndexConsiderRowGrid(int32_t start_column_index) const {
    const int64_t end = int64_t{start_column_index} + ColumnSpan() - 1;
    return static_cast<int32_t>(std::clamp<int64_t>(end, INT32_MIN, INT32_MAX));
  }
  // This cell, then, for a Restart cell, the Continue cells below it at the same start column.
  std::vector<TableCell*> GetVerticalSpanCells() const;

  // Values resolved through the cell, the styles, the row, the table and the document
  // defaults (table_property_resolution.cpp).
  // Own, the cell style's, the table style's region for the cell, then the defaults.
  const TableCellProperties& GetCellPropertiesSource(int32_t mask) const;
  // The cell's style from its table's style provider; null without a provider or for an index
  // the document does not hold.
  ITableCellStyle* TableCellStyle() const;
  // What the cell shows without its own properties: its cell style, the table style's region
  // for the cell, then the document's defaults. The static form merges them for a key.
  MergedTableCellProperties GetParentMergedTableCellProperties() const;
  ParentFormattingKey GetParentFormattingKey() const;
  static MergedTableCellProperties GetParentMergedTableCellProperties(
      const ParentFormattingKey& key, qw::DocumentModel& model);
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

  // A change of the cell's properties touches the runs of its paragraphs.
  void SubscribeCellPropertiesEvents();
  void UnsubscribeCellPropertiesEvents();
  void OnCellPropertiesObtainAffectedRange(UndoableIndexBasedObject& sender,
                                           ObtainAffectedRangeEventArgs& args) const;

 private:
  TableRow* row_;  // not owned
  EventToken properties_subscription_ = kNoEventToken;
  int32_t style_index_ = 0;
  std::unique_ptr<TableCellProperties> properties_;
  TableCellLayoutProperties layout_properties_;
  ConditionalColumnType conditional_type_ = ConditionalColumnType::Unknown;
  int64_t OwedShift() const;
  // Saturated: ranges come from files.
  int32_t Resolved(int64_t stored) const {
    return static_cast<int32_t>(std::clamp<int64_t>(stored + OwedShift(), INT32_MIN, INT32_MAX));
  }

  // As stored: what the tree node still owes them is added when read.
  int64_t start_paragraph_index_ = -1;
  int64_t end_paragraph_index_ = -1;
  TableCellNode* tree_node_ = nullptr;  // not owned
};

// What the row and the cell collections share: the items they own, in order, and the object
// that holds them (the table of a row collection, the row of a cell collection). Core: the
// storage alone; each collection adds its typed members over it.
template <typename Item, typename Owner>
class TableItemCollectionCore {
 public:
  explicit TableItemCollectionCore(Owner* owner) : owner_(owner) {}
  TableItemCollectionCore(const TableItemCollectionCore&) = delete;
  TableItemCollectionCore& operator=(const TableItemCollectionCore&) = delete;

  int32_t Count() const { return static_cast<int32_t>(items_.size()); }
  Item* GetItem(int32_t index) const { return CheckedItem(items_, index).get(); }
  Item* First() const { return items_.empty() ? nullptr : items_.front().get(); }
  Item* Last() const { return items_.empty() ? nullptr : items_.back().get(); }
  void ForEach(const std::function<void(Item&)>& action) const {
    for (const auto& item : items_) action(*item);
  }

 protected:
  Owner* GetOwner() const { return owner_; }
  // …Core: the bare list operations; the collections' typed members (`IndexOf`, …) use them.
  int32_t IndexOfCore(const Item* item) const {
    for (size_t i = 0; i < items_.size(); ++i)
      if (items_[i].get() == item) return static_cast<int32_t>(i);
    return -1;
  }
  Item* InsertCore(int32_t index, std::unique_ptr<Item> item) {
    CheckListIndex(index, items_.size() + 1);
    return items_.insert(items_.begin() + index, std::move(item))->get();
  }
  // Removes without freeing: the caller owns the item.
  std::unique_ptr<Item> ExtractItem(int32_t index) {
    CheckListIndex(index, items_.size());
    std::unique_ptr<Item> result = std::move(items_[static_cast<size_t>(index)]);
    items_.erase(items_.begin() + index);
    return result;
  }

 private:
  Owner* owner_;  // not owned
  std::vector<std::unique_ptr<Item>> items_;
};

// The cells of a row, left to right; owns them.
class TableCellCollection : public TableItemCollectionCore<TableCell, TableRow> {
 public:
  explicit TableCellCollection(TableRow* row) : TableItemCollectionCore(row) {}
  TableRow* Row() const { return GetOwner(); }
  int32_t IndexOf(const TableCell* cell) const { return IndexOfCore(cell); }
  // The cell joins this collection's row.
  TableCell* AddInternal(std::unique_ptr<TableCell> cell) {
    return AddCellCore(Count(), std::move(cell));
  }
  TableCell* AddCellCore(int32_t index, std::unique_ptr<TableCell> cell);
  // Removes and frees the cell; nothing when it is not here.
  void DeleteInternal(TableCell* cell) { ExtractInternal(cell).reset(); }
  // Removes without freeing; null when the cell is not here.
  std::unique_ptr<TableCell> ExtractInternal(TableCell* cell);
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

  TableCellCollection& Cells() { return cells_; }
  const TableCellCollection& Cells() const { return cells_; }
  // The row's own shorthands for its cell collection.
  int32_t CellCount() const { return cells_.Count(); }
  TableCell* GetCell(int32_t index) const { return cells_.GetItem(index); }
  TableCell* FirstCell() const { return cells_.First(); }
  TableCell* LastCell() const { return cells_.Last(); }
  int32_t IndexOf(const TableCell* cell) const { return cells_.IndexOf(cell); }
  TableCell* AddCell(std::unique_ptr<TableCell> cell) {
    return cells_.AddInternal(std::move(cell));
  }
  TableCell* InsertCell(int32_t index, std::unique_ptr<TableCell> cell) {
    return cells_.AddCellCore(index, std::move(cell));
  }
  void DeleteCell(TableCell* cell) { cells_.DeleteInternal(cell); }
  // Removes without freeing; null when the cell is not in this row.
  std::unique_ptr<TableCell> ExtractCell(TableCell* cell) { return cells_.ExtractInternal(cell); }
  void ForEachCell(const std::function<void(TableCell&)>& action) const { cells_.ForEach(action); }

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
  // Own, else the row exception's table alignment, else the table's.
  RichEditTableRowAlignment TableRowAlignment() const;
  // The row exception's margin when it sets one, else the table's.
  const MarginUnitBase& GetLeftCellMarginConsiderExceptions() const;
  const MarginUnitBase& GetRightCellMarginConsiderExceptions() const;
  const MarginUnitBase& GetTopCellMarginConsiderExceptions() const;
  const MarginUnitBase& GetBottomCellMarginConsiderExceptions() const;
  // The row properties that supply `mask`: own, the style's region for this row, the defaults.
  const TableRowProperties& GetRowPropertiesSource(int32_t mask) const;
  // The table style's region for the row, then the document's default row. The static form
  // merges them for a key.
  MergedTableRowProperties GetParentMergedTableRowProperties() const;
  ParentFormattingKey GetParentFormattingKey() const;
  static MergedTableRowProperties GetParentMergedTableRowProperties(const ParentFormattingKey& key,
                                                                    qw::DocumentModel& model);

  ConditionalRowType ConditionalType() const { return conditional_type_; }
  void SetConditionalType(ConditionalRowType value) { conditional_type_ = value; }
  void ResetConditionalType() { conditional_type_ = ConditionalRowType::Unknown; }

  // A change of the row's properties touches its table from this row down.
  void SubscribeRowPropertiesEvents();
  void UnsubscribeRowPropertiesEvents();

 private:
  qw::Table* table_;  // not owned
  EventToken properties_subscription_ = kNoEventToken;
  ConditionalRowType conditional_type_ = ConditionalRowType::Unknown;
  std::unique_ptr<TableRowProperties> properties_;
  TableRowLayoutProperties layout_properties_;
  TableCellCollection cells_{this};
  std::unique_ptr<qw::TableProperties> table_properties_exception_;
  // The index IndexInTable found last: tried first, since layout asks it many times per cell.
  // Read by the worker and the UI thread alike, hence atomic; a stale value is only a miss.
  mutable std::atomic<int32_t> index_hint_{-1};
};

// The rows of a table, in paragraph order; owns them.
class TableRowCollection : public TableItemCollectionCore<TableRow, qw::Table> {
 public:
  explicit TableRowCollection(qw::Table* table) : TableItemCollectionCore(table) {}
  qw::Table* Table() const { return GetOwner(); }
  qw::DocumentModel* DocumentModel() const;
  // Linear below kBinarySearchThreshold rows; from there a binary search on the first cells'
  // start paragraphs, falling back to the linear scan for a row without cells.
  int32_t IndexOf(const TableRow* row) const;
  static constexpr int32_t kBinarySearchThreshold = 32;

  TableRow* AddInternal(std::unique_ptr<TableRow> row) {
    return AddRowCore(Count(), std::move(row));
  }
  // …Core: the row goes in as it is; AddInternal appends through it, the undo items insert with it.
  TableRow* AddRowCore(int32_t index, std::unique_ptr<TableRow> row) {
    return InsertCore(index, std::move(row));
  }
  void DeleteRowCore(int32_t index) { ExtractRowCore(index).reset(); }
  // Removes without freeing: the caller owns the row.
  std::unique_ptr<TableRow> ExtractRowCore(int32_t index) { return ExtractItem(index); }
  // Removes and frees the row; nothing when it is not here.
  void RemoveInternal(const TableRow* row);

 private:
  int32_t IndexOfLinear(const TableRow* row) const { return IndexOfCore(row); }
  int32_t IndexOfBinarySearch(const TableRow* row) const;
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
  void SetIndexUnchecked(int32_t value) { index_ = value; }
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
  const ITableStyleProvider* StyleProvider() const { return style_provider_; }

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
  using CellConditionalFormattingMasks = RichEditConditionalTableStyleFormattingTypes;
  CellConditionalFormattingMasks GetTableCellConditionalTypes(const TableCell& cell) const;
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
  // The lookup with the cell's row and column regions; an edge cell unless told otherwise.
  const qw::TableProperties& GetTablePropertiesSourceForCell(int32_t mask, const TableCell& cell,
                                                             bool is_border_cell,
                                                             bool& inside_border) const;
  const qw::TableProperties& GetTablePropertiesSourceForCell(int32_t mask,
                                                             const TableCell& cell) const;
  // The table's own properties over its style's.
  MergedTableProperties GetMergedWithStyleTableProperties() const;
  // The style's table properties over the document's defaults. The static form merges them for
  // a key.
  MergedTableProperties GetParentMergedTableProperties() const;
  ParentFormattingKey GetParentFormattingKey() const;
  static MergedTableProperties GetParentMergedTableProperties(const ParentFormattingKey& key,
                                                              qw::DocumentModel& model);
  // What a margin counts in layout: its value when absolute, else nothing.
  static int32_t GetLayoutMarginValue(const MarginUnitBase& margin);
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
  RichEditTableRowAlignment TableAlignment() const;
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
  // True when NormalizeCellColumnSpans has nothing to take: some row starts and some row ends
  // on the table's edges, every span is at least 1, and every grid column edge inside the
  // widest row is an edge of some row. One quick pass over the spans; false whenever unsure.
  bool HasNormalCellColumnSpans() const;
  // True when a cell of the table takes part in a vertical merge.
  bool HasVerticalMerges() const;
  // NormalizeTableGrid, then NormalizeCellColumnSpans, reading the rows once where the spans
  // turn out to need no change. Answers whether a cell takes part in a vertical merge, read in
  // the same pass.
  bool NormalizeTableGridAndCellColumnSpans(bool can_normalize_width_before_and_after = true);
  // The rows' grid before, spans and grid after as that pass reads them, and whether a cell
  // takes part in a vertical merge: an edit that knows how it changed them updates this instead
  // of having the table read again.
  struct GridShape {
    struct Row {
      int32_t before = 0;
      int32_t after = 0;
      std::vector<int32_t> spans;
    };
    std::vector<Row> rows;
    bool merges = false;
  };
  GridShape ReadGridShape() const;
  // One row's entry of the shape; true when a cell of the row takes part in a vertical merge.
  static bool ReadRowGridShape(const TableRow& row, GridShape::Row& entry);
  // The same pass over a shape that is the table's as it is now.
  bool NormalizeTableGridAndCellColumnSpans(const GridShape& shape,
                                            bool can_normalize_width_before_and_after = true);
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

  // A change of the table's properties touches all its runs and regions.
  void SubscribeTablePropertiesEvents();
  void OnTablePropertiesObtainAffectedRange(UndoableIndexBasedObject& sender,
                                            ObtainAffectedRangeEventArgs& args);
  // Core computes the range; the table's handler asks it from row 0, a row's from its own row.
  void OnPropertiesObtainAffectedRangeCore(ObtainAffectedRangeEventArgs& args) {
    OnPropertiesObtainAffectedRangeCore(args, 0);
  }
  // The regions from the row on are reset; the range becomes the table's runs when its
  // paragraphs lie in the story.
  void OnPropertiesObtainAffectedRangeCore(ObtainAffectedRangeEventArgs& args,
                                           int32_t first_row_index);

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
  TableRowCollection rows_{this};
  std::unique_ptr<TableLayoutInfo> cached_layout_info_;
};

// What happened to a table of a story's collection: added, taken out (the caller owns it) or
// freed by Clear.
enum class TableCollectionChangedAction : uint8_t { Added, Extracted, Deleted };
struct TableCollectionChanged {
  Table* table = nullptr;
  TableCollectionChangedAction action = TableCollectionChangedAction::Added;
};
using TableCollectionChangedHandler = std::function<void(const TableCollectionChanged&)>;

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
  // Handlers hear of every table added, removed and freed, in the order they were added.
  [[nodiscard]] EventToken AddCollectionChangedHandler(TableCollectionChangedHandler handler) {
    return collection_changed_.Add(std::move(handler));
  }
  void RemoveCollectionChangedHandler(EventToken token) { collection_changed_.Remove(token); }

 private:
  void RaiseCollectionChanged(Table& table, TableCollectionChangedAction action) const {
    collection_changed_.Invoke({.table = &table, .action = action});
  }

  MulticastEvent<const TableCollectionChanged&> collection_changed_;
  const ITableStyleProvider* style_provider_;  // not owned
  std::vector<std::unique_ptr<Table>> tables_;
};

// The cell a story's lower tiers hand out (`GetCellCore`, `StoryTables::GetCell`): the tables
// library makes every cell, and makes each one a TableCell.
inline TableCell* AsTableCell(CustomTableCell* cell) { return static_cast<TableCell*>(cell); }
inline const TableCell* AsTableCell(const CustomTableCell* cell) {
  return static_cast<const TableCell*>(cell);
}

}  // namespace qw
