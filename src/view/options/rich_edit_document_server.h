// The editing control's document, as the code above the model reaches it. The control's
// interfaces are role interfaces, each declared in the lowest library that holds its types:
//
// - IRichEditDocumentServer (here): the document model a control or a control-less server
//   holds. The option groups and the copy of a selection read the model through it.
// - IInnerControl (view/options/inner_control.h): the control's document server as the commands
//   use it: the options, whether the document may be edited, modified, closed, opened and saved.
// - IUserPrompts (view/options/user_prompts.h): the messages and questions the control shows its
//   user.
// - IRichEditViewHost (view/core/rich_edit_view_host.h): what the views stand on: the active
//   view, its background formatter, scroll bars, rulers and caret.
// - IRichEditControl (view/core/rich_edit_control.h): the control on screen, which hands out the
//   roles above and which every command and view is made on.
// - the control's optional services (the clipboard, the spell checker, the find dialog's
//   search-complete handler, the AI assistant, the open and save dialogs) are not functions of
//   any of these: the control registers them by their interface type in the document model's
//   ServiceManager (model/core/service_manager.h), and callers ask for them there; a service the
//   control does not offer answers null.
//
// The model calls none of them: what it asks of the control (the view a dragged object is
// dropped on) is IFloatingObjectDropHost, declared with the model.
//
// The server's whole-document operations (the text and RTF text of the document, a new
// document, loading and saving a stream) are added here as the document API comes.
#pragma once

namespace qw {

class DocumentModel;

class IRichEditDocumentServer {
 public:
  virtual ~IRichEditDocumentServer() = default;
  virtual DocumentModel& GetDocumentModel() const = 0;
};

}  // namespace qw
