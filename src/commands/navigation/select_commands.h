// Commands that set the whole selection: select all, deselect all, collapsing to the start, and
// selecting the field next to the caret before a deletion. None of them scrolls except the field
// commands.
#pragma once

#include <optional>

#include "commands/core/command_texts.h"
#include "commands/navigation/selection_command.h"

namespace qw {

class Field;
class Section;

// Answers shared by the commands that change the selection as a whole.
class WholeSelectionCommandBase : public InPlaceSelectionCommand {
 public:
  using InPlaceSelectionCommand::InPlaceSelectionCommand;

 protected:
  bool CanChangePosition(const DocumentModelPosition& /*current*/) const override { return true; }
};

// The whole story, its final paragraph mark included; never scrolls.
class SelectAllCommand final
    : public CommandWithTexts<WholeSelectionCommandBase,
                              CommandStringId::RichEditCommandSelectAllDescription,
                              CommandStringId::RichEditCommandSelectAllMenuCaption> {
 public:
  using CommandWithTexts::CommandWithTexts;
  RichEditCommandId Id() const override { return RichEditCommandId::SelectAll; }
  std::u16string GetImageName() const override { return u"Actions\\SelectAll2.png"; }

 protected:
  void ChangeSelection(Selection& selection) override;
  void MakeCaretVisible() override {}
};

// The caret at position 0 of the active story; never scrolls.
class DeselectAllCommand final
    : public CommandWithTexts<WholeSelectionCommandBase,
                              CommandStringId::RichEditCommandDeselectAllDescription,
                              CommandStringId::RichEditCommandDeselectAllMenuCaption> {
 public:
  using CommandWithTexts::CommandWithTexts;
  RichEditCommandId Id() const override { return RichEditCommandId::DeselectAll; }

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

class SelectFieldNextToCaretCommand final
    : public CommandWithTexts<SelectFieldNextPrevToCaretCommand,
                              CommandStringId::RichEditCommandSelectFieldNextToCaretDescription,
                              CommandStringId::RichEditCommandSelectFieldNextToCaretMenuCaption> {
 public:
  using CommandWithTexts::CommandWithTexts;

 protected:
  DocumentModelPosition ExaminedPosition(const Selection& selection) const override;
};

class SelectFieldPrevToCaretCommand final
    : public CommandWithTexts<SelectFieldNextPrevToCaretCommand,
                              CommandStringId::RichEditCommandSelectFieldPrevToCaretDescription,
                              CommandStringId::RichEditCommandSelectFieldPrevToCaretMenuCaption> {
 public:
  using CommandWithTexts::CommandWithTexts;

 protected:
  DocumentModelPosition ExaminedPosition(const Selection& selection) const override;
};

// Moves the editing focus into another story (a header, a footer, a text box, or back to the main
// text); the selection is always redrawn after it.
class ChangeActivePieceTableCommand
    : public CommandWithTexts<WholeSelectionCommandBase,
                              StringId::RichEditExceptionThrowInternalException,
                              StringId::RichEditExceptionThrowInternalException> {
 public:
  // `section` is kept only for a story other than the main one.
  ChangeActivePieceTableCommand(IRichEditControl& control, PieceTable* new_active_piece_table,
                                Section* section, int32_t preferred_page_index);

 protected:
  DocumentLayoutDetailsLevel RequiredDetailsLevel() const override {
    return DocumentLayoutDetailsLevel::PageArea;
  }
  // A header or footer only in print layout, as the capabilities allow; a text box as the
  // floating-object capability allows.
  void UpdateUIStateCore(ICommandUIState& state) override;
  bool ChangeSelectionInUpdate() override;
  // The caret of the new story goes to the preferred page: a header, and a text box anchored in
  // one, shows on many pages and is edited on that one.
  void AfterUpdate() override;
  void SelectStoryRange(int32_t start, int32_t length);
  virtual void ActivatePieceTable(PieceTable* new_piece_table, Section* section);
  // The main story's first position on the caret's page, when the caret has found its page.
  [[nodiscard]] virtual std::optional<int32_t> CaretPageStartInMainStory() const;

 private:
  PieceTable* new_active_piece_table_;  // not owned
  Section* section_;                    // not owned
  int32_t preferred_page_index_;
};

// Esc: from a selected picture or object to the caret before it; from a text box's text to the
// text box in its story; from a header, footer or note back to the main text.
class SelectUpperLevelObjectCommand final : public ChangeActivePieceTableCommand {
 public:
  explicit SelectUpperLevelObjectCommand(IRichEditControl& control)
      : ChangeActivePieceTableCommand(control, nullptr, nullptr, -1) {}
  RichEditCommandId Id() const override { return RichEditCommandId::SelectUpperLevelObject; }

 protected:
  void UpdateUIStateCore(ICommandUIState& state) override;
  bool ChangeSelectionInUpdate() override;
  bool SelectParentOfObject();
  // One selected character that is a floating object's anchor or an inline picture.
  bool IsSingleObjectSelected() const;
};

}  // namespace qw
