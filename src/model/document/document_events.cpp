/*
 * Raises the document model's events, with the model itself passed to subscribers as the sender.
 * Many of the methods test IsEmpty() first, so no arguments are built for an event nobody listens
 * to. The three events around the end of an update share one helper, which hands on the changes
 * the update deferred. Nothing here enforces an order among the events; that rests with the
 * callers.
 */
#include "model/document/document_events.h"

#include "model/core/control_event_args.h"
#include "model/document/document_model.h"
#include "model/document/document_model_deferred_changes.h"
#include "model/document/section.h"

namespace qw {
namespace {

// The end of an update, with the changes it deferred, for the subscribers there are.
void RaiseUpdateComplete(DocumentUpdateCompleteEvent& event, DocumentModel* model) {
  // The deferred changes are read from the model at each raise, so they must still be there when
  // any of the three end events is raised.
  if (!event.IsEmpty())
    event.Invoke(model, DocumentUpdateCompleteEventArgs(model->DeferredChanges()));
}

}  // namespace

void DocumentEvents::RaiseBeginDocumentUpdate() {
  if (!begin_document_update_.IsEmpty())
    begin_document_update_.Invoke(document_model_, EventArgs::Empty());
}

void DocumentEvents::RaiseBeforeEndDocumentUpdate() {
  RaiseUpdateComplete(before_end_document_update_, document_model_);
}

void DocumentEvents::RaiseEndDocumentUpdate() {
  RaiseUpdateComplete(end_document_update_, document_model_);
}

void DocumentEvents::RaiseAfterEndDocumentUpdate() {
  RaiseUpdateComplete(after_end_document_update_, document_model_);
}

void DocumentEvents::RaiseInnerContentChanged() {
  if (!inner_content_changed_.IsEmpty())
    inner_content_changed_.Invoke(document_model_, EventArgs::Empty());
}

void DocumentEvents::RaiseContentChanged() {
  if (!content_changed_.IsEmpty()) content_changed_.Invoke(document_model_, EventArgs::Empty());
}

void DocumentEvents::RaiseModifiedChanged() {
  if (!modified_changed_.IsEmpty()) modified_changed_.Invoke(document_model_, EventArgs::Empty());
}

void DocumentEvents::RaiseInnerDocumentCleared() {
  if (!inner_document_cleared_.IsEmpty())
    inner_document_cleared_.Invoke(document_model_, EventArgs::Empty());
}

void DocumentEvents::RaiseDocumentCleared() {
  if (!document_cleared_.IsEmpty()) document_cleared_.Invoke(document_model_, EventArgs::Empty());
}

// The index is passed on unchecked, as the caller gives it.
void DocumentEvents::RaiseSectionInserted(int32_t section_index) {
  if (!section_inserted_.IsEmpty())
    section_inserted_.Invoke(document_model_, SectionEventArgs(section_index));
}

void DocumentEvents::RaiseSectionRemoved(int32_t section_index) {
  if (!section_removed_.IsEmpty())
    section_removed_.Invoke(document_model_, SectionEventArgs(section_index));
}

// The arguments come from the caller by non-const reference instead of being built here, which
// lets results be carried back in them.
void DocumentEvents::RaiseCalculateDocumentVariable(CalculateDocumentVariableEventArgs& args) {
  calculate_document_variable_.Invoke(document_model_, args);
}

// The options are the caller's own object, taken by non-const reference and wrapped in the
// arguments only when somebody subscribes.
void DocumentEvents::RaiseBeforeExport(RichEditDocumentFormat format, IExporterOptions& options) {
  if (!before_export_.IsEmpty())
    before_export_.Invoke(document_model_, BeforeExportEventArgs(format, options));
}

// No emptiness test comes first, so Invoke is reached even without subscribers.
void DocumentEvents::RaiseAfterExport() {
  after_export_.Invoke(document_model_, EventArgs::Empty());
}

void DocumentEvents::RaisePageBackgroundChanged() {
  page_background_changed_.Invoke(document_model_, EventArgs::Empty());
}

}  // namespace qw
