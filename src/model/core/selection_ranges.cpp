/*
 * Saves a selection's start and end, and puts them back inside one update.
 */
#include "model/core/selection_ranges.h"

namespace qw {

SelectionPersistentInfo SimpleSelection::GetSelectionPersistentInfo() const {
  SelectionPersistentInfo info(PieceTable());
  info.SetStart(Start());
  info.SetEnd(End());
  return info;
}

void SimpleSelection::RestoreSelection(const SelectionPersistentInfo& info) {
  BeginUpdate();
  ClearMultiSelection(0);
  // These setters are empty in SimpleSelection itself, so only a derived class's overrides make
  // the restore take effect.
  SetStart(info.Start());
  SetEnd(info.End());
  EndUpdate();
}

}  // namespace qw
