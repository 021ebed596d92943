// The argument classes of the document server's own events, and the holder of the server's
// model reference.
#pragma once

#include "base/multicast_event.h"
#include "model/core/events.h"

namespace qw {

class DocumentModel;
class IRichEditControl;

// ContentChanged: whether the text-changed notifications of the bindings (RTF, HTML, OpenXML and
// plain text) are left out for this change.
class DocumentContentChangedEventArgs : public EventArgs {
 public:
  explicit DocumentContentChangedEventArgs(bool suppress_binding_notifications)
      : suppress_binding_notifications_(suppress_binding_notifications) {}
  bool SuppressBindingNotifications() const { return suppress_binding_notifications_; }

 private:
  bool suppress_binding_notifications_;
};

// StartHeaderFooterEditing and FinishHeaderFooterEditing carry nothing of their own.
class HeaderFooterEditingEventArgs : public EventArgs {};

using HeaderFooterEditingEvent =
    MulticastEvent<IRichEditControl*, const HeaderFooterEditingEventArgs&>;

// The model a server works on, handed to those who must not own it.
class DocumentModelAccessor {
 public:
  explicit DocumentModelAccessor(DocumentModel* document_model) : document_model_(document_model) {}
  DocumentModel* GetDocumentModel() const { return document_model_; }

 private:
  DocumentModel* document_model_;  // not owned
};

}  // namespace qw
