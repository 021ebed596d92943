// The model's content interface as the model sees it: what the model itself calls on it (a new
// empty document, forgetting the anchors) and the story's structure notifications, which the
// registered position anchors hear. The format layer builds it (it loads and saves the formats)
// and gives it to the model, which owns it; loading and saving stay in that layer.
#pragma once

#include "model/core/structure_changed_listener.h"

namespace qw {

class CustomInternalAPI : public IDocumentModelStructureChangedListener {
 public:
  virtual ~CustomInternalAPI() = default;

  // Setting new content forgets every anchor: the positions they held are gone.
  virtual void ClearAnchors() = 0;
  // An empty document in place of the current one, with no file name or format to save to.
  virtual void CreateNewDocument() = 0;
};

}  // namespace qw
