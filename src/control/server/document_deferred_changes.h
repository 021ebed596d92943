// The small records that carry deferred work of a document server: the change actions an update
// collected with their run range (the server's, and the idle record's), what the control must do
// at the last end of its own update, and the kind of layout reset a change set asks for.
#pragma once

#include <cstdint>

#include "model/core/document_model_change_actions.h"
#include "model/core/utils_types.h"
#include "view/core/rich_edit_control.h"

namespace qw {

struct DocumentDeferredChanges {
  DocumentModelChangeActions change_actions;
  int32_t start_run_index = 0;
  int32_t end_run_index = 0;
};

struct RichEditControlDeferredChanges {
  bool resize = false;
  bool redraw = false;
  RefreshAction redraw_action = RefreshAction::AllDocument;
  bool raise_update_ui = false;
};

// ResetAllPrimaryLayout resets all of it; ResetPrimaryLayout or ResetSecondaryLayout from a
// position; anything else nothing. SecondaryLayout is never the answer here.
inline DocumentLayoutResetType CalculateDocumentLayoutResetType(
    DocumentModelChangeActions actions) {
  using A = DocumentModelChangeAction;
  if (actions.Contains(A::ResetAllPrimaryLayout)) return DocumentLayoutResetType::AllPrimaryLayout;
  if (actions.Contains(A::ResetPrimaryLayout) || actions.Contains(A::ResetSecondaryLayout))
    return DocumentLayoutResetType::PrimaryLayoutFormPosition;
  return DocumentLayoutResetType::None;
}

}  // namespace qw
