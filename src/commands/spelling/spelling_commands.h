// The spelling entries of the context menu and the spelling button: replace a misspelt word by a
// suggestion (and remember the pair for autocorrect), delete a repeated word, ignore a
// misspelling once or everywhere, add a word to the user dictionary, check the whole document.
//
// The word commands act on the interval of the active story's spell-check state that holds the
// selection's start, and talk to the control's spell checker. Without a checker, or on a
// read-only control, every one of them is disabled and stays visible.
#pragma once

#include <memory>
#include <string>

#include "commands/core/command_texts.h"
#include "commands/core/simple_command.h"
#include "model/core/spell_check_interfaces.h"

namespace qw {

class Control;

class ISpellChecker3;
class MisspelledInterval;

class SpellCheckerCommandBase : public RichEditMenuItemSimpleCommand {
 public:
  using RichEditMenuItemSimpleCommand::RichEditMenuItemSimpleCommand;

 protected:
  // Editable, a checker, and the command's own test, each asked only when the one before holds.
  void UpdateUIStateCore(ICommandUIState& state) override;
  virtual bool IsCommandEnabled() = 0;

  ISpellChecker3* GetSpellChecker() const;
  // The edit box the checker knows the control by; null when no controller offers one.
  Control* GetSpellCheckedEditor() const;
  // The interval holding the selection's normalized start (or ending there); null without one.
  MisspelledInterval* GetMisspelledInterval() const;
  // The visible text of the interval (no hidden text, no field codes).
  std::u16string GetMisspelledWord(const MisspelledInterval& interval) const;
  // An interval under the caret with that error whose range may be edited.
  bool HasEditableInterval(SpellingError kind) const;
};

// Replaces the misspelt word by one suggestion; the context menu makes one per suggestion. The
// caret ends right after the new word.
class ReplaceMisspellingCommand
    : public CommandWithTexts<SpellCheckerCommandBase, StringId::RichEditNoSpellingSuggestions,
                              StringId::RichEditNoSpellingSuggestions> {
 public:
  explicit ReplaceMisspellingCommand(IRichEditControl& control, std::u16string suggestion = {})
      : CommandWithTexts(control), suggestion_(std::move(suggestion)) {}

  RichEditCommandId Id() const override { return RichEditCommandId::ReplaceMisspelling; }
  // The suggestion, else the class caption.
  std::u16string GetObjectMenuCaption() const override;
  // Carries the chosen suggestion as its value.
  std::unique_ptr<ICommandUIState> CreateDefaultCommandUIState() override;
  // A value in the state is the suggestion; without any the checker's first suggestion is used.
  void ForceExecute(ICommandUIState& state) override;
  const std::u16string& Suggestion() const { return suggestion_; }

 protected:
  bool IsCommandEnabled() override;
  void ExecuteCore() override;

 private:
  std::u16string suggestion_;
};

// Replaces the word and adds (old word, suggestion) to the checker's autocorrect replacements.
class AutoCorrectMisspellingCommand final : public ReplaceMisspellingCommand {
 public:
  using ReplaceMisspellingCommand::ReplaceMisspellingCommand;
  RichEditCommandId Id() const override { return RichEditCommandId::AutoCorrectMisspelling; }

 protected:
  void ExecuteCore() override;
};

// The parent entry of the autocorrect submenu: it does nothing and is always available.
class AutoCorrectPlaceholderMenuCommand final
    : public CommandWithTexts<RichEditMenuItemSimpleCommand,
                              CommandStringId::RichEditCommandAutoCorrectPlaceholderDescription,
                              CommandStringId::RichEditCommandAutoCorrectPlaceholderMenuCaption> {
 public:
  using CommandWithTexts::CommandWithTexts;
  RichEditCommandId Id() const override { return RichEditCommandId::AutoCorrectPlaceholder; }

 protected:
  void UpdateUIStateCore(ICommandUIState&) override {}
  void ExecuteCore() override {}
};

// Removes the repeated word with the white space before it (else the one after it).
class DeleteRepeatedWordCommand final
    : public CommandWithTexts<SpellCheckerCommandBase,
                              CommandStringId::RichEditCommandDeleteRepeatedWordDescription,
                              CommandStringId::RichEditCommandDeleteRepeatedWordMenuCaption> {
 public:
  using CommandWithTexts::CommandWithTexts;
  RichEditCommandId Id() const override { return RichEditCommandId::DeleteRepeatedWord; }

 protected:
  bool IsCommandEnabled() override;
  void ExecuteCore() override;
};

class IgnoreMisspellingCommand final
    : public CommandWithTexts<SpellCheckerCommandBase,
                              CommandStringId::RichEditCommandIgnoreMistakenWordDescription,
                              CommandStringId::RichEditCommandIgnoreMistakenWordMenuCaption> {
 public:
  using CommandWithTexts::CommandWithTexts;
  RichEditCommandId Id() const override { return RichEditCommandId::IgnoreMisspelling; }

 protected:
  bool IsCommandEnabled() override;
  void ExecuteCore() override;
};

class IgnoreAllMisspellingsCommand final
    : public CommandWithTexts<SpellCheckerCommandBase,
                              CommandStringId::RichEditCommandIgnoreAllMistakenWordsDescription,
                              CommandStringId::RichEditCommandIgnoreAllMistakenWordsMenuCaption> {
 public:
  using CommandWithTexts::CommandWithTexts;
  RichEditCommandId Id() const override { return RichEditCommandId::IgnoreAllMisspellings; }

 protected:
  bool IsCommandEnabled() override;
  void ExecuteCore() override;
};

class AddWordToDictionaryCommand final
    : public CommandWithTexts<SpellCheckerCommandBase,
                              CommandStringId::RichEditCommandAddWordToDictionaryDescription,
                              CommandStringId::RichEditCommandAddWordToDictionaryMenuCaption> {
 public:
  using CommandWithTexts::CommandWithTexts;
  RichEditCommandId Id() const override { return RichEditCommandId::AddWordToDictionary; }

 protected:
  bool IsCommandEnabled() override;
  void ExecuteCore() override;
};

// The checker's check of the whole document, with its dialog.
class CheckSpellingCommand final
    : public CommandWithTexts<SpellCheckerCommandBase,
                              CommandStringId::RichEditCommandShowSpellingDialogDescription,
                              CommandStringId::RichEditCommandShowSpellingDialogMenuCaption> {
 public:
  using CommandWithTexts::CommandWithTexts;
  RichEditCommandId Id() const override { return RichEditCommandId::CheckSpelling; }
  std::u16string GetImageName() const override { return u"RichEdit\\SpellCheck.png"; }

 protected:
  bool IsCommandEnabled() override { return true; }
  void ExecuteCore() override;
};

}  // namespace qw
