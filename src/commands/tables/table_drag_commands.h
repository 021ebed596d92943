// What a border drag ends in: the mouse in the document or the ruler's table markers create one
// of these with the new position and run it. The row command sets a minimum row height; the
// column command moves a vertical border, turning automatic widths into real ones first and
// adding a grid line when the border lands between two.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "commands/navigation/table_element_accessors.h"
#include "commands/tables/table_insert_commands.h"
#include "model/formatting/unit_infos.h"

namespace qw {

class DocumentModelUnitToLayoutUnitConverter;
class Table;
class TableRow;
class TableViewInfo;
class VirtualTableColumn;

// Both drag commands: the Tables capability, document protection and the table's protection;
// the selection stays, the caret is laid out again afterwards.
class TableDragCommandBase : public TableStructureSelectionCommandBase {
 public:
  using TableStructureSelectionCommandBase::TableStructureSelectionCommandBase;
  std::u16string GetDescription() const override { return {}; }
  std::u16string GetMenuCaption() const override { return {}; }

 protected:
  void UpdateUIStateCore(ICommandUIState& state) override;
  bool ChangeSelectionInUpdate() override { return true; }
  virtual const Table* DraggedTable() const = 0;
};

class ChangeTableRowHeightCommand final : public TableDragCommandBase {
 public:
  // `value` in model units: the distance from the row's top to the new bottom.
  ChangeTableRowHeightCommand(IRichEditControl& control, TableRow& row, int32_t value)
      : TableDragCommandBase(control), row_(row), value_(value) {}

 protected:
  void PerformModifyModel() override;
  const Table* DraggedTable() const override;

 private:
  TableRow& row_;
  int32_t value_;
};

// One element left of the border and its right neighbour, made on first use.
class TableElementPair {
 public:
  explicit TableElementPair(TableElementAccessorBase& element) : element_(element) {}
  TableElementAccessorBase& Element() const { return element_; }
  // Null after a row's space after its last cell.
  TableElementAccessorBase* NextElement();

 private:
  TableElementAccessorBase& element_;
  std::unique_ptr<TableElementAccessorBase> next_;
  bool next_made_ = false;
};

// Pairs without two of the same element.
class TableElementPairUniqueCollection {
 public:
  // The index of the element's pair; a new pair for an element not seen yet. An owned element
  // lives as long as the collection.
  int32_t Add(TableElementAccessorBase& element, std::unique_ptr<TableElementAccessorBase> owned);
  int32_t Count() const { return static_cast<int32_t>(pairs_.size()); }
  TableElementPair& GetItem(int32_t index) const { return *pairs_[static_cast<size_t>(index)]; }

 private:
  std::vector<std::unique_ptr<TableElementPair>> pairs_;
  std::vector<std::unique_ptr<TableElementAccessorBase>> owned_;
};

// Moves a vertical border of the laid-out table to a new position (layout units).
class ChangeTableVirtualColumnRightCommand final : public TableDragCommandBase {
 public:
  ChangeTableVirtualColumnRightCommand(IRichEditControl& control, VirtualTableColumn& column,
                                       int32_t value)
      : TableDragCommandBase(control), column_(column), value_(value) {}

 protected:
  void PerformModifyModel() override;
  const Table* DraggedTable() const override;
  // The border moved from the aligned grid to the initial one.
  int32_t CalculateModelPosition(const TableRow& row, int32_t position,
                                 const std::vector<int32_t>& initial_positions,
                                 const std::vector<int32_t>& aligned_positions) const;
  static int32_t GetModelWidth(const WidthUnitInfo& width);
  void NormalizeTable(Table& table, const std::vector<int32_t>& positions) const;
  bool CanChangeColumn(TableElementPairUniqueCollection& pairs) const;
  std::unique_ptr<TableElementPairUniqueCollection> CreateElementPairs() const;
  void AddElementPairs(TableElementPairUniqueCollection& pairs,
                       TableElementAccessorBase& element) const;
  static void ChangeCellSpans(Table& table, int32_t column_index);
  // True when some element became narrower than its content.
  bool ApplyNewWidth(TableElementPairUniqueCollection& pairs, const std::vector<int32_t>& positions,
                     int32_t index, const DocumentModelUnitToLayoutUnitConverter& converter) const;

 private:
  VirtualTableColumn& column_;
  int32_t value_;
};

}  // namespace qw
