/*
 * Builds the per-model mail-merge state and passes each merge event to its handlers with the model
 * as sender, turning the cancelable ones into a go-on answer for the caller.
 */
#include "model/document/document_mail_merge.h"

#include "model/core/control_event_args.h"
#include "model/core/mail_merge.h"
#include "model/document/mail_merge_data_controller.h"

namespace qw {

namespace {

template <typename Args>
bool RaiseCancelable(DocumentModel* sender, MulticastEvent<DocumentModel*, Args&>& event,
                     Args& args) {
  // Without handlers the arguments are never read, so a cancel flag already set in them does not
  // stop the merge.
  if (event.IsEmpty()) return true;
  event.Invoke(sender, args);
  return !args.Cancel();
}

}  // namespace

DocumentMailMerge::DocumentMailMerge(DocumentModel& document_model)
    : document_model_(&document_model),
      mail_merge_properties_(std::make_unique<qw::MailMergeProperties>()) {}

// Defined here because the header only forward-declares the properties type, and the unique_ptr
// needs it complete to delete it.
DocumentMailMerge::~DocumentMailMerge() = default;

// Makes a new controller on each call and stores nothing; DocumentModel::Initialize hands the
// result to SetMailMergeDataController.
std::shared_ptr<RichEditDataControllerAdapterBase>
DocumentMailMerge::CreateMailMergeDataController() const {
  return std::make_shared<RichEditDataControllerAdapter>();
}

bool DocumentMailMerge::RaiseMailMergeStarted(MailMergeStartedEventArgs& args) {
  return RaiseCancelable(document_model_, mail_merge_started_, args);
}

bool DocumentMailMerge::RaiseMailMergeRecordStarted(MailMergeRecordStartedEventArgs& args) {
  return RaiseCancelable(document_model_, mail_merge_record_started_, args);
}

bool DocumentMailMerge::RaiseMailMergeRecordFinished(MailMergeRecordFinishedEventArgs& args) {
  return RaiseCancelable(document_model_, mail_merge_record_finished_, args);
}

void DocumentMailMerge::RaiseMailMergeFinished(MailMergeFinishedEventArgs& args) {
  mail_merge_finished_.Invoke(document_model_, args);
}

void DocumentMailMerge::RaiseMailMergeGetTargetDocument(MailMergeGetTargetDocumentEventArgs& args) {
  mail_merge_get_target_document_.Invoke(document_model_, args);
}

}  // namespace qw
