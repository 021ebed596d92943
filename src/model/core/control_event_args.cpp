/*
 * Resolves the document through a cached container; a null container is requested again next call.
 */
#include "model/core/control_event_args.h"

namespace qw {

std::shared_ptr<IRichEditDocument> LazyDocument::Get() {
  if (!document_model_ || !owner_) return nullptr;
  if (!container_) container_ = owner_->CreateDocumentContainer(*document_model_);
  return container_ ? container_->Document() : nullptr;
}

}  // namespace qw
