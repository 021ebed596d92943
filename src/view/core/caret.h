// The caret on screen: a rectangle of window pixels drawn by inverting them, so that drawing it a
// second time restores the screen, and the dotted caret shown where a drag would drop. The control
// owns the carets, blinks them and keeps IsHidden in step with what is on screen; the view owns
// the caret position they draw at.
#pragma once

#include <memory>

#include "base/multicast_event.h"
#include "model/core/geometry.h"

namespace qw {

class CaretPosition;
class DragCaretPosition;
class RichEditView;
class SimpleDocumentModel;

// What a caret draws on: window pixels that it inverts in place (white xor the screen).
class IInvertingSurface {
 public:
  virtual ~IInvertingSurface() = default;
  virtual void InvertRect(const Rect& pixels) = 0;
};

class Caret {
 public:
  Caret() = default;
  virtual ~Caret() = default;
  Caret(const Caret&) = delete;
  Caret& operator=(const Caret&) = delete;

  bool IsBlinking() const { return blinking_; }
  void SetIsBlinking(bool value) { blinking_ = value; }
  // True while the caret is not on screen.
  bool IsHidden() const { return hidden_; }
  void SetIsHidden(bool value) { hidden_ = value; }
  const Rect& Bounds() const { return bounds_; }
  // An equal rectangle is ignored; another one is stored and raises OnChanged.
  void SetBounds(const Rect& value);
  MulticastEvent<Caret&>& OnChanged() { return on_changed_; }

  void Draw(IInvertingSurface& surface) { DrawCore(surface); }
  // Draw is the public form; each kind of caret draws itself in DrawCore.
  virtual void DrawCore(IInvertingSurface& surface);
  // Only a caret, not a selection, shows; the model's lower tier keeps the selection.
  virtual bool ShouldDrawCaret(const SimpleDocumentModel& document_model) const;
  virtual CaretPosition& GetCaretPosition(RichEditView& view);

 private:
  bool blinking_ = true;
  bool hidden_ = true;
  Rect bounds_;
  MulticastEvent<Caret&> on_changed_;
};

class DragCaret final : public Caret {
 public:
  explicit DragCaret(RichEditView& view);
  ~DragCaret() override;
  DragCaretPosition& Position() const { return *position_; }
  void SetLogPosition(int32_t log_position);

  // Dots of the caret's width, one gap of the same height between them.
  void DrawCore(IInvertingSurface& surface) override;
  bool ShouldDrawCaret(const SimpleDocumentModel& /*document_model*/) const override {
    return true;
  }
  CaretPosition& GetCaretPosition(RichEditView& view) override;

 private:
  std::unique_ptr<DragCaretPosition> position_;
};

}  // namespace qw
