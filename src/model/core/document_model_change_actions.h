// What an edit asks of the views and the layout: a set of change actions with the run range it
// affects. Ordinals are fixed (the set is a 32-bit mask), so members are only ever appended.
#pragma once

#include <cstdint>

#include "base/enum_set.h"

namespace qw {

enum class DocumentModelChangeAction : uint8_t {
  Redraw,
  ResetPrimaryLayout,
  ResetAllPrimaryLayout,
  ResetSecondaryLayout,
  ResetSelectionLayout,
  ResetCaretInputPositionFormatting,
  RaiseSelectionChanged,
  RaiseContentChanged,
  ScrollToBeginOfDocument,
  RaiseEmptyDocumentCreated,
  RaiseDocumentLoaded,
  RaiseModifiedChanged,
  ResetUncheckedIntervals,
  ResetIgnoredList,
  ForceResize,
  ValidateSelectionInterval,
  PerformActionsOnIdle,
  SplitRunByCharset,
  ResetRuler,
  SuppressBindingsNotifications,
  ActivePieceTableChanged,
  RaiseDocumentProtectionChanged,
  ForceResetHorizontalRuler,
  ForceResetVerticalRuler,
  ForceSyntaxHighlight,
  ApplyAutoCorrect,
  SuppressRaiseContentChangedCalculationByCurrentTransactionChanges,
  Fields,
};

using DocumentModelChangeActions = EnumSet<DocumentModelChangeAction, 32>;

// Named kinds of structural change; each stands for a fixed set of actions (ChangeActionsOf).
enum class DocumentModelChangeType : uint8_t {
  None,
  InsertParagraph,
  InsertText,
  InsertInlinePicture,
  InsertInlineCustomObject,
  InsertFloatingObjectAnchor,
  InsertSection,
  ModifySection,
  CreateEmptyDocument,
  LoadNewDocument,
  DeleteContent,
  JoinRun,
  SplitRun,
  ToggleFieldCodes,
  ToggleFieldLocked,
  Fields,
};

enum class ResetFormattingCacheType : uint8_t { Character, Paragraph, All };

DocumentModelChangeActions ChangeActionsOf(DocumentModelChangeType type);

// Run range that stands for the whole story.
inline constexpr int32_t kWholeStoryEndRunIndex = INT32_MAX;

}  // namespace qw
