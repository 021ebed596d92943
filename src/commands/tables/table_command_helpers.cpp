/*
 * Gives table commands the object they work on, found from a selection, a log position or a
 * command's control, with null as the shared answer for "not there". It also lends them the state
 * rules of RichEditCommand, reached through pointers to members named via TableCommandAccess, so
 * that one set of helpers serves commands of unrelated classes. Clearing a cell runs a small
 * command object on the spot.
 */
#include "commands/tables/table_command_helpers.h"

#include "model/document/document_server_owner.h"
#include "model/document/piece_table.h"
#include "model/story/selection.h"
#include "model/tables/selected_table_cells.h"
#include "model/tables/table.h"
#include "model/tables/table_commands.h"
#include "model/tables/table_selection.h"
#include "view/core/rich_edit_control.h"

namespace qw {

// A caller that gets a pointer may use NormalizedFirst() without testing it again. The cast turns
// away other kinds of selected structure. The result is borrowed, so the caller must not delete
// it.
SelectedCellsCollection* SelectedCellsInOneTable(const Selection& selection) {
  if (!IsWholeSelectionInOneTable(selection)) return nullptr;
  auto* cells = dynamic_cast<SelectedCellsCollection*>(selection.SelectedCells().get());
  return cells != nullptr && cells->IsNotEmpty() && cells->NormalizedFirst() != nullptr ? cells
                                                                                        : nullptr;
}

TableCell* CellAtPosition(const PieceTable& story, int32_t log_position) {
  const Paragraph* paragraph = story.FindParagraph(log_position);
  // The story's cells are its own to change; the paragraph only names them.
  return paragraph != nullptr ? const_cast<TableCell*>(AsTableCell(paragraph->GetCellCore()))
                              : nullptr;
}

IInnerRichEditDocumentServerOwner* DocumentServerOwner(const RichEditCommand& command) {
  return dynamic_cast<IInnerRichEditDocumentServerOwner*>(&command.RichEditControl());
}

namespace {

class ClearTableCellContentCommand final : public PieceTableTableBaseCommand {
 public:
  ClearTableCellContentCommand(qw::PieceTable& story, TableCell& cell)
      : PieceTableTableBaseCommand(story), cell_(cell) {}

 protected:
  void PerformChange() override { ClearCellContent(cell_); }

 private:
  // Held by reference, so the cell has to outlive the command, which ClearCellContent keeps for a
  // single statement.
  TableCell& cell_;
};

}  // namespace

void ClearCellContent(PieceTable& story, TableCell& cell) {
  ClearTableCellContentCommand(story, cell).Execute();
}

// C++ refuses a protected member called through a plain RichEditCommand reference. Naming it
// through the derived class passes the access check, while the pointer keeps the type of the class
// that declares the member, so it also applies to a command that is no TableCommandAccess.
void TableCommandAccess::ApplyCapabilityRestrictionAnd(const RichEditCommand& command,
                                                       ICommandUIState& state,
                                                       DocumentCapability capability,
                                                       bool condition) {
  (command.*(&TableCommandAccess::ApplyEditableCapabilityWithCondition))(state, capability,
                                                                         condition);
}

void TableCommandAccess::ApplyDocumentProtection(const RichEditCommand& command,
                                                 ICommandUIState& state) {
  (command.*(&TableCommandAccess::ApplyDocumentProtectionToUIState))(state);
}

void TableCommandAccess::ApplyTableProtection(const RichEditCommand& command,
                                              ICommandUIState& state, const Table& table) {
  (command.*(&TableCommandAccess::ApplyTableProtectionToUIState))(state, table);
}

void TableCommandAccess::ApplyTablesCapabilityAndProtection(const RichEditCommand& command,
                                                            ICommandUIState& state,
                                                            bool condition) {
  // This step assigns Enabled and Visible outright, so it has to come before protection, whose
  // outcome it would otherwise overwrite.
  ApplyCapabilityRestrictionAnd(command, state,
                                command.Capability(DocumentCapabilityOption::Tables), condition);
  ApplyDocumentProtection(command, state);
}

void TableCommandAccess::RunExecuteCore(RichEditMenuItemSimpleCommand& command) {
  (command.*(&TableCommandAccess::ExecuteCore))();
}

}  // namespace qw
