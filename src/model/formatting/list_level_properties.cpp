/*
 * Ties the record of one list level to the document's undoable, index-based storage. The object
 * holds an index into the ListLevelInfo cache, and its overrides tell the base class what to
 * redraw, which range a change touches and that numbering has changed.
 */
#include "model/formatting/list_level_properties.h"

#include <climits>

#include "model/core/custom_document_model.h"
#include "model/formatting/document_cache.h"

namespace qw {

ListLevelProperties::ListLevelProperties(CustomDocumentModel& document_model)
    : RichEditIndexBasedObject(document_model.MainPieceTable()) {}

DocumentModelChangeActions ListLevelProperties::GetBatchUpdateChangeActions() const {
  using A = DocumentModelChangeAction;
  return {A::Redraw, A::ResetPrimaryLayout, A::ResetSecondaryLayout};
}

void ListLevelProperties::OnIndexChanged() { DocumentModel()->OnNumberingChanged(); }

void ListLevelProperties::RaiseObtainAffectedRange(ObtainAffectedRangeEventArgs& args) {
  if (affects_whole_document_) {
    // INT_MAX stands for the end, so the document's length need not be known here.
    args.start = 0;
    args.end = INT_MAX;
  }
  RichEditIndexBasedObject::RaiseObtainAffectedRange(args);
}

std::unique_ptr<ListLevelProperties> ListLevelProperties::Clone() const {
  auto copy = std::make_unique<ListLevelProperties>(*DocumentModel());
  // The copy takes over the index, so no ListLevelInfo is duplicated here.
  copy->SetIndexInitial(Index());
  return copy;
}

ListLevelProperties::Cache& ListLevelProperties::GetCache() const {
  return DocumentModel()->Cache().ListLevelInfoCache();
}

}  // namespace qw
