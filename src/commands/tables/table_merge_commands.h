// Merging the selected cells into one, and splitting the selected cells into a grid of new ones
// (optionally merged first). The merged cell stays selected; after a split the caret stands at
// the end of the first new cell.
#pragma once

#include <cstdint>
#include <memory>

#include "commands/core/command_texts.h"
#include "commands/core/view_commands.h"
#include "commands/tables/table_insert_commands.h"
#include "model/ui_values/ui_property_records.h"

namespace qw {

class SelectedCellsCollection;
class SelectedTableStructureBase;

// Enabled for a rectangle of at least two cells of one table that holds the whole selection.
class MergeTableElementCommandBase : public TableStructureSelectionCommandBase {
 public:
  using TableStructureSelectionCommandBase::TableStructureSelectionCommandBase;
  std::u16string GetImageName() const override { return u"Alignment\\MergeCells.png"; }
  void PerformModifyModel() override;

 protected:
  void UpdateUIStateCore(ICommandUIState& state) override;
  bool ChangeSelectionInUpdate() override;

 private:
  std::shared_ptr<SelectedTableStructureBase> selected_cells_;
};

// The context menu's item: shown only when enabled.
class MergeTableElementMenuCommand final
    : public CommandWithTexts<MergeTableElementCommandBase,
                              CommandStringId::RichEditCommandMergeTableCellsDescription,
                              CommandStringId::RichEditCommandMergeTableCellsMenuCaption> {
 public:
  using CommandWithTexts::CommandWithTexts;
  RichEditCommandId Id() const override { return RichEditCommandId::MergeTableElement; }

 protected:
  void UpdateUIStateCore(ICommandUIState& state) override;
};

class MergeTableCellsCommand final
    : public CommandWithTexts<MergeTableElementCommandBase,
                              CommandStringId::RichEditCommandMergeTableCellsDescription,
                              CommandStringId::RichEditCommandMergeTableCellsMenuCaption> {
 public:
  using CommandWithTexts::CommandWithTexts;
  RichEditCommandId Id() const override { return RichEditCommandId::MergeTableCells; }
};

// Splits every selected cell into RowsCount x ColumnsCount cells, or, merging first, the merged
// cell. It runs with a state carrying SplitTableCellsParameters; another state runs nothing.
class SplitTableCellsCommand final
    : public CommandWithTexts<TableStructureSelectionCommandBase,
                              CommandStringId::RichEditCommandSplitTableCellsDescription,
                              CommandStringId::RichEditCommandSplitTableCellsMenuCaption> {
 public:
  using CommandUIState = ValueBasedCommandUIState<SplitTableCellsParameters>;
  using CommandWithTexts::CommandWithTexts;

  const SplitTableCellsParameters& CellsParameters() const { return cells_parameters_; }
  void SetCellsParameters(const SplitTableCellsParameters& value) { cells_parameters_ = value; }
  std::unique_ptr<ICommandUIState> CreateDefaultCommandUIState() override;
  void ForceExecute(ICommandUIState& state) override;

 protected:
  void UpdateUIStateCore(ICommandUIState& state) override;
  void PerformModifyModel() override;
  int32_t CalculateNewPosition(const DocumentModelPosition& current) override;

 private:
  SplitTableCellsParameters cells_parameters_;
  int32_t new_position_ = 0;
  bool has_new_position_ = false;
};

// What the split-cells dialog proposes for the selected cells: twice the first selected row's
// cells as columns, the selected rows as rows, merging first for a rectangle of several cells,
// and the rows a merge leaves (the rows not selected whole, at least one).
SplitTableCellsParameters CreateSplitTableCellsParameters(const SelectedCellsCollection& cells);

}  // namespace qw
