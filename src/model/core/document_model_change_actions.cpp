/*
 * Maps a kind of structural change to its action set in a single switch, with no state and no side
 * effects. The caller gets the set by value and has to carry it out and supply the affected run
 * range itself. Kinds that need the same reaction share a case; the lists differ mainly in how
 * much layout they reset, which events they raise and how they treat the rulers.
 */
#include "model/core/document_model_change_actions.h"

namespace qw {

DocumentModelChangeActions ChangeActionsOf(DocumentModelChangeType type) {
  using A = DocumentModelChangeAction;
  switch (type) {
    case DocumentModelChangeType::None:
      return {};
    // Unlike DeleteContent, inserts put neither RaiseContentChanged nor RaiseSelectionChanged in
    // the set, and they ask for ResetRuler instead of forcing both rulers.
    case DocumentModelChangeType::InsertParagraph:
    case DocumentModelChangeType::InsertText:
    case DocumentModelChangeType::InsertInlinePicture:
    case DocumentModelChangeType::InsertInlineCustomObject:
    case DocumentModelChangeType::InsertFloatingObjectAnchor:
    case DocumentModelChangeType::InsertSection:
      return {A::Redraw,
              A::ResetPrimaryLayout,
              A::ResetSecondaryLayout,
              A::ResetSelectionLayout,
              A::ResetCaretInputPositionFormatting,
              A::ResetIgnoredList,
              A::ResetRuler};
    case DocumentModelChangeType::ModifySection:
      return {A::Redraw,
              A::ResetPrimaryLayout,
              A::ResetSecondaryLayout,
              A::ResetSelectionLayout,
              A::RaiseContentChanged,
              A::ResetIgnoredList,
              A::ForceResetHorizontalRuler,
              A::ForceResetVerticalRuler};
    // ResetAllPrimaryLayout stands here in place of the primary and secondary resets used for
    // smaller edits. The two kinds differ in one event only, picked by the conditional below.
    case DocumentModelChangeType::CreateEmptyDocument:
    case DocumentModelChangeType::LoadNewDocument:
      return {A::Redraw,
              A::ResetAllPrimaryLayout,
              A::ResetSelectionLayout,
              A::ResetCaretInputPositionFormatting,
              A::RaiseSelectionChanged,
              A::RaiseContentChanged,
              A::ScrollToBeginOfDocument,
              type == DocumentModelChangeType::LoadNewDocument ? A::RaiseDocumentLoaded
                                                               : A::RaiseEmptyDocumentCreated,
              A::ResetIgnoredList,
              A::ForceResetHorizontalRuler,
              A::ForceResetVerticalRuler,
              A::Fields};
    case DocumentModelChangeType::DeleteContent:
      return {A::Redraw,
              A::ResetPrimaryLayout,
              A::ResetSecondaryLayout,
              A::ResetSelectionLayout,
              A::ResetCaretInputPositionFormatting,
              A::RaiseSelectionChanged,
              A::RaiseContentChanged,
              A::ResetIgnoredList,
              A::ForceResetHorizontalRuler,
              A::ForceResetVerticalRuler};
    case DocumentModelChangeType::JoinRun:
    case DocumentModelChangeType::SplitRun:
      return {A::Redraw, A::ResetPrimaryLayout, A::ResetSecondaryLayout, A::ResetSelectionLayout,
              A::ResetCaretInputPositionFormatting};
    case DocumentModelChangeType::ToggleFieldCodes:
      return {A::Redraw,
              A::ResetPrimaryLayout,
              A::ResetSecondaryLayout,
              A::ResetSelectionLayout,
              A::ResetCaretInputPositionFormatting,
              A::ResetIgnoredList,
              A::ValidateSelectionInterval};
    // Keeps the primary and secondary layout, which ToggleFieldCodes resets.
    case DocumentModelChangeType::ToggleFieldLocked:
      return {A::Redraw, A::ResetSelectionLayout, A::ResetCaretInputPositionFormatting};
    case DocumentModelChangeType::Fields:
      return {A::Fields};
  }
  // Reached only by a value outside the enumerators, since each of those returns above; the result
  // is empty, as for None.
  return {};
}

}  // namespace qw
