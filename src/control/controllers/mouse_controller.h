// The mouse side of the editing control: its argument records, the conversions from the drag and
// drop protocol's values, and the entry points every mouse controller provides.
//
// Drag-and-drop values follow the protocol: effects as in platform/input/drag_drop.h, key states
// as mouse-message flags (platform/input/keys.h). The handles the mouse grabs, their visitor and
// the gesture state they consult are the layout's (layout/boxes/selection_layout_items.h).
#pragma once

#include <cstdint>
#include <memory>

#include "base/enum_set.h"
#include "model/core/geometry.h"
#include "platform/input/drag_drop.h"
#include "platform/input/keys.h"

namespace qw {

class Field;
class ICustomMouseState;
// The dragged data, as the platform's drag and drop supplies it.
class IDataObject;

enum class DragAction : uint8_t { Cancel, Continue, Drop };
enum class MouseActivateResult : uint8_t {
  Default,
  Activate,
  ActivateAndEat,
  NoActivate,
  NoActivateAndEat
};

// A button press (buttons set, no wheel) or a wheel turn (no buttons).
struct MouseEventArgs {
  MouseButtons buttons;
  ShiftState shift;
  Point mouse_pos;
  int32_t wheel_delta = 0;
  bool horizontal = false;
};

struct DragEventArgs {
  DragDropEffects allowed_effect;
  std::shared_ptr<IDataObject> data;
  DragDropEffects effect;
  ShiftState key_state;
  int32_t x = 0;
  int32_t y = 0;

  // Shift and Ctrl as they are down now, Alt from bit 29 of the key state; no effect chosen yet.
  static DragEventArgs CreateFromOle(std::shared_ptr<IDataObject> data, int32_t ole_key_state,
                                     Point point, uint32_t ole_effect,
                                     const IKeyboardState& keyboard = CurrentKeyboardState());
  Point GetLocation() const { return {x, y}; }
  void SetLocation(Point p) {
    x = p.x;
    y = p.y;
  }
};

struct QueryContinueDragEventArgs {
  DragAction action = DragAction::Continue;
  bool escape_pressed = false;
  ShiftState key_states;

  // Escape cancels, even while a button is held; releasing both the left and right buttons drops.
  static QueryContinueDragEventArgs CreateFromOle(
      int32_t escape_pressed, int32_t key_state,
      const IKeyboardState& keyboard = CurrentKeyboardState());
};

struct GiveFeedbackEventArgs {
  DragDropEffects effect;
  bool use_default_cursors = true;

  static GiveFeedbackEventArgs CreateFromOle(uint32_t ole_effect) {
    return {OleDropEffectToDragDropEffects(ole_effect), true};
  }
};

// Every mouse and drag entry point of the editing control; the control's own controller decides
// what each does.
class CustomMouseController {
 public:
  virtual ~CustomMouseController() = default;

  virtual void SwitchStateCore(std::shared_ptr<ICustomMouseState> new_state,
                               Point mouse_position) = 0;
  virtual MouseActivateResult MouseActivate(MouseButton button, ShiftState shift, int32_t x,
                                            int32_t y, int32_t hit_test) = 0;
  virtual void MouseDown(MouseButton button, ShiftState shift, int32_t x, int32_t y) = 0;
  virtual void MouseMove(ShiftState shift, int32_t x, int32_t y) = 0;
  virtual void MouseUp(MouseButton button, ShiftState shift, int32_t x, int32_t y) = 0;
  // True when handled.
  virtual bool MouseWheel(ShiftState shift, int32_t wheel_delta, Point mouse_pos) = 0;
  virtual void DoCancelMode() = 0;
  virtual bool DoContextPopup(const MouseEventArgs& args) = 0;
  virtual void DoDragEnter(DragEventArgs& args) = 0;
  virtual void DoDragOver(DragEventArgs& args) = 0;
  virtual void DoDragDrop(DragEventArgs& args) = 0;
  virtual void DoDragLeave() = 0;
  virtual void GiveFeedback(GiveFeedbackEventArgs& args) = 0;
  virtual void QueryContinueDrag(QueryContinueDragEventArgs& args) = 0;
  // The field under the pointer; null for none (a controller that does not track it).
  virtual const Field* ActiveObject() const { return nullptr; }
};

}  // namespace qw
