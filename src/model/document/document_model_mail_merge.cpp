// The document's side of a mail merge: the events it raises as the merge's template.
#include "model/core/control_event_args.h"
#include "model/document/document_model.h"

namespace qw {

namespace {

// With no handler attached the answer is true and Cancel is not looked at, so a value preset in
// args then counts for nothing. Otherwise the handlers share one args object, and Cancel is read
// after the last of them.
template <typename Args>
bool RaiseCancelable(DocumentModel* sender, MulticastEvent<DocumentModel*, Args&>& event,
                     Args& args) {
  if (event.IsEmpty()) return true;
  event.Invoke(sender, args);
  return !args.Cancel();
}

}  // namespace

bool DocumentModel::RaiseMailMergeStarted(MailMergeStartedEventArgs& args) {
  return RaiseCancelable(this, mail_merge_started_, args);
}

bool DocumentModel::RaiseMailMergeRecordStarted(MailMergeRecordStartedEventArgs& args) {
  return RaiseCancelable(this, mail_merge_record_started_, args);
}

bool DocumentModel::RaiseMailMergeRecordFinished(MailMergeRecordFinishedEventArgs& args) {
  return RaiseCancelable(this, mail_merge_record_finished_, args);
}

// Gives no go-ahead answer, unlike the three events above.
void DocumentModel::RaiseMailMergeFinished(MailMergeFinishedEventArgs& args) {
  mail_merge_finished_.Invoke(this, args);
}

// The args go out by reference, so what a handler sets in them reaches the caller.
void DocumentModel::RaiseMailMergeGetTargetDocument(MailMergeGetTargetDocumentEventArgs& args) {
  mail_merge_get_target_document_.Invoke(this, args);
}

// The insert position plays no part; just the destination's model matters.
void DocumentModel::PreprocessContentBeforeInsert(PieceTable& destination, int32_t) {
  InheritDataServices(*destination.DocumentModel());
}

}  // namespace qw
