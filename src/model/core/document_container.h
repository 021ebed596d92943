// What the model core asks of the document API: a document container made around an existing
// document model. The API's document and hyperlink interfaces are only passed through here.
#pragma once

#include <memory>

#include "model/core/batch_update_helper.h"

namespace qw {

class DocumentModel;
class IRichEditDocument;
class IRichEditHyperlink;

class IRichEditDocumentContainer : public IBatchUpdatable {
 public:
  virtual ~IRichEditDocumentContainer() = default;
  virtual std::shared_ptr<IRichEditDocument> Document() = 0;
};

// The document server: it wraps a model in a container without taking the model over.
class IInnerRichEditDocumentContainerOwner {
 public:
  virtual std::shared_ptr<IRichEditDocumentContainer> CreateDocumentContainer(
      DocumentModel& document_model) = 0;

 protected:
  ~IInnerRichEditDocumentContainerOwner() = default;
};

}  // namespace qw
