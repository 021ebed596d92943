// Tables of contents, captions and heading levels: a table of contents (or of figures, tables or
// equations) is a TOC field inserted at the caret; a caption is a label, a blank and a SEQ field
// showing the next number of its sequence; the heading-level commands give paragraphs the outline
// levels a table of contents collects, through the built-in heading styles or the paragraph's own
// outline level.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "commands/formatting/paragraph_commands.h"
#include "commands/structure/field_commands.h"

namespace qw {

class Paragraph;

// A TOC field, calculated twice after fresh temporary layouts (its page numbers need the layout
// of its own entries); only in the main text.
class InsertTableOfContentsCoreBaseCommand : public InsertFieldCoreCommand {
 public:
  using InsertFieldCoreCommand::InsertFieldCoreCommand;

 protected:
  void UpdateInsertedField(Field& field) override;
  void UpdateUIStateCore(ICommandUIState& state) override;
};

#define QW_TOC_CORE(Name)                                          \
  class Name final : public InsertTableOfContentsCoreBaseCommand { \
   public:                                                         \
    explicit Name(IRichEditControl& control);                      \
    std::u16string GetDescription() const override;                \
    std::u16string GetMenuCaption() const override;                \
    std::u16string GetImageName() const override;                  \
  };
QW_TOC_CORE(InsertTableOfContentsCoreCommand)
QW_TOC_CORE(InsertTableOfFiguresCoreCommand)
QW_TOC_CORE(InsertTableOfTablesCoreCommand)
QW_TOC_CORE(InsertTableOfEquationsCoreCommand)
#undef QW_TOC_CORE

#define QW_TOC_COMMAND(Name, Core, CommandId)                                      \
  class Name final : public TransactedInsertCommandOf<Core> {                      \
   public:                                                                         \
    using TransactedInsertCommandOf::TransactedInsertCommandOf;                    \
    RichEditCommandId Id() const override { return RichEditCommandId::CommandId; } \
  };
QW_TOC_COMMAND(InsertTableOfContentsCommand, InsertTableOfContentsCoreCommand,
               InsertTableOfContents)
QW_TOC_COMMAND(InsertTableOfFiguresCommand, InsertTableOfFiguresCoreCommand, InsertTableOfFigures)
QW_TOC_COMMAND(InsertTableOfTablesCommand, InsertTableOfTablesCoreCommand, InsertTableOfTables)
QW_TOC_COMMAND(InsertTableOfEquationsCommand, InsertTableOfEquationsCoreCommand,
               InsertTableOfEquations)
#undef QW_TOC_COMMAND

// The SEQ field of a caption.
class InsertCaptionCoreBaseCommand : public InsertFieldCoreCommand {
 public:
  using InsertFieldCoreCommand::InsertFieldCoreCommand;
};

#define QW_CAPTION_CORE(Name)                              \
  class Name final : public InsertCaptionCoreBaseCommand { \
   public:                                                 \
    explicit Name(IRichEditControl& control);              \
    std::u16string GetDescription() const override;        \
    std::u16string GetMenuCaption() const override;        \
    std::u16string GetImageName() const override;          \
  };
QW_CAPTION_CORE(InsertFigureCaptionCoreCommand)
QW_CAPTION_CORE(InsertTableCaptionCoreCommand)
QW_CAPTION_CORE(InsertEquationCaptionCoreCommand)
#undef QW_CAPTION_CORE

// Deletes a selection, types the label and a blank, then inserts the SEQ field: one undo step.
// The state and the texts are the caption core's (the third child).
class InsertCaptionCommandBase : public TransactedInsertObjectCommand {
 public:
  using TransactedInsertObjectCommand::TransactedInsertObjectCommand;
  Command* GetInsertCommand() const override;

 protected:
  void CreateCommands() override;
  virtual std::u16string GetCaptionLabel() const = 0;
};

#define QW_CAPTION_COMMAND(Name, Core, CommandId)                                  \
  class Name final : public InsertCaptionCommandBase {                             \
   public:                                                                         \
    explicit Name(IRichEditControl& control) : InsertCaptionCommandBase(control) { \
      CreateCommands();                                                            \
    }                                                                              \
    RichEditCommandId Id() const override { return RichEditCommandId::CommandId; } \
                                                                                   \
   protected:                                                                      \
    std::unique_ptr<Command> CreateInsertChildCommand() override {                 \
      return std::make_unique<Core>(RichEditControl());                            \
    }                                                                              \
    std::u16string GetCaptionLabel() const override;                               \
  };
QW_CAPTION_COMMAND(InsertFigureCaptionCommand, InsertFigureCaptionCoreCommand, InsertFigureCaption)
QW_CAPTION_COMMAND(InsertTableCaptionCommand, InsertTableCaptionCoreCommand, InsertTableCaption)
QW_CAPTION_COMMAND(InsertEquationCaptionCommand, InsertEquationCaptionCoreCommand,
                   InsertEquationCaption)
#undef QW_CAPTION_COMMAND

// The drop-down buttons of the gallery: they do nothing themselves.
class InsertTableOfFiguresPlaceholderCommand final : public RichEditMenuItemSimpleCommand {
 public:
  using RichEditMenuItemSimpleCommand::RichEditMenuItemSimpleCommand;
  RichEditCommandId Id() const override {
    return RichEditCommandId::InsertTableOfFiguresPlaceholder;
  }
  std::u16string GetDescription() const override;
  std::u16string GetMenuCaption() const override;
  std::u16string GetImageName() const override { return u"RichEdit\\InsertTableOfCaptions.png"; }

 protected:
  void ExecuteCore() override {}
  void UpdateUIStateCore(ICommandUIState& state) override;
};

class InsertCaptionPlaceholderCommand final : public RichEditMenuItemSimpleCommand {
 public:
  using RichEditMenuItemSimpleCommand::RichEditMenuItemSimpleCommand;
  RichEditCommandId Id() const override { return RichEditCommandId::InsertCaptionPlaceholder; }
  std::u16string GetDescription() const override;
  std::u16string GetMenuCaption() const override;
  std::u16string GetImageName() const override { return u"RichEdit\\InsertCaption.png"; }

 protected:
  void ExecuteCore() override {}
  void UpdateUIStateCore(ICommandUIState& state) override;
};

// Updates every TOC field of the main text, each as its own undo step. It runs wherever the caret
// stands, not only inside a field: its state never showed that condition.
class UpdateTableOfContentsCommand : public FieldBasedRichEditMenuItemSimpleCommand {
 public:
  explicit UpdateTableOfContentsCommand(IRichEditControl& control)
      : FieldBasedRichEditMenuItemSimpleCommand(control) {}
  void ForceExecute(ICommandUIState& state) override;
  RichEditCommandId Id() const override { return RichEditCommandId::UpdateTableOfContents; }
  std::u16string GetDescription() const override;
  std::u16string GetMenuCaption() const override;
  std::u16string GetImageName() const override { return u"RichEdit\\UpdateTableOfContents.png"; }

 protected:
  void ExecuteCore() override;
  void UpdateUIStateCore(ICommandUIState& state) override;
};

class UpdateTableOfFiguresCommand final : public UpdateTableOfContentsCommand {
 public:
  using UpdateTableOfContentsCommand::UpdateTableOfContentsCommand;
  RichEditCommandId Id() const override { return RichEditCommandId::UpdateTableOfFigures; }
  std::u16string GetDescription() const override;
  std::u16string GetMenuCaption() const override;
};

// "Add Text": its drop-down holds the level commands; it does nothing itself.
class AddParagraphsToTableOfContentsCommand final : public RichEditMenuItemSimpleCommand {
 public:
  using RichEditMenuItemSimpleCommand::RichEditMenuItemSimpleCommand;
  RichEditCommandId Id() const override {
    return RichEditCommandId::AddParagraphsToTableOfContents;
  }
  std::u16string GetDescription() const override;
  std::u16string GetMenuCaption() const override;
  std::u16string GetImageName() const override {
    return u"RichEdit\\AddParagraphToTableOfContents.png";
  }

 protected:
  void ExecuteCore() override {}
  void UpdateUIStateCore(ICommandUIState& state) override;
};

// A heading level from 1 to 9 applies "Heading n" (created when missing) in place of the
// paragraph's direct formatting, 0 the default style; a negative heading level leaves the style
// and sets the paragraph's own outline level instead.
class ChangeHeadingLevelCommandBase : public ChangeParagraphStyleCommandBase {
 public:
  using ChangeParagraphStyleCommandBase::ChangeParagraphStyleCommandBase;

 protected:
  void ApplyStyleToParagraph(Paragraph& paragraph) override;
  int32_t GetTargetStyleIndex(const Paragraph& paragraph) const override;
  virtual int32_t CalculateHeadingLevel(const Paragraph& paragraph) const = 0;
  virtual int32_t CalculateOutlineLevel(const Paragraph& paragraph) const = 0;
};

// Steps the level by `Step`: a direct outline level directly (0 to 9), a level from the style
// to the heading style one deeper or shallower (1 to 9); body text becomes "Heading 1".
template <int32_t Step>
class StepParagraphOutlineLevelCommand : public ChangeHeadingLevelCommandBase {
 public:
  using ChangeHeadingLevelCommandBase::ChangeHeadingLevelCommandBase;
  RichEditCommandId Id() const override {
    return Step > 0 ? RichEditCommandId::IncrementParagraphOutlineLevel
                    : RichEditCommandId::DecrementParagraphOutlineLevel;
  }
  std::u16string GetDescription() const override;
  std::u16string GetMenuCaption() const override;

 protected:
  int32_t CalculateHeadingLevel(const Paragraph& paragraph) const override;
  int32_t CalculateOutlineLevel(const Paragraph& paragraph) const override;
};

using IncrementParagraphOutlineLevelCommand = StepParagraphOutlineLevelCommand<1>;
using DecrementParagraphOutlineLevelCommand = StepParagraphOutlineLevelCommand<-1>;

class SetParagraphHeadingLevelCommandBase : public ChangeHeadingLevelCommandBase {
 public:
  using ChangeHeadingLevelCommandBase::ChangeHeadingLevelCommandBase;
  virtual int32_t Level() const = 0;
  // "Level n".
  std::u16string GetDescription() const override;
  std::u16string GetMenuCaption() const override;

 protected:
  int32_t CalculateHeadingLevel(const Paragraph& /*paragraph*/) const override { return Level(); }
  int32_t CalculateOutlineLevel(const Paragraph& /*paragraph*/) const override { return Level(); }
};

// "Level 1" to "Level 9"; level 0 is SetParagraphBodyTextLevelCommand.
template <int32_t N>
class SetParagraphHeadingLevelCommand final : public SetParagraphHeadingLevelCommandBase {
 public:
  using SetParagraphHeadingLevelCommandBase::SetParagraphHeadingLevelCommandBase;
  int32_t Level() const override { return N; }
  RichEditCommandId Id() const override {
    return static_cast<RichEditCommandId>(
        static_cast<int32_t>(RichEditCommandId::SetParagraphHeading1Level) + N - 1);
  }
};

class SetParagraphBodyTextLevelCommand final : public SetParagraphHeadingLevelCommandBase {
 public:
  using SetParagraphHeadingLevelCommandBase::SetParagraphHeadingLevelCommandBase;
  int32_t Level() const override { return 0; }
  RichEditCommandId Id() const override { return RichEditCommandId::SetParagraphBodyTextLevel; }
  std::u16string GetDescription() const override;
  std::u16string GetMenuCaption() const override;
};

}  // namespace qw
