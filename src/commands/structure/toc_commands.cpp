#include "commands/structure/toc_commands.h"

#include <algorithm>

#include "base/format.h"
#include "commands/core/command_captions.h"
#include "model/core/document_capabilities_options.h"
#include "model/document/document_layout_service.h"
#include "model/document/piece_table.h"
#include "model/fields/piece_table_field_tokens.h"
#include "model/formatting/paragraph_properties.h"
#include "model/formatting/styles.h"
#include "model/story/field.h"
#include "model/story/simple_document_model.h"
#include "model/story/simple_paragraph.h"

namespace qw {

namespace {

constexpr std::u16string_view kTocCode = u"TOC \\h";

std::u16string TocOfCaptions(std::u16string_view label) {
  return std::u16string(kTocCode) + u" \\c \"" + std::u16string(label) + u"\"";
}

std::u16string SequenceCode(std::u16string_view identifier) {
  return u"SEQ " + std::u16string(identifier) + u" \\* ARABIC";
}

// Forgets the layout the document's layout service keeps, when there is one, so that the next
// field update counts the pages anew.
void ResetTemporaryLayout(const RichEditCommand& command) {
  if (const std::shared_ptr<IDocumentLayoutService> layout =
          command.GetService<IDocumentLayoutService>())
    layout->ResetLayout();
}

}  // namespace

// ---- Tables of contents ----

void InsertTableOfContentsCoreBaseCommand::UpdateInsertedField(Field& field) {
  ResetTemporaryLayout(*this);
  InsertFieldCoreCommand::UpdateInsertedField(field);
  ResetTemporaryLayout(*this);
  InsertFieldCoreCommand::UpdateInsertedField(field);
  ResetTemporaryLayout(*this);
}

void InsertTableOfContentsCoreBaseCommand::UpdateUIStateCore(ICommandUIState& state) {
  InsertFieldCoreCommand::UpdateUIStateCore(state);
  if (state.Enabled()) state.SetEnabled(GetActivePieceTable().IsMain());
}

#define QW_CORE_TEXTS(Name, Texts, Code, Image)                        \
  Name::Name(IRichEditControl& control) : Name##Base(control, Code) {} \
  std::u16string Name::GetDescription() const {                        \
    return Str(CommandStringId::RichEditCommand##Texts##Description);  \
  }                                                                    \
  std::u16string Name::GetMenuCaption() const {                        \
    return Str(CommandStringId::RichEditCommand##Texts##MenuCaption);  \
  }                                                                    \
  std::u16string Name::GetImageName() const { return Image; }

using InsertTableOfContentsCoreCommandBase = InsertTableOfContentsCoreBaseCommand;
using InsertTableOfFiguresCoreCommandBase = InsertTableOfContentsCoreBaseCommand;
using InsertTableOfTablesCoreCommandBase = InsertTableOfContentsCoreBaseCommand;
using InsertTableOfEquationsCoreCommandBase = InsertTableOfContentsCoreBaseCommand;
using InsertFigureCaptionCoreCommandBase = InsertCaptionCoreBaseCommand;
using InsertTableCaptionCoreCommandBase = InsertCaptionCoreBaseCommand;
using InsertEquationCaptionCoreCommandBase = InsertCaptionCoreBaseCommand;

QW_CORE_TEXTS(InsertTableOfContentsCoreCommand, InsertTableOfContents, std::u16string(kTocCode),
              u"RichEdit\\InsertTableOfContents.png")
QW_CORE_TEXTS(InsertTableOfFiguresCoreCommand, InsertTableOfFigures, TocOfCaptions(u"Figure"),
              u"RichEdit\\InsertTableOfFigures.png")
QW_CORE_TEXTS(InsertTableOfTablesCoreCommand, InsertTableOfTables, TocOfCaptions(u"Table"),
              u"RichEdit\\InsertTableCaption.png")
QW_CORE_TEXTS(InsertTableOfEquationsCoreCommand, InsertTableOfEquations, TocOfCaptions(u"Equation"),
              u"RichEdit\\InsertTableOfEquations.png")
QW_CORE_TEXTS(InsertFigureCaptionCoreCommand, InsertFigureCaption, SequenceCode(u"Figure"),
              u"RichEdit\\InsertFigureCaption.png")
QW_CORE_TEXTS(InsertTableCaptionCoreCommand, InsertTableCaption, SequenceCode(u"Table"),
              u"RichEdit\\InsertTableCaption.png")
QW_CORE_TEXTS(InsertEquationCaptionCoreCommand, InsertEquationCaption, SequenceCode(u"Equation"),
              u"RichEdit\\InsertEquationCaption.png")
#undef QW_CORE_TEXTS

// ---- Captions ----

Command* InsertCaptionCommandBase::GetInsertCommand() const {
  return Commands().size() < 3 ? nullptr : Commands()[2].get();
}

void InsertCaptionCommandBase::CreateCommands() {
  AddCommand(CreateDeleteCommand());
  // The label goes in as typed text, so it takes the formatting at the caret.
  AddCommand(std::make_unique<InsertTextCommand>(RichEditControl(), GetCaptionLabel() + u" "));
  AddInsertCommand();
}

std::u16string InsertFigureCaptionCommand::GetCaptionLabel() const {
  return Str(CommandStringId::RichEditCommandCaptionPrefixFigure);
}
std::u16string InsertTableCaptionCommand::GetCaptionLabel() const {
  return Str(CommandStringId::RichEditCommandCaptionPrefixTable);
}
std::u16string InsertEquationCaptionCommand::GetCaptionLabel() const {
  return Str(CommandStringId::RichEditCommandCaptionPrefixEquation);
}

// ---- Placeholders ----

std::u16string InsertTableOfFiguresPlaceholderCommand::GetDescription() const {
  return Str(CommandStringId::RichEditCommandInsertTableOfFiguresPlaceholderDescription);
}
std::u16string InsertTableOfFiguresPlaceholderCommand::GetMenuCaption() const {
  return Str(CommandStringId::RichEditCommandInsertTableOfFiguresPlaceholderMenuCaption);
}
void InsertTableOfFiguresPlaceholderCommand::UpdateUIStateCore(ICommandUIState& state) {
  state.SetEnabled(GetActivePieceTable().IsMain());
}

std::u16string InsertCaptionPlaceholderCommand::GetDescription() const {
  return Str(CommandStringId::RichEditCommandInsertCaptionPlaceholderDescription);
}
std::u16string InsertCaptionPlaceholderCommand::GetMenuCaption() const {
  return Str(CommandStringId::RichEditCommandInsertCaptionPlaceholderMenuCaption);
}
void InsertCaptionPlaceholderCommand::UpdateUIStateCore(ICommandUIState& state) {
  if (state.Enabled()) state.SetEnabled(GetActivePieceTable().IsMain());
}

// ---- Updating ----

void UpdateTableOfContentsCommand::ForceExecute(ICommandUIState& state) {
  // Not only from inside a field: the button is enabled wherever the caret stands.
  RichEditMenuItemSimpleCommand::ForceExecute(state);
}

void UpdateTableOfContentsCommand::ExecuteCore() {
  PieceTable& main = GetMainPieceTable();
  ResetTemporaryLayout(*this);
  for (Field* field : GetTocFields(main)) {
    UpdateFieldAndNestedFields(main, *field);
    ResetTemporaryLayout(*this);
  }
}

void UpdateTableOfContentsCommand::UpdateUIStateCore(ICommandUIState& state) {
  FieldBasedRichEditMenuItemSimpleCommand::UpdateUIStateCore(state);
  if (!GetActivePieceTable().CanContainCompositeContent()) state.SetEnabled(false);
}

std::u16string UpdateTableOfContentsCommand::GetDescription() const {
  return Str(CommandStringId::RichEditCommandUpdateTableOfContentsDescription);
}
std::u16string UpdateTableOfContentsCommand::GetMenuCaption() const {
  return Str(CommandStringId::RichEditCommandUpdateTableOfContentsMenuCaption);
}
std::u16string UpdateTableOfFiguresCommand::GetDescription() const {
  return Str(CommandStringId::RichEditCommandUpdateTableOfFiguresDescription);
}
std::u16string UpdateTableOfFiguresCommand::GetMenuCaption() const {
  return Str(CommandStringId::RichEditCommandUpdateTableOfFiguresMenuCaption);
}

std::u16string AddParagraphsToTableOfContentsCommand::GetDescription() const {
  return Str(CommandStringId::RichEditCommandAddParagraphsToTableOfContentsDescription);
}
std::u16string AddParagraphsToTableOfContentsCommand::GetMenuCaption() const {
  return Str(CommandStringId::RichEditCommandAddParagraphsToTableOfContentsMenuCaption);
}
void AddParagraphsToTableOfContentsCommand::UpdateUIStateCore(ICommandUIState& state) {
  if (!GetActivePieceTable().CanContainCompositeContent()) {
    state.SetEnabled(false);
    return;
  }
  state.SetEnabled(IsControlEditable());
  state.SetVisible(true);
  ApplyDocumentCapabilityToUIState(state, Capability(DocumentCapabilityOption::ParagraphStyle),
                                   state.Enabled());
  ApplyDocumentProtectionToUIState(state);
}

// ---- Heading levels ----

namespace {

int32_t OwnOutlineLevel(const Paragraph& paragraph) {
  return paragraph.ParagraphProperties().OutlineLevel();
}

int32_t StyleOutlineLevel(CustomDocumentModel& model, const Paragraph& paragraph) {
  const ParagraphStyle* style = model.ParagraphStyles().GetItem(paragraph.ParagraphStyleIndex());
  return style != nullptr ? style->ParagraphProperties().OutlineLevel() : 0;
}

}  // namespace

void ChangeHeadingLevelCommandBase::ApplyStyleToParagraph(Paragraph& paragraph) {
  if (CalculateHeadingLevel(paragraph) < 0) {
    const int32_t level = CalculateOutlineLevel(paragraph);
    if (level >= 0 && level <= 9) paragraph.ParagraphProperties().SetOutlineLevel(level);
    return;
  }
  ChangeParagraphStyleCommandBase::ApplyStyleToParagraph(paragraph);
}

int32_t ChangeHeadingLevelCommandBase::GetTargetStyleIndex(const Paragraph& paragraph) const {
  const int32_t heading = CalculateHeadingLevel(paragraph);
  if (heading < 0) return paragraph.ParagraphStyleIndex();
  if (heading == 0) return StyleCollectionBase::kDefaultItemIndex;
  return GetSimpleDocumentModel().ParagraphStyles().GetHeadingParagraphStyle(heading);
}

template <int32_t Step>
int32_t StepParagraphOutlineLevelCommand<Step>::CalculateHeadingLevel(
    const Paragraph& paragraph) const {
  if (OwnOutlineLevel(paragraph) != 0) return -1;
  const int32_t style = StyleOutlineLevel(GetSimpleDocumentModel(), paragraph);
  if (style == 0) return 1;
  return std::min(9, std::max(style + Step, 1));
}

template <int32_t Step>
int32_t StepParagraphOutlineLevelCommand<Step>::CalculateOutlineLevel(
    const Paragraph& paragraph) const {
  return std::min(9, std::max(OwnOutlineLevel(paragraph) + Step, 0));
}

template <int32_t Step>
std::u16string StepParagraphOutlineLevelCommand<Step>::GetDescription() const {
  return Str(Step > 0 ? CommandStringId::RichEditCommandIncrementParagraphOutlineLevelDescription
                      : CommandStringId::RichEditCommandDecrementParagraphOutlineLevelDescription);
}

template <int32_t Step>
std::u16string StepParagraphOutlineLevelCommand<Step>::GetMenuCaption() const {
  return Str(Step > 0 ? CommandStringId::RichEditCommandIncrementParagraphOutlineLevelMenuCaption
                      : CommandStringId::RichEditCommandDecrementParagraphOutlineLevelMenuCaption);
}

template class StepParagraphOutlineLevelCommand<1>;
template class StepParagraphOutlineLevelCommand<-1>;

std::u16string SetParagraphHeadingLevelCommandBase::GetDescription() const {
  return Format(Str(CommandStringId::RichEditCommandSetParagraphHeadingLevelDescription), Level());
}
std::u16string SetParagraphHeadingLevelCommandBase::GetMenuCaption() const {
  return Format(Str(CommandStringId::RichEditCommandSetParagraphHeadingLevelMenuCaption), Level());
}

std::u16string SetParagraphBodyTextLevelCommand::GetDescription() const {
  return Str(CommandStringId::RichEditCommandSetParagraphBodyTextLevelDescription);
}
std::u16string SetParagraphBodyTextLevelCommand::GetMenuCaption() const {
  return Str(CommandStringId::RichEditCommandSetParagraphBodyTextLevelMenuCaption);
}

}  // namespace qw
