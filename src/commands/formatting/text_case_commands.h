// UPPERCASE, lowercase and tOGGLE cASE rewrite the stored letters of the selected text (each
// UTF-16 unit on its own, so no text changes length) and turn the runs' all caps off. A caret
// inside a word covers the word; any other caret changes nothing. Field codes hidden behind
// their results and everything that is not plain text keep their content. One undo step.
#pragma once

#include <memory>

#include "commands/core/command_texts.h"
#include "commands/formatting/character_commands.h"

namespace qw {

class RunChangeCaseModifierBase;

class ChangeCaseCommandBase : public ChangeCharacterPropertiesCommandBase {
 public:
  using ChangeCharacterPropertiesCommandBase::ChangeCharacterPropertiesCommandBase;

 protected:
  DocumentModelChangeActions ModifyDocumentModel(const DocumentModelPosition& start,
                                                 const DocumentModelPosition& end,
                                                 ICommandUIState& state) override;
  // What is typed next keeps its case.
  void ApplyToInputPosition(RunPropertyModifierBase& /*modifier*/) override {}
  virtual std::unique_ptr<RunChangeCaseModifierBase> CreateRunModifier() const = 0;
};

class MakeTextUpperCaseCommand final
    : public CommandWithTexts<ChangeCaseCommandBase,
                              CommandStringId::RichEditCommandMakeTextUpperCaseDescription,
                              CommandStringId::RichEditCommandMakeTextUpperCaseMenuCaption> {
 public:
  using CommandWithTexts::CommandWithTexts;
  RichEditCommandId Id() const override { return RichEditCommandId::MakeTextUpperCase; }

 protected:
  std::unique_ptr<RunChangeCaseModifierBase> CreateRunModifier() const override;
};

class MakeTextLowerCaseCommand final
    : public CommandWithTexts<ChangeCaseCommandBase,
                              CommandStringId::RichEditCommandMakeTextLowerCaseDescription,
                              CommandStringId::RichEditCommandMakeTextLowerCaseMenuCaption> {
 public:
  using CommandWithTexts::CommandWithTexts;
  RichEditCommandId Id() const override { return RichEditCommandId::MakeTextLowerCase; }

 protected:
  std::unique_ptr<RunChangeCaseModifierBase> CreateRunModifier() const override;
};

// Lower-case letters go up unless the run shows all caps; upper-case letters go down.
class ToggleTextCaseCommand final
    : public CommandWithTexts<ChangeCaseCommandBase,
                              CommandStringId::RichEditCommandToggleTextCaseDescription,
                              CommandStringId::RichEditCommandToggleTextCaseMenuCaption> {
 public:
  using CommandWithTexts::CommandWithTexts;
  RichEditCommandId Id() const override { return RichEditCommandId::ToggleTextCase; }

 protected:
  std::unique_ptr<RunChangeCaseModifierBase> CreateRunModifier() const override;
};

// The Change Case drop-down: its texts and state only.
class ChangeTextCasePlaceholderCommand final
    : public CommandWithTexts<ChangeCaseCommandBase,
                              CommandStringId::RichEditCommandChangeTextCaseDescription,
                              CommandStringId::RichEditCommandChangeTextCaseMenuCaption> {
 public:
  using CommandWithTexts::CommandWithTexts;
  RichEditCommandId Id() const override { return RichEditCommandId::ChangeTextCasePlaceholder; }
  void ForceExecute(ICommandUIState& /*state*/) override {}

 protected:
  std::unique_ptr<RunChangeCaseModifierBase> CreateRunModifier() const override;
};

}  // namespace qw
