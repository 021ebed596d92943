// The hyperlink dialog and the commands its answer runs: a new link over the selected text or
// over newly typed text, or the edit of the link at the caret. The dialog is the control's; the
// commands here build what it starts from and apply what it returns.
#pragma once

#include <cstdint>
#include <string>

#include "commands/core/command_texts.h"
#include "commands/core/multi_command.h"
#include "commands/navigation/selection_command.h"
#include "model/story/field_hyperlink_info.h"
#include "view/options/dialog_requests.h"

namespace qw {

class CreateHyperlinkCommand;
class Field;
class PieceTable;
class Selection;

// Whether a hyperlink may be made over the selection as far as tables go: within one cell, from
// a cell to after its table, or from a nested table's cell to a partly selected cell of the
// table around it; never from outside a table into a cell.
bool IsSelectionValidForTables(const PieceTable& story, const Selection& selection);

// The hyperlink dialog over the link and the run of text it shows; its caption becomes `title`
// (insert or edit).
struct HyperlinkRequest {
  HyperlinkInfo info;
  RunInfo run_info;
  std::u16string title;
  HyperlinkFormCallback callback;
};

// The `length` characters from `position` become the result of a new hyperlink. A range from a
// table cell to another cell or past the table first splits the table before the start row.
class CreateHyperlinkCommand final
    : public CommandWithTexts<RichEditMenuItemSimpleCommand,
                              CommandStringId::RichEditCommandCreateHyperlinkDescription,
                              CommandStringId::RichEditCommandCreateHyperlinkMenuCaption> {
 public:
  CreateHyperlinkCommand(IRichEditControl& control, HyperlinkInfo info, int32_t position,
                         int32_t length)
      : CommandWithTexts(control), info_(std::move(info)), position_(position), length_(length) {}
  void SetPosition(int32_t value) { position_ = value; }
  void SetLength(int32_t value) { length_ = value; }

 protected:
  void UpdateUIStateCore(ICommandUIState& state) override;
  void ExecuteCore() override;
  // True when a table was split: the range then holds one character more (the new paragraph
  // mark between the tables).
  bool SplitTableAtRange(int32_t start, int32_t end);

 private:
  HyperlinkInfo info_;
  int32_t position_;
  int32_t length_;
};

// The text replaces the selection and becomes the new link's result; one undo step.
class InsertHyperlinkCommand final
    : public CommandWithTexts<TransactedMultiCommand,
                              CommandStringId::RichEditCommandInsertHyperlinkDescription,
                              CommandStringId::RichEditCommandInsertHyperlinkMenuCaption> {
 public:
  InsertHyperlinkCommand(IRichEditControl& control, std::u16string text, HyperlinkInfo info);
  void ForceExecute(ICommandUIState& state) override;

 protected:
  void CreateCommands() override {}
  MultiCommandExecutionMode ExecutionMode() const override {
    return MultiCommandExecutionMode::ExecuteAllAvailable;
  }
  MultiCommandUpdateUIStateMode UpdateUIStateMode() const override {
    return MultiCommandUpdateUIStateMode::EnableIfAllAvailable;
  }

 private:
  std::u16string text_;
  CreateHyperlinkCommand* create_ = nullptr;
};

// An empty selection outside a link becomes the word around the caret, which the dialog offers
// as the text to display.
class SelectTextForHyperlinkCommand final : public RichEditSelectionCommand {
 public:
  using RichEditSelectionCommand::RichEditSelectionCommand;
  std::u16string GetDescription() const override { return {}; }
  std::u16string GetMenuCaption() const override { return {}; }

 protected:
  void UpdateUIStateCore(ICommandUIState& state) override;
  bool ShouldKeepCaretX() const override { return false; }
  bool UseSelectionStartAsCurrent() const override { return false; }
  bool ExtendsSelection() const override { return true; }
  DocumentLayoutDetailsLevel RequiredDetailsLevel() const override {
    return DocumentLayoutDetailsLevel::None;
  }
  bool CanChangePosition(const DocumentModelPosition& /*current*/) const override { return true; }
  int32_t CalculateNewPosition(const DocumentModelPosition& current) override {
    return current.LogPosition();
  }
  void ChangeSelection(Selection& selection) override;
};

// Asks for the insert dialog, or for the edit dialog of the link the selection holds. The answer
// applies the link and leaves the caret at the end of its result.
class ShowHyperlinkFormCoreCommand final : public RichEditMenuItemSimpleCommand {
 public:
  using RichEditMenuItemSimpleCommand::RichEditMenuItemSimpleCommand;
  std::u16string GetDescription() const override { return {}; }
  std::u16string GetMenuCaption() const override { return {}; }

 protected:
  void UpdateUIStateCore(ICommandUIState& state) override;
  void ExecuteCore() override;

 private:
  void ShowInsertHyperlinkForm();
  void ShowEditHyperlinkForm(Field& field);
};

// "Hyperlink": selects the word when nothing is selected, then asks for the dialog. No common
// undo step: the dialog's answer makes its own.
class ShowHyperlinkFormCommand
    : public CommandWithTexts<MultiCommand,
                              CommandStringId::RichEditCommandShowHyperlinkFormDescription,
                              CommandStringId::RichEditCommandShowHyperlinkFormMenuCaption> {
 public:
  explicit ShowHyperlinkFormCommand(IRichEditControl& control);
  RichEditCommandId Id() const override { return RichEditCommandId::ShowHyperlinkForm; }
  std::u16string GetImageName() const override { return u"RichEdit\\Hyperlink.png"; }
  bool ShowsModalDialog() const override { return true; }

 protected:
  void CreateCommands() override;
  MultiCommandExecutionMode ExecutionMode() const override {
    return MultiCommandExecutionMode::ExecuteAllAvailable;
  }
  MultiCommandUpdateUIStateMode UpdateUIStateMode() const override {
    return MultiCommandUpdateUIStateMode::EnableIfAllAvailable;
  }
};

class EditHyperlinkCommand final : public ShowHyperlinkFormCommand {
 public:
  using ShowHyperlinkFormCommand::ShowHyperlinkFormCommand;
  RichEditCommandId Id() const override { return RichEditCommandId::EditHyperlink; }
  std::u16string GetDescription() const override;
  std::u16string GetMenuCaption() const override;
};

class CreateHyperlinkContextMenuItemCommand final : public ShowHyperlinkFormCommand {
 public:
  using ShowHyperlinkFormCommand::ShowHyperlinkFormCommand;
  RichEditCommandId Id() const override { return RichEditCommandId::CreateHyperlink; }
  std::u16string GetDescription() const override;
  std::u16string GetMenuCaption() const override;
};

}  // namespace qw
