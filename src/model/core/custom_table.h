// Tables as the lower tiers of the model see them: the story and its paragraphs only ask a table
// for its cells and indexes. The concrete tables (model/tables) answer with their structure; the
// answers here are those of an object that is not in any table.
#pragma once
#include <cstdint>

namespace qw {

class CustomTableRow;
class CustomTableCell;
class MergedCharacterProperties;
class MergedParagraphProperties;
class TableStyle;

// A table style asked for in place of a table's own (`use`); asked for without a style, the
// table gives no formatting at all.
struct SpecialTableStyle {
  bool use = false;
  const TableStyle* style = nullptr;
};

class CustomTable {
 public:
  virtual ~CustomTable() = default;
  // …Core: what the lower tiers ask; the tables library answers each from its typed member.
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
  // …Core: as the table's, answered from the row's typed member (`IndexInTable`).
  virtual int32_t GetIndexCore() const { return -1; }
};

// A cell by its place in its story's tables: the table's index in the story's collection, the
// row's in the table and the cell's in the row; a table index of -1 stands for no cell. Unlike
// the cell object, the place stays valid for an undo that rebuilds the same structure.
struct TableCellAddress {
  int32_t table_index = -1;
  int32_t row_index = -1;
  int32_t cell_index = -1;
};

// The place of a cell, or no cell for null.
TableCellAddress AddressOf(const CustomTableCell* cell);

class CustomTableCell {
 public:
  virtual ~CustomTableCell() = default;
  virtual bool IsContinueVerticalMerging() const { return false; }
  // …Core: as the table's, answered from the cell's typed members (`EndParagraphIndex`, `Row`, …).
  virtual int32_t GetEndParagraphIndexCore() const { return -1; }
  virtual int32_t GetIndexCore() const { return -1; }
  virtual CustomTableRow* GetRowCore() const { return nullptr; }
  virtual CustomTable* GetTableCore() const { return nullptr; }

  // What a paragraph of the cell takes from the tables' formatting, merged into `merged` after
  // what it has: the cell style's properties, then the table style's (or the special style's)
  // for the cell.
  virtual void MergeTableParagraphProperties(MergedParagraphProperties& /*merged*/,
                                             SpecialTableStyle /*special*/) const {}
  virtual void MergeTableCharacterProperties(MergedCharacterProperties& /*merged*/,
                                             SpecialTableStyle /*special*/) const {}
  // The style index of the cell's table, and the cache index of that style's character
  // properties; -1 when the table has no style.
  virtual int32_t GetTableStyleIndex() const { return -1; }
  virtual int32_t GetTableStyleCharacterPropertiesIndex() const { return -1; }
};

}  // namespace qw
