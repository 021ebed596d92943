// The document's events and the functions that raise them.
//
// One object per document model, made with it and living as long as it; the sender of every
// event is the model itself, so handlers written against the model need nothing of this object
// but the accessor. Each raise does nothing, and makes no arguments, while its event has no
// handler; the update-complete ones carry the deferred changes of the update that is ending.
// The mail merge's events are the mail-merge object's (document_mail_merge.h).
#pragma once

#include <cstdint>

#include "model/core/events.h"
#include "model/core/export_events.h"

namespace qw {

class CalculateDocumentVariableEventArgs;
class CustomDocumentModelDeferredChanges;
class DocumentModel;
class SectionEventArgs;

class DocumentUpdateCompleteEventArgs : public EventArgs {
 public:
  explicit DocumentUpdateCompleteEventArgs(CustomDocumentModelDeferredChanges* deferred_changes)
      : deferred_changes_(deferred_changes) {}
  CustomDocumentModelDeferredChanges* DeferredChanges() const { return deferred_changes_; }

 private:
  CustomDocumentModelDeferredChanges* deferred_changes_;
};

// Raised before, at and after the end of every update, with what the update changed.
using DocumentUpdateCompleteEvent =
    MulticastEvent<DocumentModel*, const DocumentUpdateCompleteEventArgs&>;
class DocumentEvents {
 public:
  using SectionEvent = MulticastEvent<DocumentModel*, const SectionEventArgs&>;
  // Not the control's event of that name: this one's sender is the model.
  using CalculateDocumentVariableEvent =
      MulticastEvent<DocumentModel*, CalculateDocumentVariableEventArgs&>;

  explicit DocumentEvents(DocumentModel& document_model) : document_model_(&document_model) {}
  DocumentEvents(const DocumentEvents&) = delete;
  DocumentEvents& operator=(const DocumentEvents&) = delete;

  Event<DocumentModel>& BeginDocumentUpdate() { return begin_document_update_; }
  DocumentUpdateCompleteEvent& BeforeEndDocumentUpdate() { return before_end_document_update_; }
  DocumentUpdateCompleteEvent& EndDocumentUpdate() { return end_document_update_; }
  DocumentUpdateCompleteEvent& AfterEndDocumentUpdate() { return after_end_document_update_; }
  // Inner…: raised at once on every change, in an update too; the plain event waits for its end.
  Event<DocumentModel>& InnerContentChanged() { return inner_content_changed_; }
  Event<DocumentModel>& ContentChanged() { return content_changed_; }
  // Inner…: raised just before DocumentCleared, when the content was set anew.
  Event<DocumentModel>& InnerDocumentCleared() { return inner_document_cleared_; }
  Event<DocumentModel>& DocumentCleared() { return document_cleared_; }
  Event<DocumentModel>& ModifiedChanged() { return modified_changed_; }
  SectionEvent& SectionInserted() { return section_inserted_; }
  SectionEvent& SectionRemoved() { return section_removed_; }
  // A DOCVARIABLE field asks this event before the document's variables
  // (field_document_variables.h).
  CalculateDocumentVariableEvent& CalculateDocumentVariable() {
    return calculate_document_variable_;
  }
  // Raised around every save by one of the document's exporters; the copy made for export passes
  // its own on to the document it was made from.
  BeforeExportEvent<DocumentModel>& BeforeExport() { return before_export_; }
  Event<DocumentModel>& AfterExport() { return after_export_; }
  // Raised when the document settings change the page background.
  Event<DocumentModel>& PageBackgroundChanged() { return page_background_changed_; }

  void RaiseBeginDocumentUpdate();
  void RaiseBeforeEndDocumentUpdate();
  void RaiseEndDocumentUpdate();
  void RaiseAfterEndDocumentUpdate();
  void RaiseInnerContentChanged();
  void RaiseContentChanged();
  void RaiseModifiedChanged();
  void RaiseInnerDocumentCleared();
  void RaiseDocumentCleared();
  void RaiseSectionInserted(int32_t section_index);
  void RaiseSectionRemoved(int32_t section_index);
  void RaiseCalculateDocumentVariable(CalculateDocumentVariableEventArgs& args);
  void RaiseBeforeExport(RichEditDocumentFormat format, IExporterOptions& options);
  void RaiseAfterExport();
  void RaisePageBackgroundChanged();

 private:
  DocumentModel* document_model_;  // not owned: the model owns this object
  Event<DocumentModel> begin_document_update_;
  DocumentUpdateCompleteEvent before_end_document_update_;
  DocumentUpdateCompleteEvent end_document_update_;
  DocumentUpdateCompleteEvent after_end_document_update_;
  Event<DocumentModel> inner_content_changed_;
  Event<DocumentModel> content_changed_;
  Event<DocumentModel> modified_changed_;
  Event<DocumentModel> inner_document_cleared_;
  Event<DocumentModel> document_cleared_;
  SectionEvent section_inserted_;
  SectionEvent section_removed_;
  CalculateDocumentVariableEvent calculate_document_variable_;
  BeforeExportEvent<DocumentModel> before_export_;
  Event<DocumentModel> after_export_;
  Event<DocumentModel> page_background_changed_;
};

}  // namespace qw
