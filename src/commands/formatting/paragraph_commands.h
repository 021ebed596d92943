// The paragraph formatting commands: the four alignment toggles, the three line-spacing presets,
// the explicit indents the horizontal ruler commits, and the application of a paragraph style.
// Each changes every paragraph the selection touches inside one model update (one undo step); a
// caret reaches the paragraph that holds it. A toggle is checked when every touched paragraph
// already has its value.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "commands/core/command_texts.h"
#include "commands/navigation/selection_command.h"
#include "model/formatting/paragraph_formatting_info.h"
#include "model/story_formatting/story_property_modifiers.h"

namespace qw {

class Paragraph;

template <typename T>
class ChangeParagraphFormattingCommandBase : public SelectionBasedPropertyChangeCommandBase {
 public:
  using SelectionBasedPropertyChangeCommandBase::SelectionBasedPropertyChangeCommandBase;

 protected:
  DocumentModelChangeActions ModifyDocumentModel(const DocumentModelPosition& start,
                                                 const DocumentModelPosition& end,
                                                 ICommandUIState& state) override {
    const std::unique_ptr<ParagraphPropertyModifier<T>> modifier = CreateParagraphModifier(state);
    ApplyToParagraphs(start.LogPosition(), end.LogPosition(), *modifier);
    return {};
  }
  // The paragraph formatting capability, then whole paragraphs editable under protection.
  void UpdateUIStateCore(ICommandUIState& state) override;
  virtual std::unique_ptr<ParagraphPropertyModifier<T>> CreateParagraphModifier(
      const ICommandUIState& state) = 0;
  // At least one character, so an empty item still reaches its paragraph.
  void ApplyToParagraphs(int32_t start, int32_t end, ParagraphPropertyModifierBase& modifier);
};

template <typename T>
class ToggleChangeParagraphFormattingCommandBase : public ChangeParagraphFormattingCommandBase<T> {
 public:
  using ChangeParagraphFormattingCommandBase<T>::ChangeParagraphFormattingCommandBase;

 protected:
  void UpdateUIStateCore(ICommandUIState& state) override {
    ChangeParagraphFormattingCommandBase<T>::UpdateUIStateCore(state);
    state.SetChecked(ComputeChecked());
  }
  virtual bool MatchesCheckedValue(const T& value) const = 0;
  // Every item's paragraphs share a value that matches.
  bool ComputeChecked();
  bool ReadParagraphsValue(int32_t start, int32_t length,
                           const ParagraphPropertyModifier<T>& modifier, T& value) const;
};

// Alignment ---------------------------------------------------------------------------------------

// Unchecked, the command's alignment; checked, back to Left (the Left toggle switches to
// Justify instead).
class ToggleParagraphAlignmentCommandBase
    : public ToggleChangeParagraphFormattingCommandBase<ParagraphAlignment> {
 public:
  using ToggleChangeParagraphFormattingCommandBase::ToggleChangeParagraphFormattingCommandBase;
  virtual ParagraphAlignment GetAlignment() const = 0;
  virtual ParagraphAlignment GetCheckedAlignment() const { return ParagraphAlignment::Left; }

 protected:
  bool MatchesCheckedValue(const ParagraphAlignment& value) const override {
    return value == GetAlignment();
  }
  std::unique_ptr<ParagraphPropertyModifier<ParagraphAlignment>> CreateParagraphModifier(
      const ICommandUIState& state) override;
};

class ToggleParagraphAlignmentLeftCommand final
    : public CommandWithTexts<ToggleParagraphAlignmentCommandBase,
                              CommandStringId::RichEditCommandParagraphAlignmentLeftDescription,
                              CommandStringId::RichEditCommandParagraphAlignmentLeftMenuCaption> {
 public:
  using CommandWithTexts::CommandWithTexts;
  RichEditCommandId Id() const override { return RichEditCommandId::ToggleParagraphAlignmentLeft; }
  std::u16string GetImageName() const override { return u"Format\\AlignLeft.png"; }
  ParagraphAlignment GetAlignment() const override { return ParagraphAlignment::Left; }
  ParagraphAlignment GetCheckedAlignment() const override { return ParagraphAlignment::Justify; }
};

class ToggleParagraphAlignmentCenterCommand final
    : public CommandWithTexts<ToggleParagraphAlignmentCommandBase,
                              CommandStringId::RichEditCommandParagraphAlignmentCenterDescription,
                              CommandStringId::RichEditCommandParagraphAlignmentCenterMenuCaption> {
 public:
  using CommandWithTexts::CommandWithTexts;
  RichEditCommandId Id() const override {
    return RichEditCommandId::ToggleParagraphAlignmentCenter;
  }
  std::u16string GetImageName() const override { return u"Format\\AlignCenter.png"; }
  ParagraphAlignment GetAlignment() const override { return ParagraphAlignment::Center; }
};

class ToggleParagraphAlignmentRightCommand final
    : public CommandWithTexts<ToggleParagraphAlignmentCommandBase,
                              CommandStringId::RichEditCommandParagraphAlignmentRightDescription,
                              CommandStringId::RichEditCommandParagraphAlignmentRightMenuCaption> {
 public:
  using CommandWithTexts::CommandWithTexts;
  RichEditCommandId Id() const override { return RichEditCommandId::ToggleParagraphAlignmentRight; }
  std::u16string GetImageName() const override { return u"Format\\AlignRight.png"; }
  ParagraphAlignment GetAlignment() const override { return ParagraphAlignment::Right; }
};

class ToggleParagraphAlignmentJustifyCommand final
    : public CommandWithTexts<
          ToggleParagraphAlignmentCommandBase,
          CommandStringId::RichEditCommandParagraphAlignmentJustifyDescription,
          CommandStringId::RichEditCommandParagraphAlignmentJustifyMenuCaption> {
 public:
  using CommandWithTexts::CommandWithTexts;
  RichEditCommandId Id() const override {
    return RichEditCommandId::ToggleParagraphAlignmentJustify;
  }
  std::u16string GetImageName() const override { return u"Format\\AlignJustify.png"; }
  ParagraphAlignment GetAlignment() const override { return ParagraphAlignment::Justify; }
};

// Line spacing ------------------------------------------------------------------------------------

// Sets its spacing kind whatever the state (the amount of exact or multiple spacing stays);
// checked only for exactly that kind.
class SetParagraphSpacingCommandBase
    : public ToggleChangeParagraphFormattingCommandBase<ParagraphLineSpacing> {
 public:
  using ToggleChangeParagraphFormattingCommandBase::ToggleChangeParagraphFormattingCommandBase;
  virtual ParagraphLineSpacing GetLineSpacing() const = 0;

 protected:
  bool MatchesCheckedValue(const ParagraphLineSpacing& value) const override {
    return value == GetLineSpacing();
  }
  std::unique_ptr<ParagraphPropertyModifier<ParagraphLineSpacing>> CreateParagraphModifier(
      const ICommandUIState& state) override;
};

class SetSingleParagraphSpacingCommand final
    : public CommandWithTexts<
          SetParagraphSpacingCommandBase,
          CommandStringId::RichEditCommandSetSingleParagraphSpacingDescription,
          CommandStringId::RichEditCommandSetSingleParagraphSpacingMenuCaption> {
 public:
  using CommandWithTexts::CommandWithTexts;
  RichEditCommandId Id() const override { return RichEditCommandId::SetSingleParagraphSpacing; }
  ParagraphLineSpacing GetLineSpacing() const override { return ParagraphLineSpacing::Single; }
};

class SetSesquialteralParagraphSpacingCommand final
    : public CommandWithTexts<
          SetParagraphSpacingCommandBase,
          CommandStringId::RichEditCommandSetSesquialteralParagraphSpacingDescription,
          CommandStringId::RichEditCommandSetSesquialteralParagraphSpacingMenuCaption> {
 public:
  using CommandWithTexts::CommandWithTexts;
  RichEditCommandId Id() const override {
    return RichEditCommandId::SetSesquialteralParagraphSpacing;
  }
  ParagraphLineSpacing GetLineSpacing() const override {
    return ParagraphLineSpacing::Sesquialteral;
  }
};

class SetDoubleParagraphSpacingCommand final
    : public CommandWithTexts<
          SetParagraphSpacingCommandBase,
          CommandStringId::RichEditCommandSetDoubleParagraphSpacingDescription,
          CommandStringId::RichEditCommandSetDoubleParagraphSpacingMenuCaption> {
 public:
  using CommandWithTexts::CommandWithTexts;
  RichEditCommandId Id() const override { return RichEditCommandId::SetDoubleParagraphSpacing; }
  ParagraphLineSpacing GetLineSpacing() const override { return ParagraphLineSpacing::Double; }
};

// Explicit indents of the ruler ---------------------------------------------------------------

// The indents the ruler sets to an explicit value (model units); the first line's is signed:
// above 0 indented, otherwise hanging by its magnitude.
enum class RulerIndent : uint8_t { FirstLine, Left, Right };
std::unique_ptr<ParagraphPropertyModifier<int32_t>> CreateRulerIndentModifier(RulerIndent indent,
                                                                              int32_t value);

template <RulerIndent kIndent, CommandStringId kDescription, CommandStringId kMenuCaption>
class ChangeParagraphRulerIndentCommand final
    : public CommandWithTexts<ChangeParagraphFormattingCommandBase<int32_t>, kDescription,
                              kMenuCaption> {
  using Base =
      CommandWithTexts<ChangeParagraphFormattingCommandBase<int32_t>, kDescription, kMenuCaption>;

 public:
  ChangeParagraphRulerIndentCommand(IRichEditControl& control, int32_t new_indent)
      : Base(control), new_indent_(new_indent) {}

 protected:
  std::unique_ptr<ParagraphPropertyModifier<int32_t>> CreateParagraphModifier(
      const ICommandUIState& /*state*/) override {
    return CreateRulerIndentModifier(kIndent, new_indent_);
  }

 private:
  const int32_t new_indent_;
};

using ChangeParagraphFirstLineIndentCommand = ChangeParagraphRulerIndentCommand<
    RulerIndent::FirstLine,
    CommandStringId::RichEditCommandChangeParagraphFirstLineIndentDescription,
    CommandStringId::RichEditCommandChangeParagraphFirstLineIndentMenuCaption>;
using ChangeParagraphLeftIndentCommand = ChangeParagraphRulerIndentCommand<
    RulerIndent::Left, CommandStringId::RichEditCommandChangeParagraphLeftIndentDescription,
    CommandStringId::RichEditCommandChangeParagraphLeftIndentMenuCaption>;
using ChangeParagraphRightIndentCommand = ChangeParagraphRulerIndentCommand<
    RulerIndent::Right, CommandStringId::RichEditCommandChangeParagraphRightIndentDescription,
    CommandStringId::RichEditCommandChangeParagraphRightIndentMenuCaption>;

// The ruler's left-indent marker: the first line keeps its place on the page while the left
// edge moves, so both change in one model update, one undo step.
void ApplyRulerLeftIndent(IRichEditControl& control, int32_t first_line_indent,
                          int32_t left_indent);

// Paragraph style -------------------------------------------------------------------------------

// Restyles whole paragraphs: from the start of the item's first paragraph up to (not into) the
// paragraph its end starts; each restyled paragraph loses its direct paragraph formatting.
class ChangeParagraphStyleCommandBase : public SelectionBasedPropertyChangeCommandBase {
 public:
  using SelectionBasedPropertyChangeCommandBase::SelectionBasedPropertyChangeCommandBase;

 protected:
  DocumentModelPosition CalculateStartPosition(const SelectionItem& item,
                                               bool allow_expanding) const override;
  DocumentModelPosition CalculateEndPosition(const SelectionItem& item,
                                             bool allow_expanding) const override;
  DocumentModelChangeActions ModifyDocumentModel(const DocumentModelPosition& start,
                                                 const DocumentModelPosition& end,
                                                 ICommandUIState& state) override;
  void UpdateUIStateCore(ICommandUIState& state) override;
  virtual void ApplyStyleToParagraph(Paragraph& paragraph);
  virtual int32_t GetTargetStyleIndex(const Paragraph& paragraph) const = 0;
};

// The ribbon's quick-styles gallery applies the chosen style itself; its command only exists.
class QuickStylesGalleryCommand final : public RichEditCommand {
 public:
  using RichEditCommand::RichEditCommand;
  std::u16string GetDescription() const override { return {}; }
  std::u16string GetMenuCaption() const override;
  std::u16string GetImageName() const override { return u"Format\\ChangeFontStyle.png"; }
  void ForceExecute(ICommandUIState& /*state*/) override {}

 protected:
  void UpdateUIStateCore(ICommandUIState& /*state*/) override {}
};

extern template class ChangeParagraphFormattingCommandBase<int32_t>;
extern template class ChangeParagraphFormattingCommandBase<ParagraphAlignment>;
extern template class ChangeParagraphFormattingCommandBase<ParagraphLineSpacing>;
extern template class ToggleChangeParagraphFormattingCommandBase<ParagraphAlignment>;
extern template class ToggleChangeParagraphFormattingCommandBase<ParagraphLineSpacing>;

}  // namespace qw
