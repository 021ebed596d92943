// The editing control's typing: characters from key events and input-method commits reach the
// keyboard controller as key presses (several at once as one batch); the keyboard's default
// handler owns the typed-text flush timer and its rule, and the control makes the timer with its
// window and runs it while it has the focus. The typing is the window the keyboard controller
// works in (IKeyboardWindow): the control's cursor, whether AltGr is down for the key being
// handled, the clock typing is batched by (the monotonic one unless a test injects its own) and
// the Qt timers. The control owns one and hands it out (`control.Typing()`).
#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

#include "control/input/keyboard_controller_owner.h"

namespace qw {

class ControlTimer;
class RichEditControlBase;
class RichEditKeyboardDefaultHandler;

class ControlTyping final : public IKeyboardWindow {
 public:
  using TickSource = std::function<uint32_t()>;

  explicit ControlTyping(RichEditControlBase& control);
  ~ControlTyping() override;
  ControlTyping(const ControlTyping&) = delete;
  ControlTyping& operator=(const ControlTyping&) = delete;

  // The keyboard controller's default handler while it is the top handler, else null.
  RichEditKeyboardDefaultHandler* DefaultKeyboardHandler() const;
  // Milliseconds of the monotonic clock typing is batched by; tests inject their own.
  uint32_t TickCount() const override;
  void SetTickSource(TickSource value) { tick_source_ = std::move(value); }
  // Typed characters as key presses, as one batch; with `control_held` a letter types its
  // control character and other printable characters type nothing.
  void TypeText(const QString& text, bool control_held);
  // Inserts the typed characters still waiting for the flush timer, where the caret is now.
  void FlushTypedText();

  // While the control handles a key event: whether AltGr is down for it.
  void SetAltGrDown(bool value) { alt_gr_down_ = value; }

  // ---- IKeyboardWindow
  ControlCursor Cursor() const override;
  void SetCursor(ControlCursor value) override;
  bool IsAltGrDown() const override { return alt_gr_down_; }
  // A Qt timer (ControlTimer).
  std::unique_ptr<IInputTimer> CreateTimer(int32_t interval_milliseconds,
                                           std::function<void()> on_tick) override;

  // The default handler's flush timer: made with the window, running while it has the focus;
  // null before.
  ControlTimer* FlushTimer() const;
  void CreateFlushTimer();
  void DestroyFlushTimer();
  void StartFlushTimer();
  void StopFlushTimer();

 private:
  // The keyboard controller's default handler wherever it is in the stack; null without one.
  RichEditKeyboardDefaultHandler* DefaultHandler() const;

  RichEditControlBase& control_;
  TickSource tick_source_;
  bool alt_gr_down_ = false;
};

}  // namespace qw
