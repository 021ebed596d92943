// The editing control's document server as the commands use it: the document model with the
// control's options, whether the document may be edited, and the file operations of the document
// (the modified flag, closing, opening and saving it). The control implements it over its
// document server; command tests stand in with a recording fake. See rich_edit_document_server.h
// for the control's other roles.
//
// Add here what the commands ask of the control's document as a whole (the mail merge of the
// document server, the document's encryption, loading a template); what concerns the views
// belongs to IRichEditViewHost, what asks the user to IUserPrompts, and an optional feature to a
// service in the document model's ServiceManager.
#pragma once

#include <string_view>

#include "model/core/document_format.h"
#include "view/options/rich_edit_document_server.h"

namespace qw {

class RichEditControlOptionsBase;

class IInnerControl : public IRichEditDocumentServer {
 public:
  virtual RichEditControlOptionsBase& Options() const = 0;
  virtual bool ReadOnly() const = 0;
  // A nested update of the document: repainting and layout work wait for the last EndUpdate.
  virtual void BeginUpdate() = 0;
  virtual void EndUpdate() = 0;
  // Typing replaces the characters after the caret while set (the Insert key switches it).
  virtual bool Overtype() const = 0;
  virtual void SetOvertype(bool value) = 0;
  // Neither read-only nor disabled.
  virtual bool IsEditable() const = 0;

  // The document's modified flag.
  virtual bool Modified() const = 0;
  virtual void SetModified(bool value) = 0;
  // Yes for an unmodified document; else the document-closing event's handler decides (yes
  // without one).
  virtual bool CanCloseExistingDocument() = 0;
  // The open dialog, owned by the control's window, then the chosen file in the chosen format;
  // a cancelled dialog changes nothing.
  virtual void LoadDocument() = 0;
  // Loads the file in the format as the new document, as a dropped document does; a load that
  // fails raises. A control without a document server cannot load and says so.
  virtual void LoadDocumentFromFile(std::u16string_view file_name,
                                    RichEditDocumentFormat format) = 0;
  // To the current file in the current format when both are known, else as SaveDocumentAs.
  // False when the user cancelled.
  virtual bool SaveDocument() = 0;
  // The save dialog, then the chosen file in the chosen format; false when cancelled.
  virtual bool SaveDocumentAs() = 0;
};

}  // namespace qw
