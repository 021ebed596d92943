// Walks the cells of one table row by layout grid column (the row's layout grid before and the
// cells' layout spans); a row that does not exist is walked by the empty iterator.
#pragma once

#include <cstdint>

namespace qw {

class TableCell;
class TableRow;

class TableCellIteratorBase {
 public:
  virtual ~TableCellIteratorBase() = default;
  virtual int32_t CurrentStartColumnIndex() const = 0;
  virtual int32_t CurrentEndColumnIndex() const = 0;
  virtual TableCell* CurrentCell() const = 0;
  virtual bool EndOfRow() const = 0;
  // Keeps the current cell until its end column is passed; going back raises the internal error.
  virtual void SetStartColumnIndex(int32_t new_start_column_index) = 0;
  virtual bool MoveNextCell() = 0;
};

class TableCellIterator final : public TableCellIteratorBase {
 public:
  explicit TableCellIterator(const TableRow& row) : row_(row) {}
  int32_t CurrentStartColumnIndex() const override { return current_start_column_index_; }
  int32_t CurrentEndColumnIndex() const override { return current_end_column_index_; }
  TableCell* CurrentCell() const override;
  bool EndOfRow() const override;
  void SetStartColumnIndex(int32_t new_start_column_index) override;
  bool MoveNextCell() override;

 private:
  const TableRow& row_;
  int32_t current_start_column_index_ = -1;
  int32_t current_end_column_index_ = -1;
  int32_t current_cell_index_ = -1;
};

class TableCellEmptyIterator final : public TableCellIteratorBase {
 public:
  int32_t CurrentStartColumnIndex() const override;
  int32_t CurrentEndColumnIndex() const override;
  TableCell* CurrentCell() const override { return nullptr; }
  bool EndOfRow() const override { return true; }
  void SetStartColumnIndex(int32_t new_start_column_index) override;
  bool MoveNextCell() override { return false; }
};

}  // namespace qw
