#include "control/controllers/mouse_controller.h"

namespace qw {

DragEventArgs DragEventArgs::CreateFromOle(std::shared_ptr<IDataObject> data, int32_t ole_key_state,
                                           Point point, uint32_t ole_effect,
                                           const IKeyboardState& keyboard) {
  return {.allowed_effect = OleDropEffectToDragDropEffects(ole_effect),
          .data = std::move(data),
          .effect = {},
          .key_state = KeyDataToShiftState(ole_key_state, keyboard),
          .x = point.x,
          .y = point.y};
}

QueryContinueDragEventArgs QueryContinueDragEventArgs::CreateFromOle(
    int32_t escape_pressed, int32_t key_state, const IKeyboardState& keyboard) {
  QueryContinueDragEventArgs args;
  args.key_states = KeysToShiftState(static_cast<uint32_t>(key_state), keyboard);
  args.escape_pressed = escape_pressed != 0;
  const bool button_held = args.key_states.Contains(ShiftStateItem::Left) ||
                           args.key_states.Contains(ShiftStateItem::Right);
  if (args.escape_pressed) {
    args.action = DragAction::Cancel;
  } else {
    args.action = button_held ? DragAction::Continue : DragAction::Drop;
  }
  return args;
}

}  // namespace qw
