// Increase Indent, Decrease Indent, Tab and Shift+Tab on plain paragraphs. A step goes to the
// next (or previous) stop: a multiple of the document's default tab width, or a stop collected
// around the selection (the first selected paragraph's tab stops and the text positions of the
// paragraphs just before and after the selection), whichever is nearer. The step is computed from
// the first selected paragraph and applied to every touched paragraph. Values are twips.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "commands/core/command_texts.h"
#include "commands/core/view_commands.h"
#include "commands/formatting/paragraph_commands.h"

namespace qw {

// The stop set and the four stop functions.
class ChangeParagraphIndentCommandBase : public ChangeParagraphFormattingCommandBase<int32_t> {
 public:
  using ChangeParagraphFormattingCommandBase::ChangeParagraphFormattingCommandBase;

  int32_t NextDefaultTabStop(int32_t x) const;
  int32_t NextTabStop(int32_t x) const;
  // 0 for every value between minus and plus one tab width.
  int32_t PreviousDefaultTabStop(int32_t x) const;
  int32_t PreviousTabStop(int32_t x) const;
  const std::vector<int32_t>& TabsList() const { return tabs_list_; }

 protected:
  // Enabled on an editable control, under protection for whole editable paragraphs; the
  // paragraph formatting capability is not asked.
  void UpdateUIStateCore(ICommandUIState& state) override;
  // A left-indent step of zero (no stop below 0) leaves the document and the undo list alone,
  // so that Backspace or Shift+Tab never leave an undo step that changes nothing.
  DocumentModelChangeActions ModifyDocumentModel(const DocumentModelPosition& start,
                                                 const DocumentModelPosition& end,
                                                 ICommandUIState& state) override;
  virtual void CollectTabStops();
  virtual void AddParagraphIndents(const Paragraph& paragraph);
  int32_t SelectionStartParagraphIndex() const;
  int32_t SelectionEndParagraphIndex() const;
  int32_t GetDefaultTabWidth() const;
  const Paragraph& FirstSelectedParagraph() const;
  // The caret's column width in model units, or `fallback` when the caret has no column.
  int32_t CaretColumnWidthOr(int32_t fallback) const;

  std::vector<int32_t> tabs_list_;
  // Set by CreateParagraphModifier when its step changes nothing.
  bool empty_step_ = false;
};

class IncrementParagraphLeftIndentCommand final
    : public CommandWithTexts<
          ChangeParagraphIndentCommandBase,
          CommandStringId::RichEditCommandIncrementParagraphLeftIndentDescription,
          CommandStringId::RichEditCommandIncrementParagraphLeftIndentMenuCaption> {
 public:
  using CommandWithTexts::CommandWithTexts;

 protected:
  std::unique_ptr<ParagraphPropertyModifier<int32_t>> CreateParagraphModifier(
      const ICommandUIState& state) override;
};

class IncrementParagraphFirstLineIndentCommand final
    : public CommandWithTexts<
          ChangeParagraphIndentCommandBase,
          CommandStringId::RichEditCommandIncrementParagraphLeftIndentDescription,
          CommandStringId::RichEditCommandIncrementParagraphLeftIndentMenuCaption> {
 public:
  using CommandWithTexts::CommandWithTexts;

 protected:
  std::unique_ptr<ParagraphPropertyModifier<int32_t>> CreateParagraphModifier(
      const ICommandUIState& state) override;
};

// A left indent that would become negative leaves its paragraph as it is.
class DecrementParagraphLeftIndentCommand final
    : public CommandWithTexts<
          ChangeParagraphIndentCommandBase,
          CommandStringId::RichEditCommandDecrementParagraphLeftIndentDescription,
          CommandStringId::RichEditCommandDecrementParagraphLeftIndentMenuCaption> {
 public:
  using CommandWithTexts::CommandWithTexts;

 protected:
  std::unique_ptr<ParagraphPropertyModifier<int32_t>> CreateParagraphModifier(
      const ICommandUIState& state) override;
};

class DecrementParagraphFirstLineIndentCommand final
    : public CommandWithTexts<
          ChangeParagraphIndentCommandBase,
          CommandStringId::RichEditCommandIncrementParagraphLeftIndentDescription,
          CommandStringId::RichEditCommandIncrementParagraphLeftIndentMenuCaption> {
 public:
  using CommandWithTexts::CommandWithTexts;

 protected:
  std::unique_ptr<ParagraphPropertyModifier<int32_t>> CreateParagraphModifier(
      const ICommandUIState& state) override;
};

// Tab at a paragraph's start first indents the first line up to one default tab, then the
// whole paragraph.
class IncrementParagraphIndentCommand
    : public CommandWithTexts<ChangeIndentCommand,
                              CommandStringId::RichEditCommandIncrementIndentDescription,
                              CommandStringId::RichEditCommandIncrementIndentMenuCaption> {
 public:
  using CommandWithTexts::CommandWithTexts;

 protected:
  void ExecuteCore() override;
  void UpdateUIStateCore(ICommandUIState& state) override;
  void ApplyNumerationParagraphIndentChange() override {}
  void ApplyNumerationLevelChange() override {}
  void ApplyParagraphLeftIndentChange() override {}
  virtual std::unique_ptr<Command> CreateFirstLineCommand();
  virtual std::unique_ptr<Command> CreateLeftIndentCommand();
  virtual bool FirstLineIndentBelowDefaultTab() const;
};

// Shift+Tab and Backspace: a paragraph at left 0 with a first-line indent loses that first; then
// a caret at the paragraph's start with an indented first line steps the first line, anything
// else the left edge. One invocation can so make two undo steps.
class DecrementParagraphIndentCommand
    : public CommandWithTexts<ChangeIndentCommand,
                              CommandStringId::RichEditCommandDecrementIndentDescription,
                              CommandStringId::RichEditCommandDecrementIndentMenuCaption> {
 public:
  using CommandWithTexts::CommandWithTexts;

 protected:
  void ExecuteCore() override;
  void UpdateUIStateCore(ICommandUIState& state) override;
  void ApplyNumerationParagraphIndentChange() override {}
  void ApplyNumerationLevelChange() override {}
  void ApplyParagraphLeftIndentChange() override {}
  virtual bool FirstLineIndentPositive() const;
  virtual std::unique_ptr<Command> CreateLeftIndentCommand();
  virtual void RunFirstLineDecrement();
  virtual std::unique_ptr<Command> CreateFirstLineCommand();
};

// Tab and Shift+Tab: list paragraphs change their level or their list's indent, the others run
// the steps above.
class IncrementIndentByTheTabCommand : public IncrementIndentCommand {
 public:
  using IncrementIndentCommand::IncrementIndentCommand;

 protected:
  std::unique_ptr<Command> CreateNumerationParagraphIndentCommand() override;
  std::unique_ptr<Command> CreateNumerationLevelCommand() override;
  std::unique_ptr<Command> CreateParagraphLeftIndentCommand() override;
};

class DecrementIndentByTheTabCommand : public DecrementIndentCommand {
 public:
  using DecrementIndentCommand::DecrementIndentCommand;

 protected:
  std::unique_ptr<Command> CreateNumerationParagraphIndentCommand() override;
  std::unique_ptr<Command> CreateNumerationLevelCommand() override;
  std::unique_ptr<Command> CreateParagraphLeftIndentCommand() override;
};

}  // namespace qw
