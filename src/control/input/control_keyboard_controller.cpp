/*
 * Adds the editing control's file, find and dialog shortcuts on top of the base key tables, and
 * makes the controller build its default handler with them included.
 */
#include "control/input/control_keyboard_controller.h"

namespace qw {

void RichEditControlKeyboardDefaultHandler::PopulateFileAndDialogShortcuts() {
  RichEditKeyboardDefaultHandler::PopulateFileAndDialogShortcuts();
  const ShiftState ctrl{ShiftStateItem::Ctrl};
  const ShiftState none;
  using Id = RichEditCommandId;
  RegisterCharKeyCommand(u'D', ctrl, Id::ShowFontForm);
  RegisterCharKeyCommand(u'S', ctrl, Id::FileSave);
  // Function keys have consecutive codes, so F1 + 11 is F12, and the F1 + 2 below is F3.
  RegisterKeyCommand(kVkF1 + 11, none, Id::FileSaveAs);
  RegisterCharKeyCommand(u'K', ctrl, Id::ShowHyperlinkForm);
  RegisterCharKeyCommand(u'O', ctrl, Id::FileOpen);
  RegisterCharKeyCommand(u'N', ctrl, Id::FileNew);
  RegisterKeyCommand(kVkF1 + 2, none, Id::FindForward);
  RegisterKeyCommand(kVkF1 + 2, ShiftState{ShiftStateItem::Shift}, Id::FindBackward);
  RegisterCharKeyCommand(u'F', ctrl, Id::Find);
  RegisterCharKeyCommand(u'H', ctrl, Id::Replace);
}

std::shared_ptr<IKeyboardHandlerService> RichEditControlKeyboardController::CreateDefaultHandler() {
  auto handler = std::make_shared<RichEditControlKeyboardDefaultHandler>(*this);
  // Called on the finished object: virtual calls from a base constructor would not reach the
  // override above.
  handler->Initialize();
  return handler;
}

}  // namespace qw
