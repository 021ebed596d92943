// Selecting whole table rows, grid columns and single cells. The ribbon, the table context menu
// and the insert commands' history items reach them; a caller may give the rows, indexes or cell
// itself (and switch off taking them from the selection) before Execute or ChangeSelection.
#pragma once

#include <cstdint>

#include "commands/core/command_texts.h"
#include "commands/navigation/selection_command.h"

namespace qw {

class TableCell;
class TableRow;
class TableRowCollection;

// What the three commands share: they change the selection only, do not scroll before, take the
// caret where it stands and are always enabled.
class SelectTableElementCommandBase : public InPlaceSelectionCommand {
 public:
  using InPlaceSelectionCommand::InPlaceSelectionCommand;

 protected:
  bool CanChangePosition(const DocumentModelPosition& /*current*/) const override { return true; }
  void UpdateUIStateCore(ICommandUIState& state) override;
  bool ChangeSelectionInUpdate() override;
  // Fills the fields from the selection when the caller did not.
  virtual void CalculateExecutionParameters() = 0;
};

// Whole rows from StartRowIndex to EndRowIndex; the selection runs backwards when the end row
// lies above the start row.
class SelectTableRowCommand final
    : public CommandWithTexts<SelectTableElementCommandBase,
                              CommandStringId::RichEditCommandSelectTableRowDescription,
                              CommandStringId::RichEditCommandSelectTableRowMenuCaption> {
 public:
  using CommandWithTexts::CommandWithTexts;
  RichEditCommandId Id() const override { return RichEditCommandId::SelectTableRow; }
  std::u16string GetImageName() const override { return u"RichEdit\\SelectTableRow.png"; }

  const TableRowCollection* Rows() const { return rows_; }
  void SetRows(const TableRowCollection* rows) { rows_ = rows; }
  int32_t StartRowIndex() const { return start_row_index_; }
  void SetStartRowIndex(int32_t value) { start_row_index_ = value; }
  int32_t EndRowIndex() const { return end_row_index_; }
  void SetEndRowIndex(int32_t value) { end_row_index_ = value; }
  bool CanCalculateExecutionParameters() const { return can_calculate_; }
  void SetCanCalculateExecutionParameters(bool value) { can_calculate_ = value; }

  // Selects the rows given; nothing without rows or with indexes the rows do not hold.
  void ChangeSelection(Selection& selection) override;

 protected:
  void CalculateExecutionParameters() override;

 private:
  const TableRowCollection* rows_ = nullptr;  // not owned
  int32_t start_row_index_ = 0;
  int32_t end_row_index_ = 0;
  bool can_calculate_ = true;
};

// The grid columns from StartColumnIndex to EndColumnIndex down every row; it never scrolls.
class SelectTableColumnsCommand final
    : public CommandWithTexts<SelectTableElementCommandBase,
                              CommandStringId::RichEditCommandSelectTableColumnsDescription,
                              CommandStringId::RichEditCommandSelectTableColumnsMenuCaption> {
 public:
  using CommandWithTexts::CommandWithTexts;
  RichEditCommandId Id() const override { return RichEditCommandId::SelectTableColumns; }
  std::u16string GetImageName() const override { return u"RichEdit\\SelectTableColumn.png"; }

  const TableRowCollection* Rows() const { return rows_; }
  void SetRows(const TableRowCollection* rows) { rows_ = rows; }
  int32_t StartColumnIndex() const { return start_column_index_; }
  void SetStartColumnIndex(int32_t value) { start_column_index_ = value; }
  int32_t EndColumnIndex() const { return end_column_index_; }
  void SetEndColumnIndex(int32_t value) { end_column_index_ = value; }
  bool CanCalculateExecutionParameters() const { return can_calculate_; }
  void SetCanCalculateExecutionParameters(bool value) { can_calculate_ = value; }

  void ChangeSelection(Selection& selection) override;

  // The first row's cell at the start column, going down the rows; null when no row has one.
  TableCell* FindStartCell() const;
  // The first row's cell at the end column, as the head of its vertical merge. A first row
  // shorter than the grid gives its nearest cell: the first one left of it, the last one right.
  TableCell* FindEndCell() const;

 protected:
  void CalculateExecutionParameters() override;
  void MakeCaretVisible() override {}

 private:
  const TableRowCollection* rows_ = nullptr;  // not owned
  int32_t start_column_index_ = 0;
  int32_t end_column_index_ = 0;
  bool can_calculate_ = true;
};

// The cell whole, its last paragraph mark included; a square block of several cells in one row
// stays as it is.
class SelectTableCellCommand final
    : public CommandWithTexts<SelectTableElementCommandBase,
                              CommandStringId::RichEditCommandSelectTableCellDescription,
                              CommandStringId::RichEditCommandSelectTableCellMenuCaption> {
 public:
  using CommandWithTexts::CommandWithTexts;
  RichEditCommandId Id() const override { return RichEditCommandId::SelectTableCell; }
  std::u16string GetImageName() const override { return u"RichEdit\\SelectTableCell.png"; }

  TableCell* Cell() const { return cell_; }
  void SetCell(TableCell* cell) { cell_ = cell; }

  void ChangeSelection(Selection& selection) override;

 protected:
  void CalculateExecutionParameters() override;

 private:
  TableCell* cell_ = nullptr;  // not owned
};

}  // namespace qw
