// The Delete, Backspace and word-delete keys, the deletion of a selection before typing or
// pasting, and the removal of a tab stop from paragraphs.
//
// The key commands are multi-commands: a first child selects a whole field when the caret stands
// next to its code or result end (so a first press selects the field, a second deletes it), and
// only otherwise the core deletes. A core is a selection command: it deletes inside one model
// update and leaves the caret collapsed where the deletion was. The story's final paragraph mark
// is never deleted: a range that would reach it stops before it and says so to the story.
#pragma once

#include <cstdint>
#include <memory>

#include "commands/core/command_texts.h"
#include "commands/core/multi_command.h"
#include "commands/navigation/selection_command.h"
#include "model/formatting/tab_formatting_info.h"
#include "model/story/input_position.h"

namespace qw {

class Paragraph;
class Selection;
class SelectionRangeCollection;
class Table;

class DeleteCommandBase : public InPlaceSelectionCommand {
 public:
  using InPlaceSelectionCommand::InPlaceSelectionCommand;

 protected:
  // The control is editable and the selection may be edited.
  bool CanChangePosition(const DocumentModelPosition& current) const override;
  // DeleteSelectedContent inside a model update of its own, then the visible area is laid out.
  void PerformModifyModel() override;

  virtual void DeleteContentRange(int32_t log_position, int32_t length,
                                  bool document_last_paragraph_selected);
  // The story's forward or backward deletion; the caret then stands at `log_position`.
  virtual void DeleteContentRangeCore(int32_t log_position, int32_t length,
                                      bool document_last_paragraph_selected, bool backward);
  virtual void DeleteSelectedContent() = 0;
  [[nodiscard]] virtual bool ValidateSelectionRanges(
      const SelectionRangeCollection& /*ranges*/) const {
    return true;
  }
  // One selection item left, and the selection interval checked against the runs.
  void FinishDeletion();
};

// The Delete key's core: every selected range once, or the character after a caret.
class DeleteCoreCommand
    : public CommandWithTexts<DeleteCommandBase, CommandStringId::RichEditCommandDeleteDescription,
                              CommandStringId::RichEditCommandDeleteMenuCaption> {
 public:
  using CommandWithTexts::CommandWithTexts;

 protected:
  // A caret needs the one character after it to be editable.
  bool CanChangePosition(const DocumentModelPosition& current) const override;
  void DeleteSelectedContent() override;
};

// The deletion child of every typing, insertion and paste: enabled only for a selection with a
// length. A selection of a whole table deletes the table with the story's backward deletion.
class DeleteNonEmptySelectionCommand : public DeleteCoreCommand {
 public:
  using DeleteCoreCommand::DeleteCoreCommand;
  ~DeleteNonEmptySelectionCommand() override;

  // Set by the insert commands: the caret's input position afterwards takes the formatting found
  // just after the selection's first character, so typed text looks like what it replaces.
  void SetRestoreInputPositionFormatting(bool value) { restore_input_position_formatting_ = value; }

 protected:
  // Opens an outer model update that AfterUpdate closes.
  void BeforeUpdate() override;
  void AfterUpdate() override;
  void DeleteContentRange(int32_t log_position, int32_t length,
                          bool document_last_paragraph_selected) override;
  void UpdateUIStateCore(ICommandUIState& state) override;
  void ExecuteCore() override;

 private:
  void CloseOuterUpdate();
  // The table the selection's cells cover from its first cell to its last, or null.
  Table* FindWholeSelectedTable() const;

  bool restore_input_position_formatting_ = false;
  std::unique_ptr<InputPosition> initial_input_position_;
  Table* selected_table_ = nullptr;  // not owned
  bool update_open_ = false;
};

// A selection of exactly one picture is not deleted: it collapses to the picture's start, so
// what is typed goes in before the picture.
class DeleteNonEmptySelectionCommandKeepSingleImage : public DeleteNonEmptySelectionCommand {
 public:
  using DeleteNonEmptySelectionCommand::DeleteNonEmptySelectionCommand;

 protected:
  void ExecuteCore() override;
  bool IsSingleImageSelected() const;
};

// A selection that ends with a paragraph mark outside a table keeps the mark, so the typed text
// joins that paragraph; also the story's last mark when its paragraph holds text.
class DeleteSelectionKeepLastParagraphCommand final
    : public DeleteNonEmptySelectionCommandKeepSingleImage {
 public:
  using DeleteNonEmptySelectionCommandKeepSingleImage::
      DeleteNonEmptySelectionCommandKeepSingleImage;

 protected:
  void DeleteContentRange(int32_t log_position, int32_t length,
                          bool document_last_paragraph_selected) override;
};

// Backspace's core: a selection with the backward deletion, or the character before a caret; at
// the very start of a list paragraph the numbering goes instead.
class DeleteBackCoreCommand final
    : public CommandWithTexts<DeleteCommandBase,
                              CommandStringId::RichEditCommandDeleteBackDescription,
                              CommandStringId::RichEditCommandDeleteBackMenuCaption> {
 public:
  using CommandWithTexts::CommandWithTexts;

 protected:
  bool CanChangePosition(const DocumentModelPosition& current) const override;
  void DeleteSelectedContent() override;
  virtual bool IsAtListParagraphStart(int32_t log_position, const Paragraph& paragraph) const;
};

// Ctrl+Delete: the rest of the word after the caret; at a word's end, the spaces and the next
// word.
class DeleteWordCoreCommand final
    : public CommandWithTexts<DeleteCommandBase,
                              CommandStringId::RichEditCommandDeleteWordCoreDescription,
                              CommandStringId::RichEditCommandDeleteWordCoreMenuCaption> {
 public:
  using CommandWithTexts::CommandWithTexts;

 protected:
  void DeleteSelectedContent() override;
};

// Ctrl+Backspace: back to the start of the word (or of the previous one).
class DeleteWordBackCoreCommand final
    : public CommandWithTexts<DeleteCommandBase,
                              CommandStringId::RichEditCommandDeleteWordBackCoreDescription,
                              CommandStringId::RichEditCommandDeleteWordBackCoreMenuCaption> {
 public:
  using CommandWithTexts::CommandWithTexts;

 protected:
  void DeleteSelectedContent() override;
};

// The four key commands: the field-selecting child first, then the core.
class DeleteKeyCommandBase : public MultiCommand {
 public:
  using MultiCommand::MultiCommand;

 protected:
  MultiCommandExecutionMode ExecutionMode() const override {
    return MultiCommandExecutionMode::ExecuteFirstAvailable;
  }
  MultiCommandUpdateUIStateMode UpdateUIStateMode() const override {
    return MultiCommandUpdateUIStateMode::EnableIfAnyAvailable;
  }
};

class DeleteCommand final
    : public CommandWithTexts<DeleteKeyCommandBase,
                              CommandStringId::RichEditCommandDeleteDescription,
                              CommandStringId::RichEditCommandDeleteMenuCaption> {
 public:
  explicit DeleteCommand(IRichEditControl& control);
  RichEditCommandId Id() const override { return RichEditCommandId::Delete; }

 protected:
  void CreateCommands() override;
};

class DeleteBackCommand final
    : public CommandWithTexts<DeleteKeyCommandBase,
                              CommandStringId::RichEditCommandDeleteBackDescription,
                              CommandStringId::RichEditCommandDeleteBackMenuCaption> {
 public:
  explicit DeleteBackCommand(IRichEditControl& control);

 protected:
  void CreateCommands() override;
};

class DeleteWordCommand final
    : public CommandWithTexts<DeleteKeyCommandBase,
                              CommandStringId::RichEditCommandDeleteWordDescription,
                              CommandStringId::RichEditCommandDeleteWordMenuCaption> {
 public:
  explicit DeleteWordCommand(IRichEditControl& control);
  RichEditCommandId Id() const override { return RichEditCommandId::DeleteWord; }

 protected:
  void CreateCommands() override;
};

class DeleteWordBackCommand final
    : public CommandWithTexts<DeleteKeyCommandBase,
                              CommandStringId::RichEditCommandDeleteWordBackDescription,
                              CommandStringId::RichEditCommandDeleteWordBackMenuCaption> {
 public:
  explicit DeleteWordBackCommand(IRichEditControl& control);
  RichEditCommandId Id() const override { return RichEditCommandId::DeleteWordBack; }

 protected:
  void CreateCommands() override;
};

// Backspace (and Shift+Backspace): at the start of an indented paragraph that is not in a list
// the indent shrinks; at a table cell boundary nothing happens; otherwise DeleteBackCommand.
class BackSpaceKeyCommand
    : public CommandWithTexts<RichEditCaretBasedCommand,
                              CommandStringId::RichEditCommandBackSpaceKeyDescription,
                              CommandStringId::RichEditCommandBackSpaceKeyMenuCaption> {
 public:
  using CommandWithTexts::CommandWithTexts;
  RichEditCommandId Id() const override { return RichEditCommandId::BackSpaceKey; }

 protected:
  void ExecuteCore() override;
  void UpdateUIStateCore(ICommandUIState& state) override;
  virtual std::unique_ptr<Command> CreateDeleteBackCommand();
  virtual std::unique_ptr<Command> CreateDecrementIndentCommand();
  // An empty selection at its cell's first position, or on either side of a table's edge.
  bool IsCaretAtTableCellBoundary() const;
  Selection& GetSelection() const;
};

// Removes a tab stop from the selected paragraphs (the ruler's drag off). A tab stop that comes
// from the paragraph's style stays hidden for the paragraph by a deleted-tab entry.
class DeleteTabAtParagraphCommand final
    : public CommandWithTexts<RichEditCommand,
                              CommandStringId::RichEditCommandInsertTabToParagraphDescription,
                              CommandStringId::RichEditCommandInsertTabToParagraphMenuCaption> {
 public:
  DeleteTabAtParagraphCommand(IRichEditControl& control, const TabInfo& tab)
      : CommandWithTexts(control), tab_(tab) {}
  // Inside a model update and a history transaction of its own (a nested one when the caller
  // already opened them), so that a direct call is one undo step too.
  void ForceExecute(ICommandUIState& state) override;

 protected:
  void UpdateUIStateCore(ICommandUIState& state) override;

 private:
  const TabInfo tab_;
};

}  // namespace qw
