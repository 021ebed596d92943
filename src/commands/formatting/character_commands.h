// The character formatting commands of the font group, the keyboard and the context menu: font
// name, size and colours, the bold, italic, underline, strikeout and script toggles and the four
// size steppers. Each sets one run value over every selection item inside one model update (one
// undo step). A caret inside a word acts on the whole word; any other caret changes only what is
// typed next (and the paragraph mark when it stands before it). The UI state shows the
// selection's common value, or the caret's input formatting for an empty selection.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "commands/core/command_texts.h"
#include "commands/core/view_commands.h"
#include "commands/navigation/selection_command.h"
#include "model/core/character_formatting_script.h"
#include "model/core/utils_types.h"
#include "model/formatting/character_formatting_info.h"
#include "model/story_formatting/story_property_modifiers.h"

namespace qw {

class InputPosition;

// Character changes over the selection, and the rule of their UI state: the character
// formatting capability and every item's expanded range editable.
class ChangeCharacterPropertiesCommandBase : public SelectionBasedPropertyChangeCommandBase {
 public:
  using SelectionBasedPropertyChangeCommandBase::SelectionBasedPropertyChangeCommandBase;

 protected:
  void UpdateUIStateCore(ICommandUIState& state) override;

  // A non-empty range changes its runs (the caret's input formatting is then read anew); an
  // empty one changes the paragraph mark it stands before and what is typed next.
  virtual DocumentModelChangeActions ApplyToCharacters(int32_t start, int32_t end,
                                                       RunPropertyModifierBase& modifier);
  virtual void ApplyToInputPosition(RunPropertyModifierBase& modifier) = 0;

  // The caret's input position at the caret; null without an active view.
  InputPosition* CaretInputPosition() const;
};

// Sets a value of type T; the selection's current value is read with the same modifier.
template <typename T>
class ChangeCharacterFormattingCommandBase : public ChangeCharacterPropertiesCommandBase {
 public:
  using ChangeCharacterPropertiesCommandBase::ChangeCharacterPropertiesCommandBase;

  // The value every item shares (true), else the first item's first run's value (false). An
  // empty single item shows the caret's input formatting.
  bool GetCurrentValue(T& value);

 protected:
  DocumentModelChangeActions ModifyDocumentModel(const DocumentModelPosition& start,
                                                 const DocumentModelPosition& end,
                                                 ICommandUIState& state) override {
    const std::unique_ptr<RunPropertyModifier<T>> modifier = CreateRunModifier(state);
    return ApplyToCharacters(start.LogPosition(), end.LogPosition(), *modifier);
  }
  void ApplyToInputPosition(RunPropertyModifierBase& modifier) override;
  virtual std::unique_ptr<RunPropertyModifier<T>> CreateRunModifier(
      const ICommandUIState& state) const = 0;
  virtual bool ReadRunsValue(int32_t start, int32_t length, const RunPropertyModifier<T>& modifier,
                             T& value) const;
};

// Checked when the selection's common value is the command's; executing a checked state turns
// the value off.
template <typename T>
class ToggleChangeCharacterFormattingCommandBase : public ChangeCharacterFormattingCommandBase<T> {
 public:
  using ChangeCharacterFormattingCommandBase<T>::ChangeCharacterFormattingCommandBase;

 protected:
  void UpdateUIStateCore(ICommandUIState& state) override {
    ChangeCharacterFormattingCommandBase<T>::UpdateUIStateCore(state);
    state.SetChecked(ComputeChecked());
  }
  virtual bool MatchesCheckedValue(const T& value) const = 0;
  bool ComputeChecked() {
    T value{};
    return this->GetCurrentValue(value) && MatchesCheckedValue(value);
  }
};

// Value commands ---------------------------------------------------------------------------------

class ChangeFontNameCommand final
    : public CommandWithTexts<ChangeCharacterFormattingCommandBase<std::u16string>,
                              CommandStringId::RichEditCommandChangeFontNameDescription,
                              CommandStringId::RichEditCommandChangeFontNameMenuCaption> {
 public:
  using CommandWithTexts::CommandWithTexts;
  RichEditCommandId Id() const override { return RichEditCommandId::ChangeFontName; }
  std::u16string GetImageName() const override { return u"Format\\ChangeFontStyle.png"; }
  std::unique_ptr<ICommandUIState> CreateDefaultCommandUIState() override;

 protected:
  void UpdateUIStateCore(ICommandUIState& state) override;
  std::unique_ptr<RunPropertyModifier<std::u16string>> CreateRunModifier(
      const ICommandUIState& state) const override;
};

// The size box's empty value arrives as -1 (or 0): such a value changes nothing rather than
// shrinking the text to the smallest size.
class ChangeFontSizeCommand final
    : public CommandWithTexts<ChangeCharacterFormattingCommandBase<float>,
                              CommandStringId::RichEditCommandChangeFontSizeDescription,
                              CommandStringId::RichEditCommandChangeFontSizeMenuCaption> {
 public:
  using CommandWithTexts::CommandWithTexts;
  RichEditCommandId Id() const override { return RichEditCommandId::ChangeFontSize; }
  std::u16string GetImageName() const override { return u"Format\\FontSize.png"; }
  std::unique_ptr<ICommandUIState> CreateDefaultCommandUIState() override;

 protected:
  void UpdateUIStateCore(ICommandUIState& state) override;
  bool ValidateUIState(const ICommandUIState& state) const override;
  std::unique_ptr<RunPropertyModifier<float>> CreateRunModifier(
      const ICommandUIState& state) const override;
};

// The two colours show the first run's colour also on a mixed selection.
class ChangeColorCommandBase : public ChangeCharacterFormattingCommandBase<AlphaColor> {
 public:
  using ChangeCharacterFormattingCommandBase::ChangeCharacterFormattingCommandBase;
  std::unique_ptr<ICommandUIState> CreateDefaultCommandUIState() override;

 protected:
  void UpdateUIStateCore(ICommandUIState& state) override;
};

class ChangeFontColorCommand final
    : public CommandWithTexts<ChangeColorCommandBase,
                              CommandStringId::RichEditCommandChangeFontColorDescription,
                              CommandStringId::RichEditCommandChangeFontColorMenuCaption> {
 public:
  using CommandWithTexts::CommandWithTexts;
  RichEditCommandId Id() const override { return RichEditCommandId::ChangeFontForeColor; }
  std::u16string GetImageName() const override { return u"RichEdit\\FontColor.png"; }

 protected:
  std::unique_ptr<RunPropertyModifier<AlphaColor>> CreateRunModifier(
      const ICommandUIState& state) const override;
};

class ChangeFontBackColorCommand final
    : public CommandWithTexts<ChangeColorCommandBase,
                              CommandStringId::RichEditCommandHighlightTextDescription,
                              CommandStringId::RichEditCommandHighlightTextMenuCaption> {
 public:
  using CommandWithTexts::CommandWithTexts;
  RichEditCommandId Id() const override { return RichEditCommandId::ChangeFontBackColor; }
  std::u16string GetImageName() const override { return u"RichEdit\\Highlight.png"; }

 protected:
  std::unique_ptr<RunPropertyModifier<AlphaColor>> CreateRunModifier(
      const ICommandUIState& state) const override;
};

// Ending a selection with the mouse could apply the highlight; no such mode is on, so the
// command only shows the highlight command's state and applies nothing.
class ChangeFontBackColorByMouseCommand final : public RichEditCommand {
 public:
  explicit ChangeFontBackColorByMouseCommand(IRichEditControl& control);
  ~ChangeFontBackColorByMouseCommand() override;
  static bool IsChangeByMouse() { return false; }
  std::u16string GetDescription() const override { return {}; }
  std::u16string GetMenuCaption() const override { return {}; }
  std::unique_ptr<ICommandUIState> CreateDefaultCommandUIState() override;
  void ForceExecute(ICommandUIState& state) override;

 protected:
  void UpdateUIStateCore(ICommandUIState& state) override;
  virtual void ExecuteByMouse() {}

 private:
  std::unique_ptr<ChangeFontBackColorCommand> internal_command_;
};

// Toggles -----------------------------------------------------------------------------------------

// Bold and italic: executing sets the negation of the state's Checked.
class ToggleCharacterFormattingBoolPropertyCommand
    : public ToggleChangeCharacterFormattingCommandBase<bool> {
 public:
  using ToggleChangeCharacterFormattingCommandBase::ToggleChangeCharacterFormattingCommandBase;

 protected:
  bool MatchesCheckedValue(const bool& value) const override { return value; }
};

class ToggleFontBoldCommand final
    : public CommandWithTexts<ToggleCharacterFormattingBoolPropertyCommand,
                              CommandStringId::RichEditCommandToggleFontBoldDescription,
                              CommandStringId::RichEditCommandToggleFontBoldMenuCaption> {
 public:
  using CommandWithTexts::CommandWithTexts;
  RichEditCommandId Id() const override { return RichEditCommandId::ToggleFontBold; }
  std::u16string GetImageName() const override { return u"Format\\Bold.png"; }

 protected:
  std::unique_ptr<RunPropertyModifier<bool>> CreateRunModifier(
      const ICommandUIState& state) const override;
};

class ToggleFontItalicCommand final
    : public CommandWithTexts<ToggleCharacterFormattingBoolPropertyCommand,
                              CommandStringId::RichEditCommandToggleFontItalicDescription,
                              CommandStringId::RichEditCommandToggleFontItalicMenuCaption> {
 public:
  using CommandWithTexts::CommandWithTexts;
  RichEditCommandId Id() const override { return RichEditCommandId::ToggleFontItalic; }
  std::u16string GetImageName() const override { return u"Format\\Italic.png"; }

 protected:
  std::unique_ptr<RunPropertyModifier<bool>> CreateRunModifier(
      const ICommandUIState& state) const override;
};

// Checked only for exactly its own underline; a checked state removes the underline.
class ToggleFontUnderlineCommandBase
    : public ToggleChangeCharacterFormattingCommandBase<UnderlineType> {
 public:
  using ToggleChangeCharacterFormattingCommandBase::ToggleChangeCharacterFormattingCommandBase;
  virtual UnderlineType GetUnderlineType() const = 0;

 protected:
  bool MatchesCheckedValue(const UnderlineType& value) const override {
    return value == GetUnderlineType();
  }
  std::unique_ptr<RunPropertyModifier<UnderlineType>> CreateRunModifier(
      const ICommandUIState& state) const override;
};

class ToggleFontUnderlineCommand final
    : public CommandWithTexts<ToggleFontUnderlineCommandBase,
                              CommandStringId::RichEditCommandToggleFontUnderlineDescription,
                              CommandStringId::RichEditCommandToggleFontUnderlineMenuCaption> {
 public:
  using CommandWithTexts::CommandWithTexts;
  RichEditCommandId Id() const override { return RichEditCommandId::ToggleFontUnderline; }
  std::u16string GetImageName() const override { return u"Format\\Underline.png"; }
  UnderlineType GetUnderlineType() const override { return UnderlineType::Single; }
};

class ToggleFontDoubleUnderlineCommand final
    : public CommandWithTexts<
          ToggleFontUnderlineCommandBase,
          CommandStringId::RichEditCommandToggleFontDoubleUnderlineDescription,
          CommandStringId::RichEditCommandToggleFontDoubleUnderlineMenuCaption> {
 public:
  using CommandWithTexts::CommandWithTexts;
  RichEditCommandId Id() const override { return RichEditCommandId::ToggleFontDoubleUnderline; }
  std::u16string GetImageName() const override { return u"Format\\UnderlineDouble.png"; }
  UnderlineType GetUnderlineType() const override { return UnderlineType::Double; }
};

class ToggleFontStrikeoutCommandBase
    : public ToggleChangeCharacterFormattingCommandBase<StrikeoutType> {
 public:
  using ToggleChangeCharacterFormattingCommandBase::ToggleChangeCharacterFormattingCommandBase;
  virtual StrikeoutType GetStrikeoutType() const = 0;

 protected:
  bool MatchesCheckedValue(const StrikeoutType& value) const override {
    return value == GetStrikeoutType();
  }
  std::unique_ptr<RunPropertyModifier<StrikeoutType>> CreateRunModifier(
      const ICommandUIState& state) const override;
};

class ToggleFontStrikeoutCommand final
    : public CommandWithTexts<ToggleFontStrikeoutCommandBase,
                              CommandStringId::RichEditCommandToggleFontStrikeoutDescription,
                              CommandStringId::RichEditCommandToggleFontStrikeoutMenuCaption> {
 public:
  using CommandWithTexts::CommandWithTexts;
  RichEditCommandId Id() const override { return RichEditCommandId::ToggleFontStrikeout; }
  std::u16string GetImageName() const override { return u"Format\\Strikeout.png"; }
  StrikeoutType GetStrikeoutType() const override { return StrikeoutType::Single; }
};

class ToggleFontDoubleStrikeoutCommand final
    : public CommandWithTexts<
          ToggleFontStrikeoutCommandBase,
          CommandStringId::RichEditCommandToggleFontDoubleStrikeoutDescription,
          CommandStringId::RichEditCommandToggleFontDoubleStrikeoutMenuCaption> {
 public:
  using CommandWithTexts::CommandWithTexts;
  RichEditCommandId Id() const override { return RichEditCommandId::ToggleFontDoubleStrikeout; }
  std::u16string GetImageName() const override { return u"Format\\StrikeoutDouble.png"; }
  StrikeoutType GetStrikeoutType() const override { return StrikeoutType::Double; }
};

// Superscript and subscript: a checked state returns the text to the normal baseline.
class ToggleFontScriptCommandBase
    : public ToggleChangeCharacterFormattingCommandBase<CharacterFormattingScript> {
 public:
  using ToggleChangeCharacterFormattingCommandBase::ToggleChangeCharacterFormattingCommandBase;
  virtual CharacterFormattingScript GetScript() const = 0;

 protected:
  bool MatchesCheckedValue(const CharacterFormattingScript& value) const override {
    return value == GetScript();
  }
  std::unique_ptr<RunPropertyModifier<CharacterFormattingScript>> CreateRunModifier(
      const ICommandUIState& state) const override;
};

class ToggleFontSuperscriptCommand final
    : public CommandWithTexts<ToggleFontScriptCommandBase,
                              CommandStringId::RichEditCommandFontSuperscriptDescription,
                              CommandStringId::RichEditCommandFontSuperscriptMenuCaption> {
 public:
  using CommandWithTexts::CommandWithTexts;
  RichEditCommandId Id() const override { return RichEditCommandId::ToggleFontSuperscript; }
  std::u16string GetImageName() const override { return u"Format\\Superscript.png"; }
  CharacterFormattingScript GetScript() const override {
    return CharacterFormattingScript::Superscript;
  }
};

class ToggleFontSubscriptCommand final
    : public CommandWithTexts<ToggleFontScriptCommandBase,
                              CommandStringId::RichEditCommandFontSubscriptDescription,
                              CommandStringId::RichEditCommandFontSubscriptMenuCaption> {
 public:
  using CommandWithTexts::CommandWithTexts;
  RichEditCommandId Id() const override { return RichEditCommandId::ToggleFontSubscript; }
  std::u16string GetImageName() const override { return u"Format\\Subscript.png"; }
  CharacterFormattingScript GetScript() const override {
    return CharacterFormattingScript::Subscript;
  }
};

// Size steppers: each run steps from its own size, so a mixed selection keeps its differences.
class FontSizeStepCommandBase : public ChangeCharacterFormattingCommandBase<int32_t> {
 public:
  using ChangeCharacterFormattingCommandBase::ChangeCharacterFormattingCommandBase;
};

// Grow Font: the next size of the control's ladder.
class IncreaseFontSizeCommand final
    : public CommandWithTexts<FontSizeStepCommandBase,
                              CommandStringId::RichEditCommandIncreaseFontSizeDescription,
                              CommandStringId::RichEditCommandIncreaseFontSizeMenuCaption> {
 public:
  using CommandWithTexts::CommandWithTexts;
  RichEditCommandId Id() const override { return RichEditCommandId::IncreaseFontSize; }
  std::u16string GetImageName() const override { return u"Format\\FontSizeIncrease.png"; }

 protected:
  std::unique_ptr<RunPropertyModifier<int32_t>> CreateRunModifier(
      const ICommandUIState& state) const override;
};

// Shrink Font: the previous size of the ladder.
class DecreaseFontSizeCommand final
    : public CommandWithTexts<FontSizeStepCommandBase,
                              CommandStringId::RichEditCommandDecreaseFontSizeDescription,
                              CommandStringId::RichEditCommandDecreaseFontSizeMenuCaption> {
 public:
  using CommandWithTexts::CommandWithTexts;
  RichEditCommandId Id() const override { return RichEditCommandId::DecreaseFontSize; }
  std::u16string GetImageName() const override { return u"Format\\FontSizeDecrease.png"; }

 protected:
  std::unique_ptr<RunPropertyModifier<int32_t>> CreateRunModifier(
      const ICommandUIState& state) const override;
};

// One point up, cut to whole points.
class IncrementFontSizeCommand final
    : public CommandWithTexts<FontSizeStepCommandBase,
                              CommandStringId::RichEditCommandIncrementFontSizeDescription,
                              CommandStringId::RichEditCommandIncrementFontSizeMenuCaption> {
 public:
  using CommandWithTexts::CommandWithTexts;
  RichEditCommandId Id() const override { return RichEditCommandId::IncrementFontSize; }

 protected:
  std::unique_ptr<RunPropertyModifier<int32_t>> CreateRunModifier(
      const ICommandUIState& state) const override;
};

// Half a point down.
class DecrementFontSizeCommand final
    : public CommandWithTexts<FontSizeStepCommandBase,
                              CommandStringId::RichEditCommandDecrementFontSizeDescription,
                              CommandStringId::RichEditCommandDecrementFontSizeMenuCaption> {
 public:
  using CommandWithTexts::CommandWithTexts;
  RichEditCommandId Id() const override { return RichEditCommandId::DecrementFontSize; }

 protected:
  std::unique_ptr<RunPropertyModifier<int32_t>> CreateRunModifier(
      const ICommandUIState& state) const override;
};

extern template class ChangeCharacterFormattingCommandBase<std::u16string>;
extern template class ChangeCharacterFormattingCommandBase<float>;
extern template class ChangeCharacterFormattingCommandBase<AlphaColor>;
extern template class ChangeCharacterFormattingCommandBase<int32_t>;
extern template class ChangeCharacterFormattingCommandBase<bool>;
extern template class ChangeCharacterFormattingCommandBase<UnderlineType>;
extern template class ChangeCharacterFormattingCommandBase<StrikeoutType>;
extern template class ChangeCharacterFormattingCommandBase<CharacterFormattingScript>;

}  // namespace qw
