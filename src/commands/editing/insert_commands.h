// Typing and the insertion of characters, paragraphs and breaks at the caret. Each user-level
// command is a TransactedInsertObjectCommand (the selection goes first, then the core, one undo
// step); the cores change the model in ModifyModelAtCaret.
//
// Text goes in at the caret's input position, with the character formatting the user chose at a
// collapsed caret; without one (no view, or a call through the API) at the selection's end.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "commands/core/command.h"
#include "commands/core/command_texts.h"
#include "commands/editing/insert_object_command.h"
#include "model/formatting/tab_formatting_info.h"
#include "model/story/input_position.h"
#include "model/ui_values/ui_property_records.h"

namespace qw {

class Paragraph;

// Text cores -----------------------------------------------------------------------------------

class InsertTextCoreBaseCommand : public InsertObjectCommandBase {
 public:
  using InsertObjectCommandBase::InsertObjectCommandBase;
  // Nothing goes in before a run that the caret may not stand before.
  void ModifyModelAtCaret() override;

 protected:
  // Autocorrect runs for what the user typed, not for calls through the API.
  virtual bool ShouldApplyAutoCorrect() const;
  virtual std::u16string GetInsertedText() const = 0;
  virtual void InsertTextAtCaret();
  // Breaks end the typing merge on both sides, so they stay runs of their own.
  virtual bool ShouldResetMerging() const { return false; }
  virtual void AfterInsertText(int32_t /*log_position*/, int32_t /*length*/) {}
};

class InsertTextCoreCommand
    : public CommandWithTexts<InsertTextCoreBaseCommand,
                              CommandStringId::RichEditCommandInsertTextDescription,
                              CommandStringId::RichEditCommandInsertTextMenuCaption> {
 public:
  InsertTextCoreCommand(IRichEditControl& control, std::u16string text = {})
      : CommandWithTexts(control), text_(std::move(text)) {}
  const std::u16string& Text() const { return text_; }
  void SetText(std::u16string value) { text_ = std::move(value); }

 protected:
  std::u16string GetInsertedText() const override { return text_; }
  // Enabled with a text to insert, on an editable control, where the selection may be edited.
  void UpdateUIStateCore(ICommandUIState& state) override;

 private:
  std::u16string text_;
};

// Typing in overtype mode: the inserted text replaces as many characters after it, within the
// same run of text and inline objects (never past a paragraph end or a field boundary).
class OvertypeTextCoreCommand final
    : public CommandWithTexts<InsertTextCoreCommand,
                              CommandStringId::RichEditCommandOvertypeTextDescription,
                              CommandStringId::RichEditCommandOvertypeTextMenuCaption> {
 public:
  using CommandWithTexts::CommandWithTexts;
  bool CanEditSelection() const override;
  // How many of `length` characters from the position may be typed over.
  int32_t GetOvertypeLength(int32_t log_position, int32_t length) const;
  // Off while the text replaces a selection: it then takes the selection's place alone.
  void SetTypesOver(bool value) { types_over_ = value; }

 protected:
  void AfterInsertText(int32_t log_position, int32_t length) override;

 private:
  bool types_over_ = true;
};

// One character.
class InsertSpecialCharacterCommandBase : public InsertTextCoreBaseCommand {
 public:
  using InsertTextCoreBaseCommand::InsertTextCoreBaseCommand;
  virtual char16_t GetSpecialCharacter() const = 0;

 protected:
  std::u16string GetInsertedText() const override {
    return std::u16string(1, GetSpecialCharacter());
  }
};

// The character cores; each names its character and its texts.
#define QW_SPECIAL_CHARACTER_CORE(Name, Character, ResetsMerging)               \
  class Name final : public InsertSpecialCharacterCommandBase {                 \
   public:                                                                      \
    using InsertSpecialCharacterCommandBase::InsertSpecialCharacterCommandBase; \
    char16_t GetSpecialCharacter() const override { return Character; }         \
    std::u16string GetDescription() const override;                             \
    std::u16string GetMenuCaption() const override;                             \
    std::u16string GetImageName() const override;                               \
                                                                                \
   protected:                                                                   \
    bool ShouldResetMerging() const override { return ResetsMerging; }          \
    void UpdateUIStateCore(ICommandUIState& state) override;                    \
  };
QW_SPECIAL_CHARACTER_CORE(InsertLineBreakCoreCommand, u'\u000B', false)
QW_SPECIAL_CHARACTER_CORE(InsertPageBreakCoreCommand, u'\u000C', true)
QW_SPECIAL_CHARACTER_CORE(InsertColumnBreakCoreCommand, u'\u000E', true)
QW_SPECIAL_CHARACTER_CORE(InsertNonBreakingSpaceCoreCommand, u'\u00A0', false)
QW_SPECIAL_CHARACTER_CORE(InsertEnDashCoreCommand, u'\u2013', false)
QW_SPECIAL_CHARACTER_CORE(InsertEmDashCoreCommand, u'\u2014', false)
QW_SPECIAL_CHARACTER_CORE(InsertCopyrightSymbolCoreCommand, u'\u00A9', false)
QW_SPECIAL_CHARACTER_CORE(InsertRegisteredTrademarkSymbolCoreCommand, u'\u00AE', false)
QW_SPECIAL_CHARACTER_CORE(InsertTrademarkSymbolCoreCommand, u'\u2122', false)
QW_SPECIAL_CHARACTER_CORE(InsertEllipsisCoreCommand, u'\u2026', false)
#undef QW_SPECIAL_CHARACTER_CORE

// Ctrl+Tab and the Tab key outside tables: the options' tab marker (a tab character by default).
class InsertTabCoreCommand final : public InsertSpecialCharacterCommandBase {
 public:
  using InsertSpecialCharacterCommandBase::InsertSpecialCharacterCommandBase;
  char16_t GetSpecialCharacter() const override { return u'\t'; }
  std::u16string GetDescription() const override;
  std::u16string GetMenuCaption() const override;
  std::u16string GetImageName() const override;

 protected:
  std::u16string GetInsertedText() const override;
  void UpdateUIStateCore(ICommandUIState& state) override;
};

// The state through which the symbol dialog hands its choice to the command: a character, and a
// font for that character alone.
class InsertSymbolCommandUIState final : public DefaultCommandUIState {
 public:
  const SymbolProperties& Value() const { return value_; }
  void SetValue(const SymbolProperties& value) { value_ = value; }

 private:
  // Until the dialog chooses, no character (0): the command then inserts nothing, where the
  // dialog's own default would be a space.
  SymbolProperties value_{.unicode_char = 0};
};

class InsertSymbolCoreCommand final
    : public CommandWithTexts<InsertTextCoreBaseCommand,
                              CommandStringId::RichEditCommandInsertSymbolDescription,
                              CommandStringId::RichEditCommandInsertSymbolMenuCaption> {
 public:
  using CommandWithTexts::CommandWithTexts;
  std::unique_ptr<ICommandUIState> CreateDefaultCommandUIState() override;
  // Only a symbol state carries a symbol; any other state does nothing.
  void ForceExecute(ICommandUIState& state) override;
  void ModifyModelAtCaret() override;

 protected:
  std::u16string GetInsertedText() const override;
  bool ShouldApplyAutoCorrect() const override { return false; }
  void UpdateUIStateCore(ICommandUIState& state) override;

 private:
  SymbolProperties symbol_info_{.unicode_char = 0};  // no character: nothing to insert
};

// Paragraph cores ------------------------------------------------------------------------------

class InsertParagraphCoreCommand
    : public CommandWithTexts<InsertObjectCommandBase,
                              CommandStringId::RichEditCommandInsertParagraphDescription,
                              CommandStringId::RichEditCommandInsertParagraphMenuCaption> {
 public:
  using CommandWithTexts::CommandWithTexts;
  ~InsertParagraphCoreCommand() override;
  void ModifyModelAtCaret() override;

 protected:
  // The caret's input position is kept across the Enter: the formatting chosen at the caret
  // survives it.
  void BeforeUpdate() override;
  void AfterUpdate() override;
  void UpdateUIStateCore(ICommandUIState& state) override;
  virtual bool ShouldApplyAutoCorrect() const;

 private:
  // A paragraph opened at the very start of a table goes in front of the table.
  void MoveParagraphOutOfTable(int32_t position, Paragraph& paragraph);

  std::unique_ptr<InputPosition> old_input_position_;
};

// Before a page or column break: a paragraph only when the caret's paragraph holds text.
class InsertParagraphIntoNonEmptyParagraphCoreCommand final : public InsertParagraphCoreCommand {
 public:
  using InsertParagraphCoreCommand::InsertParagraphCoreCommand;

 protected:
  void UpdateUIStateCore(ICommandUIState& state) override;
};

// The user-level commands ----------------------------------------------------------------------

// A transacted insertion whose insert child is a new `Core`.
template <class Core>
class TransactedInsertCommandOf : public TransactedInsertObjectCommand {
 public:
  explicit TransactedInsertCommandOf(IRichEditControl& control)
      : TransactedInsertObjectCommand(control) {
    CreateCommands();
  }

 protected:
  std::unique_ptr<Command> CreateInsertChildCommand() override {
    return std::make_unique<Core>(RichEditControl());
  }
};

// Typing. The caller sets Text and executes.
class InsertTextCommand : public TransactedInsertObjectCommand {
 public:
  explicit InsertTextCommand(IRichEditControl& control, std::u16string text = {});
  RichEditCommandId Id() const override { return RichEditCommandId::InsertText; }
  std::u16string Text() const;
  void SetText(std::u16string value);

 protected:
  struct DeferCommands {};
  InsertTextCommand(IRichEditControl& control, DeferCommands)
      : TransactedInsertObjectCommand(control) {}
  std::unique_ptr<Command> CreateInsertChildCommand() override;
};

class OvertypeTextCommand final : public InsertTextCommand {
 public:
  explicit OvertypeTextCommand(IRichEditControl& control, std::u16string text = {});
  RichEditCommandId Id() const override { return RichEditCommandId::OvertypeText; }
  // Text typed over a selection replaces the selection and no character after it.
  void ForceExecute(ICommandUIState& state) override;

 protected:
  std::unique_ptr<Command> CreateInsertChildCommand() override;
};

#define QW_TRANSACTED_INSERT(Name, Core, CommandId)                                \
  class Name final : public TransactedInsertCommandOf<Core> {                      \
   public:                                                                         \
    using TransactedInsertCommandOf<Core>::TransactedInsertCommandOf;              \
    RichEditCommandId Id() const override { return RichEditCommandId::CommandId; } \
  };
QW_TRANSACTED_INSERT(InsertParagraphCommand, InsertParagraphCoreCommand, InsertParagraph)
QW_TRANSACTED_INSERT(InsertLineBreakCommand, InsertLineBreakCoreCommand, InsertLineBreak)
QW_TRANSACTED_INSERT(InsertNonBreakingSpaceCommand, InsertNonBreakingSpaceCoreCommand,
                     InsertNonBreakingSpace)
QW_TRANSACTED_INSERT(InsertEnDashCommand, InsertEnDashCoreCommand, InsertEnDash)
QW_TRANSACTED_INSERT(InsertEmDashCommand, InsertEmDashCoreCommand, InsertEmDash)
QW_TRANSACTED_INSERT(InsertCopyrightSymbolCommand, InsertCopyrightSymbolCoreCommand,
                     InsertCopyrightSymbol)
QW_TRANSACTED_INSERT(InsertRegisteredTrademarkSymbolCommand,
                     InsertRegisteredTrademarkSymbolCoreCommand, InsertRegisteredTrademarkSymbol)
QW_TRANSACTED_INSERT(InsertTrademarkSymbolCommand, InsertTrademarkSymbolCoreCommand,
                     InsertTrademarkSymbol)
QW_TRANSACTED_INSERT(InsertEllipsisCommand, InsertEllipsisCoreCommand, InsertEllipsis)
QW_TRANSACTED_INSERT(InsertTabCommand, InsertTabCoreCommand, InsertTab)
#undef QW_TRANSACTED_INSERT

// A page or column break: a paragraph first when the caret's paragraph holds text, then the
// break character. The break core is the insert command.
template <class Core>
class InsertBreakCommandOf : public TransactedInsertObjectCommand {
 public:
  explicit InsertBreakCommandOf(IRichEditControl& control)
      : TransactedInsertObjectCommand(control) {
    CreateCommands();
  }
  Command* GetInsertCommand() const override {
    return Commands().size() < 3 ? nullptr : Commands()[2].get();
  }

 protected:
  std::unique_ptr<Command> CreateInsertChildCommand() override {
    return std::make_unique<Core>(RichEditControl());
  }
  void AddInsertCommand() override {
    AddCommand(
        std::make_unique<InsertParagraphIntoNonEmptyParagraphCoreCommand>(RichEditControl()));
    TransactedInsertObjectCommand::AddInsertCommand();
  }
};

class InsertPageBreakCommand final : public InsertBreakCommandOf<InsertPageBreakCoreCommand> {
 public:
  using InsertBreakCommandOf<InsertPageBreakCoreCommand>::InsertBreakCommandOf;
  RichEditCommandId Id() const override { return RichEditCommandId::InsertPageBreak; }
};

class InsertColumnBreakCommand final : public InsertBreakCommandOf<InsertColumnBreakCoreCommand> {
 public:
  using InsertBreakCommandOf<InsertColumnBreakCoreCommand>::InsertBreakCommandOf;
  RichEditCommandId Id() const override { return RichEditCommandId::InsertColumnBreak; }
};

// The symbol dialog's command: its state carries the symbol to the core.
class InsertSymbolCommand final : public TransactedInsertCommandOf<InsertSymbolCoreCommand> {
 public:
  using TransactedInsertCommandOf<InsertSymbolCoreCommand>::TransactedInsertCommandOf;
  std::unique_ptr<ICommandUIState> CreateDefaultCommandUIState() override;
};

// The drop-down that holds the break commands; it does nothing itself.
class InsertBreakCommand final
    : public CommandWithTexts<RichEditMenuItemSimpleCommand,
                              CommandStringId::RichEditCommandInsertBreakDescription,
                              CommandStringId::RichEditCommandInsertBreakMenuCaption> {
 public:
  using CommandWithTexts::CommandWithTexts;
  RichEditCommandId Id() const override { return RichEditCommandId::InsertBreak; }

 protected:
  void ExecuteCore() override {}
  void UpdateUIStateCore(ICommandUIState& state) override;
};

// Adds a tab stop to every selected paragraph (the ruler's click).
class InsertTabToParagraphCommand final
    : public CommandWithTexts<SelectionBasedPropertyChangeCommandBase,
                              CommandStringId::RichEditCommandInsertTabToParagraphDescription,
                              CommandStringId::RichEditCommandInsertTabToParagraphMenuCaption> {
 public:
  InsertTabToParagraphCommand(IRichEditControl& control, const TabInfo& tab)
      : CommandWithTexts(control), tab_(tab) {}

 protected:
  DocumentModelPosition CalculateStartPosition(const SelectionItem& item,
                                               bool allow_expanding) const override;
  DocumentModelPosition CalculateEndPosition(const SelectionItem& item,
                                             bool allow_expanding) const override;
  DocumentModelChangeActions ModifyDocumentModel(const DocumentModelPosition& start,
                                                 const DocumentModelPosition& end,
                                                 ICommandUIState& state) override;
  void UpdateUIStateCore(ICommandUIState& state) override;

 private:
  const TabInfo tab_;
};

}  // namespace qw
