// Tables of an RTF story. RTF has no table container: a table is a run of paragraphs marked as
// table text, cut into cells by \cell and into rows by \row, with each row's geometry given by its
// row definition (\trowd ... \cellxN). The reader records, while the text goes in as plain
// paragraphs, which paragraphs form which cells, rows and nested tables, with the table, row and
// cell properties the table words write; when the story is read, the converter builds the model's
// tables over those paragraphs.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "formats/import/table_builder.h"
#include "model/formatting/table_cell_properties.h"
#include "model/formatting/table_infos.h"
#include "model/formatting/table_properties.h"
#include "model/formatting/table_row_properties.h"

namespace qw {
class BorderBase;
class PieceTable;
class Table;
class TableCell;
class TableRow;
}  // namespace qw

namespace qw::rtf {

class Importer;
class ParagraphFormattingInfo;
class TableReader;

// A cell definition: the model's cell properties with the right boundary and the horizontal merge
// of the definition.
class TableCellProperties : public qw::TableCellProperties {
 public:
  explicit TableCellProperties(qw::PieceTable& piece_table);
  int32_t Right() const { return right_; }
  void SetRight(int32_t value) { right_ = value; }
  MergingState HorizontalMerging() const { return horizontal_merging_; }
  void SetHorizontalMerging(MergingState value) { horizontal_merging_ = value; }

 private:
  int32_t right_ = 0;
  MergingState horizontal_merging_ = MergingState::None;
};

class TableRowProperties : public qw::TableRowProperties {
 public:
  explicit TableRowProperties(qw::PieceTable& piece_table);
  int32_t Left() const { return left_; }
  void SetLeft(int32_t value) { left_ = value; }
  TableFloatingPositionInfo& FloatingPosition() { return floating_position_; }
  const TableFloatingPositionInfo& FloatingPosition() const { return floating_position_; }

 private:
  int32_t left_ = 0;
  TableFloatingPositionInfo floating_position_;
};

class TableProperties : public qw::TableProperties {
 public:
  explicit TableProperties(qw::PieceTable& piece_table);
  int32_t TableStyleIndex() const { return table_style_index_; }
  void SetTableStyleIndex(int32_t value) { table_style_index_ = value; }
  // The style number as the file wrote it; -1 when the table names none.
  int32_t RtfTableStyleIndex() const { return rtf_table_style_index_; }
  void SetRtfTableStyleIndex(int32_t value) { rtf_table_style_index_ = value; }
  int32_t HalfSpace() const { return half_space_; }
  void SetHalfSpace(int32_t value) {
    half_space_ = value;
    use_half_space_ = true;
  }
  bool UseHalfSpace() const { return use_half_space_; }
  // The model's copy, and the half space when the source has one.
  void CopyFrom(const TableProperties& source);
  // Whether the file wrote anything a row definition can give to the table.
  bool IsChanged() const;

 private:
  int32_t table_style_index_ = 0;
  int32_t rtf_table_style_index_ = -1;
  int32_t half_space_ = 0;
  bool use_half_space_ = false;
};

class TableRow;
class Table;

class TableCell {
 public:
  // `properties`: the definition of a cell whose row gives none.
  TableCell(TableRow& row, std::shared_ptr<const TableCellProperties> properties);
  // A cell started but given nothing moves to the row started after it.
  void SetRow(TableRow& row) { row_ = &row; }
  int32_t Right() const { return right_; }
  void SetRight(int32_t value) { right_ = value; }
  // The definition the cell's row gave it, shared by the cells of one column whose definitions
  // are alike (a long table repeats one row definition).
  const TableCellProperties& Properties() const { return *properties_; }
  void SetProperties(std::shared_ptr<const TableCellProperties> properties);
  // What the converter places on top of the definition: the span on the table's grid and the
  // width a cell without one takes from its boundaries.
  int32_t ColumnSpan() const { return column_span_; }
  void SetColumnSpan(int32_t value) { column_span_ = value; }
  const qw::WidthUnitInfo& PreferredWidth() const;
  void SetPreferredWidth(int32_t value);
  TableRow& Row() const { return *row_; }
  int32_t StartParagraphIndex() const { return start_paragraph_index_; }
  void SetStartParagraphIndex(int32_t value) { start_paragraph_index_ = value; }
  int32_t EndParagraphIndex() const { return end_paragraph_index_; }
  void SetEndParagraphIndex(int32_t value) { end_paragraph_index_ = value; }
  int32_t Index() const { return index_; }
  void SetIndex(int32_t value) { index_ = value; }
  bool IsEmpty() const { return start_paragraph_index_ == -1 || end_paragraph_index_ == -1; }
  // The boundary on the 120-twip raster RTF writers work to, halves to the even multiple.
  int32_t ActualRight() const;

 private:
  int32_t right_ = 0;
  std::shared_ptr<const TableCellProperties> properties_;
  int32_t column_span_ = 1;
  std::optional<qw::WidthUnitInfo> preferred_width_;
  TableRow* row_;  // not owned
  int32_t start_paragraph_index_ = -1;
  int32_t end_paragraph_index_ = -1;
  int32_t index_ = -1;
};

class TableRow {
 public:
  TableRow(rtf::Table& table, qw::PieceTable& piece_table);
  std::vector<TableCell*>& Cells() { return cells_; }
  const std::vector<TableCell*>& Cells() const { return cells_; }
  // Nothing in the reader moves a row; kept for the width before a row.
  int32_t Offset() const { return 0; }
  int32_t Left() const { return left_; }
  void SetLeft(int32_t value) { left_ = value; }
  int32_t Index() const { return index_; }
  void SetIndex(int32_t value) { index_ = value; }
  TableRowProperties& Properties() { return properties_; }
  const TableRowProperties& Properties() const { return properties_; }
  rtf::Table& Table() const { return *table_; }
  int32_t ActualLeft() const;

 private:
  std::vector<TableCell*> cells_;  // not owned
  int32_t left_ = 0;
  int32_t index_ = -1;
  TableRowProperties properties_;
  rtf::Table* table_;  // not owned
};

class Table {
 public:
  Table(qw::PieceTable& piece_table, TableCell* parent_cell);
  TableProperties& Properties() { return properties_; }
  std::vector<TableRow*>& Rows() { return rows_; }
  const std::vector<TableRow*>& Rows() const { return rows_; }
  TableCell* ParentCell() const { return parent_cell_; }
  // Moves the table into another cell of the same nesting level.
  void SetParentCell(TableCell* cell) { parent_cell_ = cell; }
  int32_t Indent() const { return indent_; }
  void SetIndent(int32_t value) { indent_ = value; }
  // 1 for a top-level table; kept when the table is made rather than walked at every paragraph.
  int32_t NestingLevel() const { return nesting_level_; }
  // The last paragraph of the last row that has cells; -1 for a table without cells.
  int32_t LastParagraphIndex() const;

 private:
  TableProperties properties_;
  std::vector<TableRow*> rows_;  // not owned
  TableCell* parent_cell_;       // not owned
  int32_t indent_ = 0;
  int32_t nesting_level_;
};

using TableCollection = std::vector<Table*>;

// What is put aside while a nested table is read: the enclosing table and its pending properties.
// The pending properties are shared: a row definition superseded by the next one is freed once no
// put-aside state holds it.
using CellDefinitions = std::vector<std::shared_ptr<TableCellProperties>>;
struct TableState {
  Table* table = nullptr;
  std::shared_ptr<TableProperties> table_properties;
  std::shared_ptr<TableRowProperties> row_properties;
  std::shared_ptr<CellDefinitions> cell_properties_collection;
};

class TableRowController;

class TableCellController {
 public:
  explicit TableCellController(TableRowController& row_controller)
      : row_controller_(&row_controller) {}
  TableCell* CurrentCell() const { return current_cell_; }
  void StartNewCell();
  void FinishCell();
  // The paragraph belongs to the current cell and to every cell the cell's table is nested in.
  void SetParagraphIndex(int32_t paragraph_index);
  bool IsCurrentCellNotComplete() const;
  void AssignLastCellAsCurrent();
  void Reset() { current_cell_ = nullptr; }

 private:
  TableRowController* row_controller_;  // not owned
  TableCell* current_cell_ = nullptr;   // not owned
};

class TableController;

class TableRowController {
 public:
  explicit TableRowController(TableController& table_controller);
  TableController& GetTableController() const { return *table_controller_; }
  TableRow* CurrentRow() const { return current_row_; }
  TableCellController& CellController() { return cell_controller_; }
  void StartNewRow();
  void FinishRow();
  void AddCurrentRowToTable();
  void AssignRowProperties();
  void AssignCellProperties();
  bool IsCurrentRowNotComplete() const;
  bool IsCurrentRowValid() const;
  void AssignLastRowAsCurrent();
  void Reset();

 private:
  TableController* table_controller_;  // not owned
  TableRow* current_row_ = nullptr;    // not owned
  TableCellController cell_controller_;
};

class TableController {
 public:
  explicit TableController(TableReader& reader);
  TableReader& Reader() const { return *reader_; }
  Table* CurrentTable() const { return current_table_; }
  TableRowController& RowController() { return row_controller_; }
  void StartNewTable();
  // Moves to the table of the nesting level: deeper levels start nested tables in the current
  // cell, shallower ones go back to the enclosing tables, the same level starts a sibling table.
  void ChangeTable(int32_t nesting_level);
  void FinishTable();
  void PopParentTable(int32_t delta);
  void PushNestedTables(int32_t count);
  void Reset();

 private:
  TableReader* reader_;             // not owned
  Table* current_table_ = nullptr;  // not owned
  TableRowController row_controller_;
};

class TableReaderStateBase {
 public:
  explicit TableReaderStateBase(TableReader& reader) : reader_(&reader) {}
  virtual ~TableReaderStateBase() = default;
  virtual void OnStartNestedTableProperties() = 0;
  virtual void OnEndParagraph(const ParagraphFormattingInfo& info) = 0;
  virtual void OnEndRow() = 0;
  virtual void OnEndCell() = 0;
  virtual void OnEndNestedRow() = 0;
  virtual void OnEndNestedCell() = 0;
  virtual void OnTableRowDefaults() = 0;

 protected:
  TableReader& Reader() const { return *reader_; }
  rtf::Importer& Importer() const;
  TableController& GetTableController() const;

 private:
  TableReader* reader_;  // not owned
};

class NoTableTableReaderState : public TableReaderStateBase {
 public:
  using TableReaderStateBase::TableReaderStateBase;
  void OnStartNestedTableProperties() override;
  void OnEndParagraph(const ParagraphFormattingInfo& info) override;
  void OnEndRow() override;
  void OnEndCell() override;
  void OnEndNestedRow() override;
  void OnEndNestedCell() override;
  void OnTableRowDefaults() override {}
};

class TableManagerTableReaderState : public TableReaderStateBase {
 public:
  explicit TableManagerTableReaderState(TableReader& reader);
  void OnStartNestedTableProperties() override {}
  void OnEndParagraph(const ParagraphFormattingInfo& info) override;
  void OnEndRow() override;
  void OnEndCell() override;
  void OnEndNestedRow() override;
  void OnEndNestedCell() override;
  void OnTableRowDefaults() override;
  void RemoveEmptyTrailingRows();
  void ProcessParagraph(int32_t nesting_level);
  void EndRow();
  void EndCell(int32_t nesting_level);
};

class TableReader {
 public:
  // \itap levels deeper than this stay at it: nesting from a file is bounded.
  static constexpr int32_t kMaxNestingLevel = kMaxImportedTableNesting;

  TableReader(rtf::Importer& importer, qw::PieceTable& piece_table);
  ~TableReader();
  TableReader(const TableReader&) = delete;
  TableReader& operator=(const TableReader&) = delete;

  rtf::Importer& Importer() const { return *importer_; }
  qw::PieceTable& PieceTable() const { return *piece_table_; }
  TableController& GetTableController() { return table_controller_; }
  TableCollection& Tables() { return tables_; }
  std::vector<std::unique_ptr<TableState>>& TableStack() { return table_stack_; }
  std::map<const TableCell*, TableCollection>& ParentCellMap() { return parent_cell_map_; }
  bool IsNestedTablePropertiesReading() const { return is_nested_table_properties_reading_; }

  // The pending properties the table words write, made on first use.
  TableProperties& GetTableProperties();
  TableRowProperties& RowProperties();
  TableCellProperties& CellProperties();
  CellDefinitions& CellPropertiesCollection() { return *cell_properties_collection_; }
  void RestorePending(const TableState& state);
  TableState SavePending();
  // The border the border words describe; null when none. It lies in one of the pending
  // properties, which are kept while it is processed.
  BorderBase* ProcessedBorder() const { return processed_border_; }
  void SetProcessedBorder(BorderBase* border);

  void ChangeState(std::unique_ptr<TableReaderStateBase> state);
  TableReaderStateBase& State() const { return *state_; }
  void ResetState();

  // The table words.
  void OnEndParagraph();
  void OnEndCell() { state_->OnEndCell(); }
  void OnEndNestedCell() { state_->OnEndNestedCell(); }
  void OnEndRow() { state_->OnEndRow(); }
  void OnEndNestedRow();
  void OnStartNestedTableProperties();
  void OnTableRowDefaults();
  void OnCellxProperty(int32_t value);
  // Builds the model's tables of the story and forgets the records.
  void InsertTables();

  // The registry: every record lives until the reader goes (the pending properties do not).
  Table& NewTable(TableCell* parent_cell);
  TableRow& NewRow(Table& table);
  TableCell& NewCell(TableRow& row);
  void CreateCellProperties();
  // A copy of the definition of column `column` that later rows share while their definitions
  // are alike.
  std::shared_ptr<const TableCellProperties> FreezeCellDefinition(
      size_t column, const TableCellProperties& definition);
  // After paragraphs [first, first + count) left the story: the records after them move back.
  void ShiftParagraphIndexes(int32_t first, int32_t count);

 private:
  void ResetPendingProperties();

  rtf::Importer* importer_;      // not owned
  qw::PieceTable* piece_table_;  // not owned
  std::unique_ptr<TableReaderStateBase> state_;
  std::vector<std::unique_ptr<TableReaderStateBase>> retired_states_;
  std::vector<std::unique_ptr<TableState>> table_stack_;
  TableController table_controller_;
  TableCollection tables_;
  std::map<const TableCell*, TableCollection> parent_cell_map_;
  bool is_nested_table_properties_reading_ = false;
  // A nested row definition met while no nested table is open (some writers put it after the
  // enclosing cells): its words go to properties of their own and the enclosing row keeps its.
  std::optional<TableState> stray_nested_definition_;
  std::shared_ptr<TableCellProperties> stray_cell_properties_;
  BorderBase* processed_border_ = nullptr;  // not owned
  // The pending properties when the border was chosen: the border lies in one of them.
  struct {
    std::shared_ptr<TableProperties> table;
    std::shared_ptr<TableRowProperties> row;
    std::shared_ptr<TableCellProperties> cell;
  } processed_border_owners_;

  std::shared_ptr<TableProperties> table_properties_;
  std::shared_ptr<TableRowProperties> row_properties_;
  std::shared_ptr<TableCellProperties> cell_properties_;
  std::shared_ptr<CellDefinitions> cell_properties_collection_;

  std::vector<std::shared_ptr<const TableCellProperties>> frozen_definitions_;
  std::shared_ptr<const TableCellProperties> no_definition_;

  std::vector<std::unique_ptr<Table>> owned_tables_;
  std::vector<std::unique_ptr<TableRow>> owned_rows_;
  std::vector<std::unique_ptr<TableCell>> owned_cells_;
};

// The column boundaries of one table in twips, sorted; a boundary listed twice is a column of
// width 0.
class TableGrid : public std::vector<int32_t> {
 public:
  // The first of a run of equal values, or the complement of the insertion point.
  int32_t BinarySearchLeft(int32_t value) const;
  // The last of a run of equal values (but 0 for a hit at 0), or the complement.
  int32_t BinarySearchRight(int32_t value) const;
};

class TableColumnsCalculator {
 public:
  static TableGrid Calculate(const Table& table, int32_t indent);
  static TableGrid MergeColumns(const TableGrid& row_columns, const TableGrid& grid);
  static TableGrid GetRowColumns(const TableRow& row);
};

// Builds the model's tables of one story from the reader's records.
class TableConverter {
 public:
  explicit TableConverter(TableReader& reader);
  void ConvertTables(const TableCollection& tables, bool copy_single_cell_as_text);

 private:
  bool IsSingleCellTextTable() const;
  void ConvertTable(Table& table);
  void PrepareTableProperties(Table& table);
  bool AllRowsHaveSameFloatingPosition(const Table& table) const;
  int32_t CalculateTableLeft(const Table& table) const;
  int32_t CalculateTableIndent(Table& table) const;
  void PrepareRowGrid(TableRow& row, const TableGrid& grid, RichEditTableLayoutType layout);
  void PlaceCells(TableRow& row, const TableGrid& grid, int32_t grid_before,
                  RichEditTableLayoutType layout);
  void ConvertRow(TableRow& row, qw::TableRow& model_row);
  void MergeCells(TableCell& cell);
  // Tells the story's finishing which table style each converted table's paragraphs have.
  void RecordParagraphTableStyles() const;

  TableReader* reader_;          // not owned
  qw::PieceTable* piece_table_;  // not owned
  TableBuilder builder_;
  std::map<const TableCell*, qw::TableCell*> rtf_cell_map_;
  // In conversion order, outer tables before the tables nested in them; the style as written.
  std::vector<std::pair<const qw::Table*, int32_t>> converted_tables_;
  TableCollection tables_queue_;
};

}  // namespace qw::rtf
