/*
 * Passes the keyboard controller's requests on to the inner control: commands by id come from its
 * table, typed text gets a new insert or overtype command, and questions about mode, hyperlink and
 * lock are answered from its state at the time of the call.
 */
#include "control/server/inner_control_keyboard_owner.h"

#include <utility>

#include "commands/editing/insert_commands.h"
#include "control/controllers/mouse_controller.h"
#include "control/server/inner_rich_edit_control.h"
#include "control/server/shortcut_command_classes.h"
#include "model/document/document_selections.h"
#include "model/document/piece_table.h"

namespace qw {

std::unique_ptr<Command> InnerControlKeyboardOwner::CreateCommand(RichEditCommandId id) {
  return inner_.CreateCommand(id);
}

void InnerControlKeyboardOwner::RegisterShortCutCommand(RichEditCommandId id) {
  // A class already registered under the id stays; RegisterCommand alone would replace it.
  if (inner_.CommandTable().ContainsKey(id)) return;
  inner_.RegisterCommand(ShortCutCommandClass(id));
}

std::unique_ptr<Command> InnerControlKeyboardOwner::CreateTypedTextCommand(std::u16string text,
                                                                           bool overtype) {
  if (overtype)
    return std::make_unique<OvertypeTextCommand>(inner_.RichEditControl(), std::move(text));
  return std::make_unique<InsertTextCommand>(inner_.RichEditControl(), std::move(text));
}

void InnerControlKeyboardOwner::DoShortCut(RichEditShortCutEventArgs& args) {
  inner_.RaiseShortCut(args);
}

bool InnerControlKeyboardOwner::Overtype() const { return inner_.Overtype(); }

bool InnerControlKeyboardOwner::IsHyperlinkActive() const {
  // The mouse controller knows the field under the pointer.
  const Field* field = inner_.MouseController().ActiveObject();
  const auto* story = static_cast<const PieceTable*>(inner_.Selections().ActivePieceTable());
  // A field under the pointer counts when it is a hyperlink of the active story and the wanted
  // modifier keys are down.
  return field != nullptr && story != nullptr && story->IsHyperlinkField(*field) &&
         inner_.IsHyperlinkModifierKeysPress();
}

// Without a window handle the answer is false, even inside an update.
bool InnerControlKeyboardOwner::IsUpdateLocked() const {
  return inner_.ControlOwner().IsHandleCreated() && inner_.IsUpdateLocked();
}

}  // namespace qw
