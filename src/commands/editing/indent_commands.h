// The indent steps that Tab, Shift+Tab and Backspace run at the start of a paragraph. The
// formatting commands of the ribbon have richer forms of these; the keys need only one step of
// the default tab width over the selected paragraphs, each step one undo step.
//
// A list paragraph moves one list level (Tab down, Shift+Tab up). Any other paragraph: Tab
// indents the first line by a tab width when it does not yet have one, else the whole paragraph;
// the decrements take back the left indent first and then the first-line indent.
#pragma once

#include "commands/core/command_texts.h"
#include "commands/core/simple_command.h"

namespace qw {

enum class IndentStep : uint8_t { Increment, Decrement };

class ParagraphIndentStepCommandBase : public RichEditMenuItemSimpleCommand {
 public:
  ParagraphIndentStepCommandBase(IRichEditControl& control, IndentStep step)
      : RichEditMenuItemSimpleCommand(control), step_(step) {}

 protected:
  void ExecuteCore() override;
  void UpdateUIStateCore(ICommandUIState& state) override;

 private:
  const IndentStep step_;
};

// Tab at a paragraph's start.
class IncrementIndentByTheTabCommand final
    : public CommandWithTexts<ParagraphIndentStepCommandBase,
                              CommandStringId::RichEditCommandIncrementIndentDescription,
                              CommandStringId::RichEditCommandIncrementIndentMenuCaption> {
 public:
  explicit IncrementIndentByTheTabCommand(IRichEditControl& control)
      : CommandWithTexts(control, IndentStep::Increment) {}
};

// Shift+Tab at a paragraph's start.
class DecrementIndentByTheTabCommand final
    : public CommandWithTexts<ParagraphIndentStepCommandBase,
                              CommandStringId::RichEditCommandDecrementIndentDescription,
                              CommandStringId::RichEditCommandDecrementIndentMenuCaption> {
 public:
  explicit DecrementIndentByTheTabCommand(IRichEditControl& control)
      : CommandWithTexts(control, IndentStep::Decrement) {}
};

// Backspace at the start of an indented paragraph.
class DecrementParagraphIndentCommand final
    : public CommandWithTexts<ParagraphIndentStepCommandBase,
                              CommandStringId::RichEditCommandDecrementIndentDescription,
                              CommandStringId::RichEditCommandDecrementIndentMenuCaption> {
 public:
  explicit DecrementParagraphIndentCommand(IRichEditControl& control)
      : CommandWithTexts(control, IndentStep::Decrement) {}
};

}  // namespace qw
