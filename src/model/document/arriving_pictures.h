// Pictures a document names by address may still be on their way when it is written, printed
// or copied: a worker thread fetches each one and the interface thread's queue places it. A
// writer that ran then would write the placeholder of a picture that has already arrived, so
// every save, copy and print first waits here for the pictures still being fetched (each wait
// bounded, OfficeImage::MaxLoadWaitMilliseconds) and runs the document's queue.
//
// The queue holds whatever other work was posted for the interface thread too, and that work may
// change the document. It never runs while a document is being written on this thread: work it
// ran then could change that document half-way through the writing, which would then mix the old
// content with the new.
#pragma once

namespace qw {

class DocumentModel;

// Unless a document is being written on this thread: waits for the document's pictures still
// being fetched, then, when one of them is not there, runs the interface thread's queue that the
// document's services name (IUiDispatcher). A picture whose fetch gave nothing keeps its
// placeholder.
void PlaceArrivingPictures(DocumentModel& document_model);

// A document being written on this thread for as long as the scope lives; the scopes nest.
class DocumentWritingScope {
 public:
  DocumentWritingScope();
  ~DocumentWritingScope();
  DocumentWritingScope(const DocumentWritingScope&) = delete;
  DocumentWritingScope& operator=(const DocumentWritingScope&) = delete;

  static bool Active();
};

}  // namespace qw
