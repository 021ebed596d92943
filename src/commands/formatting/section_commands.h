// Section formatting over the sections the selection touches (a caret changes its own section),
// and the Line Numbers drop-down with its four choices: None, Continuous, Restart Each Page and
// Restart Each Section. A choice is checked when every selected section has it; in a header,
// footer, text box or comment none is.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "commands/core/command_texts.h"
#include "commands/core/simple_command.h"
#include "commands/navigation/selection_command.h"
#include "model/core/api_enums.h"
#include "model/document/property_modifiers.h"

namespace qw {

// Runs one modifier over the sections of the selected range. A derived command supplies just the
// modifier through CreateSectionModifier; the path from the selection to the sections is the same
// for each of them. T is the type of the section value, int32_t for the line numbering choices.
template <typename T>
class ChangeSectionFormattingCommandBase : public SelectionBasedPropertyChangeCommandBase {
 public:
  using SelectionBasedPropertyChangeCommandBase::SelectionBasedPropertyChangeCommandBase;

 protected:
  // The interval's two ends are reduced to log positions before they are passed on, so the run and
  // paragraph parts of start and end play no role here. The empty result reports no change actions
  // to the caller, unlike the text case commands, which hand back what ApplyToCharacters returns.
  DocumentModelChangeActions ModifyDocumentModel(const DocumentModelPosition& start,
                                                 const DocumentModelPosition& end,
                                                 ICommandUIState& state) override {
    // Built anew for each call from the current UI state and destroyed when the call ends, so
    // nothing may keep a reference to it.
    const std::unique_ptr<SectionPropertyModifier<T>> modifier = CreateSectionModifier(state);
    ApplySectionFormattingToRange(start.LogPosition(), end.LogPosition(), *modifier);
    return {};
  }
  // The sections capability, then whole editable sections under protection.
  void UpdateUIStateCore(ICommandUIState& state) override;
  // At least one character, so a caret reaches its section.
  void ApplySectionFormattingToRange(int32_t start, int32_t end,
                                     SectionPropertyModifierBase& modifier);
  // Must not return null: ModifyDocumentModel dereferences the result without testing it. A
  // command with nothing to apply cannot say so this way, as a text case command can.
  virtual std::unique_ptr<SectionPropertyModifier<T>> CreateSectionModifier(
      const ICommandUIState& state) = 0;
};

// Adds the checked state to the base. Applying is inherited unchanged, so executing a choice that
// is already checked sets the same value again and does not switch it off.
template <typename T>
class ToggleChangeSectionFormattingCommandBase : public ChangeSectionFormattingCommandBase<T> {
 public:
  using ChangeSectionFormattingCommandBase<T>::ChangeSectionFormattingCommandBase;

 protected:
  void UpdateUIStateCore(ICommandUIState& state) override;
  bool ComputeChecked();
  bool RangeMatchesCheckedValue(int32_t start, int32_t end,
                                const SectionPropertyModifier<T>& modifier) const;
  // Decides for a single value whether it counts as this command's choice. The rule is left to the
  // derived class, so the range walk needs to know nothing about what T means.
  virtual bool MatchesCheckedValue(const T& value) const = 0;
};

// The value is a restart kind's ordinal or 255 for no line numbers.
class SetPredefinedSectionLineNumberingCommand
    : public ToggleChangeSectionFormattingCommandBase<int32_t> {
 public:
  using ToggleChangeSectionFormattingCommandBase::ToggleChangeSectionFormattingCommandBase;
  // Shares one int32_t with the restart ordinals, so no enumerator of RichEditLineNumberingRestart
  // may ever take the value 255; it could not be told from no numbering.
  static constexpr int32_t kNoLineNumbering = 255;
  // The one value in which the four choices differ. MatchesCheckedValue compares with it, so a new
  // choice needs only this, its Id and its texts.
  virtual int32_t GetLineNumberingValue() const = 0;

 protected:
  std::unique_ptr<SectionPropertyModifier<int32_t>> CreateSectionModifier(
      const ICommandUIState& state) override;
  // Plain equality: for the None choice a section value of 255 gives true and a restart ordinal
  // gives false. As the four values differ, one section value can match at most one choice.
  bool MatchesCheckedValue(const int32_t& value) const override {
    return value == GetLineNumberingValue();
  }
};

class SetSectionLineNumberingNoneCommand final
    : public CommandWithTexts<
          SetPredefinedSectionLineNumberingCommand,
          CommandStringId::RichEditCommandSetSectionLineNumberingNoneDescription,
          CommandStringId::RichEditCommandSetSectionLineNumberingNoneMenuCaption> {
 public:
  using CommandWithTexts::CommandWithTexts;
  RichEditCommandId Id() const override { return RichEditCommandId::SetSectionLineNumberingNone; }
  // The only choice whose value is not an enumerator, since having no line numbers is not a kind
  // of restart.
  int32_t GetLineNumberingValue() const override { return kNoLineNumbering; }
};

class SetSectionLineNumberingContinuousCommand final
    : public CommandWithTexts<
          SetPredefinedSectionLineNumberingCommand,
          CommandStringId::RichEditCommandSetSectionLineNumberingContinuousDescription,
          CommandStringId::RichEditCommandSetSectionLineNumberingContinuousMenuCaption> {
 public:
  using CommandWithTexts::CommandWithTexts;
  RichEditCommandId Id() const override {
    return RichEditCommandId::SetSectionLineNumberingContinuous;
  }
  int32_t GetLineNumberingValue() const override {
    // The cast brings the enumerator into the int32_t that section values are compared in. The
    // ordinal has to be the one the section modifier reports, or the choice would never show as
    // checked.
    return static_cast<int32_t>(RichEditLineNumberingRestart::Continuous);
  }
};

class SetSectionLineNumberingRestartNewPageCommand final
    : public CommandWithTexts<
          SetPredefinedSectionLineNumberingCommand,
          CommandStringId::RichEditCommandSetSectionLineNumberingRestartNewPageDescription,
          CommandStringId::RichEditCommandSetSectionLineNumberingRestartNewPageMenuCaption> {
 public:
  using CommandWithTexts::CommandWithTexts;
  RichEditCommandId Id() const override {
    return RichEditCommandId::SetSectionLineNumberingRestartNewPage;
  }
  int32_t GetLineNumberingValue() const override {
    return static_cast<int32_t>(RichEditLineNumberingRestart::NewPage);
  }
};

class SetSectionLineNumberingRestartNewSectionCommand final
    : public CommandWithTexts<
          SetPredefinedSectionLineNumberingCommand,
          CommandStringId::RichEditCommandSetSectionLineNumberingRestartNewSectionDescription,
          CommandStringId::RichEditCommandSetSectionLineNumberingRestartNewSectionMenuCaption> {
 public:
  using CommandWithTexts::CommandWithTexts;
  RichEditCommandId Id() const override {
    return RichEditCommandId::SetSectionLineNumberingRestartNewSection;
  }
  int32_t GetLineNumberingValue() const override {
    return static_cast<int32_t>(RichEditLineNumberingRestart::NewSection);
  }
};

// The drop-down itself: its texts, image and state; disabled where no section can be changed,
// a comment included.
class ChangeSectionLineNumberingCommand final
    : public CommandWithTexts<
          RichEditMenuItemSimpleCommand,
          CommandStringId::RichEditCommandChangeSectionLineNumberingDescription,
          CommandStringId::RichEditCommandChangeSectionLineNumberingMenuCaption> {
 public:
  using CommandWithTexts::CommandWithTexts;
  // This command derives from the plain menu item, not from the section bases above, so it
  // inherits neither their range handling nor their enabling rules.
  RichEditCommandId Id() const override { return RichEditCommandId::ChangeSectionLineNumbering; }
  // The doubled backslash is an escape: the name holds a single one between the folder and the
  // file.
  std::u16string GetImageName() const override { return u"RichEdit\\LineNumbering.png"; }

 protected:
  // Empty because opening the menu changes no section; the four choice commands do the work.
  void ExecuteCore() override {}
  void UpdateUIStateCore(ICommandUIState& state) override;
};

// Keeps each file that includes this header from instantiating the class for int32_t on its own.
// The members without a body here therefore need one matching explicit instantiation where their
// definitions are, and a command with another T needs its own pair of lines.
extern template class ChangeSectionFormattingCommandBase<int32_t>;
extern template class ToggleChangeSectionFormattingCommandBase<int32_t>;

}  // namespace qw
