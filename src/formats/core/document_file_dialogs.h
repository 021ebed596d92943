// Opening and saving a document through the dialogs, as the editing control's open, save and
// save-as do: the open dialog then the load, the save dialog then the save, and a save to the
// current file when the document has one. A load remembers the file as the one to save to; a
// failed load puts the previous file, format and password back.
#pragma once

#include "formats/core/file_dialogs.h"

namespace qw {

class DocumentModel;

// Nothing happens when the dialog is cancelled.
void LoadDocumentFromDialog(DocumentModel& document_model, IFileDialogs& dialogs);
// The save dialog, then the chosen file in the chosen format; false when cancelled or when the
// user refused to lose the password.
bool SaveDocumentFromDialog(DocumentModel& document_model, IFileDialogs& dialogs);
// The current file in the current format when both are known, else SaveDocumentFromDialog.
bool SaveDocumentToCurrentFile(DocumentModel& document_model, IFileDialogs& dialogs);

}  // namespace qw
