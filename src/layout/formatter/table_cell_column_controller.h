// While a table is laid out, the rows controller works in cell columns: narrow columns with the
// text bounds of the current cell that run down to the bottom of the enclosing column. The table
// cell column controller hands them out and asks its parent (the body's column controller, or the
// controller of the enclosing table) for a new parent column when a cell's text overflows. The
// parent columns a table occupies are shared by all its cells, so the cells of one table row that
// overflow all continue in the same next column.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "base/ref_counted.h"
#include "layout/boxes/document_layout.h"
#include "layout/formatter/column_controller.h"

namespace qw {

class TableCell;
class TableCellVerticalAnchor;
class TableCellViewInfo;
class TableViewInfo;

// A cell's column: it holds no rows of its own, the rows of all cells lie in the parent column.
class TableCellColumn final : public Column {
 public:
  TableCellColumn(Column& parent, TableCell* cell) : parent_(&parent), cell_(cell) {}

  Column& Parent() const { return *parent_; }
  TableCell* Cell() const { return cell_; }

  RowCollection& Rows() override { return parent_->Rows(); }
  Column& TopLevelColumn() override { return parent_->TopLevelColumn(); }
  // The rows of this column's cell among the parent's rows; valid until the next call.
  RowCollection& GetOwnRows() override;
  void AddParagraphFrame(SimplePieceTable* piece_table, int32_t paragraph_index) override {
    TopLevelColumn().AddParagraphFrame(piece_table, paragraph_index);
  }

 private:
  // Not owned: the parent column holds the tables whose pieces keep this column.
  Column* parent_;
  TableCell* cell_;  // not owned
  RowCollection own_rows_;
};

class TableCellColumnController final : public CustomColumnController {
 public:
  // `left` is the cell's text left relative to the parent column, `top` its text top.
  TableCellColumnController(CustomColumnController& parent, Column& current_parent_column,
                            int32_t left, int32_t top, int32_t width,
                            TableViewInfo* table_view_info, TableCell* current_cell);
  ~TableCellColumnController() override;

  Rect GetCurrentPageBounds(Page* current_page, Column* current_column) const override;
  Rect GetCurrentPageClientBounds(Page* current_page, Column* current_column) const override;
  BoxMeasurer* Measurer() const override { return parent_->Measurer(); }
  PageAreaController& GetPageAreaController() const override {
    return parent_->GetPageAreaController();
  }
  int32_t PageLastRunIndex() const override;
  bool ShouldZeroSpacingBeforeWhenMoveRowToNextColumn() const override { return false; }
  int32_t TopLevelColumnsCount() const override { return parent_->TopLevelColumnsCount(); }
  CompleteFormattingResult CompleteCurrentColumnFormatting(Column* column) override;
  Ref<Row> CreateRow() override;
  // A continued cell starts at the top of the next parent column; a column that an earlier cell
  // of the table already reached is reused.
  Column* GetNextColumn(Column* column, bool keep_floating_objects) override;
  Column* GetPreviousColumn(Column* /*column*/) const override { return nullptr; }
  void ResetToFirstColumn() override { parent_->ResetToFirstColumn(); }
  CustomColumnController* Parent() const override { return parent_; }
  void SetParent(CustomColumnController* value);

  void AddInnerTable(TableViewInfo& table_view_info);
  void StartNewCell(Column& current_parent_column, int32_t left, int32_t top, int32_t width,
                    TableCell* current_cell);
  Column* GetStartColumn();
  void SetCurrentParentColumn(Column* column);
  void MoveToNextColumn();
  // Drops the last generated column, never the one the table starts in.
  void RemoveGeneratedColumn(Column* column);
  // The lower of the two separators, with the indent of the one it takes the position from (the
  // second on a tie) and the first's border pieces; its top text indent is 0.
  std::unique_ptr<TableCellVerticalAnchor> GetMaxAnchor(const TableCellVerticalAnchor& anchor1,
                                                        const TableCellVerticalAnchor& anchor2);

  Column* CurrentParentColumn() const { return current_parent_column_.Get(); }
  TableCellViewInfo* CurrentCell() const { return current_cell_view_info_; }
  void SetCurrentCellViewInfo(TableCellViewInfo* value);
  int32_t CurrentColumnIndex() const { return current_column_index_; }
  int32_t GeneratedColumnCount() const { return static_cast<int32_t>(generated_columns_.size()); }
  Column* GetCurrentGeneratedColumn() const;
  Column* GetFirstGeneratedColumn() const;
  Column* GetLastGeneratedColumn() const;
  Column* GetTopLevelParentColumn() const;
  TableViewInfo* GetCurrentGeneratedTableViewInfo() const;
  void AddGeneratedTableViewInfo(TableViewInfo* table_view_info);
  void RemoveGeneratedTableViewInfo(TableViewInfo* table_view_info);

 private:
  Column* NewCellColumn(Column& parent, const Rect& bounds);

  std::vector<Ref<Column>> columns_;  // every parent column that became current
  Ref<Column> current_parent_column_;
  TableCellViewInfo* current_cell_view_info_ = nullptr;  // the table's; not owned
  CustomColumnController* parent_ = nullptr;  // not owned: it outlives the tables below it
  int32_t top_ = 0;
  int32_t left_ = 0;
  int32_t width_ = 0;
  std::vector<Ref<Column>> generated_columns_;
  std::vector<Ref<TableViewInfo>> generated_table_view_infos_;
  int32_t current_column_index_ = 0;
  Ref<Row> last_created_row_;
  TableCell* current_cell_ = nullptr;      // not owned
  std::vector<Ref<Column>> cell_columns_;  // the cell columns handed out
};

}  // namespace qw
