/*
 * Carries typed text to the inner control's keyboard controller one UTF-16 unit at a time, and
 * drives the flush timer held by that controller's default handler. The inner control and the
 * handler are looked up afresh for each call rather than cached, and a missing link in that chain
 * turns typing and timer calls into no-ops. DefaultKeyboardHandler finds the handler only while it
 * is active, DefaultHandler finds it at any depth of the stack. The flush timer has to be created
 * before starting or stopping it has an effect.
 */
#include "control/window/control_typing.h"

#include <chrono>
#include <string>

#include "base/finally.h"
#include "control/input/rich_edit_keyboard_controller.h"
#include "control/server/inner_rich_edit_control.h"
#include "control/window/control_timer.h"
#include "control/window/rich_edit_control_base.h"

namespace qw {

namespace {

Qt::CursorShape ToQtCursor(ControlCursor cursor) {
  switch (cursor) {
    case ControlCursor::Default:
      return Qt::ArrowCursor;
    case ControlCursor::IBeam:
      return Qt::IBeamCursor;
    case ControlCursor::Hand:
      return Qt::PointingHandCursor;
    case ControlCursor::Wait:
      return Qt::WaitCursor;
    case ControlCursor::SizeAll:
      return Qt::SizeAllCursor;
    case ControlCursor::DragCopy:
      return Qt::DragCopyCursor;
    case ControlCursor::DragMove:
      return Qt::DragMoveCursor;
  }
  // Reached only by a value outside the listed enumerators; with no default label, compilers can
  // warn when a new enumerator lacks a case.
  return Qt::ArrowCursor;
}

ControlCursor FromQtCursor(Qt::CursorShape shape) {
  switch (shape) {
    case Qt::IBeamCursor:
      return ControlCursor::IBeam;
    case Qt::PointingHandCursor:
      return ControlCursor::Hand;
    case Qt::WaitCursor:
      return ControlCursor::Wait;
    case Qt::SizeAllCursor:
      return ControlCursor::SizeAll;
    case Qt::DragCopyCursor:
      return ControlCursor::DragCopy;
    case Qt::DragMoveCursor:
      return ControlCursor::DragMove;
    // Qt::ArrowCursor lands here, and so does a shape without a counterpart: reading a cross
    // cursor and setting it back leaves an arrow.
    default:
      return ControlCursor::Default;
  }
}

}  // namespace

ControlTyping::ControlTyping(RichEditControlBase& control) : control_(control) {}

ControlTyping::~ControlTyping() = default;

RichEditKeyboardDefaultHandler* ControlTyping::DefaultKeyboardHandler() const {
  InnerRichEditControl* inner = control_.GetInnerControl();
  if (inner == nullptr) return nullptr;
  // The cast yields null for a controller of another type, which then counts as having no default
  // handler.
  auto* controller = dynamic_cast<RichEditKeyboardController*>(&inner->KeyboardController());
  return controller != nullptr ? controller->ActiveDefaultHandler() : nullptr;
}

uint32_t ControlTyping::TickCount() const {
  if (tick_source_) return tick_source_();
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  // The cast keeps the low 32 bits, so the count wraps to 0 after 2^32 ms, about 49.7 days.
  // Unsigned subtraction still gives the right interval across the wrap: 5 - 4294967290 is 11.
  return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

ControlCursor ControlTyping::Cursor() const { return FromQtCursor(control_.cursor().shape()); }

void ControlTyping::SetCursor(ControlCursor value) { control_.setCursor(ToQtCursor(value)); }

std::unique_ptr<IInputTimer> ControlTyping::CreateTimer(int32_t interval_milliseconds,
                                                        std::function<void()> on_tick) {
  return std::make_unique<ControlTimer>(interval_milliseconds, std::move(on_tick));
}

void ControlTyping::TypeText(const QString& text, bool control_held) {
  InnerRichEditControl* inner = control_.GetInnerControl();
  if (text.isEmpty() || inner == nullptr) return;
  const std::u16string characters = text.toStdU16String();
  // The size counts UTF-16 units, so a single character outside the basic plane is already two key
  // presses and gets a batch.
  RichEditKeyboardDefaultHandler* batch =
      characters.size() > 1 ? DefaultKeyboardHandler() : nullptr;
  if (batch != nullptr) batch->BeginProcessMultipleKeyPress();
  // Ends the batch even when a KeyPress raises. The pointer taken above is reused, so begin and
  // end reach the same handler if a key press changes which one is active.
  Finally end([batch] {
    if (batch != nullptr) batch->EndProcessMultipleKeyPress();
  });
  CustomKeyboardController& controller = inner->KeyboardController();
  for (char16_t c : characters) {
    // With Ctrl a letter types its control character, as the keyboard's character messages do;
    // other characters with Ctrl type nothing.
    if (control_held) {
      if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')) {
        // Keeping the low five bits folds both cases together: 'a' (0x61) and 'A' (0x41) become
        // 0x01, 'z' becomes 0x1A.
        c = static_cast<char16_t>(c & 0x1F);
      } else if (c >= 0x20) {
        // Units below 0x20 are control characters already and go through unchanged, with or
        // without Ctrl.
        continue;
      }
    }
    controller.KeyPress(c);
  }
}

void ControlTyping::FlushTypedText() {
  RichEditKeyboardDefaultHandler* handler = DefaultKeyboardHandler();
  InnerRichEditControl* inner = control_.GetInnerControl();
  // Inside an update the flush timer waits as well.
  if (handler == nullptr || inner == nullptr || handler->PendingText().empty() ||
      inner->IsUpdateLocked())
    return;
  handler->FlushPendingTextInput();
}

RichEditKeyboardDefaultHandler* ControlTyping::DefaultHandler() const {
  InnerRichEditControl* inner = control_.GetInnerControl();
  if (inner == nullptr) return nullptr;
  auto* controller = dynamic_cast<RichEditKeyboardController*>(&inner->KeyboardController());
  return controller != nullptr
             ? dynamic_cast<RichEditKeyboardDefaultHandler*>(controller->DefaultHandler().get())
             : nullptr;
}

ControlTimer* ControlTyping::FlushTimer() const {
  RichEditKeyboardDefaultHandler* handler = DefaultHandler();
  // The handler made it through CreateTimer.
  return handler != nullptr ? dynamic_cast<ControlTimer*>(handler->FlushTimer()) : nullptr;
}

void ControlTyping::CreateFlushTimer() {
  if (RichEditKeyboardDefaultHandler* handler = DefaultHandler()) handler->CreateFlushTimer();
}

void ControlTyping::DestroyFlushTimer() {
  if (RichEditKeyboardDefaultHandler* handler = DefaultHandler()) handler->DestroyFlushTimer();
}

// Finds the handler at any depth, so the timer can follow the focus even while another handler is
// on top.
void ControlTyping::StartFlushTimer() {
  RichEditKeyboardDefaultHandler* handler = DefaultHandler();
  if (handler != nullptr && handler->FlushTimer() != nullptr) handler->FlushTimer()->Start();
}

void ControlTyping::StopFlushTimer() {
  RichEditKeyboardDefaultHandler* handler = DefaultHandler();
  if (handler != nullptr && handler->FlushTimer() != nullptr) handler->FlushTimer()->Stop();
}

}  // namespace qw
