/*
 * Inserts a section break at the end of the selection and gives the section after it the start
 * type chosen by the derived command. A table split is tried first; if the position is still
 * inside a cell afterwards, no break is inserted.
 */
#include "commands/structure/section_break_commands.h"

#include "commands/tables/table_insert_commands.h"
#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "model/document/section.h"
#include "model/document/section_collection.h"
#include "model/formatting/section_properties.h"
#include "model/story/selection.h"
#include "model/story/simple_paragraph.h"

namespace qw {

void InsertSectionBreakCoreCommand::ModifyModelAtCaret() {
  {
    // Forced inside a table, the table splits at the selection's row, and that is all.
    SplitTableCommand split(RichEditControl());
    if (split.CanExecute()) split.PerformTableSplitBySelectionStart();
  }
  PieceTable& story = GetActivePieceTable();
  const int32_t position = GetSelection().End();
  if (position > story.DocumentEndLogPosition()) return;
  if (story.FindParagraph(position)->IsInCell()) return;
  DocumentModel& model = GetDocumentModel();
  model.InsertSection(position, ShouldHideHiddenText());
  // The new mark sits at position, so the following section begins one further on: a break at 10
  // is looked up at 11. The start type belongs to that section, not to the one the break ends.
  const int32_t section_index = model.FindSectionIndex(position + 1);
  if (section_index < 0) return;
  model.Sections()
      .GetItem(section_index)
      ->GeneralSettings()
      .SetStartType(static_cast<RichEditSectionStartType>(GetSectionStartType()));
}

void InsertSectionBreakCoreCommand::UpdateUIStateCore(ICommandUIState& state) {
  // The base result comes first; the section conditions can then only narrow it.
  InsertParagraphCoreCommand::UpdateUIStateCore(state);
  if (state.Enabled())
    state.SetEnabled(GetActivePieceTable().IsMain() && !IsSelectionEndInTableCell());
  ApplyEditableCapabilityWithCondition(state, Capability(DocumentCapabilityOption::Sections),
                                       state.Enabled());
  ApplySectionProtectionToUIState(state);
}

}  // namespace qw
