// The base of every command that does one piece of work. It opens no model update and no undo
// transaction: a family that changes the document opens them in its ExecuteCore, or runs as a
// child of a transacted multi-command.
#pragma once

#include <memory>

#include "commands/core/command.h"

namespace qw {

class SelectedCellsCollection;

class RichEditMenuItemSimpleCommand : public RichEditCommand {
 public:
  using RichEditCommand::RichEditCommand;

  // ExecuteCore between the execution notifications; the end one also when it throws.
  void ForceExecute(ICommandUIState& state) override;

  // True when the user (key, menu, mouse) acts while hidden text is not shown: what such a
  // command inserts must then be visible. False for calls through the API.
  bool ShouldHideHiddenText() const;
  // The selected cells: the table selection's rows for a single selection, else the cells at the
  // ends of every item; null when an item lies outside every table.
  std::unique_ptr<SelectedCellsCollection> GetSelectedCells() const;

 protected:
  // ForceExecute brackets the run with the execution notifications; ExecuteCore does the work.
  virtual void ExecuteCore() = 0;
};

}  // namespace qw
