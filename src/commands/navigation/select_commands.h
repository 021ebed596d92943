// Commands that set the whole selection: select all, deselect all, collapsing to the start, and
// selecting the field next to the caret before a deletion. None of them scrolls except the field
// commands.
#pragma once

#include "commands/navigation/selection_command.h"

namespace qw {

class Field;

// Answers shared by the commands that change the selection as a whole.
class WholeSelectionCommandBase : public RichEditSelectionCommand {
 public:
  using RichEditSelectionCommand::RichEditSelectionCommand;

 protected:
  bool ShouldKeepCaretX() const override { return false; }
  bool UseSelectionStartAsCurrent() const override { return false; }
  bool ExtendsSelection() const override { return false; }
  DocumentLayoutDetailsLevel RequiredDetailsLevel() const override {
    return DocumentLayoutDetailsLevel::None;
  }
  bool CanChangePosition(const DocumentModelPosition& /*current*/) const override { return true; }
  int32_t CalculateNewPosition(const DocumentModelPosition& current) override {
    return current.LogPosition();
  }
};

// The whole story, its final paragraph mark included; never scrolls.
class SelectAllCommand final : public WholeSelectionCommandBase {
 public:
  using WholeSelectionCommandBase::WholeSelectionCommandBase;
  RichEditCommandId Id() const override { return RichEditCommandId::SelectAll; }
  std::u16string GetImageName() const override { return u"Actions\\SelectAll2.png"; }
  std::u16string GetDescription() const override;
  std::u16string GetMenuCaption() const override;

 protected:
  void ChangeSelection(Selection& selection) override;
  void MakeCaretVisible() override {}
};

// The caret at position 0 of the active story; never scrolls.
class DeselectAllCommand final : public WholeSelectionCommandBase {
 public:
  using WholeSelectionCommandBase::WholeSelectionCommandBase;
  RichEditCommandId Id() const override { return RichEditCommandId::DeselectAll; }
  std::u16string GetDescription() const override;
  std::u16string GetMenuCaption() const override;

 protected:
  void ChangeSelection(Selection& selection) override;
  void MakeCaretVisible() override {}
};

// Collapses the selection to its start.
class ShrinkSelectionToStartCommand final : public WholeSelectionCommandBase {
 public:
  using WholeSelectionCommandBase::WholeSelectionCommandBase;
  std::u16string GetDescription() const override { return {}; }
  std::u16string GetMenuCaption() const override { return {}; }

 protected:
  bool UseSelectionStartAsCurrent() const override { return true; }
};

// Selects the whole field at the examined position: after the caret (Delete) or before it
// (Backspace). Enabled only for a caret next to a field's code or result end.
class SelectFieldNextPrevToCaretCommand : public WholeSelectionCommandBase {
 public:
  using WholeSelectionCommandBase::WholeSelectionCommandBase;
  void UpdateUIState(ICommandUIState& state) override;

 protected:
  bool ExtendsSelection() const override { return true; }
  void ChangeSelection(Selection& selection) override;
  virtual DocumentModelPosition ExaminedPosition(const Selection& selection) const = 0;
};

class SelectFieldNextToCaretCommand final : public SelectFieldNextPrevToCaretCommand {
 public:
  using SelectFieldNextPrevToCaretCommand::SelectFieldNextPrevToCaretCommand;
  std::u16string GetDescription() const override;
  std::u16string GetMenuCaption() const override;

 protected:
  DocumentModelPosition ExaminedPosition(const Selection& selection) const override;
};

class SelectFieldPrevToCaretCommand final : public SelectFieldNextPrevToCaretCommand {
 public:
  using SelectFieldNextPrevToCaretCommand::SelectFieldNextPrevToCaretCommand;
  std::u16string GetDescription() const override;
  std::u16string GetMenuCaption() const override;

 protected:
  DocumentModelPosition ExaminedPosition(const Selection& selection) const override;
};

}  // namespace qw
