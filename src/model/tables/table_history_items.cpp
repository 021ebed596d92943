#include "model/tables/table_history_items.h"

#include <algorithm>

#include "base/exception.h"
#include "model/document/document_model.h"
#include "model/tables/table.h"

namespace qw {

void TableConditionalStyleResetter::ResetFromRow(int32_t row_index) {
  int32_t first = std::max(0, row_index);
  if (first == table_->Rows().Count() && first > 0) --first;
  table_->ResetConditionalTypes(first);
}

CustomTableHistoryItem::CustomTableHistoryItem(qw::PieceTable* piece_table, TableCollection& tables)
    : HistoryItem(piece_table), tables_(&tables) {}

// ---------------------------------------------------------------------------------------------

CreateEmptyTableHistoryItem::CreateEmptyTableHistoryItem(qw::PieceTable* piece_table,
                                                         TableCollection& tables,
                                                         TableCell* source_cell)
    : CustomTableHistoryItem(piece_table, tables),
      table_(std::make_unique<Table>(piece_table, source_cell, 0, 0)) {}

CreateEmptyTableHistoryItem::~CreateEmptyTableHistoryItem() = default;

void CreateEmptyTableHistoryItem::RedoCore() {
  table_->SetIndexCore(-1);
  Tables().Add(std::move(table_));
  inserted_table_index_ = Tables().Count() - 1;
}

void CreateEmptyTableHistoryItem::UndoCore() {
  table_ = Tables().RemoveLast();
  inserted_table_index_ = -1;
}

// ---------------------------------------------------------------------------------------------

InsertEmptyTableRowHistoryItem::InsertEmptyTableRowHistoryItem(qw::PieceTable* piece_table,
                                                               TableCollection& tables,
                                                               Table& table, int32_t row_index)
    : CustomTableHistoryItem(piece_table, tables), table_(&table), row_index_(row_index) {}

InsertEmptyTableRowHistoryItem::~InsertEmptyTableRowHistoryItem() = default;

void InsertEmptyTableRowHistoryItem::Execute() {
  extracted_row_ = std::make_unique<TableRow>(table_, 0);
  row_ = extracted_row_.get();
  RedoCore();
}

void InsertEmptyTableRowHistoryItem::RedoCore() {
  TableConditionalStyleResetter(*table_).ResetFromRow(row_index_);
  table_->Rows().Insert(row_index_, std::move(extracted_row_));
}

void InsertEmptyTableRowHistoryItem::UndoCore() {
  extracted_row_ = table_->Rows().Extract(row_index_);
  TableConditionalStyleResetter(*table_).ResetFromRow(row_index_);
}

// ---------------------------------------------------------------------------------------------

DeleteTableRowHistoryItem::DeleteTableRowHistoryItem(qw::PieceTable* piece_table,
                                                     TableCollection& tables, int32_t table_index,
                                                     int32_t row_index)
    : CustomTableHistoryItem(piece_table, tables),
      table_index_(table_index),
      row_index_(row_index) {}

DeleteTableRowHistoryItem::~DeleteTableRowHistoryItem() = default;

void DeleteTableRowHistoryItem::RedoCore() {
  Table& table = *Tables().GetTable(table_index_);
  extracted_row_ = table.Rows().Extract(row_index_);
  TableConditionalStyleResetter(table).ResetFromRow(row_index_);
}

void DeleteTableRowHistoryItem::UndoCore() {
  Table& table = *Tables().GetTable(table_index_);
  table.Rows().Insert(row_index_, std::move(extracted_row_));
  TableConditionalStyleResetter(table).ResetFromRow(row_index_);
}

// ---------------------------------------------------------------------------------------------

InsertEmptyTableCellHistoryItem::InsertEmptyTableCellHistoryItem(
    qw::PieceTable* piece_table, TableCollection& tables, TableRow& row, int32_t inserted_index,
    int32_t start_paragraph_index, int32_t end_paragraph_index)
    : CustomTableHistoryItem(piece_table, tables),
      row_(&row),
      inserted_index_(inserted_index),
      start_paragraph_index_(start_paragraph_index),
      end_paragraph_index_(end_paragraph_index) {
  if (start_paragraph_index < 0)
    ThrowArgumentExceptionForIntegerValue(u"start", start_paragraph_index);
  if (end_paragraph_index < 0) ThrowArgumentExceptionForIntegerValue(u"end", end_paragraph_index);
}

InsertEmptyTableCellHistoryItem::~InsertEmptyTableCellHistoryItem() = default;

void InsertEmptyTableCellHistoryItem::Execute() {
  extracted_cell_ = std::make_unique<TableCell>(row_);
  inserted_cell_ = extracted_cell_.get();
  RedoCore();
}

void InsertEmptyTableCellHistoryItem::RedoCore() {
  row_->InsertCell(inserted_index_, std::move(extracted_cell_));
  inserted_cell_->SetStartParagraphIndex(start_paragraph_index_);
  inserted_cell_->SetEndParagraphIndex(end_paragraph_index_);
  TableConditionalStyleResetter(*row_->Table()).ResetFromRow(row_->IndexInTable());
}

void InsertEmptyTableCellHistoryItem::UndoCore() {
  inserted_cell_->SetStartParagraphIndex(-1);
  inserted_cell_->SetEndParagraphIndex(-1);
  extracted_cell_ = row_->ExtractCell(inserted_cell_);
  TableConditionalStyleResetter(*row_->Table()).ResetFromRow(row_->IndexInTable());
}

// ---------------------------------------------------------------------------------------------

ChangeTableStyleIndexHistoryItem::ChangeTableStyleIndexHistoryItem(qw::PieceTable* piece_table,
                                                                   TableCollection& tables,
                                                                   int32_t table_index,
                                                                   int32_t old_index,
                                                                   int32_t new_index)
    : CustomTableHistoryItem(piece_table, tables),
      table_index_(table_index),
      old_index_(old_index),
      new_index_(new_index) {}

void ChangeTableStyleIndexHistoryItem::RedoCore() {
  Tables().GetTable(table_index_)->SetTableStyleIndexCore(new_index_);
}

void ChangeTableStyleIndexHistoryItem::UndoCore() {
  Tables().GetTable(table_index_)->SetTableStyleIndexCore(old_index_);
}

// ---------------------------------------------------------------------------------------------

ChangeCellParagraphIndexCoreHistoryItem::ChangeCellParagraphIndexCoreHistoryItem(
    qw::PieceTable* piece_table, TableCollection& tables, TableCell* cell, int32_t paragraph_index,
    Bound bound)
    : CustomTableHistoryItem(piece_table, tables),
      bound_(bound),
      paragraph_index_(paragraph_index) {
  if (!cell) return;
  table_index_ = cell->Table()->Index();
  row_index_ = cell->RowIndex();
  cell_index_ = cell->IndexInRow();
  previous_paragraph_index_ =
      bound == Bound::Start ? cell->StartParagraphIndex() : cell->EndParagraphIndex();
}

TableCell* ChangeCellParagraphIndexCoreHistoryItem::Cell() const {
  if (table_index_ < 0) return nullptr;
  return Tables().GetTable(table_index_)->Rows().GetItem(row_index_)->GetCell(cell_index_);
}

void ChangeCellParagraphIndexCoreHistoryItem::Write(int32_t value) const {
  TableCell* cell = Cell();
  if (!cell) return;
  if (bound_ == Bound::Start)
    cell->SetStartParagraphIndex(value);
  else
    cell->SetEndParagraphIndex(value);
}

// ---------------------------------------------------------------------------------------------

MoveTableRowToOtherTableHistoryItem::MoveTableRowToOtherTableHistoryItem(
    qw::PieceTable* piece_table, TableCollection& tables, Table& target_table, TableRow& row)
    : CustomTableHistoryItem(piece_table, tables),
      target_table_(&target_table),
      row_(&row),
      previous_table_(row.Table()) {}

void MoveTableRowToOtherTableHistoryItem::RedoCore() {
  previous_index_ = previous_table_->Rows().IndexOf(row_);
  std::unique_ptr<TableRow> row = previous_table_->Rows().Extract(previous_index_);
  row->SetTable(target_table_);
  target_table_->Rows().Add(std::move(row));
  TableConditionalStyleResetter(*target_table_).ResetFromRow(target_table_->Rows().Count() - 1);
  TableConditionalStyleResetter(*previous_table_).ResetFromRow(previous_index_);
}

void MoveTableRowToOtherTableHistoryItem::UndoCore() {
  const int32_t index = target_table_->Rows().IndexOf(row_);
  std::unique_ptr<TableRow> row = target_table_->Rows().Extract(index);
  TableConditionalStyleResetter(*target_table_).ResetFromRow(index);
  row->SetTable(previous_table_);
  previous_table_->Rows().Insert(previous_index_, std::move(row));
  TableConditionalStyleResetter(*previous_table_).ResetFromRow(previous_index_);
}

// ---------------------------------------------------------------------------------------------

DeleteTableFromTableCollectionHistoryItem::DeleteTableFromTableCollectionHistoryItem(
    qw::PieceTable* piece_table, TableCollection& tables, Table& deleted_table)
    : CustomTableHistoryItem(piece_table, tables), deleted_table_(&deleted_table) {}

DeleteTableFromTableCollectionHistoryItem::~DeleteTableFromTableCollectionHistoryItem() = default;

void DeleteTableFromTableCollectionHistoryItem::RedoCore() {
  own_deleted_table_ = Tables().Remove(deleted_table_->Index());
  if (auto* model = deleted_table_->DocumentModel()) model->InvalidateDocumentLayout();
}

void DeleteTableFromTableCollectionHistoryItem::UndoCore() {
  Tables().Add(std::move(own_deleted_table_));
  if (auto* model = deleted_table_->DocumentModel()) model->InvalidateDocumentLayout();
}

}  // namespace qw
