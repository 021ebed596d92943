#include "model/document/arriving_pictures.h"

#include <memory>

#include "base/ui_dispatcher.h"
#include "model/core/service_manager.h"
#include "model/document/document_model.h"
#include "model/document/document_stories.h"

namespace qw {

namespace {

// Only the interface thread edits documents, so one count per thread tells whether one of them
// is being written below the caller.
thread_local int t_writing_depth = 0;

}  // namespace

DocumentWritingScope::DocumentWritingScope() { ++t_writing_depth; }

DocumentWritingScope::~DocumentWritingScope() { --t_writing_depth; }

bool DocumentWritingScope::Active() { return t_writing_depth > 0; }

void PlaceArrivingPictures(DocumentModel& document_model) {
  // Within a writing the writer waits for each picture itself and nothing is placed. The fetch
  // queues its picture before it signals its end, so once the wait is over every picture that
  // arrived is in the queue.
  if (DocumentWritingScope::Active() || document_model.Stories().EnsureImagesLoadComplete()) return;
  ServiceManager* services = document_model.Services();
  const std::shared_ptr<IUiDispatcher> queue =
      services != nullptr ? services->GetService<IUiDispatcher>() : nullptr;
  if (!queue) return;
  // Work the queue runs may write a document itself; that writing leaves the queue alone.
  const DocumentWritingScope running;
  queue->RunPending();
}

}  // namespace qw
