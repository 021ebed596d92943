// What the document object asks of the editing control that shows its document: the cut and the
// paste of the control's selection through the control's clipboard, and the move of the control's
// editing into another story. Each is the control's own command, made for it and run with its
// default state whatever the state would say. The code that makes the document object for a
// control gives it one (control/server/document_api_commands.h); a document without a control
// has none, and the members that need it do nothing.
#pragma once

#include "model/core/document_format.h"

namespace qw {

class PieceTable;

class IDocumentApiControl {
 public:
  virtual ~IDocumentApiControl() = default;
  // The selection onto the clipboard, then deleted once the clipboard holds it.
  virtual void CutSelection() = 0;
  // The selection replaced by the clipboard's content: the first format the clipboard offers, or
  // only `format` unless it is Undefined; one undo step.
  virtual void PasteSelection(RichEditDocumentFormat format) = 0;
  // The control edits `story` (another than the one it edits now) from here on: the main text, a
  // text box or a comment as it is, a header or a footer on the nearest page that shows it. Any
  // other story is left alone.
  virtual void ActivateStory(PieceTable& story) = 0;
};

}  // namespace qw
