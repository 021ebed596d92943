#include "model/formatting/document_settings.h"

#include "model/core/custom_document_model.h"
#include "model/formatting/document_cache.h"

namespace qw {

DocumentSettings::DocumentSettings(CustomDocumentModel& document_model)
    : RichEditIndexBasedObject(document_model.MainPieceTable()) {}

DocumentModelChangeActions DocumentSettings::GetBatchUpdateChangeActions() const {
  using A = DocumentModelChangeAction;
  return {A::Redraw, A::ResetAllPrimaryLayout, A::ResetSecondaryLayout};
}

DocumentSettings::Cache& DocumentSettings::GetCache() const {
  return DocumentModel()->Cache().DocumentInfoCache();
}

}  // namespace qw
