// The editing control's carets: the caret of the selection with its blink timer, and the drag
// caret a drag shows where it would drop. The caret blinks at the platform's flash time (steady
// where that is 0, checked again each second); it shows only while the control can show one
// (enabled, focused, and editable or showing a read-only caret), and not while an update holds
// the window. The control owns one and hands it out (`control.Carets()`).
#pragma once

#include <cstdint>
#include <memory>

namespace qw {

class Caret;
class ControlTimer;
class DragCaret;
class RichEditControlBase;
class RichEditView;

class ControlCaret final {
 public:
  explicit ControlCaret(RichEditControlBase& control);
  ~ControlCaret();
  ControlCaret(const ControlCaret&) = delete;
  ControlCaret& operator=(const ControlCaret&) = delete;

  Caret& Main() const { return *caret_; }
  // Null while no drag shows one.
  DragCaret* Drag() const { return drag_caret_.get(); }
  // Null before the inner control exists and after it is gone.
  ControlTimer* BlinkTimer() const { return blink_timer_.get(); }
  void StartBlinkTimer();
  void StopBlinkTimer();

  // Whether the caret can be shown now: enabled, focused, and editable or showing a read-only
  // caret.
  bool CanShow() const;
  // Blinks while it can show, else hides.
  void Update();
  void Activate();
  void Deactivate();
  void ShowNow();
  void HideNow();
  // The view's Show and Hide: only in a control that can show one, and that has the focus.
  void Show();
  void Hide();
  // Paints the caret immediately, drawn or not: the screenshot test compares the two.
  void SetHiddenForTest(bool hidden);

  // The painter places the drag caret at its position in the next paint; the caret lives while
  // a drag shows it, as it belongs to the view it was made for.
  void ShowDrag(RichEditView& view, int32_t log_position);
  void HideDrag();
  // Drops the drag caret without drawing (its view is going).
  void DropDrag();

 private:
  void OnBlinkTimer();

  RichEditControlBase& control_;
  std::unique_ptr<Caret> caret_;
  std::unique_ptr<DragCaret> drag_caret_;
  std::unique_ptr<ControlTimer> blink_timer_;
};

}  // namespace qw
