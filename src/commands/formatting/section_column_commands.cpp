#include "commands/formatting/section_column_commands.h"

#include "model/document/document_selections.h"
#include "model/document/piece_table.h"
#include "model/document/section.h"
#include "model/formatting/section_properties.h"
#include "model/story/simple_paragraph.h"

namespace qw {

void SetSectionColumnCountCommandBase::ModifyDocumentModelCore(ICommandUIState& /*state*/) {
  Section* section = GetSelections().ActiveSectionBySelectionEnd();
  if (section == nullptr) return;
  SectionColumns& columns = section->Columns();
  if (columns.ColumnCount() == RequestedColumnCount()) return;
  columns.SetColumnCount(RequestedColumnCount());
  columns.SetEqualWidthColumns(true);
  PieceTable& main = GetMainPieceTable();
  const ParagraphCollection& paragraphs = main.Paragraphs();
  using A = DocumentModelChangeAction;
  main.ApplyChangesCore({A::Redraw, A::ResetPrimaryLayout, A::ResetAllPrimaryLayout},
                        paragraphs[section->FirstParagraphIndex()]->FirstRunIndex(),
                        paragraphs[section->LastParagraphIndex()]->LastRunIndex());
}

void SetSectionColumnCountCommandBase::UpdateUIStateCore(ICommandUIState& state) {
  const Section* section = GetSelections().ActiveSectionBySelectionEnd();
  state.SetEnabled(IsControlEditable() && section != nullptr && CanEditSection(*section));
  state.SetChecked(section != nullptr && section->Columns().EqualWidthColumns() &&
                   section->Columns().ColumnCount() == RequestedColumnCount());
  state.SetVisible(true);
  ApplyDocumentCapabilityToUIState(state, Capability(DocumentCapabilityOption::Sections),
                                   state.Enabled());
  if (section != nullptr) UpdateUIStateForSection(state, *section);
}

void SetSectionColumnsPlaceholderCommand::UpdateUIStateForSection(ICommandUIState& state,
                                                                  const Section& /*section*/) {
  if (!GetActivePieceTable().CanContainCompositeContent()) state.SetEnabled(false);
}

}  // namespace qw
