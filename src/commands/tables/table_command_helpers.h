// What the table commands ask of the selection and of the control alike: the selected cells of
// one table, the cell at a position, the control as the owner the model's grid calculations ask,
// and the shared rule of their UI states.
#pragma once

#include <cstdint>

#include "commands/core/command.h"
#include "commands/core/simple_command.h"

namespace qw {

class IInnerRichEditDocumentServerOwner;
class PieceTable;
class SelectedCellsCollection;
class Selection;
class TableCell;

// The selected-cells structure of a selection wholly in one table, not empty; else null.
SelectedCellsCollection* SelectedCellsInOneTable(const Selection& selection);
// The innermost cell of the paragraph at the position; null outside tables.
TableCell* CellAtPosition(const PieceTable& story, int32_t log_position);
// The control when it also owns a document server; null for one that does not.
IInnerRichEditDocumentServerOwner* DocumentServerOwner(const RichEditCommand& command);
// Everything in the cell but its last paragraph mark goes, as one step of the open transaction.
void ClearCellContent(PieceTable& story, TableCell& cell);

// The rules of RichEditCommand every table command applies, reachable for a command of any
// family; each applies the rule of the command given.
class TableCommandAccess : public RichEditMenuItemSimpleCommand {
 public:
  // Enabled := editable, the capability neither Disabled nor Hidden, and the condition;
  // Visible := not Hidden.
  static void ApplyCapabilityRestrictionAnd(const RichEditCommand& command, ICommandUIState& state,
                                            DocumentCapability capability, bool condition);
  static void ApplyDocumentProtection(const RichEditCommand& command, ICommandUIState& state);
  static void ApplyTableProtection(const RichEditCommand& command, ICommandUIState& state,
                                   const Table& table);
  // The Tables capability with the condition, then document protection.
  static void ApplyTablesCapabilityAndProtection(const RichEditCommand& command,
                                                 ICommandUIState& state, bool condition);
  // Runs the command's own work without its UI state check.
  static void RunExecuteCore(RichEditMenuItemSimpleCommand& command);
};

}  // namespace qw
