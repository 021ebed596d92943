#include "platform/qt/input_events.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <array>

namespace qw::qt {
namespace {

struct KeyPair {
  int qt_key;
  uint16_t virtual_key;
};

constexpr std::array kNamedKeys = {
    KeyPair{Qt::Key_Backspace, kVkBack},  KeyPair{Qt::Key_Tab, kVkTab},
    KeyPair{Qt::Key_Backtab, kVkTab},     KeyPair{Qt::Key_Return, kVkReturn},
    KeyPair{Qt::Key_Enter, kVkReturn},    KeyPair{Qt::Key_Shift, kVkShift},
    KeyPair{Qt::Key_Control, kVkControl}, KeyPair{Qt::Key_Alt, kVkMenu},
    KeyPair{Qt::Key_AltGr, kVkRMenu},     KeyPair{Qt::Key_Escape, kVkEscape},
    KeyPair{Qt::Key_Space, kVkSpace},     KeyPair{Qt::Key_PageUp, kVkPrior},
    KeyPair{Qt::Key_PageDown, kVkNext},   KeyPair{Qt::Key_End, kVkEnd},
    KeyPair{Qt::Key_Home, kVkHome},       KeyPair{Qt::Key_Left, kVkLeft},
    KeyPair{Qt::Key_Up, kVkUp},           KeyPair{Qt::Key_Right, kVkRight},
    KeyPair{Qt::Key_Down, kVkDown},       KeyPair{Qt::Key_Insert, kVkInsert},
    KeyPair{Qt::Key_Delete, kVkDelete},
};

}  // namespace

uint16_t VirtualKeyFromQt(int qt_key) {
  if ((qt_key >= Qt::Key_A && qt_key <= Qt::Key_Z) ||
      (qt_key >= Qt::Key_0 && qt_key <= Qt::Key_9)) {
    return static_cast<uint16_t>(qt_key);  // Qt uses the same codes for these
  }
  if (qt_key >= Qt::Key_F1 && qt_key <= Qt::Key_F24) {
    return static_cast<uint16_t>(kVkF1 + (qt_key - Qt::Key_F1));
  }
  for (const KeyPair& pair : kNamedKeys) {
    if (pair.qt_key == qt_key) return pair.virtual_key;
  }
  return 0;
}

ShiftState ShiftStateFromQt(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons) {
  ShiftState state;
  if (modifiers & Qt::ShiftModifier) state.Include(ShiftStateItem::Shift);
  if (modifiers & Qt::ControlModifier) state.Include(ShiftStateItem::Ctrl);
  if (modifiers & Qt::AltModifier) state.Include(ShiftStateItem::Alt);
  if (buttons & Qt::LeftButton) state.Include(ShiftStateItem::Left);
  if (buttons & Qt::RightButton) state.Include(ShiftStateItem::Right);
  if (buttons & Qt::MiddleButton) state.Include(ShiftStateItem::Middle);
  return state;
}

ShortCut ShortCutFromQt(const QKeyEvent& event) {
  return MakeShortCut(VirtualKeyFromQt(event.key()), ShiftStateFromQt(event.modifiers()));
}

bool IsAltGr(const QKeyEvent& event) {
  return event.modifiers().testFlag(Qt::GroupSwitchModifier) || event.key() == Qt::Key_AltGr;
}

MouseButtons MouseButtonsFromQt(Qt::MouseButtons buttons) {
  MouseButtons result;
  if (buttons & Qt::LeftButton) result.Include(MouseButton::Left);
  if (buttons & Qt::RightButton) result.Include(MouseButton::Right);
  if (buttons & Qt::MiddleButton) result.Include(MouseButton::Middle);
  return result;
}

DragDropEffects DragDropEffectsFromQt(Qt::DropActions actions) {
  DragDropEffects effects;
  if (actions & Qt::CopyAction) effects.Include(DragDropEffect::Copy);
  if (actions & Qt::MoveAction) effects.Include(DragDropEffect::Move);
  if (actions & Qt::LinkAction) effects.Include(DragDropEffect::Link);
  return effects;
}

Qt::DropActions DropActionsFromEffects(DragDropEffects effects) {
  Qt::DropActions actions;
  if (effects.Contains(DragDropEffect::Copy)) actions |= Qt::CopyAction;
  if (effects.Contains(DragDropEffect::Move)) actions |= Qt::MoveAction;
  if (effects.Contains(DragDropEffect::Link)) actions |= Qt::LinkAction;
  return actions;
}

bool QtKeyboardState::IsKeyDown(uint16_t virtual_key) const {
  const Qt::KeyboardModifiers modifiers = QGuiApplication::queryKeyboardModifiers();
  const Qt::MouseButtons buttons = QGuiApplication::mouseButtons();
  switch (virtual_key) {
    case kVkShift:
      return modifiers.testFlag(Qt::ShiftModifier);
    case kVkControl:
      return modifiers.testFlag(Qt::ControlModifier);
    case kVkMenu:
      return modifiers.testFlag(Qt::AltModifier);
    case kVkRMenu:
      return modifiers.testFlag(Qt::GroupSwitchModifier);
    case kVkLButton:
      return buttons.testFlag(Qt::LeftButton);
    case kVkRButton:
      return buttons.testFlag(Qt::RightButton);
    case kVkMButton:
      return buttons.testFlag(Qt::MiddleButton);
    default:
      return false;
  }
}

}  // namespace qw::qt
