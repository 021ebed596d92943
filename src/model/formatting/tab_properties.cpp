/*
 * Replaces the tab list as a whole: both setters pass a complete list to ReplaceInfo with the
 * change actions that go with it.
 */
#include "model/formatting/tab_properties.h"

#include "model/core/custom_document_model.h"
#include "model/formatting/document_cache.h"

namespace qw {

TabProperties::TabProperties(IPropertiesOwner<ParagraphProperties>* owner)
    : RichEditIndexBasedObject(owner ? owner->GetPieceTable() : nullptr), owner_(owner) {}

void TabProperties::SetTabs(const TabFormattingInfo& tabs) {
  // Only empty to empty is skipped; an equal list with stops still goes to ReplaceInfo.
  if (Info().Count() == 0 && tabs.Count() == 0) return;
  ReplaceInfo(tabs, BatchUpdateChangeActions());
}

void TabProperties::SetItem(int32_t index, const TabInfo& tab) {
  // This comparison ignores the default flag, so a stop that differs in nothing else counts as
  // unchanged.
  if (Info().GetItem(index) == tab) return;
  Holder holder;
  TabFormattingInfo& tabs = GetInfoForModification(holder);
  tabs.SetItem(index, tab);
  ReplaceInfo(tabs, BatchUpdateChangeActions());
}

TabProperties::Cache& TabProperties::GetCache() const {
  return DocumentModel()->Cache().TabFormattingInfoCache();
}

DocumentModelChangeActions TabProperties::GetBatchUpdateChangeActions() const {
  using A = DocumentModelChangeAction;
  return {A::Redraw, A::ResetPrimaryLayout, A::ResetSecondaryLayout, A::RaiseContentChanged,
          A::ForceResetHorizontalRuler};
}

IObtainAffectedRangeListener* TabProperties::GetObtainAffectedRangeListener() const {
  return owner_->ObtainAffectedRangeListener();
}

}  // namespace qw
