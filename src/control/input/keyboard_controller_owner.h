// What the keyboard controller asks of the control it works in, in two parts. The inner control
// implements IKeyboardControllerOwner: it owns the commands, so a key goes from the window's event
// through the controller down to the inner control's commands. The window implements
// IKeyboardWindow, what is the window's own: the pointer's shape, whether AltGr is down for the
// key being handled, the clock typed text is batched by and the platform's timers. Tests fake
// both.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "commands/core/rich_edit_command_id.h"
#include "control/input/input_timer.h"

namespace qw {

class Command;
class RichEditShortCutEventArgs;

// The pointer shapes the keyboard switches between; the window maps them to its platform's.
enum class ControlCursor : uint8_t { Default, IBeam, Hand, Wait, SizeAll, DragCopy, DragMove };

class IKeyboardWindow {
 public:
  virtual ~IKeyboardWindow() = default;
  virtual ControlCursor Cursor() const = 0;
  virtual void SetCursor(ControlCursor value) = 0;
  // The right Alt key (AltGr) is down for the key being handled.
  virtual bool IsAltGrDown() const = 0;
  // Milliseconds of a monotonic clock; wraps at 2^32.
  virtual uint32_t TickCount() const = 0;
  // A stopped timer that calls `on_tick` every interval while it runs.
  virtual std::unique_ptr<IInputTimer> CreateTimer(int32_t interval_milliseconds,
                                                   std::function<void()> on_tick) = 0;
};

class IKeyboardControllerOwner {
 public:
  virtual ~IKeyboardControllerOwner() = default;
  // Null when no command class is registered for the identifier.
  virtual std::unique_ptr<Command> CreateCommand(RichEditCommandId id) = 0;
  // Makes sure a command can be created by the identifier of a shortcut; a class the control
  // already has stays.
  virtual void RegisterShortCutCommand(RichEditCommandId id) = 0;
  // The insert command for typed text (the overtype one when asked); null without one.
  virtual std::unique_ptr<Command> CreateTypedTextCommand(std::u16string text, bool overtype) = 0;
  // The shortcut event of the control; its handler may clear Allow or set Handled.
  virtual void DoShortCut(RichEditShortCutEventArgs& args) = 0;
  virtual bool Overtype() const = 0;
  // The hyperlink modifier keys are held while the pointer rests over a hyperlink.
  virtual bool IsHyperlinkActive() const = 0;
  // While the control's updates are locked, the flush timer's tick leaves typed text waiting.
  virtual bool IsUpdateLocked() const = 0;
  // The window the control is shown in.
  virtual IKeyboardWindow& Window() = 0;
};

}  // namespace qw
