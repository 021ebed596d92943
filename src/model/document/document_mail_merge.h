// The document's side of a mail merge: the data source settings it carries, the controller over
// its merge data and the events it raises as the merge's template.
//
// One object per document model, made with it and living as long as it; the controller is made
// at the model's first initialisation and outlives a reinitialisation. The sender of every event
// is the model. The started and record raisers answer true without a handler, else whether no
// handler cancelled. The merge's options are the document's options (document_options.h).
#pragma once

#include <memory>

#include "base/multicast_event.h"

namespace qw {

class DocumentModel;
class MailMergeFinishedEventArgs;
class MailMergeGetTargetDocumentEventArgs;
class MailMergeProperties;
class MailMergeRecordFinishedEventArgs;
class MailMergeRecordStartedEventArgs;
class MailMergeStartedEventArgs;
class RichEditDataControllerAdapterBase;

class DocumentMailMerge {
 public:
  // Not the control's events of these names: these ones' sender is the model.
  using MailMergeStartedEvent = MulticastEvent<DocumentModel*, MailMergeStartedEventArgs&>;
  using MailMergeRecordStartedEvent =
      MulticastEvent<DocumentModel*, MailMergeRecordStartedEventArgs&>;
  using MailMergeRecordFinishedEvent =
      MulticastEvent<DocumentModel*, MailMergeRecordFinishedEventArgs&>;
  using MailMergeFinishedEvent = MulticastEvent<DocumentModel*, MailMergeFinishedEventArgs&>;
  using MailMergeGetTargetDocumentEvent =
      MulticastEvent<DocumentModel*, MailMergeGetTargetDocumentEventArgs&>;

  explicit DocumentMailMerge(DocumentModel& document_model);
  ~DocumentMailMerge();
  DocumentMailMerge(const DocumentMailMerge&) = delete;
  DocumentMailMerge& operator=(const DocumentMailMerge&) = delete;

  // The mail-merge data source settings the document carries.
  qw::MailMergeProperties& MailMergeProperties() const { return *mail_merge_properties_; }
  // The controller over the document's merge data source; null until the model is initialised.
  const std::shared_ptr<RichEditDataControllerAdapterBase>& MailMergeDataController() const {
    return mail_merge_data_controller_;
  }
  std::shared_ptr<RichEditDataControllerAdapterBase> CreateMailMergeDataController() const;
  void SetMailMergeDataController(std::shared_ptr<RichEditDataControllerAdapterBase> controller) {
    mail_merge_data_controller_ = std::move(controller);
  }

  MailMergeStartedEvent& MailMergeStarted() { return mail_merge_started_; }
  MailMergeRecordStartedEvent& MailMergeRecordStarted() { return mail_merge_record_started_; }
  MailMergeRecordFinishedEvent& MailMergeRecordFinished() { return mail_merge_record_finished_; }
  MailMergeFinishedEvent& MailMergeFinished() { return mail_merge_finished_; }
  MailMergeGetTargetDocumentEvent& MailMergeGetTargetDocument() {
    return mail_merge_get_target_document_;
  }
  bool RaiseMailMergeStarted(MailMergeStartedEventArgs& args);
  bool RaiseMailMergeRecordStarted(MailMergeRecordStartedEventArgs& args);
  bool RaiseMailMergeRecordFinished(MailMergeRecordFinishedEventArgs& args);
  void RaiseMailMergeFinished(MailMergeFinishedEventArgs& args);
  void RaiseMailMergeGetTargetDocument(MailMergeGetTargetDocumentEventArgs& args);

 private:
  DocumentModel* document_model_;  // not owned: the model owns this object
  std::unique_ptr<qw::MailMergeProperties> mail_merge_properties_;
  std::shared_ptr<RichEditDataControllerAdapterBase> mail_merge_data_controller_;
  MailMergeStartedEvent mail_merge_started_;
  MailMergeRecordStartedEvent mail_merge_record_started_;
  MailMergeRecordFinishedEvent mail_merge_record_finished_;
  MailMergeFinishedEvent mail_merge_finished_;
  MailMergeGetTargetDocumentEvent mail_merge_get_target_document_;
};

}  // namespace qw
