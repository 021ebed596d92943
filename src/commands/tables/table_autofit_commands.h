// Sizing a table: to its contents, to the window (100 % of the available width, cells in
// proportion) or to fixed column widths taken from the screen; the grid-line toggle; the
// AutoFit drop-down and the table-styles gallery placeholders.
#pragma once

#include <cstdint>
#include <vector>

#include "commands/core/command_texts.h"
#include "commands/core/simple_command.h"
#include "model/formatting/unit_infos.h"

namespace qw {

class DocumentModelUnitToLayoutUnitConverter;
class Table;
class TableCell;
class TableRow;
class TableViewInfo;

// Turns automatic or stale widths into model widths as a table is laid out.
class FromAutoToRealWidthsTableCalculator {
 public:
  // Positions are the layout's grid lines, in layout units, one per grid line.
  static void ApplyRealWidthToTable(const TableViewInfo& table_view_info);
  static void ApplyRealWidthToTable(Table& table, const std::vector<int32_t>& positions);
};

// The ribbon's AutoFit drop-down: enabled in a table, does nothing.
class ToggleTableAutoFitPlaceholderCommand
    : public CommandWithTexts<
          RichEditMenuItemSimpleCommand,
          CommandStringId::RichEditCommandToggleTableAutoFitPlaceholderDescription,
          CommandStringId::RichEditCommandToggleTableAutoFitPlaceholderMenuCaption> {
 public:
  using CommandWithTexts::CommandWithTexts;
  RichEditCommandId Id() const override { return RichEditCommandId::ToggleTableAutoFitPlaceholder; }

 protected:
  void ExecuteCore() override {}
  void UpdateUIStateCore(ICommandUIState& state) override;
};

// The context menu's AutoFit submenu, shown only when enabled.
class ToggleTableAutoFitPlaceholderMenuCommand final : public ToggleTableAutoFitPlaceholderCommand {
 public:
  using ToggleTableAutoFitPlaceholderCommand::ToggleTableAutoFitPlaceholderCommand;
  RichEditCommandId Id() const override {
    return RichEditCommandId::ToggleTableAutoFitMenuPlaceholder;
  }

 protected:
  void UpdateUIStateCore(ICommandUIState& state) override;
};

// In one model update: real widths from the layout, then the table's width, then the cells'.
class ToggleTableAutoFitCommandBase : public RichEditMenuItemSimpleCommand {
 public:
  using RichEditMenuItemSimpleCommand::RichEditMenuItemSimpleCommand;

 protected:
  void ExecuteCore() override;
  void UpdateUIStateCore(ICommandUIState& state) override;
  // The table of the first selected cell, else of the caret's laid-out cell; null outside tables.
  virtual Table* GetTargetTable() const;
  // Raises the internal error when no layout table is found at the caret.
  virtual void ApplyRealWidths(Table& table);
  virtual void ApplyTableWidth(Table& table);
  virtual void ApplyCellWidths(Table& table);
  virtual WidthUnitInfo GetTableWidth() const = 0;
  // Null type: the cell keeps its width.
  virtual WidthUnitInfo GetCellWidth(const TableCell& cell, int64_t row_width) const = 0;
  virtual int64_t GetRowWidth(const TableRow& row) const;
};

class ToggleTableAutoFitContentsCommand final
    : public CommandWithTexts<
          ToggleTableAutoFitCommandBase,
          CommandStringId::RichEditCommandToggleTableAutoFitContentsDescription,
          CommandStringId::RichEditCommandToggleTableAutoFitContentsMenuCaption> {
 public:
  using CommandWithTexts::CommandWithTexts;
  RichEditCommandId Id() const override { return RichEditCommandId::ToggleTableAutoFitContents; }
  std::u16string GetImageName() const override { return u"RichEdit\\TableAutoFitContents.png"; }

 protected:
  // Takes nothing from the layout.
  void ApplyRealWidths(Table& /*table*/) override {}
  WidthUnitInfo GetTableWidth() const override { return {WidthUnitType::Auto, 0}; }
  WidthUnitInfo GetCellWidth(const TableCell& /*cell*/, int64_t /*row_width*/) const override {
    return {WidthUnitType::Auto, 0};
  }
};

class ToggleTableAutoFitWindowCommand final
    : public CommandWithTexts<ToggleTableAutoFitCommandBase,
                              CommandStringId::RichEditCommandToggleTableAutoFitWindowDescription,
                              CommandStringId::RichEditCommandToggleTableAutoFitWindowMenuCaption> {
 public:
  using CommandWithTexts::CommandWithTexts;
  RichEditCommandId Id() const override { return RichEditCommandId::ToggleTableAutoFitWindow; }
  std::u16string GetImageName() const override { return u"RichEdit\\TableAutoFitWindow.png"; }

 protected:
  WidthUnitInfo GetTableWidth() const override {
    return {WidthUnitType::FiftiethsOfPercent, hundred_percent_};
  }
  // The cell's share of the first row's total; a total of 0 or less (negative widths read from
  // a file) keeps the cell's real width.
  WidthUnitInfo GetCellWidth(const TableCell& cell, int64_t row_width) const override;

 private:
  int32_t hundred_percent_ = 5000;
};

class ToggleTableFixedColumnWidthCommand final
    : public CommandWithTexts<
          ToggleTableAutoFitCommandBase,
          CommandStringId::RichEditCommandToggleTableFixedColumnWidthDescription,
          CommandStringId::RichEditCommandToggleTableFixedColumnWidthMenuCaption> {
 public:
  using CommandWithTexts::CommandWithTexts;
  RichEditCommandId Id() const override { return RichEditCommandId::ToggleTableFixedColumnWidth; }
  std::u16string GetImageName() const override { return u"RichEdit\\TableFixedColumnWidth.png"; }

 protected:
  // The preferred width goes and the layout becomes fixed, in one update of the properties.
  void ApplyTableWidth(Table& table) override;
  void ApplyCellWidths(Table& /*table*/) override {}
  WidthUnitInfo GetTableWidth() const override { return {WidthUnitType::Nil, 0}; }
  WidthUnitInfo GetCellWidth(const TableCell& /*cell*/, int64_t /*row_width*/) const override {
    return {};
  }
};

// Shows or hides the grid lines of tables without borders: Visible becomes Hidden, anything else
// Visible. No document change and no undo step.
class ToggleShowTableGridLinesCommand final
    : public CommandWithTexts<RichEditMenuItemSimpleCommand,
                              CommandStringId::RichEditCommandToggleShowTableGridLinesDescription,
                              CommandStringId::RichEditCommandToggleShowTableGridLinesMenuCaption> {
 public:
  using CommandWithTexts::CommandWithTexts;
  RichEditCommandId Id() const override { return RichEditCommandId::ToggleShowTableGridLines; }
  std::u16string GetImageName() const override { return u"RichEdit\\ViewTableGridlines.png"; }

 protected:
  void ExecuteCore() override;
  void UpdateUIStateCore(ICommandUIState& state) override;
};

// Behind the ribbon's table-styles gallery; the gallery's items apply the styles.
class TableStylesGalleryCommand final : public RichEditCommand {
 public:
  using RichEditCommand::RichEditCommand;
  std::u16string GetDescription() const override { return {}; }
  std::u16string GetMenuCaption() const override;
  std::u16string GetImageName() const override { return u"Actions\\FormatAsTable.png"; }
  void ForceExecute(ICommandUIState& /*state*/) override {}

 protected:
  void UpdateUIStateCore(ICommandUIState& state) override;
};

}  // namespace qw
