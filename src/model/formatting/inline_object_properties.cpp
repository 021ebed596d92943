/*
 * Ties the properties of inline pictures and custom objects to their caches in the document. For
 * pictures, the owner also supplies the history items and is told of index changes.
 */
#include "model/formatting/inline_object_properties.h"

#include "model/core/custom_document_model.h"
#include "model/formatting/document_cache.h"

namespace qw {

DocumentModelChangeActions InlineObjectLayoutChangeActions() {
  using A = DocumentModelChangeAction;
  return {A::Redraw,
          A::ResetPrimaryLayout,
          A::ResetSecondaryLayout,
          A::ResetSelectionLayout,
          A::ResetCaretInputPositionFormatting,
          A::ResetRuler};
}

// A null owner becomes a null piece table, which the base constructor refuses, so the methods
// below can use owner_ unchecked.
InlinePictureProperties::InlinePictureProperties(IPropertiesOwner<InlinePictureProperties>* owner)
    : InlineObjectProperties(owner ? owner->GetPieceTable() : nullptr), owner_(owner) {}

InlinePictureProperties::Cache& InlinePictureProperties::GetCache() const {
  return DocumentModel()->Cache().InlinePictureInfoCache();
}

std::unique_ptr<IndexChangedHistoryItemCore> InlinePictureProperties::CreateIndexChangedHistoryItem(
    const IndexChange& change) {
  return owner_->CreatePropertiesChangedHistoryItem(*this, change);
}

// Reached from SetIndex after the change actions. An init batch stores its index directly and does
// not come through here.
void InlinePictureProperties::OnIndexChanged() { owner_->OnPropertiesChanged(*this); }

InlineCustomObjectProperties::Cache& InlineCustomObjectProperties::GetCache() const {
  return DocumentModel()->Cache().InlineCustomObjectInfoCache();
}

}  // namespace qw
