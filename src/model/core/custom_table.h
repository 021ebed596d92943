// Tables as the lower tiers of the model see them: the story and its paragraphs only ask a table
// for its cells and indexes. The concrete tables (model/tables) answer with their structure; the
// answers here are those of an object that is not in any table.
#pragma once
#include <cstdint>

namespace qw {

class CustomTableRow;
class CustomTableCell;

class CustomTable {
 public:
  virtual ~CustomTable() = default;
  virtual CustomTableCell* GetCellCore(int32_t /*row_index*/, int32_t /*column_index*/) const {
    return nullptr;
  }
  virtual int32_t GetIndexCore() const { return -1; }
  virtual CustomTableCell* GetParentCellCore() const = 0;
  virtual bool IsContainsFrame() const { return false; }
  virtual bool UseFloatingPosition() const { return false; }
};

class CustomTableRow {
 public:
  virtual ~CustomTableRow() = default;
  virtual int32_t GetIndexCore() const { return -1; }
};

class CustomTableCell {
 public:
  virtual ~CustomTableCell() = default;
  virtual bool IsContinueVerticalMerging() const { return false; }
  virtual int32_t GetEndParagraphIndexCore() const { return -1; }
  virtual int32_t GetIndexCore() const { return -1; }
  virtual CustomTableRow* GetRowCore() const { return nullptr; }
  virtual CustomTable* GetTableCore() const { return nullptr; }
};

}  // namespace qw
